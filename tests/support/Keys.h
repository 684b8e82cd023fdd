#pragma once
// Keys as a student presses them: to the window that has the keyboard focus, through the window
// system's own path (shortcuts, then the focused widget), stamped with the time they are made.
#include <QString>
#include <Qt>

class QAbstractButton;
class QWidget;
class QWindow;

namespace kwtest {

// The window a key goes to: the focused window, or the window a window manager would put in
// front (the modal dialog, the problem form, a main window) when the focused one is gone.
QWindow* KeyWindow();
// True while the keys wait for the window system to settle: a scripted student must not act.
bool Settling();
// A press and release of key.
void PressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The characters of text, each pressed and released.
void TypeKeys(const QString& text);
// key held down: its press, `repeats` presses the keyboard repeats while it is held, its release.
void HoldKey(Qt::Key key, int repeats);
// Presses Tab until target has the focus (at most a hundred times); whether it got it.
bool TabTo(QWidget* target);
// Presses Tab until the focus is in the group of options of target (an option of the same parent),
// then Down, or else Up, until target has the focus: chosen, as the arrows choose in a group of
// options. Whether it got there.
bool ArrowTo(QAbstractButton* target);

// Sets the desktop's double-click interval while it lives (a key pressed within it of a key that
// moved the program on reaches nothing, as a click does); the one before comes back after.
class DoubleClickInterval {
 public:
  explicit DoubleClickInterval(int ms);
  ~DoubleClickInterval();
  DoubleClickInterval(const DoubleClickInterval&) = delete;
  DoubleClickInterval& operator=(const DoubleClickInterval&) = delete;

 private:
  int before_;
};

}  // namespace kwtest
