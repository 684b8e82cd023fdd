// The fixed table from problem type to the module that serves it.
#include "problems/Dispatch.h"

#include "platform/Program.h"
#include "shell/Drivers.h"

namespace problems {

void DispatchProblemType(int problemType) {
  switch (problemType) {
    // Each module's entry joins this table as the module is written.
    default:
      if (problemType < 1 || problemType > 35) platform::EndProgram(false);
      shell::ModuleNotAvailable(problemType);
  }
}

}  // namespace problems
