#pragma once

namespace problems {
// Problem type 31, letters for numbers (a library): runs problems until the student leaves, or
// one test answer.
void GenerateProblemType31();
}  // namespace problems
