// Problem type 31: the worked problems with scripted draws, the redraws, a sweep of drawn
// problems judged by reading the library's list and the asked expression, and whole runs
// through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/DisplayState.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vnk31_test {

using namespace shell;
using kwtest::DrawFor;

namespace {

// The draws of one problem, up to its variant.
struct Draws {
  std::vector<int> rows;       // the category rows of lines 1..6
  std::array<int, 6> letters;  // 1: the line's count is its letter
  std::vector<int> numbers;    // six distinct numbers 1..20
  bool noneIsRight;
  std::vector<int> firsts;                     // the first lines of pairs 1..5
  std::vector<std::vector<int>> secondsTried;  // the second lines, each try; the last stands
  std::vector<int> variants;                   // the variant draws 0..5, the last stands
};

std::vector<float> Script(const Draws& d) {
  std::vector<float> r = kwtest::ArrangementDraws(d.rows, 11);
  for (int c : d.letters) r.push_back(DrawFor(c, 2));
  for (float x : kwtest::ArrangementDraws(d.numbers, 20)) r.push_back(x);
  r.push_back(d.noneIsRight ? 0.1f : 0.5f);
  for (float x : kwtest::ArrangementDraws(d.firsts, 6)) r.push_back(x);
  for (size_t t = 0; t < d.secondsTried.size(); ++t) {
    for (float x : kwtest::ArrangementDraws(d.secondsTried[t], 6)) r.push_back(x);
    // A try before the last is refused: for naming the asked pair's line twice when that pair
    // does, else for a pair reversing another.
    r.push_back(t + 1 < d.secondsTried.size() ? 0.5f : 0.9f);
  }
  for (int v : d.variants) r.push_back(DrawFor(v, 6));
  return r;
}

using Vnk31 = kwtest::TypeTest<31>;

struct WorkedCase {
  const char* what;
  Draws draws;
  std::vector<int> order;  // box order of pairs 1..4
  int exampleRow;          // the explanation's example kind
  std::vector<std::string> question;
  std::array<std::string, 6> boxes;
  int keyBox;
  std::vector<std::string> explanation;  // lines the page shows, in this order
};

const std::vector<WorkedCase>& WorkedCases() {
  static const std::vector<WorkedCase> cases = {
      // Counts 5 algebra, C physics, 7 tax, E Gribble, 17 self-help, G sci fi; pairs (2,3),
      // (1,5), (3,1), (5,4), (6,2) added.
      {"equivalence form, plus",
       {{1, 3, 10, 8, 6, 11}, {0, 1, 0, 1, 0, 1}, {5, 9, 7, 12, 17, 2}, false, {2, 1, 3, 5, 6}, {{3, 5, 1, 4, 2}}, {1}},
       {2, 4, 1, 3},
       5,
       {"A library contains the following:", "5 algebra books", "C physics books", "7 tax books", "E Gribble books",
        "17 self-help books", "G sci fi books",
        "What is equivalent to the following:", "   The number of physics books plus", "   the number of tax books?"},
       {"", "22", "17 + E", "C + 7", "12", "None of the above"},
       3,
       {"A number can be expressed in many", "ways. Among these are in words (as in",
        "\"the number of biology books\"), in a", "the number of algebra books is 5",
        "the number of physics books is C", "the number of sci fi books is G", "we can see that:", "C + 7",
        "is equivalent to", "The number of physics books plus", "the number of tax books"}},
      // Counts B prayer, 7 pet-care, 12 biology, E computer, 4 Pindle, G algebra; the first
      // try names pair 5's line twice and is refused, the second does too and stands. Pairs
      // (1,6), (2,3), (3,4), (4,1), (5,5) subtracted: the asked pair 5 reads 0 and no box shows it.
      {"meaning form, minus, none of the above",
       {{2, 4, 5, 7, 9, 1},
        {1, 0, 0, 1, 0, 1},
        {3, 7, 12, 1, 4, 20},
        true,
        {1, 2, 3, 4, 5},
        {{6, 3, 2, 1, 5}, {6, 3, 4, 1, 5}},
        {3, 5}},
       {4, 3, 2, 1},
       8,
       {"A library contains the following:", "B prayer booksE computer books", "7 pet-care books4 Pindle books",
        "12 biology booksG algebra books", "If x is 0, then x represents which", "of the following?"},
       {"", "The number of computer books minus\nthe number of prayer books",
        "The number of biology books minus\nthe number of computer books",
        "The number of pet-care books minus\nthe number of biology books",
        "The number of prayer books minus\nthe number of algebra books", "None of the above"},
       5,
       {"\"the number of Gribble books\"), in a", "the number of Pindle books is 4",
        "we can see that:", "The number of Pindle books minus", "the number of Pindle books", "is equivalent to 0.",
        "So the answer was \"None of the above\"."}},
  };
  return cases;
}

void Push(kwtest::ScriptedRandom& random, const WorkedCase& c, bool explained) {
  random.Push(Script(c.draws));
  random.Push(kwtest::ArrangementDraws(c.order, 4));
  if (explained) random.Push(DrawFor(c.exampleRow - 1, 11));
}

TEST_F(Vnk31, WorkedProblemsShowTheirQuestionBoxesKeyAndExplanation) {
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.what);
    Push(random, c, true);
    const std::string shot = "vnk31-" + std::to_string(&c - WorkedCases().data() + 1);
    kwtest::ExpectWorked(random, kwtest::ModuleOfType(31), c.keyBox, shot, c.question, c.boxes, c.explanation);
  }
}

