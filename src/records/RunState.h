#pragma once

namespace records {
// The layer's run state as the program starts: nobody signed in, no data folder, no records loaded, the records display unloaded, the file seams back to the real thing.
void ResetRunState();
}  // namespace records
