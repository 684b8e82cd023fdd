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

#include <array>
#include <cmath>
#include <vector>

namespace shell {

static_assert(records::kProblemTypeCount < std::tuple_size_v<decltype(ShellState::randPicks)>,
              "a test of every type must fit gRandPicks");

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

void StoreRecord(const records::ResultRecord& record) {
  const std::string text = record.Format();
  if (text.size() != static_cast<size_t>(records::kRecordLength)) {
    platform::Beep();
    platform::MsgBox("Incorrect Record Length.");
    platform::EndProgram(true);
  }
  ++gSessionRecordCount;
  if (gSessionRecords.size() <= static_cast<size_t>(gSessionRecordCount))
    gSessionRecords.resize(static_cast<size_t>(gSessionRecordCount) + 1);
  gSessionRecords[static_cast<size_t>(gSessionRecordCount)] = record.AsStored();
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
  const records::AppendResult r = records::AppendRecord(text);
  if (!r.message.empty()) platform::MsgBox(r.message);
}

namespace {
// The record of the run that ends now: who ran it, today's date, the counts and the minutes since
// gStartTime; a practice record until the caller says otherwise.
records::ResultRecord EndOfRunRecord() {
  return {.classNumber = records::gClassNumber,
          .studentNumber = records::gStudentNumber,
          .date = platform::DateMMDDYY(),
          .attempted = gProbsAttempted,
          .correct = gProbsCorrect,
          .minutes = ElapsedMinutes(static_cast<double>(gStartTime), platform::SecondsSinceMidnight())};
}
}  // namespace

void RunPractice(int problemType, const std::function<void()>& shown) {
  LoadProblemForm();
  platform::ShowPainted(display::frmVNK());
  if (shown) shown();
  // The form's activation clears the lesson panel when it first comes up.
  display::frmVNK().pnlLesson->Cls();
  gStartTime = platform::CLngHalfEven(platform::SecondsSinceMidnight());
  gRetryProblem = 0;
  gProbsAttempted = 0;
  gProbsCorrect = 0;
  display::gChoiceCount = 0;
  DispatchProblemType(problemType);
  // A run without one counted answer is no result.
  if (gProbsAttempted == 0) return;
  records::ResultRecord record = EndOfRunRecord();
  record.problemType = problemType;
  StoreRecord(record);
}

void RunTest(int length) {
  RandRoutine(length, gProblemTypeCount);
  const std::vector<int> types(gRandPicks.begin() + 1, gRandPicks.begin() + 1 + length);
  gTestResultCount = 0;
  gTestLength = length;
  gStartTime = platform::CLngHalfEven(platform::SecondsSinceMidnight());
  for (int i = 1; i <= gTestLength; ++i) {
    gTestProblemNumber = i;
    const int problemType = types[static_cast<size_t>(i) - 1];
    LoadProblemForm();
    platform::ShowPainted(display::frmVNK());
    display::frmVNK().pnlLesson->Cls();
    gRetryProblem = 0;
    gProbsAttempted = 0;
    gProbsCorrect = 0;
    DispatchProblemType(problemType);
    UnloadProblemForm();
  }
  do {
    ShowTestResults();
  } while (gShowResultsAgain == 1);
  gProbsAttempted = gTestTotal;
  gProbsCorrect = gTestCorrect;
  if (gProbsAttempted > 0) {
    records::ResultRecord record = EndOfRunRecord();
    // A test spans many types: its record names none (type 00).
    record.mode = records::ResultRecord::kTest;
    StoreRecord(record);
  }
  gTestLength = 0;
}

}  // namespace shell
