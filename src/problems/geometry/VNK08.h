#pragma once

namespace problems {
// Problem types 8, the equation of a drawn line, and 16, distances in a right triangle: runs
// problems of the type in gProblemType until the student leaves, or one test answer.
void GenerateProblemType08();
}  // namespace problems
