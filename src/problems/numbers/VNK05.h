#pragma once

namespace problems {
// Problem type 5, arithmetic comparisons: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType05();
}  // namespace problems
