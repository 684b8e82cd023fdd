#pragma once

namespace problems {

// Types 33 (evaluating expressions) and 34 (equivalent exponent expressions): one entry for
// both, which runs the type in gProblemType.
void GenerateProblemType33();

}  // namespace problems
