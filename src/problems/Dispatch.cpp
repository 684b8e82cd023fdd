// From problem type to the entry of its module, as the type table's rows name them.
#include "problems/Entries.h"

#include "platform/Program.h"

#include <array>

namespace problems {

namespace {

#define KW_ENTRY(number, entry, ...) entry,
// Entry 0 is no type.
constexpr std::array<ModuleEntry, records::kProblemTypeCount + 1> kEntries{{nullptr, KW_PROBLEM_TYPES(KW_ENTRY)}};
#undef KW_ENTRY

}  // namespace

ModuleEntry EntryOf(int problemType) {
  return records::IsProblemType(problemType) ? kEntries[static_cast<size_t>(problemType)] : nullptr;
}

void DispatchProblemType(int problemType) {
  // Any other type ends the program at once, without a message.
  const ModuleEntry entry = EntryOf(problemType);
  if (!entry) platform::EndProgram(false);
  entry(problemType);
}

}  // namespace problems
