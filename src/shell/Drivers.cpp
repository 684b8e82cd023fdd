#include "shell/Drivers.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsFile.h"
#include "records/ResultRecord.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Editions.h"
#include "shell/Frames.h"
#include "shell/ShellState.h"
#include "shell/frmTestResults.h"

#include <cmath>
#include <vector>

namespace shell {

void SetDispatcher(Dispatcher d) { gShellState.dispatcher = std::move(d); }

void DispatchProblemType(int problemType) {
  if (!records::IsProblemType(problemType)) platform::EndProgram(false);
  // The program always hands the drivers its dispatch table; without one there is no module to run.
  if (!gShellState.dispatcher) platform::EndProgram(false);
  gShellState.dispatcher(problemType);
}

void RandRoutine(int count, int range) {
  if (range < count) {
    platform::MsgBox("A call to SUB RandRoutine has invalid parameters");
    platform::EndProgram(true);
  }
  gRandPicks.fill(0);
  const std::vector<int> drawn = DrawPermutation(range, count);
  for (int i = 1; i <= count; ++i) gRandPicks.at(static_cast<size_t>(i)) = drawn[static_cast<size_t>(i)];
}

int ElapsedMinutes(double startSeconds, double nowSeconds) {
  const long long elapsed = platform::CLngHalfEven(nowSeconds - startSeconds);
  long long minutes = elapsed / 60 + 1;
  if (minutes < 0) minutes += 1440;
  return static_cast<int>(minutes);
}

std::string BuildResultRecord(int classNumber, int studentNumber, const std::string& mmddyy, bool test, int problemType,
                              int attempted, int correct, int minutes) {
  using records::ResultRecord;
  ResultRecord r;
  r.classNumber = classNumber;
  r.studentNumber = studentNumber;
  r.date = mmddyy;
  r.mode = test ? ResultRecord::kTest : ResultRecord::kPractice;
  r.problemType = test ? 0 : problemType;
  r.attempted = attempted;
  r.correct = correct;
  r.minutes = minutes;
  return r.Format();
}

void StoreRecord(const std::string& record) {
  if (record.size() != static_cast<size_t>(records::kRecordLength)) {
    platform::Beep();
    platform::MsgBox("Incorrect Record Length.");
    platform::EndProgram(true);
  }
  ++gSessionRecordCount;
  if (gSessionRecords.size() <= static_cast<size_t>(gSessionRecordCount))
    gSessionRecords.resize(static_cast<size_t>(gSessionRecordCount) + 1);
  gSessionRecords[static_cast<size_t>(gSessionRecordCount)] = record;
  bool append = false;
  switch (EditionRow(gEdition).recordsKept) {
    case RecordsKept::Never: break;
    case RecordsKept::WhenStudentSignedIn: append = !records::gStudentName.empty(); break;
    case RecordsKept::WhenClassAndStudentSignedIn:
      append = !records::gClassName.empty() && !records::gStudentName.empty();
      break;
  }
  if (!append) return;
  // Also tells the student when a result kept earlier reached the file with this one.
  const records::AppendResult r = records::AppendRecord(record);
  if (!r.message.empty()) platform::MsgBox(r.message);
}

namespace {
std::string CurrentRecord(bool test, int problemType) {
  const int minutes = ElapsedMinutes(static_cast<double>(gStartTime), platform::SecondsSinceMidnight());
  return BuildResultRecord(records::gClassNumber, records::gStudentNumber, platform::DateMMDDYY(), test, problemType,
                           gProbsAttempted, gProbsCorrect, minutes);
}
}  // namespace

void RunPractice(int problemType, const std::function<void()>& shown) {
  gProblemType = problemType;
  gTestMode = 0;
  LoadProblemForm();
  platform::ShowPainted(display::frmVNK());
  if (shown) shown();
  // The form's activation clears the lesson panel when it first comes up.
  display::frmVNK().pnlLesson->Cls();
  gStartTime = platform::CLngHalfEven(platform::SecondsSinceMidnight());
  gRetryProblem = 0;
  gProbsAttempted = 0;
  gProbsCorrect = 0;
  const int type = problemType;
  display::gChoiceCount = 0;
  DispatchProblemType(gProblemType);
  // A run without one counted answer is no result.
  if (gProbsAttempted > 0) StoreRecord(CurrentRecord(false, type));
}

void RunTest(int length) {
  RandRoutine(length, gProblemTypeCount);
  const std::vector<int> types(gRandPicks.begin() + 1, gRandPicks.begin() + 1 + length);
  gTestResultCount = 0;
  gTestLength = length;
  gTestMode = 1;
  gStartTime = platform::CLngHalfEven(platform::SecondsSinceMidnight());
  for (int i = 1; i <= gTestLength; ++i) {
    gTestProblemNumber = i;
    gProblemType = types[static_cast<size_t>(i) - 1];
    LoadProblemForm();
    platform::ShowPainted(display::frmVNK());
    display::frmVNK().pnlLesson->Cls();
    gRetryProblem = 0;
    gProbsAttempted = 0;
    gProbsCorrect = 0;
    DispatchProblemType(gProblemType);
    UnloadProblemForm();
  }
  do {
    ShowTestResults();
  } while (gShowResultsAgain == 1);
  gProbsAttempted = gTestTotal;
  gProbsCorrect = gTestCorrect;
  if (gProbsAttempted > 0) StoreRecord(CurrentRecord(true, 0));
  gTestLength = 0;
}

}  // namespace shell
