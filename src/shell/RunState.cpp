#include "shell/RunState.h"

#include "platform/RunState.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Dpi.h"
#include "shell/Drivers.h"
#include "shell/Frames.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"

namespace shell {

namespace {
// Constructed after the variables it keeps, so it holds their start values.
const platform::RunState kStart{
    gEdition, gScreenColumns, gMainMenuActivated, gScreenDpi, gStartTime, gSessionRecords,
    gSessionRecordCount, gRequestedSetCounts, gRequestedTestLength, gRandPicks, gProblemTypeNames,
    gProblemTypeCount, gShowResultsAgain, gTestTotal, gTestCorrect, gProblemType, gTestMode,
    gTestLength, gTestProblemNumber, gTestResultCount, gTestAnswers, gTestCorrectAnswers,
    gTestProblemTypes, gTestListIndex, gResponse, gAnswerClickMode, gFeedbackChoice, gRetryProblem,
    gReturnToMainMenu, gProbsAttempted, gProbsCorrect, gProblemSeed, gWindowsVersion};
}  // namespace

void ResetRunState() {
  UnloadAllForms();
  SetDispatcher(nullptr);
  SetScreenDpiSource(nullptr);
  SetOsVersionSource(nullptr);
  SetProgramFolderOverride(std::nullopt);
  SetSignInOverride(nullptr);
  ForgetKeptValues();
  kStart.Restore();
}

}  // namespace shell
