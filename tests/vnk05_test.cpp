// Problem type 5, arithmetic comparisons: worked problems with scripted draws, the redraw and
// the seeding convention, an invariant sweep read off the lesson panel, and whole runs through
// the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/WorkedRun.h"

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "problems/Dispatch.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QPixmap>
#include <QPushButton>
#include <map>
#include <set>

namespace vnk05_test {

using kwtest::DrawFor;
using namespace shell;

namespace {

// The draws of one problem after its seeding step: the two digits (a repeat of the first is
// drawn again when d2 lists two values), form, key index, sub-form, list places, which smaller
// candidates and which larger ones.
struct Draws {
  int d1;
  std::vector<int> d2;
  int form, key, sub;
  std::array<int, 5> places;
  std::vector<int> smaller;
  std::vector<int> larger;
};

std::vector<float> Script(const Draws& d) {
  std::vector<float> r = {DrawFor(d.d1 - 1, 9)};
  for (int v : d.d2) r.push_back(DrawFor(v - 1, 9));
  r.insert(r.end(), {DrawFor(d.form - 1, 3), DrawFor(d.key - 1, 5), DrawFor(d.sub - 1, d.form == 1 ? 3 : 2)});
  for (int p : d.places) r.push_back(DrawFor(p - 1, 5));
  const int k = 6 - d.key;
  for (int u : d.smaller) r.push_back(DrawFor(u - 1, k));
  for (int q : d.larger) r.push_back(DrawFor(q - 1, 5));
  return r;
}

// The lines of the question as the lesson panel shows them: "than ...?" and the five numbers; and
// the five as a screen reader is given them.
struct Question {
  std::string than;
  std::vector<std::string> listed;
  std::vector<std::string> heard;
};

// The lines after the one that starts "than ", at most five, empty ones left out.
std::vector<std::string> ListAfterThan(const std::vector<std::string>& lines) {
  std::vector<std::string> listed;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("than ", 0) != 0) continue;
    for (size_t j = i + 1; j < lines.size() && listed.size() < 5; ++j)
      if (!lines[j].empty()) listed.push_back(lines[j]);
  }
  return listed;
}

Question ReadQuestion() {
  const platform::Transcript& t = display::frmVNK().pnlLesson->Transcript();
  const std::vector<std::string> lines = kwtest::Lines(t.Text());
  Question q;
  for (const std::string& line : lines)
    if (line.rfind("than ", 0) == 0) q.than = line;
  q.listed = ListAfterThan(lines);
  q.heard = ListAfterThan(t.SpokenLines());
  return q;
}

// Each listed number as it is heard: on its own, a number with no digit before its point by its
// digits after "point", and every one but the last ending in a pause.
std::vector<std::string> HeardApart(const std::vector<std::string>& listed) {
  std::vector<std::string> heard;
  for (size_t k = 0; k < listed.size(); ++k) {
    const std::string n = listed[k].substr(listed[k].find_first_not_of(' '));
    std::string said = n;
    if (n[0] == '.') {
      said = "point";
      for (size_t d = 1; d < n.size(); ++d) said += std::string(" ") + n[d];
    }
    heard.push_back(said + (k + 1 < listed.size() ? "," : ""));
  }
  return heard;
}

// The right letter worked out from the question: the given value read from its text, and the
// count of listed numbers above it; boxes A..E read 0..4.
std::string RightLetterSeen(const Question& q) {
  std::string given = q.than.substr(5, q.than.size() - 6);
  double value;
  if (given.back() == '%') {
    value = platform::Val(given.substr(0, given.size() - 1)) / 100;
  } else {
    const size_t slash = given.find('/');
    value = platform::Val(given.substr(0, slash)) / platform::Val(given.substr(slash + 1));
  }
  int greater = 0;
  for (const std::string& s : q.listed) greater += platform::Val(s) > value ? 1 : 0;
  return std::string(1, static_cast<char>('A' + greater));
}

