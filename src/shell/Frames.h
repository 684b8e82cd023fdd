#pragma once
// The two frames every problem module runs in. A module derives from one of them and supplies
// only what is its own: its type set-up, its draws and choices, its question and its
// explanation. The frame keeps the order and number of random draws, lays out and fills the
// answer boxes, waits for the answer, judges it, records test answers and dispatches on the
// student's option.
#include "records/TypeBasics.h"
#include "shell/Contract.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell {

// How the five answer boxes stand: one column; two columns with box 5 under box 3; the same with
// box 5 centred; three boxes in a row and two below.
enum class BoxArrangement { OneColumn = 1, TwoColumns, TwoColumnsFifthCentred, ThreeAndTwo };

// How the explanation window is laid out: one page; a scrolling page; a scrolling page under a
// heading; the bare viewport, which the module fills itself; one page under a heading.
enum class ExplanationWindow { Page = 1, Scrolling, HeadedScrolling, Viewport, HeadedPage };

// The arguments of picAnswerSetParameters for a problem, in its order; the last three may be
// left out. A module names the fields that differ from these: {.row1 = 18, .gap = 20}.
struct AnswerLayout {
  BoxArrangement arrangement = BoxArrangement::TwoColumns;
  double row1 = 16.5, col1 = 1, col2 = 21, col3 = 0, width = 16, height = 50, gap = 27;
  std::optional<std::string> fontName;
  std::optional<double> fontSize;
  // gAnswerYOffset as the layout leaves it (see IndexAnswerFrame::offsetCarriesToNextBox).
  std::optional<double> yOffset;
  void Apply() const;
};

// The arguments of SetUpExplanationWindow for a type; a module names the fields that differ from
// these: {.lines = 30} is a scrolling window of 30 lines. A layout under a heading (HeadedScrolling,
// HeadedPage) shows an empty box there unless the module puts a stored heading in it.
struct ExplanationLayout {
  ExplanationWindow layout = ExplanationWindow::Scrolling;
  int lines = 26, headingLines = 4;
};

// Whether a row of the type table gives type t to a frame whose boxes answer by `by`. Defined
// beside the table (shell/ServedType.h), which the modules include through problems/Entries.h: so
// a new row recompiles the modules, and not everything that reads this header.
constexpr bool TableGives(int t, records::AnswerBy by);
// The same while running (Frames.cpp).
bool TableGivesAtRun(int t, records::AnswerBy by);

// The problem type a module's frame serves, checked when compiling: a type of the table whose boxes
// answer as the frame's do. Anything else does not build (nor does a module without the table at
// hand: "used before its definition").
template <records::AnswerBy By>
struct ServedType {
  consteval ServedType(int t) : type(t) {
    if (!TableGives(t, By)) throw "no row of the type table gives this number to this frame";
  }
  // The same check while running, for a stand-in module that takes its type as an argument.
  static ServedType Checked(int t) {
    if (!TableGivesAtRun(t, By))
      throw std::invalid_argument("no row of the type table gives this number to this frame");
    return ServedType(Unchecked{t});
  }
  int type;

 private:
  struct Unchecked {
    int t;
  };
  explicit constexpr ServedType(Unchecked u) : type(u.t) {}
};

// A random arrangement of count of the numbers 1..n, in entries 1..count (entry 0 unused): the
// one draw without repeats, from a shrinking pool, exactly one number of the generator each.
std::vector<int> DrawPermutation(int n, int count);

// ---- The problem cycle both frames run ------------------------------------------------------

// New problem, question, answer, and the explanation when asked for, until the student leaves the
// type or, in a test, answers once. Each frame supplies the steps.
class ProblemCycle {
 public:
  virtual ~ProblemCycle() = default;

 protected:
  // The frame serves one type; called for any other, it ends the program.
  explicit ProblemCycle(int servedType) : servedType_(servedType) {}
  // Ends the program unless `type` is the one this frame serves.
  void EndUnlessServed(int type) const;
  int TypeServed() const { return servedType_; }
  // Prints the question (the heading is already there); a letter-answer module whose key word is
  // ModulesOwnBoxes also lays out and fills its boxes here.
  virtual void PoseQuestion() = 0;
  // The worked explanation; the frame waits for "Click to Proceed" after it.
  virtual void Explain() = 0;
  // Whether this module call is a problem of a test, as the frame took it at entry.
  bool InTest() const { return inTest_; }
  // What a box click answers with, as gAnswerClickMode takes it: the served type's row says.
  int AnswerMode() const;
  // Runs the cycle; returns how the student left it: Record after the one answer of a test (which
  // is recorded), PracticeMenu or MainMenu (gReturnToMainMenu is then 1).
  Option RunCycle();

 private:
  virtual void NextProblem() = 0;
  virtual void ShowProblemHeading() = 0;
  virtual void ShowExplanationHeading() = 0;
  // Shows the boxes, waits for the answer and judges it: the student's option.
  virtual Option Answer() = 0;
  // After the explanation: the student's option.
  virtual Option AfterExplanation() = 0;
  virtual void RecordTestAnswer() = 0;
  int servedType_;
  bool inTest_ = false;
};

