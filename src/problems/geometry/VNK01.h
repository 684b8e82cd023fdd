#pragma once

namespace problems {
// Problem type 1, the area between two figures: runs problems until the student leaves, or one
// test answer.
void GenerateProblemType01();

// The given dimension of the last type-1 problem, for the whole run of the program: two
// problems in a row never give the same one. 0 at program start (no dimension).
inline double PreviousGivenDimension = 0;
}  // namespace problems
