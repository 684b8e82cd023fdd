#pragma once

namespace problems {
// Problem type 13, distance = rate x time: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType13();
}  // namespace problems
