#include "problems/RunState.h"

#include "platform/RunState.h"
#include "problems/geometry/VNK01.h"

namespace problems {

namespace {
// Constructed after the variables it keeps, so it holds their start values.
const platform::RunState kStart{PreviousGivenDimension};
}  // namespace

void ResetRunState() { kStart.Restore(); }

}  // namespace problems
