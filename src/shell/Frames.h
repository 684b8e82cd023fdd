#pragma once
// The two frames every problem module runs in. A module derives from one of them and supplies
// only what is its own: its type set-up, its draws and choices, its question and its
// explanation. The frame keeps the order and number of random draws, lays out and fills the
// answer boxes, waits for the answer, judges it, records test answers and dispatches on the
// student's option.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The arguments of picAnswerSetParameters for a problem.
struct AnswerLayout {
  int type = 2;
  double row1 = 16.5, col1 = 1, col2 = 21, col3 = 0, width = 16, height = 50, gap = 27;
  std::optional<std::string> fontName;
  std::optional<double> fontSize;
  void Apply() const;
};

// The arguments of SetUpExplanationWindow for a type.
struct ExplanationLayout {
  int layout = 2, lines = 26, headingLines = 4;
};

// A random arrangement of count of the numbers 1..n, in entries 1..count (entry 0 unused).
std::vector<int> DrawPermutation(int n, int count);

// ---- The index-answer frame: the student answers with a box number "1".."5" -------------
class IndexAnswerFrame {
 public:
  virtual ~IndexAnswerFrame() = default;
  // The module's entry: runs problems until the student leaves, or one test answer.
  void Run();

 protected:
  // Called once at entry, after the window is cleared: the module's own start values.
  virtual void Start() {}
  // The explanation layout, gWrapWidth and other per-type values; false for a type the module
  // does not serve.
  virtual bool TypeSetUp(int type) = 0;
  // Draws a new problem: choiceText, keyIndex, choiceMode, rowValue, answerLayout.
  virtual void NewProblem() = 0;
  // Prints the question on the lesson panel (the heading is already there).
  virtual void PoseQuestion() = 0;
  // Prints the text of choice number choice into box (the cursor is at (55, 12)).
  virtual void PrintChoice(int box, int choice);
  // Fills box 5 with "None of the above".
  virtual void PrintNoneOfTheAbove();
  // The worked explanation; the frame waits for "Click to Proceed" after it.
  virtual void Explain() = 0;

  void ShowProblemHeading();
  void ShowExplanationHeading();

  int typeValue = 0;
  ExplanationLayout explanation;
  AnswerLayout answerLayout;
  double rowValue = 0;
  // -2: the four choices in the module's order; 2: in random order. Box 5 is always choice 5.
  int choiceMode = 2;
  std::array<std::string, 6> choiceText{};
  int keyIndex = 1;
  std::array<int, 6> boxOrder{};  // box k shows choice boxOrder[k]
  std::string answerText;
  int answerNumber = 0;

 private:
  void BuildAnswerChoices();
  void AfterExplanation();
  void RecordTestAnswer();
};

// ---- The letter-answer frame: the student answers with a box letter "A".."E" -------------
class LetterAnswerFrame {
 public:
  enum class Generation { A, B };
  explicit LetterAnswerFrame(Generation generation) : generation_(generation) {}
  virtual ~LetterAnswerFrame() = default;
  void Run();

 protected:
  virtual bool TypeSetUp(int type) = 0;
  // Draws a new problem (after InitAnswerChoices): values V, keyIndex, keyWord, separation
  // step, choiceKind, rowValue, answerLayout.
  virtual void Generate() = 0;
  virtual void PoseQuestion() = 0;
  virtual void Explain() = 0;
  // The text a box shows for a value.
  virtual std::string NumberText(double value) const;

  void ShowProblemHeading();
  void ShowExplanationHeading();

  // The draws, in the generation's own way.
  void DrawNumbers(int count, int hi);
  void DrawDistinctNumbers(int count, int hi);  // generation A
  void DrawDistinctNumbers(int hi);             // generation B: a permutation in P

  Generation generation() const { return generation_; }
  // Rnd(gProblemSeed), then the seed's absolute value: before each new problem, and again
  // before a module's own redraw of a whole problem.
  void SeedingStep();

  int typeValue = 0;
  std::string typeText;
  int testFlag = 0;
  ExplanationLayout explanation;
  AnswerLayout answerLayout;
  double rowValue = 0;
  std::array<double, 11> R{};
  std::array<int, 4> coins{};  // entries 1..3
  std::array<int, 11> P{};
  std::array<std::string, 11> text{};
  std::array<double, 6> V{};
  int keyIndex = 1;
  std::string keyWord = " ";
  double separationStep = 1;
  // gAnswerYOffset for the lettered boxes (box E always has 0).
  double letteredYOffset = 0;
  int choiceKind = 0;
  std::array<int, 6> boxOrder{};  // boxes A..E show V(boxOrder[1..5])
  std::string keyLetter;
  std::string answerText;
  int answerNumber = 0;
  int choiceAction = 0;

 private:
  void InitAnswerChoices();
  void BuildAnswerChoices();
  void Separate();
  void AfterExplanation();
  void RecordTestAnswer();
  void WaitForLetter();
  Generation generation_;
};

}  // namespace shell
