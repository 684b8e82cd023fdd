/*
 * Restores the records layer's start state, unloading the records display first.
 */
#include "records/RunState.h"

#include "records/RecordsState.h"
#include "records/frmDisplay.h"

namespace records {

void ResetRunState() {
  UnloadFrmDisplay();
  gRecordsState = {};
}

}  // namespace records
