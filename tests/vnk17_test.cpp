// Type 17 (averages of test scores), module VNK17: problems with scripted draws, a
// sweep with the real generator, and whole runs through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"
#include "support/WorkedRun.h"

#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Menus.h"

#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vnk17_test {

using namespace shell;
using kwtest::BoxLetter;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::NumbersDraws;
using kwtest::PermutationDraws;
using kwtest::QuestionLines;
using Lines = std::vector<std::string>;

using kwtest::kDot;
using kwtest::kHardBlank;

namespace {

// The draws of one problem (after the seeding step), before the box order. Each field is the
// value the draw gives: the first elements of the variant and score-count orders, then the
// DrawNumbers values as drawn.
struct Exam {
  int variant;
  int questions;                 // R[1] of N = 50 + 10 R[1]: 1..4
  int countFirst;                // the score count is this + 1 (variant 1) or + 3
  std::vector<int> tens, units;  // five each
  int firstPart;                 // F = 10 (Int(N / 30) + this)
  int percent;                   // p = 50 + 10 * this
  int none = 3;                  // 0 makes the key "E"
  int sixthTens = 0, sixthUnits = 0;
};
std::vector<float> ExamDraws(const Exam& x) {
  const int n = x.countFirst + (x.variant == 1 ? 1 : 3);
  const int N = 50 + 10 * x.questions;
  std::vector<float> sixthTens, sixthUnits;
  if (n == 6) {
    sixthTens = {DrawFor(x.sixthTens, 3)};
    sixthUnits = {DrawFor(x.sixthUnits, 9)};
  }
  return Join({PermutationDraws({x.variant}, 4), NumbersDraws({x.questions, 1, 1, 1, 1}, 5),
               PermutationDraws({x.countFirst}, 3), NumbersDraws(x.tens, 3), sixthTens, NumbersDraws(x.units, 9),
               sixthUnits, NumbersDraws({x.firstPart, 0, 0, 0, 0}, N / 30), NumbersDraws({x.percent, 0, 0, 0, 0}, 3),
               NumbersDraws({x.none, 0, 0, 0, 0}, 8)});
}

// The seed is left at 0, so the seeding step draws nothing.
using Vnk17 = kwtest::TypeTest<17>;

struct ExamCase {
  const char* name;
  Exam draws;
  std::vector<int> order;
  Lines question;
  std::array<std::string, 4> boxes;  // boxes A to D
  std::string key;
  Lines page;  // empty: not compared
};

TEST_F(Vnk17, ProblemsOfEachVariant) {
  const ExamCase cases[] = {
      // (4800 - 1500) / 30 = 110 is more than 100: the true value is cut to 100, the key is "E"
      // and its box shows 95; the explanation still works out 110, then says it cannot be reached.
      {"variant 2 above 100",
       {2, 1, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 0},
       {1, 2, 3, 4},
       {"In a physics class 80 percent correct", "is required for a grade of B.", "An exam had 60 questions.",
        "John answered 50 percent of the first", "30 questions correctly.", "At least what percent of the remaining",
        "questions must he answer correctly if", "he is to receive a grade of B?"},
       {" 95", " 55", " 30", " .3"},
       "E",
       {"The general formula to use in this", "problem is:", "# right =",
        "  (# of problems)" + kDot + "(% required for", "B/100)", "Therefore, to get 80% correct John",
        "must correctly answer:", "   60" + kHardBlank + kDot + kHardBlank + "80/100 = 48 of the questions.",
        "On the first 30, John must have", "answered 30" + kHardBlank + kDot + kHardBlank + "50/100 = 15 correctly,",
        "so the number correct on the", "remaining problems must be 33.", "Hence the percentage on the",
        "remaining problems is:", "percent = (# right / # of probs)" + kDot + "100",
        "        = ( 33 / 30)" + kHardBlank + kDot + kHardBlank + "100 = 110", "More than 100 percent cannot be",
        "reached, so the answer is \"None of", "the above\"."}},
      // (5600 - 2100) / 40 = 87.5.
      {"variant 3",
       {3, 2, 2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 2},
       {4, 3, 2, 1},
       {"In a physics class 80 percent correct", "is required for a grade of B.", "An exam had 70 questions.",
        "John answered 70 percent of the first", "30 questions correctly.", "At least what percent of the remaining",
        "questions did he answer correctly if", "he received a grade of B?"},
       {" .1", " 10", " 50", " 87.5"},
       "D",
       {}},
      // 400 - 176 = 224 is more than 100: key "E", its box shows 95, and the explanation says that
      // no score reaches it.
      {"variant 4 above 100",
       {4, 1, 1, {1, 2, 0, 1, 0}, {5, 2, 8, 1, 0}, 0, 0},
       {2, 1, 3, 4},
       {"In a physics class 80 percent correct", "is required for a grade of B.",
        "John had these scores on the first 4", "exams.", "45, 52, 38, 41", "At least what percentage must he get",
        "on the next exam to receive a grade of", "B?"},
       {" 2.24", " 95", " 1.344", " 144"},
       "E",
       {"The general formula to use in this", "problem is:", " score1+score2+...+scorelast =",
        "    (average)" + kDot + "(# of problems).", "Here average = 80 and # of problems=",
        "5, so the right side = 80" + kHardBlank + kDot + kHardBlank + "5 = 400.", "Let X = score on last test.  Then",
        "our equation is:", "   45 + 52 + 38 + 41 + X = 400.", "Therefore, X = 400 - 176 = 224",
        "So John would need 224 on the next", "exam, but no exam score can be more",
        "than 100: a B cannot be reached, so", "the answer is \"None of the above\"."}},
      // Six scores: the sixth draws its own tens and units. 560 - 513 = 47.
      {"variant 4, six scores",
       {4, 4, 3, {2, 2, 2, 2, 2}, {8, 7, 6, 5, 4}, 0, 0, 3, 2, 3},
       {1, 2, 3, 4},
       {"In a physics class 80 percent correct", "is required for a grade of B.",
        "John had these scores on the first 6", "exams.", "88, 87, 86, 85, 84, 83",
        "At least what percentage must he get", "on the next exam to receive a grade of", "B?"},
       {" 47", " .47", " .423", " 33"},
       "A",
       {}},
      // Scores from 30 up with 60 questions: one of three reaches 48.
      {"variant 1",
       {1, 1, 2, {0, 2, 1, 0, 0}, {5, 8, 3, 0, 0}, 1, 0},
       {2, 1, 3, 4},
       {"In a physics class 80 percent correct", "is required for a grade of B.", "An exam had 60 questions.",
        "3 students' scores (number correct)", "were:", "35, 58, 43", "How many received a grade of at least", "B?"},
       {" 0", " 1", " 2", " 3"},
       "B",
       {"The general formula to use in this", "problem is:", "# right =",
        "  (# of problems)" + kDot + "(% required for", "B/100)", "Therefore, to get 80% correct the",
        "students must correctly answer:", "   60" + kHardBlank + kDot + kHardBlank + "80/100 = 48 questions.",
        "Since 1 of these scores is/are at", "least 48, the answer is 1."}},
      // 90 questions need 72: one score of three; key "E" moves the count by 5.
      {"variant 1, key E",
       {1, 4, 2, {0, 0, 2, 0, 0}, {0, 1, 5, 0, 0}, 1, 0, 0},
       {1, 2, 3, 4},
       {"In a physics class 80 percent correct", "is required for a grade of B.", "An exam had 90 questions.",
        "3 students' scores (number correct)", "were:", "60, 61, 85", "How many received a grade of at least", "B?"},
       {" 6", " 0", " 2", " 3"},
       "E",
       {}},
      // The highest scores the draws can give, 28 above the base: with 70 questions they are 68,
      // within the exam, and all four reach 56.
      {"variant 1, highest scores",
       {1, 2, 3, {2, 2, 2, 2, 0}, {8, 8, 8, 8, 0}, 1, 0},
       {4, 3, 2, 1},
       {"In a physics class 80 percent correct", "is required for a grade of B.", "An exam had 70 questions.",
        "4 students' scores (number correct)", "were:", "68, 68, 68, 68", "How many received a grade of at least",
        "B?"},
       {" 3", " 2", " 1", " 4"},
       "D",
       {}},
  };
  for (const ExamCase& c : cases) {
    SCOPED_TRACE(c.name);
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(17),
                                     .draws = Join({ExamDraws(c.draws), PermutationDraws(c.order, 4)}),
                                     .box = c.key == "E" ? 5 : c.key[0] - 'A' + 1,
                                     .shot = "vnk17-" + std::to_string(&c - cases + 1)});
    ASSERT_TRUE(run.finished);
    kwtest::ExpectRightOfFour(run, c.question, c.boxes);
    if (!c.page.empty()) {
      EXPECT_EQ(kwtest::Lines(run.LastPage()), c.page);
    }
  }
}

