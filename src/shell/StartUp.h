#pragma once
// What the main menu starts: the data folder, the sign-in of the edition, the screen check, and
// the windows of its Records menu.
#include <string>

namespace shell {

// The folder of the running executable with a trailing separator; the network edition's data
// folder is its parent.
std::string DataFolder(int edition);
// The splash form (standard edition) or the sign-in form of the edition.
void SignIn(int edition);
// The first activation's screen check.
void CheckScreen();

void ShowPictureViewer();
void ShowRosterEditor();
void ShowRecordsManager();

}  // namespace shell
