#pragma once

namespace problems {

// Type 4: solving a literal equation, symbolically or with given values.
void GenerateProblemType04();

}  // namespace problems