// Two pairs with one count form throw the whole problem away; a try of second lines with two
// pairs reversing each other is drawn again. The problem after is the first worked one.
TEST_F(Vnk31, RepeatedFormsAndReversedPairsDrawAgain) {
  const WorkedCase& kept = WorkedCases()[0];
  // All six counts numbers 1..6: pairs (2,6) and (3,5) both add up to 8.
  random.Push(Script(
      {{1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, false, {1, 2, 3, 4, 5}, {{3, 6, 5, 2, 1}}, {1}}));
  Draws reversedFirst = kept.draws;
  reversedFirst.secondsTried.insert(reversedFirst.secondsTried.begin(), {1, 2, 4, 3, 5});  // (2,1) and (1,2)
  random.Push(Script(reversedFirst));
  random.Push(kwtest::ArrangementDraws(kept.order, 4));
  EXPECT_EQ(kwtest::AnswerTestProblem(kwtest::ModuleOfType(31), 2).boxes, kept.boxes);
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestCorrectAnswers[1], "3");
  EXPECT_EQ(gTestProblemTypes[1], 31);
}

// Where the box texts stand: 3 pixels high in the equivalence form, "None of the above" too;
// two lines at y 5 and 26 in the meaning form, "None of the above" at 12.
TEST_F(Vnk31, BoxTextsStandWhereTheirFormPutsThem) {
  const std::array<std::array<std::vector<int>, 6>, 2> want = {{
      {{{}, {9}, {9}, {9}, {9}, {9}}},
      {{{}, {5, 26}, {5, 26}, {5, 26}, {5, 26}, {12}}},
  }};
  for (size_t c = 0; c < 2; ++c) {
    Push(random, WorkedCases()[c], false);
    std::array<std::vector<int>, 6> y{};
    kwtest::ScriptedStudent student;
    student
        .When(kwtest::AnswerAwaited,
              [&y] {
                for (size_t k = 1; k <= 5; ++k)
                  for (const auto& e : display::frmVNK().picAnswer[k]->Transcript().Printed())
                    if (y[k].empty() || y[k].back() != e.y) y[k].push_back(e.y);
              })
        .AnswerBox(1)
        .Choose(4);
    kwtest::RunModuleOfType(31);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(y, want[c]) << WorkedCases()[c].what;
  }
}

