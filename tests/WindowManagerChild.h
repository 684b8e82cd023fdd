#pragma once
// The window-manager test runs a copy of this test program on an X server of its own; the copy,
// started with this argument, shows the fixed dialogs under the real window manager, checks what
// they ask of it and what it does with them, and says so on its output (exit code 0: all held).
namespace kwtest {

inline constexpr const char* kWindowManagerChildArgument = "--window-manager-child";
int RunWindowManagerChild();

}  // namespace kwtest
