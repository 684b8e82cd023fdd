#pragma once
// Rules of the classic desktop that every form keeps, whatever its controls and their order:
// - a label is windowless: it always lies beneath the windowed controls (buttons, picture boxes,
//   list and text boxes, frames) of its container, so it never covers or takes their clicks;
// - a command button whose caption is wider than its face breaks it at its blanks onto more
//   lines, centred, instead of cutting both ends off;
// - a check box or option button takes a click anywhere on the control.
// Installed once, right after the application object is made.
namespace platform {

void InstallDesktopRules();

}  // namespace platform
