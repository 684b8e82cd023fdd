#pragma once
// The screen check at the main menu's first activation: when the problem form would not fit the
// screen, so that its lessons are shown in part, to be scrolled, or when the lessons' characters
// would not fit their fixed 16-pixel cells on this screen, so that they would overlap or drift
// apart, the user is shown the screen warning. A desktop scaled as a whole (a pixel ratio, a font
// dpi the toolkit turns into one) enlarges the cells and the characters alike and gets no warning
// while the form still fits.
#include "platform/Geometry.h"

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
// The lesson font's characters (Courier New, 20 points, bold) as they are drawn on this screen, at
// its pixel ratio, in logical pixels.
platform::CharacterAdvances MeasureLessonCharacters();
// True when some character would not take exactly one cell (gCellWidth): over a whole lesson line
// (gScreenColumns cells) the difference would reach a pixel.
bool LessonCharactersMisfit(const platform::CharacterAdvances& advances);

// Tests fix what the screen and the system report; nullptr restores the real ones.
void SetScreenDpiSource(std::function<long()> source);
void SetLessonCharactersSource(std::function<platform::CharacterAdvances()> source);
void SetOsVersionSource(std::function<OsVersion()> source);

// Whether the problem form, and with it every lesson, fits the available area of the screen whole.
bool LessonsFitScreen();

// Runs once, at the first activation of the main menu: reads the dpi into gScreenDpi, classifies
// the version and, when there is a screen and the problem form does not fit it or the lessons'
// characters misfit their cells on it, shows the screen warning modally. Later calls do nothing.
void CheckScreenDpi();

}  // namespace shell
