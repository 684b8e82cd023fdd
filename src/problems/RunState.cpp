#include "problems/RunState.h"

#include "platform/RunState.h"

namespace problems {

namespace {
// Constructed after the variables it keeps, so it holds their start values.
const platform::RunState kStart{};
}  // namespace

void ResetRunState() { kStart.Restore(); }

}  // namespace problems
