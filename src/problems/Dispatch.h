#pragma once

namespace problems {
// Runs the module that serves a problem type, 1..35; any other type ends the program at once.
void DispatchProblemType(int problemType);
}  // namespace problems
