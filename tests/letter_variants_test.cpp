// The letter-answer frame's versions and module parameters: generation C and the type-15 copy,
// four boxes, the module's own boxes under "NONE", text choices and their repeat rules, offsets,
// wait rows, refused answers, seed codes and values kept for the program run. Each runs through
// the real problem form with a scripted student and scripted draws.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace letter_variants_test {

using namespace shell;
using kwtest::ArrangementDraws;
using kwtest::DrawFor;
using kwtest::Join;
using kwtest::OpenLetterModule;
using Generation = shell::LetterAnswerFrame::Generation;
using KeyWord = shell::LetterAnswerFrame::KeyWord;

namespace {

std::string Name(Generation g) {
  switch (g) {
    case Generation::A: return "A";
    case Generation::B: return "B";
    case Generation::C: return "C";
    default: return "Type15";
  }
}

// ---- Draws --------------------------------------------------------------------------------

class VariantDraws : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRandomSource(&random); }
  void TearDown() override { platform::SetRandomSource(nullptr); }
  kwtest::ScriptedRandom random;
};

TEST_F(VariantDraws, GenerationCDrawNumbersTakesCountValuesThenThreeCoins) {
  OpenLetterModule m(Generation::C, 1);
  random.Push({DrawFor(0, 9), DrawFor(8, 9), DrawFor(1, 2), DrawFor(0, 2), DrawFor(1, 2), 0.5f});
  m.DrawNumbers(2, 9);
  EXPECT_EQ(m.R[1], 0);
  EXPECT_EQ(m.R[2], 8);
  EXPECT_EQ(m.coins, (std::array<int, 4>{0, 1, 0, 1}));
  EXPECT_EQ(random.Remaining(), 1u);
}

// The pool draw takes exactly one number per value and reaches every arrangement.
TEST_F(VariantDraws, GenerationCDistinctNumbersComeFromAShrinkingPool) {
  const std::vector<std::vector<int>> cases = {{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}, {5, 1}, {3}, {7, 10, 1}};
  for (const auto& want : cases) {
    const int hi = want.size() == 4 ? 4 : want.size() == 2 ? 5 : want.size() == 1 ? 3 : 10;
    SCOPED_TRACE(std::to_string(want[0]) + " of " + std::to_string(hi));
    OpenLetterModule m(Generation::C, 1);
    random.Push(ArrangementDraws(want, hi));
    const size_t before = random.Drawn();
    m.DrawDistinctNumbers(static_cast<int>(want.size()), hi);
    EXPECT_EQ(random.Drawn() - before, want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(m.R[i + 1], want[i]);
  }
}

// The type-15 copy draws distinct numbers by rejection, as generation A does.
TEST_F(VariantDraws, Type15DistinctNumbersDrawAgainOnARepeat) {
  OpenLetterModule m(Generation::Type15, 15);
  random.Push({DrawFor(2, 4), DrawFor(2, 4), DrawFor(0, 4)});
  m.DrawDistinctNumbers(2, 4);
  EXPECT_EQ(m.R[1], 3);
  EXPECT_EQ(m.R[2], 1);
  EXPECT_EQ(random.Drawn(), 3u);
}

// A remap of a key through an arrangement stops at the first match: with (2, 1, 3) and key 2
// the key is box 1, never box 2 found again after the key changed.
TEST(FirstPositionOf, StopsAtTheFirstMatch) {
  struct Case {
    std::array<double, 4> order;  // entry 0 unused
    double choice;
    int want;
  };
  for (const Case& c :
       {Case{{0, 2, 1, 3}, 2, 1}, Case{{0, 2, 1, 3}, 1, 2}, Case{{0, 3, 1, 2}, 2, 3}, Case{{0, 3, 1, 2}, 4, 4}}) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(FirstPositionOf(c.order, 3, c.choice, 4), c.want);
  }
}

// ---- Flows --------------------------------------------------------------------------------

class LetterVariants : public kwtest::ModuleTest {
 protected:
  void AsTestProblem(int number, int length) {
    gTestLength = length;
    gTestProblemNumber = number;
    gTestResultCount = 0;
    gProblemSeed = 0;  // no seeding draw
  }
  static std::string Lesson() { return display::frmVNK().pnlLesson->Transcript().Text(); }
};

