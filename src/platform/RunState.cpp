#include "platform/RunState.h"

#include "platform/PlatformState.h"
#include "platform/Program.h"

namespace platform {

void ResetRunState() {
  CloseAllFiles();
  gPlatformState = {};
}

}  // namespace platform
