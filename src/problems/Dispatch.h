#pragma once

namespace problems {
// Runs the module that serves a problem type; a type without its module yet says so.
void DispatchProblemType(int problemType);
}  // namespace problems
