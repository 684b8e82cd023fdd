#pragma once

namespace problems {
// Problem type 35, absolute-value distances: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType35();
}  // namespace problems
