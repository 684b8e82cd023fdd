#pragma once

namespace problems {
// Problem types 20 (salt-water mixtures) and 22 (factory workers): runs problems of the
// type in gProblemType until the student leaves, or one test answer.
void GenerateProblemType22();
}  // namespace problems
