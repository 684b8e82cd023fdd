#pragma once

namespace problems {

// Type 17: averages of test scores.
void GenerateProblemType17();

}  // namespace problems
