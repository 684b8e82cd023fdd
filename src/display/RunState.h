#pragma once

namespace display {
// The layer's run state as the program starts: the engine's module-level state as at start, the problem form unloaded.
void ResetRunState();
}  // namespace display