// Generation C with numbers (type 1): the order from the pool, three inclusive passes against
// the true value, three-decimal plain texts, offset -3 on all five boxes, no seed handed to Rnd,
// and the carry seed of a test problem that is not the last.
TEST_F(LetterVariants, GenerationCNumbersAndTheCarriedSeed) {
  struct Case {
    double seed;
    int number, length;
    double seedAfter;
  };
  for (const Case& c : {Case{0, 1, 3, 500}, Case{500, 2, 3, 14299}, Case{-3, 3, 3, -2}}) {
    SCOPED_TRACE(c.seed);
    AsTestProblem(c.number, c.length);
    gProblemSeed = c.seed;
    random.restarts.clear();
    random.Push(ArrangementDraws({3, 1, 4, 2}, 4));
    OpenLetterModule m(Generation::C, 1);
    m.setUp = [](OpenLetterModule& x) {
      x.letteredYOffset = -3;
      x.noneYOffset = -3;
    };
    m.generate = [](OpenLetterModule& x) {
      x.V = {0, 2.5, 2.5, 0.25, 1.0 / 3, 0};
      x.keyIndex = 1;
      x.separationStep = 1;
      x.textChoices = false;
    };
    kwtest::ScriptedStudent student;
    std::array<int, 6> ys{};
    student.When(kwtest::AnswerAwaited, [&] {
      for (int k = 1; k <= 5; ++k) ys[static_cast<size_t>(k)] = kwtest::FirstTextY(k);
    });
    student.AnswerBox(2);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_TRUE(random.restarts.empty());
    const auto& boxes = student.answers.at(0).boxes;
    EXPECT_EQ(boxes[1], "0.25");
    EXPECT_EQ(boxes[2], "2.5");
    EXPECT_EQ(boxes[3], "0.333");
    EXPECT_EQ(boxes[4], "3.5");
    EXPECT_EQ(boxes[5], "None of the above");
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(ys[static_cast<size_t>(k)], ys[1]) << k;
    EXPECT_EQ(gTestCorrectAnswers[1], "B");
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gProblemSeed, c.seedAfter);
    EXPECT_EQ(gTestProblemNumber, c.number);
  }
}

// Where the offset of the lettered boxes and of "None of the above" puts their texts.
TEST_F(LetterVariants, BoxOffsetsMoveTheTextsUp) {
  std::array<int, 6> plain{}, moved{};
  for (double offset : {0.0, -4.0}) {
    AsTestProblem(1, 1);
    random.Push(Join({{DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)}}));
    OpenLetterModule m(Generation::A, 13);
    m.setUp = [offset](OpenLetterModule& x) {
      x.letteredYOffset = offset;
      x.noneYOffset = offset;
    };
    m.generate = [](OpenLetterModule& x) { x.V = {0, 1, 2, 3, 4, 0}; };
    kwtest::ScriptedStudent student;
    auto& ys = offset == 0 ? plain : moved;
    student.When(kwtest::AnswerAwaited, [&] {
      for (int k = 1; k <= 5; ++k) ys[static_cast<size_t>(k)] = kwtest::FirstTextY(k);
    });
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
  }
  for (size_t k = 1; k <= 5; ++k) EXPECT_EQ(moved[k], plain[k] - 4) << k;
}

// The cursor waits at the module's absolute row, or row value + 5 / + 6 by default.
TEST_F(LetterVariants, TheAnswerWaitPutsTheCursorOnTheModulesRow) {
  struct Case {
    Generation g;
    std::optional<double> waitRow;
    double row;
  };
  for (const Case& c : {Case{Generation::A, 17, 17}, Case{Generation::B, 19, 19}, Case{Generation::A, {}, 15},
                        Case{Generation::B, {}, 16}}) {
    SCOPED_TRACE(Name(c.g) + " " + std::to_string(c.row));
    AsTestProblem(1, 1);
    random.Push(c.g == Generation::A ? std::vector<float>{DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)}
                                     : ArrangementDraws({1, 2, 3, 4}, 4));
    OpenLetterModule m(c.g, 13);
    m.setUp = [&c](OpenLetterModule& x) { x.waitRow = c.waitRow; };
    m.generate = [](OpenLetterModule& x) { x.V = {0, 1, 2, 3, 4, 0}; };
    kwtest::ScriptedStudent student;
    int y = 0;
    student.When(kwtest::AnswerAwaited, [&] { y = display::gLessonY; });
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
    display::SetTextPos(c.row, 1);
    EXPECT_EQ(y, display::gLessonY);
  }
}

