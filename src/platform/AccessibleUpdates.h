#pragma once
// The updates the program gives a screen reader's bridge, passed on without the ones no reader
// needs: the parts of a window that is shown or hidden whole, and the parts of a window hidden and
// shown again while its next state is being drawn.
#include <QAccessible>

class QWidget;

namespace platform {

// Puts the filter in front of the bridge (once; Surface does it with the first box).
void InstallAccessibleUpdates();

// A window whose parts are shown and hidden with it alone, made afresh for each showing (a
// dialog): the window's own news stands for all of its parts', and its activation for its own
// showing and the name it is given as it shows.
void TellShownWhole(QWidget* window);

// Holds the show and hide news of window's parts until ReleaseShownNews; then each part whose
// visibility is not what it was when the hold began is told once, in the order they first
// changed. A second hold before the release goes on with the first.
void HoldShownNews(QWidget* window);
void ReleaseShownNews();

// For tests: where the updates go on to; nullptr: the platform's bridge.
void SetUpdatesReceiver(QAccessible::UpdateHandler receiver);
// Hands an update to the platform's bridge past whatever handler is installed.
void PassToBridge(QAccessibleEvent* e);

}  // namespace platform
