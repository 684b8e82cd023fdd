#pragma once
// Rules of the classic desktop that every form keeps, whatever its controls and their order:
// - a label is windowless: it always lies beneath the windowed controls (buttons, picture boxes,
//   list and text boxes, frames) of its container, so it never covers or takes their clicks;
// - a command button whose caption is wider than its face breaks it at its blanks onto more
//   lines, centred, instead of cutting both ends off;
// - a check box or option button takes a click anywhere on the control;
// - a press that is the second half of a double click whose first click moved the program on
//   (MarkClickMovedOn), or a later press of the same burst, does nothing, whatever lies under the
//   pointer by then.
// Installed once, right after the application object is made.
namespace platform {

void InstallDesktopRules();

// Called by a click handler that moves the program on (a new problem, the next page, another
// window in front): a second press within the desktop's double-click time and distance of this
// click, with its double-click and release events, reaches no control, nor does each further
// press within that time and distance of the press before it (a triple click is one burst). A
// later press, or one further away, acts as usual.
void MarkClickMovedOn();

}  // namespace platform