using Vnk05 = kwtest::TypeTest<5>;

struct WorkedCase {
  const char* name;
  Draws draws;
  std::string than;
  std::vector<std::string> listed;
  std::string key;
};

const std::vector<WorkedCase>& WorkedCases() {
  // clang-format off
  static const std::vector<WorkedCase> cases = {
      {"47/10, two greater: the smaller are S(1..3) in drawn places, the digits drawn again on a repeat",
       {4, {4, 7}, 2, 3, 1, {1, 2, 3, 4, 5}, {3, 1, 2}, {5, 4, 3, 2, 1}},
       "than 47/10?",
       {" 3.916667", " 3.525", " 3.76", " 5.875", " 6.266667"},
       "C"},
      {"47/100, three greater",
       {4, {7}, 2, 4, 2, {1, 2, 3, 4, 5}, {2, 1}, {1, 2, 3, 4, 5}},
       "than 47/100?",
       {" .376", " .3525", " .564", " .548333", " .94"},
       "D"},
      {".45%, none greater: the five smaller, x / 1000 in single precision",
       {4, {5}, 1, 1, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {}},
       "than .45%?",
       {" .00045", " .000045", " .000004", " 0", " .00225"},
       "A"},
      {".35% and its x / 1000", {3, {5}, 1, 1, 1, {1, 2, 3, 4, 5}, {3, 1, 2, 4, 5}, {}}, "than .35%?",
       {" .000003", " .00035", " .000035", " 0", " .00175"}, "A"},
      // The product with 1000000 is single precision: exactly 2.5 millionths rounds up.
      {".25%: the single-precision product rounds up", {2, {5}, 1, 1, 1, {1, 2, 3, 4, 5}, {3, 1, 2, 4, 5}, {}},
       "than .25%?", {" .000003", " .00025", " .000025", " 0", " .00125"}, "A"},
      {".58%: x / 10000 is one millionth above 50", {5, {8}, 1, 1, 1, {1, 2, 3, 4, 5}, {4, 3, 2, 1, 5}, {}},
       "than .58%?", {" .000001", " .000006", " .000058", " .00058", " .0029"}, "A"},
      // x * 10000 is 469.99997 in single precision, and its product with 1000000 too.
      {"4.7%, four greater: S(1) and four of the larger, single precision visible",
       {4, {7}, 1, 5, 2, {5, 4, 3, 2, 1}, {1}, {2, 5, 1, 3, 4}},
       "than 4.7%?",
       {" 469.999968", " 47", " .47", " .094", " .0047"},
       "E"},
      {"47%, one greater",
       {4, {7}, 1, 2, 3, {2, 1, 3, 4, 5}, {4, 3, 2, 1}, {1, 2, 3, 4, 5}},
       "than 47%?",
       {" .00047", " .000047", " .0047", " .047", " .94"},
       "B"},
  };
  // clang-format on
  return cases;
}

// Each worked problem in a test: the question lines, the boxes and the recorded key.
TEST_F(Vnk05, WorkedProblemsShowTheirListAndRecordTheirKey) {
  const std::array<std::string, 6> boxes = {"", "0", "1", "2", "3", "4"};
  for (const WorkedCase& c : WorkedCases()) {
    SCOPED_TRACE(c.name);
    Question shown;
    const kwtest::WorkedRun run = kwtest::WorkProblem(
        random,
        {.entry = kwtest::ModuleOfType(5), .draws = Script(c.draws), .box = 2, .inTest = true, .atQuestion = [&] {
           shown = ReadQuestion();
         }});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.answers, 1u);
    EXPECT_NE(run.lesson.find("How many of the following are greater"), std::string::npos);
    EXPECT_EQ(shown.than, c.than);
    EXPECT_EQ(shown.listed, c.listed);
    EXPECT_EQ(shown.heard, HeardApart(c.listed));
    EXPECT_EQ(run.boxes, boxes);
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestCorrectAnswers[1], c.key);
    EXPECT_EQ(RightLetterSeen(shown), c.key);
    EXPECT_EQ(gTestProblemTypes[1], 5);
    EXPECT_EQ(gProblemSeed, -1);  // the last problem of a test
  }
}

