#pragma once

namespace problems {
// Problem type 2, decimals, fractions and percents: runs problems until the student leaves, or
// one test answer.
void GenerateProblemType02();
}  // namespace problems
