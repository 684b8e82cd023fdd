#pragma once
// Rules of the classic desktop that every form keeps, whatever its controls and their order:
// - a label is windowless: it always lies beneath the windowed controls (buttons, picture boxes,
//   list and text boxes, frames) of its container, so it never covers or takes their clicks;
// - a command button whose caption is wider than its face breaks it at its blanks onto more
//   lines, centred, instead of cutting both ends off;
// - a check box or option button takes a click anywhere on the control;
// - one press, one action: a press that is the second half of a double click whose first click
//   moved the program on (MarkInputMovedOn), or a later press of the same burst, does nothing,
//   whatever lies under the pointer by then; so does a key pressed at once after a key that moved
//   the program on; and a key's auto-repeat acts only where it moves the focus, scrolls or edits;
// - Enter presses the focused command button, as Space does (a dialog's default button takes
//   Enter while no other button has the focus);
// - in a group of options each arrow moves to the option that lies that way and chooses it, from
//   the first press: Up and Down in the options' reading order, column by column, Left and Right
//   between the columns; at an end the focus stays and a screen reader hears why; Tab and
//   Shift+Tab enter the group on its chosen option;
// - the focused control shows a bold focus mark once the keyboard has moved the focus in its
//   window; a mouse user sees none.
// Installed once, right after the application object is made.
#include <QRect>

class QKeyEvent;
class QPainter;
class QWidget;

namespace platform {

void InstallDesktopRules();

// Called by a handler that moves the program on (a new problem, the next page, another window in
// front), for the click or key that called it: a second press within the desktop's double-click
// time (for a click, also its distance) of that one reaches nothing, with its double-click and
// release events, nor does each further press within that time of the press before it (a triple
// click, three quick taps are one burst). A later press acts as usual. Keys that only move the
// focus, scroll or edit a text always pass.
void MarkInputMovedOn();

// Enter or Return (on the keypad too), without other modifiers.
bool IsEnterKey(const QKeyEvent& e);

// Forgets every click and key that moved the program on (the run state is renewed).
void ForgetInputMovedOn();

// The focus mark: a bold frame just inside r.
constexpr int kFocusMarkPx = 3;
void DrawFocusMark(QPainter& painter, const QRect& r);
// Whether w has the focus and the keyboard moved it there (so the mark shows).
bool ShowsKeyboardFocus(const QWidget& w);

}  // namespace platform