// Text choices that repeat: generation A turns the lower slot into its number + 10 in the signed
// form; generation C moves the higher one, also one that repeats the key, and keeps its unit.
TEST_F(LetterVariants, RepeatedTextChoices) {
  struct Case {
    Generation g;
    std::array<std::string, 4> texts;
    int key;
    std::array<std::string, 4> want;
  };
  const Case cases[] = {
      {Generation::A, {"7", "7", "1", "2"}, 3, {" 17", "7", "1", "2"}},
      {Generation::A, {"20 degrees", "20 degrees", "1", "2"}, 3, {"30 degrees", "20 degrees", "1", "2"}},
      {Generation::A, {"5", "15", "5", "2"}, 3, {" 25", "15", "5", "2"}},
      {Generation::C, {"7", "7", "1", "2"}, 3, {"7", "17", "1", "2"}},
      // The key slot is the higher one: the lower slot moves, and then clears the one it meets.
      {Generation::C,
       {"20 degrees", "30 degrees", "20 degrees", "60 degrees"},
       3,
       {"30 degrees", "40 degrees", "20 degrees", "60 degrees"}},
      {Generation::C, {" 5 feet", " 5 feet", " 5 feet", "x"}, 1, {" 5 feet", " 15 feet", " 25 feet", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.g) + " " + c.texts[0] + "|" + c.texts[1]);
    AsTestProblem(1, 1);
    if (c.g == Generation::A) random.Push({DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)});
    OpenLetterModule m(c.g, 7);
    m.setUp = [](OpenLetterModule& x) { x.fixedBoxOrder = x.generation() == Generation::C; };
    m.generate = [&c](OpenLetterModule& x) {
      for (size_t i = 0; i < 4; ++i) x.choiceText[i + 1] = c.texts[i];
      x.keyIndex = c.key;
      x.textChoices = true;
    };
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(m.choiceText[i + 1], c.want[i]) << i + 1;
      EXPECT_EQ(student.answers.at(0).boxes[i + 1], c.want[i]) << i + 1;
    }
    EXPECT_EQ(gTestCorrectAnswers[1], kwtest::BoxLetter(c.key));
  }
}

// Generation A never shows a formula as a bare number: a problem whose repeated formulas the
// repeat rule would turn into " 10" is drawn again, seeding step included.
TEST_F(LetterVariants, ARepeatedFormulaIsDrawnAgain) {
  AsTestProblem(1, 1);
  random.Push({DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)});
  OpenLetterModule m(Generation::A, 7);
  m.generate = [](OpenLetterModule& x) {
    const bool first = x.generated == 1;
    x.choiceText[1] = first ? "x+1" : "x+2";
    x.choiceText[2] = "x+1";
    x.choiceText[3] = "2x";
    x.choiceText[4] = "x/2";
    x.keyIndex = 3;
    x.textChoices = true;
  };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(m.generated, 2);
  EXPECT_EQ(random.Remaining(), 0u);
  const std::array<std::string, 4> want = {"x+2", "x+1", "2x", "x/2"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(student.answers.at(0).boxes[i + 1], want[i]) << i + 1;
  EXPECT_EQ(gTestCorrectAnswers[1], kwtest::BoxLetter(3));
}

// The type-15 copy: four text choices in the module's order, nothing moved apart, no fifth box,
// the key letter of the key slot.
TEST_F(LetterVariants, Type15ShowsFourTextsInTheModulesOrder) {
  AsTestProblem(2, 2);
  gProblemSeed = 9;
  OpenLetterModule m(Generation::Type15, 15);
  m.setUp = [](OpenLetterModule& x) {
    x.boxCount = 4;
    x.answerLayout = {.arrangement = BoxArrangement::OneColumn, .row1 = 15, .col1 = 3, .width = 35, .gap = 15};
  };
  m.generate = [](OpenLetterModule& x) {
    x.choiceText = {"", "f(x)", "g(x)", "g(x)", "None of the above.", "", "", "", "", "", ""};
    x.keyIndex = 3;
  };
  kwtest::ScriptedStudent student;
  bool fifthShown = true;
  student.When(kwtest::AnswerAwaited, [&] { fifthShown = display::frmVNK().picAnswer[5]->isVisible(); });
  student.AnswerBox(3);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Drawn(), 0u);
  const auto& boxes = student.answers.at(0).boxes;
  EXPECT_EQ(boxes[1], "f(x)");
  EXPECT_EQ(boxes[2], "g(x)");
  EXPECT_EQ(boxes[3], "g(x)");
  EXPECT_EQ(boxes[4], "None of the above.");
  EXPECT_FALSE(fifthShown);
  EXPECT_EQ(display::gChoiceCount, 4);
  EXPECT_EQ(gTestCorrectAnswers[1], "C");
  EXPECT_EQ(gProblemSeed, -2);
}

