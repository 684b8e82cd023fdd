#pragma once
// Each layer has one ResetRunState, which puts the layer's run state back as the program starts
// it; every test starts from a fresh run through them. A layer keeps its state in one struct and
// resets it by assigning a fresh one.

namespace platform {

// The platform's run state: every seam back to the real thing, the random generator as at
// start, no open files.
void ResetRunState();

}  // namespace platform
