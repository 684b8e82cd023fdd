#pragma once
// The modules' entries, one per problem type, as the type table names them, and the dispatch
// from a type to its entry.
#include "records/ProblemTypes.h"

namespace problems {

// Runs problems of the type it is handed until the student leaves, or one test answer; handed any
// type but its own, it ends the program. Each type's module defines the entry its row names.
#define KW_DECLARE_ENTRY(number, entry, ...) void entry(int problemType);
KW_PROBLEM_TYPES(KW_DECLARE_ENTRY)
#undef KW_DECLARE_ENTRY

// The entry of a type 1..count (nullptr for any other number).
using ModuleEntry = void (*)(int problemType);
ModuleEntry EntryOf(int problemType);

// Runs the module that serves a problem type; any other type ends the program at once.
void DispatchProblemType(int problemType);

}  // namespace problems