// The seed a type-15 test problem leaves for the next one: Int(Rnd(-S) * 29000 + 1000), which
// restarts the generator from -S.
TEST_F(LetterVariants, Type15CarriesASeedDrawnFromItsOwn) {
  struct Case {
    double seed;
    float draw;
    double seedAfter;
  };
  for (const Case& c : {Case{7, 0.25f, 8250}, Case{-2, 0.0f, 1000}, Case{30000, 0.99999994f, 29999}}) {
    SCOPED_TRACE(c.seed);
    AsTestProblem(1, 3);
    gProblemSeed = c.seed;
    random.restarts.clear();
    random.Push(c.draw);
    OpenLetterModule m(Generation::Type15, 15);
    m.setUp = [](OpenLetterModule& x) { x.boxCount = 4; };
    m.generate = [](OpenLetterModule& x) { x.choiceText = {"", "a", "b", "c", "d", "", "", "", "", "", ""}; };
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(random.restarts, std::vector<double>{-std::fabs(c.seed)});
    EXPECT_EQ(gProblemSeed, c.seedAfter);
  }
}

// With a carried seed of 0 the type-15 copy takes Rnd(0), the last number again: no restart, and
// the new seed follows that number, not the seed.
TEST_F(LetterVariants, Type15CarryFromSeedZeroRepeatsTheLastNumber) {
  AsTestProblem(1, 3);
  random.Push(0.5f);
  platform::Rnd();
  random.restarts.clear();
  OpenLetterModule m(Generation::Type15, 15);
  m.setUp = [](OpenLetterModule& x) { x.boxCount = 4; };
  m.generate = [](OpenLetterModule& x) { x.choiceText = {"", "a", "b", "c", "d", "", "", "", "", "", ""}; };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_TRUE(random.restarts.empty());
  EXPECT_EQ(gProblemSeed, 15500);
}

// The practice exits and the heading after the explanation, by version.
TEST_F(LetterVariants, ExitCodesAndTheHeadingAfterTheExplanation) {
  struct Case {
    Generation g;
    int option;
    double seedAfter;
    int returnToMainMenu;
    bool explanationHeadingStays;
  };
  const Case cases[] = {
      {Generation::A, 4, -3, 0, false}, {Generation::A, 5, -2, 1, false},     {Generation::C, 4, -1, 0, true},
      {Generation::C, 5, -3, 1, true},  {Generation::Type15, 4, -1, 0, true}, {Generation::Type15, 5, -3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.g) + " option " + std::to_string(c.option));
    gProblemSeed = 0;
    gReturnToMainMenu = 0;
    if (c.g == Generation::A) random.Push({DrawFor(0, 4), DrawFor(1, 4), DrawFor(2, 4)});
    if (c.g == Generation::C) random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
    OpenLetterModule m(c.g, 7);
    m.setUp = [](OpenLetterModule& x) {
      if (x.generation() == Generation::Type15) x.boxCount = 4;
    };
    m.generate = [](OpenLetterModule& x) { x.V = {0, 1, 2, 3, 4, 0}; };
    kwtest::ScriptedStudent student;
    std::string lesson;
    student.AnswerBox(1).Choose(3).Proceed();
    student.When([] { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); },
                 [&] { lesson = Lesson(); });
    student.Choose(c.option);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(gProblemSeed, c.seedAfter);
    EXPECT_EQ(gReturnToMainMenu, c.returnToMainMenu);
    EXPECT_EQ(lesson.rfind("EXPLANATION: PROBLEM TYPE 7", 0) == 0, c.explanationHeadingStays) << lesson;
    EXPECT_EQ(lesson.rfind("PROBLEM TYPE 7", 0) == 0, !c.explanationHeadingStays) << lesson;
  }
}

