#pragma once

namespace problems {
// Problem types 21, coordinates of a rectangle, and 26, a profit bar graph: runs problems until
// the student leaves, or one test answer.
void GenerateProblemType21();
}  // namespace problems