// The widest stock list of each form: every kind of book, in each column, after a two-digit
// count. Each entry stands whole on its own row, and in the two-column list the column before
// the second column stays blank, so the two never run into each other.
TEST_F(Vnk31, TheWidestStockListsKeepTheirColumnsApart) {
  // Every category row comes once in lines 1..3 and once in lines 4..6.
  const std::vector<std::vector<int>> rowSets = {
      {1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}, {7, 8, 9, 10, 11, 1}, {10, 11, 1, 7, 8, 9}};
  struct Form {
    const char* what;
    int variant;
    std::array<int, 7> column;  // lines 1..6
    std::array<int, 7> row;
  };
  // clang-format off
  const Form forms[] = {
      {"one column", 1, {0, 1, 1, 1, 1, 1, 1}, {0, 6, 7, 8, 9, 10, 11}},
      {"two columns", 4, {0, 1, 1, 1, 20, 20, 20}, {0, 6, 7, 8, 6, 7, 8}},
  };
  // clang-format on
  for (const Form& form : forms)
    for (const std::vector<int>& rows : rowSets) {
      SCOPED_TRACE(std::string(form.what) + ", first row " + std::to_string(rows[0]));
      // Counts 15..20 on lines 1..6; pairs (1,2), (2,3), .., (5,6) give five different sums.
      random.Push(Script({rows,
                          {0, 0, 0, 0, 0, 0},
                          {15, 16, 17, 18, 19, 20},
                          false,
                          {1, 2, 3, 4, 5},
                          {{2, 3, 4, 5, 6}},
                          {form.variant}}));
      random.Push(kwtest::ArrangementDraws({1, 2, 3, 4}, 4));
      QImage lesson;
      std::vector<platform::Transcript::Entry> printed;
      kwtest::ScriptedStudent student;
      student
          .When(kwtest::AnswerAwaited,
                [&] {
                  lesson = display::frmVNK().pnlLesson->Image();
                  printed = display::frmVNK().pnlLesson->Transcript().Printed();
                  if (form.variant == 4)
                    kwtest::SaveScreenshot("vnk31-two-columns-" + std::to_string(rows[0]) + ".png");
                })
          .AnswerBox(1)
          .Choose(4);
      kwtest::RunModuleOfType(31);
      ASSERT_TRUE(student.Finished());
      EXPECT_EQ(random.Remaining(), 0u);
      using display::gCellHeight, display::gCellWidth;
      auto cellLeft = [](int col) { return display::gLessonMarginX + gCellWidth * (col - 1); };
      auto cellTop = [](int row) { return display::gLessonMarginY + gCellHeight * (row - 2); };
      for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const auto line = static_cast<size_t>(i);
        const int x = cellLeft(form.column[line]), y = cellTop(form.row[line]);
        const std::string count = std::to_string(14 + i) + " ";
        int found = 0;
        for (const auto& e : printed)
          if (e.y == y && e.x == x && e.text.rfind(count, 0) == 0 && e.text.size() >= 10 &&
              e.text.substr(e.text.size() - 6) == " books")
            ++found;
        EXPECT_EQ(found, 1);
      }
      if (form.column[4] == 20)
        for (int row = 6; row <= 8; ++row) {
          // The cell before the second column, between the two entries of the row.
          const int x = cellLeft(19), y = cellTop(row);
          EXPECT_EQ(kwtest::CountPixels(lesson, x, y, x + gCellWidth - 1, y + gCellHeight + 3, platform::kWhite), 0)
              << "row " << row;
        }
    }
}

TEST_F(Vnk31, AnotherProblemTypeEndsTheProgram) {
  EXPECT_THROW(problems::EntryOf(31)(30), platform::ProgramEnded);
}

// ---- Reading a drawn problem -----------------------------------------------------------------

// The count form of a pair, worked out from the two counts as a student would: two numbers
// added or subtracted, one line taken from itself 0, else the expression in letters.
std::string CountForm(const std::string& a, const std::string& b, bool plus) {
  const bool numbers = std::isdigit(static_cast<unsigned char>(a[0])) && std::isdigit(static_cast<unsigned char>(b[0]));
  if (!plus && a == b) return "0";
  if (numbers) return std::to_string(plus ? std::stoi(a) + std::stoi(b) : std::stoi(a) - std::stoi(b));
  return a + (plus ? " + " : " - ") + b;
}

// A worded pair "The number of X books plus|minus" "the number of Y books": X, Y and plus.
bool ReadPair(const std::string& line1, const std::string& line2, std::string& x, std::string& y, bool& plus) {
  const std::string head = "The number of ", tail = " books";
  const std::string l1 = kwtest::TrimBlanks(line1), l2 = kwtest::TrimBlanks(line2);
  plus = l1.size() > 5 && l1.substr(l1.size() - 5) == " plus";
  const size_t end1 = l1.rfind(tail), end2 = l2.rfind(tail);
  if (l1.rfind(head, 0) != 0 || l2.rfind("the number of ", 0) != 0 || end1 == std::string::npos ||
      end2 == std::string::npos)
    return false;
  x = l1.substr(head.size(), end1 - head.size());
  y = l2.substr(head.size(), end2 - head.size());
  return true;
}

