/*
 * Runs one problem of the program from start to end with a scripted student and scripted random
 * draws, and checks what it showed. WorkProblem queues the draws, sets the test globals when the
 * problem belongs to a test, scripts the answer, the explanation pages and the menu choices, runs
 * the entry, and gathers what the student saw into a WorkedRun. ExpectWorked and ExpectRightOfFour
 * check such a run; AnswerTestProblem and ExpectPracticeTour run a test problem and a practice
 * tour and check the shell's globals afterwards.
 */
#include "WorkedRun.h"

#include "ModuleTestSupport.h"
#include "ScriptedRandom.h"
#include "ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace kwtest {

WorkedRun WorkProblem(kwtest::ScriptedRandom& random, const WorkedProblem& problem) {
  // The draws are queued before the entry runs, and the run expects none left over at the end, so
  // a problem that uses fewer draws fails.
  random.Push(problem.draws);
  shell::gProblemSeed = 0;
  // A problem inside a test runs as the first and only problem of a one-problem test with no
  // results yet.
  if (problem.inTest) {
    shell::gTestLength = 1;
    shell::gTestProblemNumber = 1;
    shell::gTestResultCount = 0;
  }
  WorkedRun run;
  const std::string shot = problem.shot;
  ScriptedStudent student;
  // The question hook is added only when a screenshot or a look is asked for.
  if (!shot.empty() || problem.atQuestion) {
    student.When(AnswerAwaited, [shot, look = problem.atQuestion] {
      if (!shot.empty()) SaveScreenshot(shot + "-question.png");
      if (look) look();
    });
  }
  student.AnswerBox(problem.box);
  if (!problem.inTest) {
    // Choice 3 is scripted only when there are explanation pages to see; choice 4 comes after them
    // either way.
    if (problem.proceeds > 0) student.Choose(3);
    for (int p = 1; p <= problem.proceeds; ++p) {
      student
          .AtExplanation([&run, shot, last = p == problem.proceeds] {
            run.pages.push_back(display::frmVNK().picExpWindowScrolling->Transcript().Text());
            run.pageImages.push_back(display::frmVNK().picExpWindowScrolling->Image().copy());
            run.pagesHeard.push_back(display::frmVNK().picExpWindowScrolling->Transcript().SpokenLines());
            if (last && !shot.empty()) SaveScreenshot(shot + "-explanation.png");
          })
          .Proceed();
    }
    student.Choose(4);
  }
  problem.entry();
  run.finished = student.Finished();
  EXPECT_EQ(random.Remaining(), 0u);
  run.answers = student.answers.size();
  // Only the first answer and the first dialog are kept.
  if (!student.answers.empty()) {
    run.lesson = student.answers[0].lesson;
    run.boxes = student.answers[0].boxes;
  }
  run.dialogs = student.dialogs.size();
  if (!student.dialogs.empty()) run.verdict = student.dialogs[0].verdict;
  return run;
}

WorkedRun ExpectWorked(kwtest::ScriptedRandom& random, const std::function<void()>& entry, int keyBox,
                       const std::string& shot, const std::vector<std::string>& question,
                       const std::array<std::string, 6>& boxes, const std::vector<std::string>& explanation,
                       int proceeds) {
  WorkedRun run = WorkProblem(random, {.entry = entry, .box = keyBox, .shot = shot, .proceeds = proceeds});
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(QuestionLines(run.lesson), question);
  EXPECT_EQ(run.boxes, boxes);
  EXPECT_EQ(run.verdict, "Correct");
  // The pages must number exactly proceeds, and the explanation is checked against the last page
  // only.
  EXPECT_EQ(run.pages.size(), static_cast<size_t>(proceeds));
  if (!run.pages.empty()) {
    EXPECT_TRUE(LinesInOrder(TrimmedLines(run.pages.back()), explanation)) << run.pages.back();
  }
  return run;
}

void ExpectRightOfFour(const WorkedRun& run, const std::vector<std::string>& question,
                       const std::array<std::string, 4>& boxes) {
  ASSERT_EQ(run.answers, 1u);
  EXPECT_EQ(QuestionLines(run.lesson), question);
  // Box 0 is skipped: boxes 1 to 4 hold the four choices and box 5 must read "None of the above".
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(run.boxes[k + 1], boxes[k]) << "box " << k + 1;
  EXPECT_EQ(run.boxes[5], "None of the above");
  EXPECT_EQ(run.verdict, "Correct");
}

std::vector<std::string> TrimmedLines(const std::string& transcript) {
  std::vector<std::string> out;
  for (const std::string& l : Lines(transcript))
    if (const std::string t = TrimBlanks(l); !t.empty()) out.push_back(t);
  return out;
}

// Matches want as a subsequence with blanks trimmed, other lines skipped: lines {a, x, b} hold
// want {a, b} but not {b, a}; an empty want always holds.
bool LinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  size_t at = 0;
  for (const std::string& l : lines)
    if (at < want.size() && TrimBlanks(l) == TrimBlanks(want[at])) ++at;
  return at == want.size();
}

TestProblemSeen AnswerTestProblem(const std::function<void()>& entry, int box, int number) {
  // The problem runs as problem number of a three-problem test, and exactly one result must be
  // recorded, the box number as text, with no dialog.
  shell::gTestLength = 3;
  shell::gTestProblemNumber = number;
  shell::gTestResultCount = 0;
  ScriptedStudent student;
  student.AnswerBox(box);
  entry();
  EXPECT_TRUE(student.Finished());
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ(shell::gTestResultCount, 1);
  EXPECT_EQ(shell::gTestAnswers[1], std::to_string(box));
  if (student.answers.empty()) return {};
  return {student.answers[0].boxes, student.answers[0].lesson};
}

ExplanationSeen ExpectPracticeTour(kwtest::ScriptedRandom& random, int type, int right, int wrong, int next,
                                   const std::array<std::string, 6>& first, const std::array<std::string, 6>& second,
                                   int proceeds) {
  ScriptedStudent student;
  ExplanationSeen seen;
  QueueExplainedTour(student, right, wrong, next, seen, {}, proceeds);
  shell::RunPractice(type);
  EXPECT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ExpectRightWrongTourDialogs(student);
  ExpectRetriedThenNewAnswers(student, first, second);
  // The type in two digits: 7 gives "07", so the record's eight characters from 14 must read
  // "07002001".
  const std::string tt = (type < 10 ? "0" : "") + std::to_string(type);
  EXPECT_NE(seen.heading.find("EXPLANATION: PROBLEM TYPE " + std::to_string(type)), std::string::npos);
  EXPECT_EQ(shell::gReturnToMainMenu, 0);
  EXPECT_EQ(shell::gSessionRecordCount, 1);
  // The type, two problems counted, the first right.
  EXPECT_EQ(shell::gSessionRecords.at(1).Format().substr(14, 8), tt + "002001");
  return seen;
}

}  // namespace kwtest
