#pragma once

namespace problems {
// Problem type 3, probability: runs problems until the student leaves, or one test answer.
void GenerateProblemType03();
}  // namespace problems