// ---- The index-answer frame: the student answers with a box number "1".."5" -------------
class IndexAnswerFrame : public ProblemCycle {
 public:
  static constexpr records::AnswerBy kAnswerBy = records::AnswerBy::Number;
  using BoxArrangement = shell::BoxArrangement;
  using ExplanationWindow = shell::ExplanationWindow;
  // The frame serves one type; called for any other, it ends the program.
  explicit IndexAnswerFrame(ServedType<kAnswerBy> served) : ProblemCycle(served.type) {}
  virtual ~IndexAnswerFrame() = default;
  // The module's entry, handed the type to run: runs problems until the student leaves, or one
  // test answer; any type but the one served ends the program.
  void Run(int problemType);

 protected:
  // Called once at entry, after the window is cleared: the module's own start values.
  virtual void Start() {}
  // The explanation layout, gWrapWidth and other per-type values.
  virtual void TypeSetUp() = 0;
  // Draws a new problem: choiceText, keyIndex, shuffleChoices, rowValue, answerLayout.
  virtual void NewProblem() = 0;
  // Prints the text of choice number choice into box (the cursor is at (55, 12)).
  virtual void PrintChoice(int box, int choice);
  // Fills box 5 with "None of the above" (the cursor is at (55, 12)).
  virtual void PrintNoneOfTheAbove();
  // Clears the module's working values after a verdict or an explanation that leads elsewhere
  // than the same problem.
  virtual void ClearProblemState() {}

  int typeValue = 0;
  ExplanationLayout explanation;
  AnswerLayout answerLayout;
  double rowValue = 0;
  // True: boxes 1..4 show choices 1..4 in an order the frame draws; false: in the module's order.
  // Box 5 always shows "None of the above".
  bool shuffleChoices = true;
  std::array<std::string, 6> choiceText{};
  int keyIndex = 1;
  std::array<int, 6> boxOrder{};  // box k shows choice boxOrder[k]
  // True: the module sets boxOrder itself in NewProblem (a retry keeps it); the frame draws none.
  bool ownBoxOrder = false;
  // True: each box's cursor is placed before gAnswerYOffset goes back to 0, so box 1 takes the
  // layout's yOffset and box 5 whatever box 4's printing left.
  bool offsetCarriesToNextBox = false;
  // True: gTestListIndex grows by one after each test answer.
  bool raiseTestListIndex = false;

 private:
  void NextProblem() final { NewProblem(); }
  void ShowProblemHeading() final;
  void ShowExplanationHeading() final;
  Option Answer() final;
  void BuildAnswerChoices();
  Option AfterExplanation() final;
  void RecordTestAnswer() final;
  // The closing step after a verdict or an explanation.
  void StoreFeedbackChoice();
  std::string response_;  // the box number clicked, "1".."5"
};

// ---- The letter-answer frame: the student answers with a box letter "A".."E" -------------

// What a letter-answer module that keeps its values stores at the end of each call and finds at
// the start of the next: its frame's draws and tables.
struct KeptValues {
  std::array<double, 11> R{};
  std::array<int, 11> P{};
  std::array<int, 4> coins{};
  std::array<double, 6> V{};
  std::array<std::string, 11> text{};
  std::array<std::string, 11> choiceText{};
};

// The module's generation (A, B, C or Type15) picks its row of the frame's rules: how it draws,
// writes numbers, orders the boxes, moves repeated choices apart, takes the answer, and which
// seeds it leaves (the table in LetterAnswerFrame.cpp). The module sets the members below in its
// constructor, TypeSetUp or Generate.
struct GenerationRules;

class LetterAnswerFrame : public ProblemCycle {
 public:
  enum class Generation { A, B, C, Type15 };
  // What the frame makes of the key slot and the boxes.
  enum class KeyWord {
    FollowBoxOrder,   // " ": the key letter is that of the box showing the key slot
    NoneOfTheAbove,   // "E": no box shows the true value; "None of the above" is right
    AllFiveInOrder,   // "ALL": five values in boxes A..E in slot order, no "None of the above"
    ModulesOwnBoxes,  // "NONE": the module lays out and fills its own boxes (in PoseQuestion); the
                      // frame only waits, finds the key letter by slot order and judges
  };
  static constexpr records::AnswerBy kAnswerBy = records::AnswerBy::Letter;
  using BoxArrangement = shell::BoxArrangement;
  using ExplanationWindow = shell::ExplanationWindow;
  // The frame serves one type; called for any other, it ends the program.
  LetterAnswerFrame(ServedType<records::AnswerBy::Letter> served, Generation generation);
  virtual ~LetterAnswerFrame() = default;
  // The module's entry, as the index-answer frame's.
  void Run(int problemType);

