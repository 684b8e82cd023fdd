#pragma once

namespace problems {
// Problem type 6, the number line: runs problems until the student leaves, or one test answer.
void GenerateProblemType06();
}  // namespace problems