// A retry keeps the values, the box order and the key; nothing is drawn again.
TEST_F(Vnk17, RetryKeepsTheProblem) {
  random.Push(Join({ExamDraws({2, 1, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 0}), PermutationDraws({3, 1, 4, 2}, 4)}));
  kwtest::ScriptedStudent student;
  student.AnswerBox(2).Choose(1).AnswerBox(5).Choose(4);
  kwtest::RunModuleOfType(17);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);
  ASSERT_EQ(student.answers.size(), 2u);
  EXPECT_EQ(student.answers[0].boxes,
            (std::array<std::string, 6>{"", " 30", " 95", " .3", " 55", "None of the above"}));
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.dialogs.at(0).verdict, "Incorrect");
  EXPECT_EQ(student.dialogs.at(1).verdict, "Correct");
  EXPECT_EQ(gProbsAttempted, 1);
  EXPECT_EQ(gProbsCorrect, 0);
}

// ---- Sweep with the real generator -------------------------------------------------------------

// The correct answer of a question, read from what it says; above 100 no box may show it.
double ExamAnswer(const std::string& lesson) {
  std::string text = lesson;
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  std::vector<double> scores;
  static const std::regex scoreLine(R"(^\d+(, \d+)*$)");
  for (const std::string& line : QuestionLines(lesson))
    if (std::regex_match(line, scoreLine)) {
      std::string rest = line;
      for (std::smatch m; std::regex_search(rest, m, std::regex(R"(\d+)")); rest = m.suffix())
        scores.push_back(std::stod(m[0]));
    }
  std::smatch m;
  double N = 0;
  if (std::regex_search(text, m, std::regex(R"(An exam had (\d+) questions)"))) N = std::stod(m[1]);
  if (text.find("How many received") != std::string::npos) {
    EXPECT_TRUE(std::regex_search(text, m, std::regex(R"((\d) students' scores)")));
    EXPECT_EQ(scores.size(), static_cast<size_t>(std::stoi(m[1])));
    // A score is a number of questions answered right.
    for (double s : scores) EXPECT_LE(s, N) << "a score above the exam's " << N << " questions";
    return static_cast<double>(std::count_if(scores.begin(), scores.end(), [&](double s) { return s >= 0.8 * N; }));
  }
  if (std::regex_search(text, m, std::regex(R"(John answered (\d+) percent of the first (\d+) questions)"))) {
    const double p = std::stod(m[1]), F = std::stod(m[2]);
    return 100 * (0.8 * N - p * F / 100) / (N - F);
  }
  EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(scores on the first (\d) exams)")));
  EXPECT_EQ(scores.size(), static_cast<size_t>(std::stoi(m[1])));
  double sum = 0;
  for (double s : scores) sum += s;
  return 80 * (static_cast<double>(scores.size()) + 1) - sum;
}