 protected:
  virtual void TypeSetUp() = 0;
  // Draws a new problem (after the seeding step, and InitAnswerChoices unless initEachProblem is
  // false): values V or choiceText, keyIndex, keyWord, separation step, textChoices, rowValue,
  // answerLayout. A problem the module cannot use asks for DrawAgain.
  virtual void Generate() = 0;
  // The text a box shows for a number, as the generation writes it.
  virtual std::string NumberText(double value) const;
  // The text of slot (choiceText for text choices and Type15, else NumberText of V).
  virtual std::string BoxText(int slot) const;
  // Prints slot into lettered box (gAnswerYOffset is already set): override for a box of one's own.
  virtual void PrintChoiceBox(int box, int slot);

  // The draws, in the generation's own way: R[1..count] (B: always R[1..5] and the coins);
  // R[1..count] distinct, of 1..hi; a permutation of 1..hi in P.
  void DrawNumbers(int count, int hi);
  void DrawDistinctNumbers(int count, int hi);
  void DrawDistinctNumbers(int hi);

  // Within Generate: once it returns, the frame draws the whole problem again, from the seeding
  // step on.
  void DrawAgain() { drawAgain_ = true; }
  // Resets the answer state (keyWord FollowBoxOrder, choiceAction Record, the text table's
  // entries 1..6, generation B's P); the frame calls it before Generate unless initEachProblem is
  // false.
  void InitAnswerChoices();
  // In the constructor or TypeSetUp: R, P, coins, V, text and choiceText come from store when the
  // call starts and go back into it when it ends, so they outlive the call.
  void KeepValuesIn(KeptValues& store) { kept_ = &store; }

  int typeValue = 0;
  ExplanationLayout explanation;
  AnswerLayout answerLayout;
  double rowValue = 0;
  std::array<double, 11> R{};
  std::array<int, 4> coins{};  // entries 1..3
  std::array<int, 11> P{};
  std::array<std::string, 11> text{};
  std::array<double, 6> V{};
  // Text choices, shown when textChoices is true (and always by Type15).
  std::array<std::string, 11> choiceText{};
  int keyIndex = 1;
  // After each answer it is NoneOfTheAbove when the key letter is "E", else FollowBoxOrder: a
  // module that wants all five values or its own boxes on a retry sets it again before the
  // showing.
  KeyWord keyWord = KeyWord::FollowBoxOrder;
  double separationStep = 1;
  // gAnswerYOffset for the lettered boxes 1..4 (a fifth value under AllFiveInOrder always has 0).
  double letteredYOffset = 0;
  // gAnswerYOffset for "None of the above" in box 5.
  double noneYOffset = 0;
  // True: the boxes show the texts of choiceText; false: the numbers of V.
  bool textChoices = false;
  // gChoiceCount: 4 leaves out box 5 and "None of the above", and generation A then refuses "E".
  int boxCount = 5;
  // Boxes 1..4 show slots 1..4 whatever the key word (Type15 always).
  bool fixedBoxOrder = false;
  // The lesson row of the cursor during the answer wait; unset: the generation's row.
  std::optional<double> waitRow;
  // Generation A: a refused response first repeats DrawNumbers with the last count and limit.
  bool redrawOnRefusal = false;
  // False: the module calls InitAnswerChoices itself, within Generate.
  bool initEachProblem = true;
  std::array<int, 6> boxOrder{};  // boxes A..E show slot boxOrder[1..5]
  std::string keyLetter;
  Option choiceAction = Option::Record;

 private:
  void NextProblem() final { DrawProblem(); }
  void ShowProblemHeading() final;
  void ShowExplanationHeading() final;
  Option Answer() final;
  // The seeding step, InitAnswerChoices and Generate, as often as the problem must be drawn again.
  void DrawProblem();
  // Rnd(gProblemSeed) where the generation seeds the generator, then the seed's absolute value.
  void SeedingStep();
  // Orders and fills the boxes, waits for the answer, finds the key letter and judges.
  void BuildAnswerChoices();
  void OrderBoxes();
  void FillBoxes();
  // Whether the repeat rule would turn a text without a leading number into a bare number.
  bool RepeatTurnsTextIntoNumber() const;
  Option AfterExplanation() final;
  void RecordTestAnswer() final;
  void WaitForLetter();
  // Takes the kept values back (false) or stores them (true), for a module that keeps them.
  void Keep(bool store);
  KeptValues* kept_ = nullptr;
  const GenerationRules& rules_;
  std::string response_;  // the letter clicked
  int lastDrawCount_ = 0, lastDrawLimit_ = 0;
  bool drawAgain_ = false;
};

// Moves repeated number choices of slots 1..4 apart by step, as generation g's frame does before
// it fills the boxes: the key slot's value is the true value, which no other slot may come near;
// keyIsE (key word "E") may also move the key slot itself off the true value. The frame separates
// its own values; this is generation g's rule alone, for tests.
void SeparateChoiceValues(LetterAnswerFrame::Generation g, std::array<double, 6>& V, int keyIndex, bool keyIsE,
                          double step);

// The first of positions 1..count whose entry is choice; notFound when none is.
template <class Order>
int FirstPositionOf(const Order& order, int count, double choice, int notFound) {
  for (int k = 1; k <= count; ++k)
    if (order[static_cast<size_t>(k)] == choice) return k;
  return notFound;
}

}  // namespace shell
