#include "shell/Dpi.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Form.h"
#include "platform/Numbers.h"
#include "platform/ScreenFit.h"
#include "shell/App.h"
#include "shell/ShellState.h"
#include "shell/frmDPIAlert.h"

#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace shell {

namespace {
OsVersion RealOsVersion() {
  // Only Windows has the versions the instructions are written for; elsewhere a failed query,
  // which classifies as none of them.
  if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows) return {};
  const QOperatingSystemVersion v = QOperatingSystemVersion::current();
  return {v.majorVersion(), v.minorVersion()};
}
}  // namespace

long GetScreenDpi() {
  if (gShellState.screenDpiSource) return gShellState.screenDpiSource();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return -1;
  // The toolkit scales a desktop set to more dots per inch by a pixel ratio and keeps its
  // logical figure at 96; what the lessons meet is the product.
  return static_cast<long>(platform::CLngHalfEven(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
}

std::string ClassifyWindowsVersion(int major, int minor) {
  if (major == 5 && minor == 1) return "XP";
  if (major == 6 && minor == 0) return "VISTA";
  if (major == 6 && minor == 1) return "7";
  return "NOTA";
}

void GetWindowsVersion() {
  const OsVersion v = gShellState.osVersionSource ? gShellState.osVersionSource() : RealOsVersion();
  gWindowsVersion = ClassifyWindowsVersion(v.major, v.minor);
}

platform::CharacterAdvances MeasureLessonCharacters() {
  if (gShellState.lessonCharactersSource) return gShellState.lessonCharactersSource();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return platform::MeasureCharacterAdvances("Courier New", 20, true, screen ? screen->devicePixelRatio() : 1.0);
}

bool LessonCharactersMisfit(const platform::CharacterAdvances& advances) {
  const double columns = display::gScreenColumns > 0 ? display::gScreenColumns : 40;
  const double cell = display::gCellWidth;
  return std::max(std::fabs(advances.narrowest - cell), std::fabs(advances.widest - cell)) * columns >= 1.0;
}

void SetScreenDpiSource(std::function<long()> source) { gShellState.screenDpiSource = std::move(source); }
void SetLessonCharactersSource(std::function<platform::CharacterAdvances()> source) {
  gShellState.lessonCharactersSource = std::move(source);
}
void SetOsVersionSource(std::function<OsVersion()> source) { gShellState.osVersionSource = std::move(source); }

bool LessonsFitScreen() {
  const QSize form = platform::Form::ClientSize(display::kFrmVNKWidth, display::kFrmVNKHeight);
  return platform::FitsWithinScreen(form.width(), form.height());
}

void CheckScreenDpi() {
  if (gMainMenuActivated != 0) return;
  gScreenDpi = GetScreenDpi();
  GetWindowsVersion();
  // The dpi alone says nothing here: the toolkit scales the cells with the characters.
  if (gScreenDpi > 0) {
    if (!LessonsFitScreen())
      ShowDPIAlert(ScreenTrouble::TooSmall);
    else if (LessonCharactersMisfit(MeasureLessonCharacters()))
      ShowDPIAlert(ScreenTrouble::CharactersMisfit);
  }
  gMainMenuActivated = -1;
}

}  // namespace shell
