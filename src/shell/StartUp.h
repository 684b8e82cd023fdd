#pragma once
// What the main menu starts: the data folder, the sign-in of the edition, the screen check, and
// the windows of its Records menu.
#include <functional>
#include <optional>
#include <string>

namespace shell {

// The folder of the running executable with a trailing separator; the network edition's data
// folder is its parent. Empty when the executable's folder cannot be found.
std::string DataFolder(int edition);
// Tests and benchmarks give the program's folder instead of the executable's.
void SetProgramFolderOverride(std::optional<std::string> folder);
// The splash form (standard edition) or the sign-in form of the edition.
void SignIn(int edition);
// Replaces the modal splash and sign-in (benchmarks measure the menu without a person clicking
// "Click to Continue"); nullptr restores the real forms.
void SetSignInOverride(std::function<void(int edition)> signIn);
// The first activation's screen check.
void CheckScreen();

void ShowPictureViewer();
void ShowRosterEditor();
void ShowRecordsManager();

}  // namespace shell