TEST_F(Vnk17, EveryProblemHasDistinctBoxesAndOneRightAnswer) {
  int aboveHundred = 0;
  auto right = [&](const kwtest::Shown& seen) {
    const double answer = ExamAnswer(seen.lesson);
    EXPECT_GE(answer, 0);
    const int box = kwtest::OnlyRightBoxOrNone(
        seen, [answer](const std::string& text) { return std::fabs(platform::Val(text) - answer) < 0.0006; });
    if (answer > 100) {
      ++aboveHundred;
      EXPECT_EQ(box, 5);
    }
    return box;
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(17), .seed = 19990517, .right = right, .typeText = "17"});
  kwtest::ExpectEveryBoxRight(keys);
  EXPECT_GT(aboveHundred, 0);
}

// Every problem of variants 2 and 3 and a spread of variant 4's scores, worked through the
// explanation: its result line says that the score cannot be reached exactly when the answer,
// worked out from the question, is more than 100, and then the key is "None of the above".
TEST_F(Vnk17, TheExplanationSaysWhenTheScoreCannotBeReached) {
  std::vector<Exam> exams;
  for (int variant : {2, 3})
    for (int questions = 1; questions <= 4; ++questions)
      for (int firstPart = 0; firstPart < (50 + 10 * questions) / 30; ++firstPart)
        for (int percent = 0; percent <= 2; ++percent)
          exams.push_back({variant, questions, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, firstPart, percent});
  for (int questions = 1; questions <= 4; ++questions)
    for (int countFirst = 1; countFirst <= 3; ++countFirst)
      for (int level : {0, 1, 2}) {
        const std::vector<int> tens(5, level), units{4 * level, 3, 8, 4 * level, 1};
        exams.push_back({4, questions, countFirst, tens, units, 0, 0, 3, level, 4 * level});
      }
  const std::string none = "so the answer is \"None of the above\".";
  int beyond = 0, within = 0;
  for (const Exam& exam : exams) {
    SCOPED_TRACE("variant " + std::to_string(exam.variant) + ", exam of " + std::to_string(50 + 10 * exam.questions) +
                 " questions, first part " + std::to_string(exam.firstPart) + ", percent " +
                 std::to_string(exam.percent) + ", count " + std::to_string(exam.countFirst));
    const kwtest::WorkedRun run =
        kwtest::WorkProblem(random, {.entry = kwtest::ModuleOfType(17),
                                     .draws = Join({ExamDraws(exam), PermutationDraws({1, 2, 3, 4}, 4)}),
                                     .box = 5});
    ASSERT_TRUE(run.finished);
    const double answer = ExamAnswer(run.lesson);
    const std::string page = kwtest::Joined(run.LastPage());
    const bool unreachable = answer > 100;
    (unreachable ? beyond : within)++;
    EXPECT_EQ(run.verdict, unreachable ? "Correct" : "Incorrect");
    // As the page shows it: to three decimals, no trailing zeros.
    std::ostringstream needed;
    needed << std::setprecision(12) << std::round(answer * 1000) / 1000;
    if (exam.variant == 4) {
      const std::string result =
          unreachable ? "So John would need " + needed.str() +
                            " on the next exam, but no exam score can be more than 100: a B cannot be reached, " + none
                      : "So John must score at least " + needed.str() + " on the next exam to average 80.";
      EXPECT_TRUE(page.ends_with(result)) << page;
    } else {
      const std::string percent = "100 = " + needed.str();
      EXPECT_TRUE(page.ends_with(unreachable ? percent + " More than 100 percent cannot be reached, " + none : percent))
          << page;
    }
  }
  EXPECT_GT(beyond, 10);
  EXPECT_GT(within, 10);
}

