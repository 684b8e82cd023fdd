/*
 * Puts every problem module's kept values back to their start values.
 */
#include "problems/RunState.h"

#include "problems/ProblemsState.h"

namespace problems {

void ResetRunState() { gProblemsState = {}; }

}  // namespace problems