// Four boxes (type 8): no box 5, "E" refused. A refused response is not judged; with
// redrawOnRefusal it first repeats the last DrawNumbers (here the box order's 3 of 4).
TEST_F(LetterVariants, FourBoxesRefuseEAndMayRedrawFirst) {
  for (bool redraw : {false, true}) {
    SCOPED_TRACE(redraw);
    AsTestProblem(1, 1);
    random.Push({DrawFor(3, 4), DrawFor(0, 4), DrawFor(1, 4)});  // order 4, 1, 2, 3
    if (redraw) random.Push({0.5f, 0.5f, 0.5f});
    OpenLetterModule m(Generation::A, 8);
    m.setUp = [redraw](OpenLetterModule& x) {
      x.boxCount = 4;
      x.redrawOnRefusal = redraw;
    };
    m.generate = [](OpenLetterModule& x) {
      x.choiceText = {"", "y=x", "y=2x", "y=3x", "y=4x", "", "", "", "", "", ""};
      x.textChoices = true;
      x.keyIndex = 1;
      x.keyWord = KeyWord::FollowBoxOrder;
    };
    kwtest::ScriptedStudent student;
    bool fifthShown = true;
    student.When(kwtest::AnswerAwaited, [&] {
      fifthShown = display::frmVNK().picAnswer[5]->isVisible();
      gResponse = "E";
    });
    student.AnswerBox(2);
    m.Run();
    ASSERT_TRUE(student.Finished());
    EXPECT_FALSE(fifthShown);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(student.answers.at(0).boxes[1], "y=4x");
    EXPECT_EQ(gTestAnswers[1], "B");
    EXPECT_EQ(gTestCorrectAnswers[1], "B");
  }
}

// Key word "NONE": the module lays out and fills its own four boxes; the frame draws nothing,
// waits, finds the key letter by the fixed order and judges, on a retry too.
TEST_F(LetterVariants, KeyWordNoneLeavesTheBoxesToTheModule) {
  OpenLetterModule m(Generation::A, 18);
  int layouts = 0;
  m.generate = [](OpenLetterModule& x) {
    x.keyIndex = 2;
    x.textChoices = true;
    x.boxCount = 4;
  };
  m.pose = [&layouts](OpenLetterModule& x) {
    ++layouts;
    x.keyWord = KeyWord::ModulesOwnBoxes;
    display::gChoiceCount = 4;
    display::picAnswerSetParameters(2, 18, 1, 21, 0, 19, 58, 27);
    display::ShowAnswerBoxes();
    gAnswerClickMode = static_cast<int>(records::AnswerBy::Letter);
    const std::array<std::string, 5> texts = {"", "a*a", "a*a*a", "a+a", "None of the above"};
    for (int j = 1; j <= 4; ++j) {
      display::LocateAnswer(j, 13, 55);
      display::vqPrintExponentExpression(j, texts[static_cast<size_t>(j)], 14);
    }
  };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1).Choose(1).AnswerBox(2).Choose(4);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Drawn(), 0u);
  EXPECT_EQ(layouts, 2);
  ASSERT_EQ(student.dialogs.size(), 2u);
  EXPECT_EQ(student.dialogs[0].verdict, "Incorrect");
  EXPECT_EQ(student.dialogs[1].verdict, "Correct");
  EXPECT_EQ(student.answers.at(1).boxes, student.answers.at(0).boxes);
  EXPECT_EQ(m.keyLetter, "B");
}

// A fixed order with four boxes and a box of the module's own (type 24): slots 1..3 in boxes
// A..C, box D printed by the module; no draw.
TEST_F(LetterVariants, FixedOrderAndABoxOfTheModulesOwn) {
  AsTestProblem(1, 1);
  OpenLetterModule m(Generation::C, 24);
  m.setUp = [](OpenLetterModule& x) {
    x.boxCount = 4;
    x.fixedBoxOrder = true;
  };
  m.generate = [](OpenLetterModule& x) {
    x.choiceText = {"", "1 < 2", "1 > 2", "1 = 2", "kept, not shown", "", "", "", "", "", ""};
    x.textChoices = true;
    x.keyIndex = 4;
  };
  m.printBox = [](OpenLetterModule& x, int box, int slot) {
    if (box < 4) return x.FramePrintChoiceBox(box, slot);
    display::LocateAnswer(4, 1, 55);
    display::PrintAnswerText(4, "None of the above");
    display::LocateAnswer(4, 24, 55);
    display::PrintAnswerText(4, "can be determined");
  };
  kwtest::ScriptedStudent student;
  student.AnswerBox(4);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(random.Drawn(), 0u);
  const auto& boxes = student.answers.at(0).boxes;
  EXPECT_EQ(boxes[1], "1 < 2");
  EXPECT_EQ(boxes[3], "1 = 2");
  EXPECT_EQ(boxes[4], "None of the above\ncan be determined");
  EXPECT_EQ(gTestCorrectAnswers[1], "D");
  EXPECT_EQ(gTestAnswers[1], "D");
}

