#include "shell/RunState.h"

#include "shell/Frames.h"
#include "shell/Menus.h"
#include "shell/ShellState.h"

namespace shell {

void ResetRunState() {
  UnloadAllForms();
  ForgetKeptValues();
  gShellState = {};
}

}  // namespace shell
