// Every module entry ends the program, without a message and before any draw, when it is called
// for a type none of its classes serves.
#include "support/ModuleTestSupport.h"

#include "platform/Program.h"
#include "problems/algebra/VNK04.h"
#include "problems/algebra/VNK09.h"
#include "problems/algebra/VNK15.h"
#include "problems/algebra/VNK18.h"
#include "problems/algebra/VNK29.h"
#include "problems/algebra/VNK33.h"
#include "problems/geometry/VNK01.h"
#include "problems/geometry/VNK07.h"
#include "problems/geometry/VNK08.h"
#include "problems/geometry/VNK19.h"
#include "problems/geometry/VNK21.h"
#include "problems/geometry/VNK24.h"
#include "problems/numbers/VNK02.h"
#include "problems/numbers/VNK05.h"
#include "problems/numbers/VNK06.h"
#include "problems/numbers/VNK11.h"
#include "problems/numbers/VNK17.h"
#include "problems/numbers/VNK40.h"
#include "problems/word/VNK03.h"
#include "problems/word/VNK13.h"
#include "problems/word/VNK14.h"
#include "problems/word/VNK22.h"
#include "problems/word/VNK23.h"
#include "problems/word/VNK27.h"
#include "problems/word/VNK28.h"
#include "problems/word/VNK30.h"
#include "problems/word/VNK31.h"
#include "problems/word/VNK35.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ModuleEntry {
  const char* name;
  void (*run)();
  std::vector<int> serves;
};

const std::vector<ModuleEntry>& Entries() {
  static const std::vector<ModuleEntry> entries = {
      {"VNK01", problems::GenerateProblemType01, {1}},      {"VNK02", problems::GenerateProblemType02, {2}},
      {"VNK03", problems::GenerateProblemType03, {3}},      {"VNK04", problems::GenerateProblemType04, {4}},
      {"VNK05", problems::GenerateProblemType05, {5}},      {"VNK06", problems::GenerateProblemType06, {6}},
      {"VNK07", problems::GenerateProblemType07, {7}},      {"VNK08", problems::GenerateProblemType08, {8, 16}},
      {"VNK09", problems::GenerateProblemType09, {9}},      {"VNK11", problems::GenerateProblemType11, {10, 11}},
      {"VNK13", problems::GenerateProblemType13, {13}},     {"VNK14", problems::GenerateProblemType14, {14}},
      {"VNK15", problems::GenerateProblemType15, {15}},     {"VNK17", problems::GenerateProblemType17, {17}},
      {"VNK18", problems::GenerateProblemType18, {18, 25}}, {"VNK19", problems::GenerateProblemType19, {19}},
      {"VNK21", problems::GenerateProblemType21, {21, 26}}, {"VNK22", problems::GenerateProblemType22, {20, 22}},
      {"VNK23", problems::GenerateProblemType23, {23}},     {"VNK24", problems::GenerateProblemType24, {24}},
      {"VNK27", problems::GenerateProblemType27, {27}},     {"VNK28", problems::GenerateProblemType28, {28}},
      {"VNK29", problems::GenerateProblemType29, {29}},     {"VNK30", problems::GenerateProblemType30, {30}},
      {"VNK31", problems::GenerateProblemType31, {31}},     {"VNK33", problems::GenerateProblemType33, {33, 34}},
      {"VNK35", problems::GenerateProblemType35, {35}},     {"VNK40", problems::GenerateProblemType40, {12, 32}},
  };
  return entries;
}

class ModuleRefusal : public kwtest::ModuleTest {};

TEST_F(ModuleRefusal, EveryModuleEndsTheProgramForATypeItDoesNotServe) {
  for (const ModuleEntry& module : Entries()) {
    for (int type = 0; type <= records::kProblemTypeCount + 1; ++type) {
      if (std::ranges::find(module.serves, type) != module.serves.end()) continue;
      SCOPED_TRACE(std::string(module.name) + " called for type " + std::to_string(type));
      shell::gProblemType = type;
      bool ended = false;
      try {
        module.run();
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

}  // namespace
