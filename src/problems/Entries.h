#pragma once
// The modules' entries, one per problem type, as the type table names them. A module includes this
// header first: it declares the module's entry and brings the table that its frame's type is
// checked against when compiling (shell/ServedType.h).
#include "problems/Dispatch.h"
#include "records/ProblemTypes.h"
#include "shell/ServedType.h"

namespace problems {

// Runs problems of the type it is handed until the student leaves, or one test answer; handed any
// type but its own, it ends the program. Each type's module defines the entry its row names.
#define KW_DECLARE_ENTRY(number, entry, ...) void entry(int problemType);
KW_PROBLEM_TYPES(KW_DECLARE_ENTRY)
#undef KW_DECLARE_ENTRY

}  // namespace problems
