#pragma once
// What the program asks of the window manager for its fixed dialogs, and what it keeps whatever
// the window manager does with them; and the focus the desktop gives the program's windows.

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

// Once the desktop has given window the input focus (the X server's focus is on it, or the window
// manager names it active while the focus follows the pointer), window is the active window and
// takes the keys, whether or not the toolkit saw the focus come: the toolkit takes a window for
// active on its own asking, so a dialog the window manager had yet to focus can pass for the active
// window while the desktop's focus stays on the window behind, which then never hears of a focus it
// already has. Looks now and at each focus news from the desktop while window is shown and not
// active, for a while at most; a window a modal dialog of another stands over waits for the dialog
// to go. Where no window manager runs, it looks once.
void TakeFocusTheDesktopGives(QWidget* window);

// From now on every top-level window that takes the keys does so (TakeFocusTheDesktopGives) as it
// comes up, and again once a modal dialog that stood over it has gone. Once is enough; the forms
// ask for it as they are made.
void TakeFocusTheDesktopGivesEveryWindow();

}  // namespace platform
