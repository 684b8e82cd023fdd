#pragma once

namespace problems {

// Type 29: which binomial is a factor of a trinomial.
void GenerateProblemType29();

}  // namespace problems
