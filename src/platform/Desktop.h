#pragma once
// Rules of the classic desktop that every form keeps, whatever its controls and their order:
// - a label is windowless: it always lies beneath the windowed controls (buttons, picture boxes,
//   list and text boxes, frames) of its container, so it never covers or takes their clicks;
// - a command button whose caption is wider than its face breaks it at its blanks onto more
//   lines, centred, instead of cutting both ends off;
// - a check box or option button takes a click anywhere on the control;
// - a press that is the second half of a double click whose first click moved the program on
//   (MarkClickMovedOn), or a later press of the same burst, does nothing, whatever lies under the
//   pointer by then; so does a key pressed at once after a key that moved the program on, or that
//   key's own auto-repeat;
// - Enter presses the focused command button, as Space does (a dialog's default button takes
//   Enter while no other button has the focus);
// - the focused control shows a bold focus mark once the keyboard has moved the focus in its
//   window; a mouse user sees none.
// Installed once, right after the application object is made.
#include <QRect>

class QKeyEvent;
class QPainter;
class QWidget;

namespace platform {

void InstallDesktopRules();

// Called by a click handler that moves the program on (a new problem, the next page, another
// window in front): a second press within the desktop's double-click time and distance of this
// click, with its double-click and release events, reaches no control, nor does each further
// press within that time and distance of the press before it (a triple click is one burst). A
// later press, or one further away, acts as usual.
// The input may be a key: then its auto-repeats while it is held, and any key pressed within the
// desktop's keyboard input interval of it, reach nothing (keys that only move the focus or scroll
// pass).
void MarkClickMovedOn();

// Enter or Return (on the keypad too), without other modifiers.
bool IsEnterKey(const QKeyEvent& e);

// Forgets every click and key that moved the program on (the run state is renewed).
void ForgetClicksMovedOn();

// The focus mark: a bold frame just inside r.
constexpr int kFocusMarkPx = 3;
void DrawFocusMark(QPainter& painter, const QRect& r);
// Whether w has the focus and the keyboard moved it there (so the mark shows).
bool ShowsKeyboardFocus(const QWidget& w);

}  // namespace platform
