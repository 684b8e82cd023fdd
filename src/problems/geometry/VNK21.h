#pragma once

namespace problems {
// Problem types 21, coordinates of a rectangle, and 26, a profit bar graph: runs problems of
// the type in gProblemType until the student leaves, or one test answer.
void GenerateProblemType21();
}  // namespace problems
