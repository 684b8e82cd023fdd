#pragma once
// The screen check at the main menu's first activation: a screen set above 100 dots per inch
// makes the lessons' fixed character cells overlap, so the user is shown how to set it back.
#include <functional>
#include <string>

namespace shell {

// The screen's horizontal dots per inch as the desktop gives them to the program (a scaled
// desktop included); -1 when there is no screen.
long GetScreenDpi();
// Classifies the running system's version into gWindowsVersion (shell/App.h).
void GetWindowsVersion();
// The class of a major.minor version: 5.1 "XP", 6.0 "VISTA", 6.1 "7", anything else "NOTA".
std::string ClassifyWindowsVersion(int major, int minor);

struct OsVersion {
  int major = 0;
  int minor = 0;
};
// Tests fix what the screen and the system report; nullptr restores the real ones.
void SetScreenDpiSource(std::function<long()> source);
void SetOsVersionSource(std::function<OsVersion()> source);

// Runs once, at the first activation of the main menu: reads the dpi into gScreenDpi, classifies
// the version and, above 100 dpi, shows the DPI dialog modally. Later calls do nothing.
void CheckScreenDpi();

}  // namespace shell
