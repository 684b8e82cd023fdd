#pragma once
// The type table's side of the frames' check of the type a module serves (ServedType in
// shell/Frames.h). The modules include it through problems/Entries.h; the frames' other readers
// do without it, so a new row of the table does not recompile them.
#include "records/ProblemTypes.h"
#include "shell/Frames.h"

namespace shell {

constexpr bool TableGives(int t, records::AnswerBy by) {
  return records::IsProblemType(t) && records::TypeRow(t).answerBy == by;
}

}  // namespace shell