// Values a module keeps for the program run live on from one call to the next (and between the
// types of one module); without a store each call starts from nothing.
TEST_F(LetterVariants, KeptValuesOutliveTheCall) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    KeptValues store;
    std::vector<double> seenV1;
    std::vector<std::string> seenText;
    for (int type : {20, 22}) {
      AsTestProblem(1, 2);
      gProblemSeed = 0;
      random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
      OpenLetterModule m(Generation::B, type);
      m.setUp = [&](OpenLetterModule& x) {
        if (keep) x.KeepValuesIn(store);
        x.initEachProblem = false;
      };
      m.generate = [&](OpenLetterModule& x) {
        seenV1.push_back(x.V[1]);
        seenText.push_back(x.text[7]);
        x.InitAnswerChoices();
        x.V = {0, x.V[1] + 10, 20, 30, 40, 0};
        x.text[7] = x.text[7] + "*";
      };
      kwtest::ScriptedStudent student;
      student.AnswerBox(1);
      m.Run();
      ASSERT_TRUE(student.Finished());
    }
    EXPECT_EQ(seenV1, (std::vector<double>{0, keep ? 10.0 : 0.0}));
    EXPECT_EQ(seenText, (std::vector<std::string>{"", keep ? "*" : ""}));
  }
}

// InitAnswerChoices presets the text table and resets the key word.
TEST_F(LetterVariants, InitAnswerChoicesPresetsTheTextTable) {
  AsTestProblem(1, 1);
  random.Push(ArrangementDraws({1, 2, 3, 4}, 4));
  OpenLetterModule m(Generation::B, 28);
  m.setUp = [](OpenLetterModule& x) { x.initEachProblem = false; };
  m.generate = [](OpenLetterModule& x) {
    x.text[1] = "phrase";
    x.keyWord = KeyWord::NoneOfTheAbove;
    x.InitAnswerChoices();
    x.V = {0, 1, 2, 3, 4, 0};
  };
  kwtest::ScriptedStudent student;
  student.AnswerBox(1);
  m.Run();
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(m.text[1], " ");
  EXPECT_EQ(m.text[5], "+");
  EXPECT_EQ(gTestCorrectAnswers[1], "A");  // the key word was reset to " "
}

// With the real generator: a generation-A test problem that is not the last, called twice with
// seed 7, shows the same problem and leaves the seed at 7.
TEST_F(LetterVariants, GenerationASeedSevenGivesTheSameProblemTwice) {
  platform::DefaultRandom real(99);
  platform::SetRandomSource(&real);
  std::vector<kwtest::ScriptedStudent::AnswerSeen> seen;
  std::vector<std::string> keys;
  for (int call = 0; call < 2; ++call) {
    AsTestProblem(1, 3);
    gProblemSeed = 7;
    for (int i = 0; i < 5 * call + 3; ++i) platform::Rnd();  // the running sequence moves on
    OpenLetterModule m(Generation::A, 4);
    m.generate = [](OpenLetterModule& x) {
      x.DrawNumbers(4, 100);
      for (size_t i = 1; i <= 4; ++i) x.V[i] = x.R[i];
      x.DrawDistinctNumbers(1, 4);
      x.keyIndex = static_cast<int>(x.R[1]);
    };
    kwtest::ScriptedStudent student;
    student.AnswerBox(1);
    m.Run();
    ASSERT_TRUE(student.Finished());
    seen.push_back(student.answers.at(0));
    keys.push_back(gTestCorrectAnswers[1]);
    EXPECT_EQ(gProblemSeed, 7);
    EXPECT_EQ(gTestProblemNumber, 1);  // compared as the next number, never written
  }
  EXPECT_EQ(seen[1].boxes, seen[0].boxes);
  EXPECT_EQ(seen[1].lesson, seen[0].lesson);
  EXPECT_EQ(keys[1], keys[0]);
}

}  // namespace

}  // namespace letter_variants_test
