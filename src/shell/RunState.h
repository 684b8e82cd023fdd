#pragma once

namespace shell {
// The layer's run state as the program starts: the edition, this run's records, the contract as at start, every form unloaded, the seams back to the real thing.
void ResetRunState();
}  // namespace shell
