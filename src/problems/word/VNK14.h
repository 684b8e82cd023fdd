#pragma once

namespace problems {
// Problem type 14, addition and subtraction in words: runs problems until the student leaves, or
// one test answer.
void GenerateProblemType14();
}  // namespace problems
