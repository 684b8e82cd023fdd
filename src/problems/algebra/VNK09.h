#pragma once

namespace problems {

// Type 9: which function has the listed domain and range.
void GenerateProblemType09();

}  // namespace problems
