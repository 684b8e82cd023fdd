#pragma once
// What the program asks of the window manager for its fixed dialogs, and what it keeps whatever
// the window manager does with them.
class QWidget;

namespace platform {

// Makes a top-level widget a fixed dialog: a title bar, a close box only when closeBox is set,
// never a minimise or maximise button, in every field a window manager reads (the toolkit's
// flags, the Motif decorations and functions on X11, the dialog window type); it stands over the
// window that was active when it came up. Some window managers draw a minimise button whatever
// they are asked; should one minimise the dialog, it and the windows it stands over come back at
// once, so a modal dialog is never left out of sight with the program waiting on it.
// Call it before the dialog is first shown; calling it again only changes the close box.
void MakeFixedDialog(QWidget* dialog, bool closeBox);

}  // namespace platform