// ---- Whole runs through the real windows ----------------------------------------------------

class Vnk17Runs : public kwtest::AppRunTest {};

// A wrong answer, the right one on a retry, the explanation, a new problem answered right, and
// back to the practice menu; then a new practice of the type left at once for the main menu.
TEST_F(Vnk17Runs, Practice) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  random.Push(Join({ExamDraws({2, 1, 1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 0}), PermutationDraws({1, 2, 3, 4}, 4),
                    ExamDraws({3, 2, 2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 2}), PermutationDraws({4, 3, 2, 1}, 4)}));
  kwtest::ScriptedStudent student;
  kwtest::ExplanationSeen seen;
  student.When([] { return true; }, [&menu] { menu.chkProblem[17]->click(); })
      .When([] { return true; }, [&menu] { menu.cmdDoProblem->click(); });
  kwtest::QueueExplainedTour(student, 1, 5, 4, seen);
  student
      .When([&menu] { return menu.isVisible() && !display::FrmVNKLoaded(); },
            [&, this] {
              random.Push(Join({{0.5f},
                                ExamDraws({3, 2, 2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 2}),
                                PermutationDraws({4, 3, 2, 1}, 4)}));
              menu.cmdDoProblem->click();
            })
      .AnswerBox(1)
      .Choose(5);
  RunUntilDone(student);
  EXPECT_EQ(random.Remaining(), 0u);
  const std::vector<std::string> verdicts = {"Incorrect", "Correct", "", "Correct", "Incorrect"};
  ASSERT_EQ(student.dialogs.size(), verdicts.size());
  for (size_t i = 0; i < verdicts.size(); ++i) EXPECT_EQ(student.dialogs[i].verdict, verdicts[i]) << i;
  const Lines page = kwtest::Lines(seen.page);
  ASSERT_FALSE(page.empty());
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page[page.size() - 4], "        = ( 33 / 30)" + kHardBlank + kDot + kHardBlank + "100 = 110");
  EXPECT_EQ(page.back(), "the above\".");
  ASSERT_EQ(gSessionRecordCount, 2);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119917002001001");
  EXPECT_EQ(gSessionRecords[2].Format(), "O499050303119917001000001");
  EXPECT_EQ(RecordsFile(), QByteArray("O499050303119917002001001O499050303119917001000001"));
  EXPECT_TRUE(MainMenuLoaded() && frmMainMenu().isVisible());
}

