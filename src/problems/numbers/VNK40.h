#pragma once

namespace problems {
// Problem types 12, scientific notation, and 32, statements about a class as equations: runs
// problems of the type in gProblemType until the student leaves, or one test answer.
void GenerateProblemType40();
}  // namespace problems
