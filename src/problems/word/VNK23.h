#pragma once

namespace problems {
// Problem type 23, area and perimeter: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType23();
}  // namespace problems
