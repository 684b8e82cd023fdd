/*
 * Returns the platform layer to its run state at start, closing open files first.
 */
#include "platform/RunState.h"

#include "platform/Desktop.h"
#include "platform/PlatformState.h"
#include "platform/Program.h"

namespace platform {

void ResetRunState() {
  CloseAllFiles();
  gPlatformState = {};
  ForgetInputMovedOn();
}

}  // namespace platform
