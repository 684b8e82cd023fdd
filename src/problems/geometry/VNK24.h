#pragma once

namespace problems {
// Problem type 24, angle comparisons: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType24();
}  // namespace problems
