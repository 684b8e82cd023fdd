#pragma once

namespace problems {
// The modules' run state as the program starts: nothing kept from an earlier call.
void ResetRunState();
}  // namespace problems
