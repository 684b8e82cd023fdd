#include "platform/RunState.h"

#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/RecordFile.h"

namespace platform {

void ResetRunState() {
  CloseAllFiles();
  SetEndProgramHandler(nullptr);
  ClearEndTasks();
  SetMsgBoxHandler(nullptr);
  SetBeepHandler(nullptr);
  SetScreenOverride(std::nullopt);
  SetClockOverride(nullptr);
  SetDateOverride(nullptr);
  SetPrinterFactory(nullptr);
  SetPrintFallbackFolder("");
  SetRewriteStepHook(nullptr);
  ResetRandom();
}

}  // namespace platform
