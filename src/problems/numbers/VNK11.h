#pragma once

namespace problems {

// Types 11 (sequences) and 10 (a carpenter's wage averages): one entry for both, which
// runs the type in gProblemType.
void GenerateProblemType11();

}  // namespace problems
