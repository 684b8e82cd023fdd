#pragma once
// What the engine and flow tests share: a loaded problem form with its run-time settings, the
// program-end and message-box seams, pixel helpers.
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Random.h"

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class QListView;
class QListWidget;

namespace kwtest {

// Records message boxes and turns the program's end into a ProgramEnded exception.
class Seams {
 public:
  Seams();
  ~Seams();
  std::vector<platform::MessageBoxRequest> messages;
  int answer = platform::vbOK;
};

// A problem form loaded as the problem cycle loads it: the lesson panel at (1500, 60) twips,
// 10080 x 8835, pixels, blue; the text-screen metrics set; the lesson font Courier New bold 20.
class ProblemFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  display::FrmVNK& form() { return display::frmVNK(); }
  platform::Surface& lesson() { return *display::frmVNK().pnlLesson; }
  platform::Surface& page() { return *display::frmVNK().picExpWindowScrolling; }
  // Places and shows the explanation window the way its scrolling layout does.
  void ShowExplanationPage(int lines = 40);
  Seams seams;
};

// Every layer's run state as the program starts, top layer first (its forms go before the ones
// below). Runs before every test; a fixture whose seams point into itself runs it again in
// TearDown, before it is gone.
void FreshRun();

// The test process's own temporary folder: every temporary folder of the run is made inside it,
// and the process that made it removes it when it exits, however it exits (a test whose child
// ends through exit never unwinds to the folders' destructors; a forked child leaves it to its
// parent; a fresh copy of the program makes its own inside its parent's). Called in main, before
// anything is made.
void UsePrivateTemporaryFolder();
// The offscreen platform's note that it cannot pass size limits to a window system, which it says
// at every fixed-size window, is left out of the test output; every other message passes.
void LeaveOutOffscreenNotes();

// Runs the event loop until cond holds or the time is up; whether it holds.
bool WaitFor(const std::function<bool()>& cond, int ms = 5000);

// The colour of a pixel, a long of the palette (platform/Palette.h), as the program writes colours.
long ColorAt(const QImage& img, int x, int y);
// True when every pixel of the inclusive rectangle has the given colour.
bool AllPixels(const QImage& img, int x1, int y1, int x2, int y2, long color);
// Number of pixels of the inclusive rectangle with the given colour.
int CountPixels(const QImage& img, int x1, int y1, int x2, int y2, long color);
// Tests name their colours from the palette: a bare number (an RGB value, say) does not compile.
bool AllPixels(const QImage& img, int x1, int y1, int x2, int y2, unsigned) = delete;
bool AllPixels(const QImage& img, int x1, int y1, int x2, int y2, int) = delete;
int CountPixels(const QImage& img, int x1, int y1, int x2, int y2, unsigned) = delete;
int CountPixels(const QImage& img, int x1, int y1, int x2, int y2, int) = delete;
// Where the artefacts of a test run go (screenshots).
// Pixels of a picture other than its ground (the colour of its top left corner).
int Ink(const QImage& picture);
std::string ArtefactPath(const std::string& name);
// The rows a list box shows at its present scroll position; a row shown only in part fails the
// test.
int RowsShownWhole(const QListView& list);
// Replaces a list's rows by rows of these texts: a list box's items, or a plain model under a view
// of rows made when drawn.
void FillRows(QListView& list, const QStringList& rows);
// True when the active modal window is the form of this name.
bool ModalIs(const char* name);

// The widget a user's click meets at a point of target (its centre when at is left out): whatever
// lies on top there in target's window, which need not be target.
QWidget* WidgetAt(QWidget* target, QPoint at = QPoint(-1, -1));
// True when the widget at that point is target or a part of it (a caption drawn on a button).
bool ReachesAt(QWidget* target, QPoint at = QPoint(-1, -1));
// A left click at that point, delivered to whatever widget is there; returns that widget. Like a
// user's, it comes after a pause longer than the desktop's double-click time, so no two clicks
// of a test ever make a double click.
QWidget* ClickAt(QWidget* target, QPoint at = QPoint(-1, -1));
// A turn of the wheel (angle in eighths of a degree, a notch of a common wheel 120, down negative)
// at that point, delivered to whatever widget is there and, as the window system's, on to the
// widgets around it while none takes it.
void WheelAt(QWidget* target, QPoint at, int angle);

// A left-button press or release as the window system hands it over: at a point of the screen,
// to the window on top there (a modal dialog over the window it blocks), stamped with the time
// in milliseconds at which it was made. A press within the double-click time and distance of the
// one before also brings the double-click event a real double click brings.
void WindowSystemMouse(QEvent::Type type, QPoint global, int time);
// A time for WindowSystemMouse past every click made so far (none of them pairs with it).
int FreshMouseTime();

}  // namespace kwtest