// The box that shows the pair the question asks about (5 when none), checking the problem on
// the way: six kinds with distinct counts or their letters, five distinct box texts, and no two
// boxes that name the same two kinds the other way round.
int RightBoxShown() {
  std::map<std::string, std::string> count;  // kind -> count
  std::set<std::string> numbers;
  int line = 0;
  for (const auto& e : display::frmVNK().pnlLesson->Transcript().Printed()) {
    const std::string t = kwtest::TrimBlanks(e.text);
    if (t.size() < 7 || t.substr(t.size() - 6) != " books" || t.rfind("the number", 0) == 0 ||
        t.rfind("The number", 0) == 0)
      continue;
    const size_t sp = t.find(' ');
    const std::string c = t.substr(0, sp), kind = t.substr(sp + 1, t.size() - 6 - sp - 1);
    ++line;
    if (std::isdigit(static_cast<unsigned char>(c[0]))) {
      EXPECT_TRUE(numbers.insert(c).second) << c;
      EXPECT_TRUE(std::stoi(c) >= 1 && std::stoi(c) <= 20) << c;
    } else {
      EXPECT_EQ(c, std::string(1, static_cast<char>('A' + line))) << t;
    }
    EXPECT_TRUE(count.emplace(kind, c).second) << kind;
  }
  EXPECT_EQ(count.size(), 6u);

  const std::array<std::string, 6> boxes = kwtest::AnswerBoxTexts();
  EXPECT_EQ(boxes[5], "None of the above");
  EXPECT_EQ(std::set<std::string>(boxes.begin() + 1, boxes.end()).size(), 5u);
  const std::vector<std::string> q = kwtest::QuestionLines(display::frmVNK().pnlLesson->Transcript().Text());
  const std::string asked = q[q.size() - 2];
  int box = 5;
  std::set<std::pair<std::string, std::string>> shownPairs;
  if (asked.rfind("If x is ", 0) == 0) {
    const std::string form = asked.substr(8, asked.find(", then") - 8);
    for (size_t i = 1; i <= 4; ++i) {
      std::string x, y;
      bool plus = false;
      const size_t br = boxes[i].find('\n');
      EXPECT_TRUE(br != std::string::npos && ReadPair(boxes[i].substr(0, br), boxes[i].substr(br + 1), x, y, plus))
          << boxes[i];
      shownPairs.insert({x, y});
      if (CountForm(count[x], count[y], plus) == form) box = static_cast<int>(i);
    }
  } else {
    std::string x, y;
    bool plus = false;
    EXPECT_TRUE(ReadPair(asked, q.back().substr(0, q.back().size() - 1), x, y, plus)) << asked;
    const std::string form = CountForm(count[x], count[y], plus);
    for (size_t i = 1; i <= 4; ++i)
      if (boxes[i] == form) box = static_cast<int>(i);
  }
  for (const auto& [x, y] : shownPairs) {
    if (x != y) {
      EXPECT_EQ(shownPairs.count({y, x}), 0u) << x << " " << y;
    }
  }
  return box;
}

// Problems drawn by the real generator: the box a test records as the key and the box the
// verdict calls right are the box that shows the asked pair.
TEST_F(Vnk31, EveryDrawnProblemKeysTheAskedPair) {
  std::set<std::string> forms;
  auto right = [&](const kwtest::Shown&) {
    const std::string lesson = kwtest::Joined(display::frmVNK().pnlLesson->Transcript().Text());
    const bool meaning = lesson.find("If x is ") != std::string::npos;
    const bool plus = meaning ? kwtest::AnswerBoxTexts()[1].find(" plus\n") != std::string::npos
                              : lesson.find(" books plus ") != std::string::npos;
    forms.insert(std::string(meaning ? "meaning" : "equivalence") + (plus ? " plus" : " minus"));
    return RightBoxShown();
  };
  const kwtest::SweepCounts keys =
      kwtest::Sweep({.entry = kwtest::ModuleOfType(31), .seed = 3131, .right = right});
  EXPECT_EQ(forms.size(), 4u);
  EXPECT_GT(keys[5], 300);
  EXPECT_LT(keys[5], 500);
}

class Vnk31Runs : public kwtest::WithRealDrivers<Vnk31> {};

// Practice through the practice driver: right, the same problem again answered wrong, its
// explanation, a new problem, and back to the practice menu.
TEST_F(Vnk31Runs, PracticeRunsThroughTheRealWindows) {
  const std::vector<WorkedCase>& cases = WorkedCases();
  Push(random, cases[0], true);
  Push(random, cases[1], false);
  const kwtest::ExplanationSeen seen = kwtest::ExpectPracticeTour(random, 31, 3, 1, 2, cases[0].boxes, cases[1].boxes);
  EXPECT_NE(kwtest::Joined(seen.page).find("the number of biology books"), std::string::npos);
}

// A one-problem test through the test driver: "None of the above" right, the key box 5.
TEST_F(Vnk31Runs, TestRunThroughTheRealWindows) {
  const auto& c = WorkedCases()[1];
  kwtest::ExpectOneProblemTest(random, 31, kwtest::Join({Script(c.draws), kwtest::ArrangementDraws(c.order, 4)}), 5,
                               "5");
}

}  // namespace

}  // namespace vnk31_test
