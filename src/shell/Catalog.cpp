// The problem-type catalogue: the description of each of the 35 problem types.
#include "records/ProblemTypes.h"
#include "shell/App.h"

namespace shell {

void LoadProblemCatalog() {
  gProblemTypeNames.fill(std::string());
  for (int i = 1; i <= records::kProblemTypeCount; ++i)
    gProblemTypeNames[static_cast<size_t>(i)] = records::kProblemTypes[static_cast<size_t>(i)].name;
  gProblemTypeCount = records::kProblemTypeCount;
}

}  // namespace shell
