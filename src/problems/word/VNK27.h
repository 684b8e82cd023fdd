#pragma once

namespace problems {
// Problem type 27, fraction word problems: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType27();
}  // namespace problems