// A test of types 17 and 11, both answered right.
TEST_F(Vnk17Runs, Test) {
  random.Push(kwtest::TestTypeDraws({17, 11}));
  random.Push(Join({ExamDraws({3, 2, 2, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 2}), PermutationDraws({4, 3, 2, 1}, 4)}));
  // Type 11: 3, -1, -5, -9, -13 with -17 in box C.
  random.Push(
      Join({NumbersDraws({2, 3, 4, 4, 4}, 9, {1, 0, 0}), PermutationDraws({1}, 5), NumbersDraws({0, 0, 0, 0, 0}, 3),
            NumbersDraws({5, 0, 0, 0, 0}, 9), PermutationDraws({2, 3, 1, 4}, 4)}));
  kwtest::ScriptedStudent student;
  StartTest(student, 2);
  student.AnswerBox(4).AnswerBox(3);
  LeaveTestResults(student);
  RunUntilDone(student);
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_TRUE(student.dialogs.empty());
  EXPECT_EQ((std::vector<std::string>{std::to_string(gTestProblemTypes[1]), gTestAnswers[1], gTestCorrectAnswers[1]}),
            (std::vector<std::string>{"17", "D", "D"}));
  EXPECT_EQ((std::vector<std::string>{std::to_string(gTestProblemTypes[2]), gTestAnswers[2], gTestCorrectAnswers[2]}),
            (std::vector<std::string>{"11", "C", "C"}));
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119800002002001");
  EXPECT_EQ(RecordsFile(), QByteArray("O499050303119800002002001"));
}

}  // namespace

}  // namespace vnk17_test
