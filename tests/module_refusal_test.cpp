// Every module entry ends the program, without a message and before any draw, when it is called
// for a type other than the one it serves.
#include "support/ModuleTestSupport.h"

#include "platform/Program.h"
#include "problems/Dispatch.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"

#include <string>

namespace module_refusal_test {

namespace {

class ModuleRefusal : public kwtest::ModuleTest {};

TEST_F(ModuleRefusal, EveryEntryEndsTheProgramForATypeItDoesNotServe) {
  for (int served = 1; served <= records::kProblemTypeCount; ++served) {
    const problems::ModuleEntry entry = problems::EntryOf(served);
    ASSERT_NE(entry, nullptr) << "type " << served;
    for (int type = 0; type <= records::kProblemTypeCount + 1; ++type) {
      if (type == served) continue;
      SCOPED_TRACE("the entry of type " + std::to_string(served) + " called for type " + std::to_string(type));
      bool ended = false;
      try {
        entry(type);
      } catch (const platform::ProgramEnded& end) {
        ended = true;
        EXPECT_FALSE(end.closedFiles);
      }
      EXPECT_TRUE(ended);
      EXPECT_TRUE(seams.messages.empty());
      EXPECT_EQ(random.Drawn(), 0u);
      if (HasFailure()) return;
    }
  }
}

TEST(Dispatch, NoEntryForANumberOutsideTheTable) {
  EXPECT_EQ(problems::EntryOf(0), nullptr);
  EXPECT_EQ(problems::EntryOf(records::kProblemTypeCount + 1), nullptr);
}

}  // namespace

}  // namespace module_refusal_test
