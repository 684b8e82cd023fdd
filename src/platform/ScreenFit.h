#pragma once
// Fitting a window to a screen smaller than it: its layout for small screens, a view that scrolls
// within the window where even that does not fit, the controls kept in view below it, and a page
// that takes the scroll from the view.
#include "platform/Geometry.h"

class QSize;
class QWidget;

namespace platform {

// Keeps a top-level window of fixed size within the available area of its screen: where its
// layout would not fit, it takes its layout for small screens where it has one, and where that
// does not fit either, it is shown at the size that fits, its controls (all but a menu bar) in a
// scroll area, moved within the area. It opens scrolled to its top, and the view follows the focus
// as the student moves it (Tab, a shortcut), not where the program puts it. Where it fits, nothing
// changes. Fitted again each time it is shown and when it moves to another screen.
void KeepWithinScreen(QWidget* window);
// A control of a window kept within its screen that stays in view where the window scrolls (a
// dialog's closing buttons, the way on of a page), wherever it lies in the window: it lies in a strip
// below the scrolled part, as far from the window's bottom as in its layout. The strip takes room
// only while a control in it is shown. Before the window is first shown.
void KeepInView(QWidget* control);
// A window's layout for small screens, used where its own does not fit and before anything
// scrolls: each control given a place here takes it (in its container's units, as SetBounds), the
// window this size (of its own area, in pixels; without one it keeps its size). Where the window
// fits, every control has its own place back. Before the window is first shown.
void PlaceOnSmallScreen(QWidget* control, const Bounds& b);
// The same place as its own, so much higher (in its container's units).
void LiftOnSmallScreen(QWidget* control, double up);
void SizeOnSmallScreen(QWidget* window, QSize size);
// A page of a window kept within its screen that scrolls within a viewport of its own, made to end
// where the window's view does (ViewReachIn): while the page is shown, the window's view holds
// still at its top with no bar of its own down, what lies below the view is cut off with it, and the
// wheel turned anywhere over the window turns the page as over page itself. Null, or the page hidden,
// gives the window's view its scroll back. Nothing changes where the window does not scroll.
void GiveScrollTo(QWidget* window, QWidget* page);
// A window kept within its screen that scrolls shows its top again (a new page in it).
void ScrollToTop(QWidget* window);
// How far down a control of a window kept within its screen the window's view reaches while it
// shows its top and the strip below it holds its controls, in the control's pixels from its top:
// its height where the window does not scroll.
int ViewReachIn(const QWidget* control);
// Whether a window of this size, with its window manager's frame (the classic frame while none is
// known), fits the available area of its screen (the primary screen when window is null); tests fix
// the area with the screen size.
bool FitsWithinScreen(int width, int height, const QWidget* window = nullptr);
// The layout of a window kept within its screen changes: Release gives it back its own size and
// controls, Refit fits it again when it is shown.
void ReleaseFromScreen(QWidget* window);
void RefitToScreen(QWidget* window);

}  // namespace platform
