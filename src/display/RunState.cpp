/*
 * Resets the display layer: unloads the problem form and clears gDisplayState.
 */
#include "display/RunState.h"

#include "display/DisplayState.h"
#include "display/frmVNK.h"

namespace display {

void ResetRunState() {
  UnloadFrmVNK();
  gDisplayState = {};
}

}  // namespace display
