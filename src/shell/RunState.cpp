/*
 * Puts the shell back as at start: forms unloaded first, then all state reset.
 */
#include "shell/RunState.h"

#include "shell/Menus.h"
#include "shell/ShellState.h"

namespace shell {

void ResetRunState() {
  UnloadAllForms();
  gShellState = {};
}

}  // namespace shell