// A form draw of 3 starts the problem over from its seeding step, which draws only when a seed
// is stored; a positive stored seed restarts the fixed sequence, and a test problem that is not
// the last keeps it.
TEST_F(Vnk05, FormDrawOfThreeStartsOverFromTheSeedingStep) {
  struct Case {
    double seedAtEntry;
    int problemNumber;
    bool seedDraws;
    std::vector<double> restarts;
    double seedAfter;
  };
  const Case cases[] = {
      {0, 2, false, {}, -1},
      {-3, 1, true, {}, 3},
      {2, 1, true, {-2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seedAtEntry);
    // Digits 2 and 3, form 3, key index 4: drawn, then set aside.
    const std::vector<float> first = {DrawFor(1, 9), DrawFor(2, 9), DrawFor(2, 3), DrawFor(3, 5)};
    if (c.seedDraws) random.Push(0.5f);
    random.Push(first);
    if (c.seedDraws) random.Push(0.5f);
    random.Push(Script(WorkedCases()[0].draws));
    random.restarts.clear();
    gProblemSeed = c.seedAtEntry;
    gTestLength = 2;
    gTestProblemNumber = c.problemNumber;
    gTestResultCount = 0;
    kwtest::ScriptedStudent student;
    student.AnswerBox(3);
    kwtest::RunModuleOfType(5);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(random.restarts, c.restarts);
    EXPECT_EQ(gProblemSeed, c.seedAfter);
    EXPECT_NE(student.answers.at(0).lesson.find("than 47/10?"), std::string::npos);
    EXPECT_EQ(gTestCorrectAnswers[1], "C");
  }
}

TEST_F(Vnk05, AnotherProblemTypeEndsTheProgram) { EXPECT_THROW(problems::EntryOf(5)(6), platform::ProgramEnded); }

// Problems drawn by the real generator, in a test and in practice: the boxes read 0 to 4, the
// second line has single blanks, each listed number is written with a leading blank, no zero
// before the point and at most six decimals, and the key is the count of listed numbers above
// the given value, as recorded in a test and as the verdict judges in practice.
TEST_F(Vnk05, EveryDrawnProblemCountsTheGreaterNumbers) {
  const std::array<std::string, 6> boxes = {"", "0", "1", "2", "3", "4"};
  std::map<std::string, int> forms;
  auto right = [&](const kwtest::Shown& shown) {
    const Question q = ReadQuestion();
    EXPECT_EQ(q.than.find("  "), std::string::npos) << q.than;
    EXPECT_EQ(q.listed.size(), 5u);
    for (const std::string& s : q.listed) {
      EXPECT_EQ(s[0], ' ') << s;
      EXPECT_NE(s.rfind(" 0.", 0), 0u) << s;
      EXPECT_EQ(s.find('E'), std::string::npos) << s;
      const size_t point = s.find('.');
      if (point != std::string::npos) {
        EXPECT_LE(s.size() - point - 1, 6u) << s;
      }
    }
    EXPECT_EQ(shown.boxes, boxes);
    const std::string form = q.than.find('%') != std::string::npos ? (q.than[5] == '.'                        ? ".nn%"
                                                                      : q.than.find('.') != std::string::npos ? "d.d%"
                                                                                                              : "nn%")
                                                                   : q.than.substr(q.than.find('/'));
    ++forms[form];
    return RightLetterSeen(q)[0] - 'A' + 1;
  };
  const kwtest::SweepCounts keys = kwtest::Sweep({.entry = kwtest::ModuleOfType(5), .seed = 20240605, .right = right});
  kwtest::ExpectEveryBoxRight(keys);
  EXPECT_EQ(forms.size(), 5u);  // .nn%, d.d%, nn%, /10 and /100
}

// A practice run through the practice driver and the dispatch table: a wrong answer, the same
// problem again, the right answer, a new problem, its explanation (two stored pictures, no text)
// and back to the practice menu.
TEST_F(Vnk05, PracticeRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  random.Push(Script(WorkedCases()[0].draws));  // 47/10, key C
  random.Push(Script(WorkedCases()[2].draws));  // .45%, key A
  kwtest::ScriptedStudent student;
  std::string lessonDuringExplanation, page;
  bool headingPicture = false, pagePicture = false;
  student.When([] { return gAnswerClickMode != 0; }, [] { kwtest::SaveScreenshot("vnk05-question.png"); })
      .AnswerBox(2)
      .Choose(1)
      .AnswerBox(3)
      .Choose(2)
      .AnswerBox(1)
      .Choose(3)
      .AtExplanation([&] {
        display::FrmVNK& f = display::frmVNK();
        lessonDuringExplanation = f.pnlLesson->Transcript().Text();
        page = f.picExpWindowScrolling->Transcript().Text();
        headingPicture = f.picExpWindowHeading->Picture() ==
                         display::StoredPicture(display::PictureStoreId::Hdg, 4).convertToFormat(QImage::Format_RGB32);
        pagePicture = f.picExpWindowScrolling->Picture() ==
                      display::StoredPicture(display::PictureStoreId::Exp, 5).convertToFormat(QImage::Format_RGB32);
        kwtest::SaveScreenshot("vnk05-explanation.png");
      })
      .Proceed()
      .Choose(4);
  const int before = gSessionRecordCount;
  RunPractice(5);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Remaining(), 0u);

  ASSERT_NO_FATAL_FAILURE(kwtest::ExpectWrongRightRightHiddenDialogs(student));
  ASSERT_EQ(student.answers.size(), 3u);
  EXPECT_EQ(student.answers[1].lesson, student.answers[0].lesson);
  EXPECT_EQ(student.answers[1].boxes, student.answers[0].boxes);
  EXPECT_NE(student.answers[2].lesson.find("than .45%?"), std::string::npos);
  EXPECT_NE(lessonDuringExplanation.find("EXPLANATION: PROBLEM TYPE 5"), std::string::npos);
  EXPECT_EQ(page, "");
  EXPECT_TRUE(headingPicture);
  EXPECT_TRUE(pagePicture);
  EXPECT_EQ(gReturnToMainMenu, 0);
  EXPECT_EQ(gProblemSeed, -3);
  ASSERT_EQ(gSessionRecordCount, before + 1);
  EXPECT_EQ(gSessionRecords[static_cast<size_t>(gSessionRecordCount)].Format().substr(12, 10), "9905002001");
}

// A one-problem test through the test driver: the letter answer and key are recorded, the
// results list it as right, and the seed is left at -1.
TEST_F(Vnk05, TestRunThroughTheRealWindows) {
  shell::UnloadProblemForm();
  SetDispatcher(problems::DispatchProblemType);
  random.Push(kwtest::TestTypeDraws({5}));
  random.Push(Script(WorkedCases()[6].draws));  // 4.7%, key E
  kwtest::ScriptedStudent student;
  std::vector<std::string> rows;
  student.AnswerBox(5);
  kwtest::LeaveTestResults(student, &rows);
  RunTest(1);
  ASSERT_TRUE(student.Finished());
  const std::string row = rows.empty() ? std::string() : rows[0];
  EXPECT_EQ(random.Remaining(), 0u);
  EXPECT_EQ(gTestAnswers[1], "E");
  EXPECT_EQ(gTestCorrectAnswers[1], "E");
  EXPECT_EQ(gTestProblemTypes[1], 5);
  EXPECT_EQ(row, "   1     5    Arithmetic comparisons                   E      E     yes");
  EXPECT_EQ(gProblemSeed, -1);
}

}  // namespace

}  // namespace vnk05_test
