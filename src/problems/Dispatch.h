#pragma once
// The dispatch from a problem type to the entry of its module. The entries themselves, one per row
// of the type table, are declared in problems/Entries.h.

namespace problems {

// The entry of a type 1..count (nullptr for any other number).
using ModuleEntry = void (*)(int problemType);
ModuleEntry EntryOf(int problemType);

// Runs the module that serves a problem type; any other type ends the program at once.
void DispatchProblemType(int problemType);

}  // namespace problems
