#include "records/RunState.h"

#include "platform/RunState.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsFile.h"
#include "records/SignIn.h"
#include "records/frmDisplay.h"

namespace records {

namespace {
// Constructed after the variables it keeps, so it holds their start values.
const platform::RunState kStart{
    gDataPath, gClassName, gStudentName, gClassNumber, gStudentNumber, gRecordLines, gSortKeys,
    gRecordCount, gSortType, gSortDirection, lastStudent, gLessonNames, gSectionNames, gFileLockWaitMs,
    gResultRecordBuf, gStudentRecordBuf, gStudentList, gClassList, gStudentPassword, gPendingRecords, gEndLockWaitMs};
}  // namespace

void ResetRunState() {
  UnloadFrmDisplay();
  SetFileStepHook(nullptr);
  SetLockWaitYield(nullptr);
  kStart.Restore();
}

}  // namespace records
