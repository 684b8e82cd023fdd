#pragma once
// Program-wide seams: the one way the program ends, message boxes, the beep, event-loop yields,
// and the screen size. main wires the real ones; tests replace them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;
class QObject;
class QWidget;

namespace platform {

// Makes the application object, or says plainly on stderr that the program needs a desktop session
// (and how to start it from one) and gives nullptr: when no window system is named at all,
// and when the one named cannot be reached, where the toolkit itself would abort with advice to
// reinstall. argc must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const char* title);

// The folder of the running executable with a trailing '/', read from the executable's own path
// as bytes, so any name the file system allows works; empty when it cannot be found.
std::string ProgramFolder();

// Thrown by the test handler of EndProgram, so a test can observe the end.
struct ProgramEnded {
  bool closedFiles;
};

// Ends the program: runs the end tasks, closes open files (when asked), then exits. Never returns.
[[noreturn]] void EndProgram(bool closeFiles = true);
// Tests install a handler that throws; the handler must not return.
void SetEndProgramHandler(std::function<void(bool closeFiles)> handler);

// Ends the program through EndProgram when a signal asks it to end (SIGTERM, SIGHUP: a logout, a
// shutdown, a closed terminal) and when the desktop session ends or the application quits, so that
// what its own end does (results still to be stored) is done then too. The signal is only noted
// in its handler and acted on by the event loop. Message boxes of such an end go to stderr: nobody
// may be there to answer them, and whoever sent the signal waits for the end. Once per process.
void EndOnSignalsAndSessionEnd();

// Work that must be done before the program ends (results still to be stored), run once each, in
// the order added, by EndProgram (also when a test handler observes the end). A named task is
// added only where no task of that name waits yet, so asking for it again changes nothing.
void AddEndTask(std::function<void()> task, const std::string& name = {});

// Files that must be closed when the program ends register a closer here.
int RegisterOpenFile(std::function<void()> closer);
void UnregisterOpenFile(int id);
void CloseAllFiles();

// Message boxes. Button sets and answers follow the classic constants.
// A button set, plus vbDefaultButton2 to make its second button the one Enter presses.
enum MsgBoxStyle { vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4, vbDefaultButton2 = 256 };
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
inline constexpr const char* kShortTitle = "Kestrel-OS";

struct MessageBoxRequest {
  std::string text;  // bytes as given (CR LF line breaks)
  int style = vbOKOnly;
  std::string title;  // the short title when none was given
};
// Shows a message box; the title defaults to the program's short title.
int MsgBox(const std::string& text, int style = vbOKOnly, std::optional<std::string> title = std::nullopt);
// Tests answer message boxes themselves.
void SetMsgBoxHandler(std::function<int(const MessageBoxRequest&)> handler);

void Beep();
void SetBeepHandler(std::function<void()> handler);

// One pass of the event loop over whatever is pending.
void DoEvents();
// The same pass, but window keeps the picture it shows: it is about to be drawn anew, and is
// painted once, whole, when that is done, instead of once blank and once more drawn.
void DoEventsHoldingPaint(QWidget& window);
// Blocks until at least one event arrives, then handles what is pending: the yield of polling
// waits, so that a waiting program uses no processor time.
void WaitForEvents();
// Shows a window and lets the event loop run until the window system has it on screen, painted,
// so that work started next (a message box, a long draw) never stands before a blank window.
void ShowPainted(QWidget& window);
// Small pieces of work, each short enough that a click waiting behind one is not felt.
using Steps = std::vector<std::function<void()>>;
// Runs steps while the program waits for the student, one per pass of the event loop, so that
// input is taken between any two; the first press of a mouse button or a key anywhere gives up
// the steps left (the student wants something now), and so does the end of owner.
void RunWhileIdle(QObject* owner, Steps steps);
// Steps that make a hidden window's native window and paint each of its controls once where
// nobody sees it, so that their fonts, glyphs and control pictures are ready when it is shown.
Steps PaintOffScreenSteps(QWidget& window);

// The screen in pixels (tests fix it).
struct ScreenSize {
  int widthPx;
  int heightPx;
};
ScreenSize Screen();
void SetScreenOverride(std::optional<ScreenSize> size);

// Sets the device pixel ratio picture boxes draw at in place of their window's (tests fix it;
// empty: the window's own).
void SetPixelRatioOverride(std::optional<double> ratio);
// The device pixel ratio of every screen (the override alone when one is set).
std::vector<double> ScreenRatios();

}  // namespace platform
