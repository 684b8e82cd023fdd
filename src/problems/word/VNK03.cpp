// Problem type 3, probability: a jar of red, blue and yellow balls, and the chance that a ball
// drawn at random is, or is not, of one colour. The boxes show stacked fractions.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Random.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <vector>

namespace problems {

namespace vnk03 {
namespace {

using display::ExpPrintRichText;
using display::ExpPrintRichTextInline;
using display::NumToText;
using display::RandomInRange;

// Indexed by event, 1 to 6, with slot 0 empty so the event number indexes it directly; events 4 to
// 6 are the complements of colours 1 to 3, so event - 3 gives the colour left out.
const std::array<const char*, 7> kEventWord = {"", "red", "blue", "yellow", "not red", "not blue", "not yellow"};
// Indexed by base, 1 or 2: the colour whose count is doubled to give the yellow count in form 2.
const std::array<const char*, 3> kBaseColour = {"", "red", "blue"};

// A fraction over total, reduced, as "numerator/denominator".
std::string ReducedText(int numerator, int total) {
  // The counts go into doubles because ReduceFraction works on double arguments, and both are
  // printed after it runs; for example, 6 over 15 gives "2/5".
  double n = numerator, d = total;
  display::ReduceFraction(n, d);
  return NumToText(n) + "/" + NumToText(d);
}

// A paragraph and the empty line after it.
void Paragraph(const std::string& text) {
  // The empty rich-text line is the blank line that separates paragraphs.
  ExpPrintRichText(text);
  ExpPrintRichText("");
}

// One probability problem per NewProblem: the counts and the event are drawn together, the choices
// are stacked fractions, and the explanation derives the key from the same fields.
class Vnk03 final : public shell::IndexAnswerFrame {
 public:
  Vnk03() : IndexAnswerFrame(3) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void PrintChoice(int box, int choice) override;
  void PrintNoneOfTheAbove() override;
  void Explain() override;

 private:
  std::string CountsGiven() const;
  std::string Event() const { return kEventWord[static_cast<size_t>(event)]; }

  // In form 1 all three counts are stated; in form 2 yellow is twice red (base 1) or blue (base
  // 2). favourable is the number of balls that satisfy the event.
  int form = 1, base = 1, event = 1;
  int red = 0, blue = 0, yellow = 0, total = 0, favourable = 0;
};

void Vnk03::TypeSetUp() {
  explanation = {.lines = 36};
  display::gWrapWidth = 36;
}

// Draws until the five reduced choice texts all differ. For example, red 4, blue 5, yellow 3 and
// event 5 ("not blue") give total 12 and favourable 7, so the numerators are 7, 5, 7+d3, 5+d4 and
// 6+d5; d5 = +1 gives 7/12 twice, and the whole draw, counts included, is repeated.
void Vnk03::NewProblem() {
  for (;;) {
    form = RandomInRange(1, 2);
    base = RandomInRange(1, 2);
    event = RandomInRange(1, 6);
    red = RandomInRange(3, 6);
    blue = RandomInRange(3, 6);
    // Form 2 yellow is derived rather than drawn: twice 3 to 6 gives 6 to 12.
    yellow = form == 1 ? RandomInRange(3, 6) : 2 * (base == 1 ? red : blue);
    total = red + blue + yellow;
    const std::array<int, 4> count = {0, red, blue, yellow};
    // For "not" events the favourable count is the total minus the count of colour event - 3.
    favourable = event <= 3 ? count[static_cast<size_t>(event)] : total - count[static_cast<size_t>(event - 3)];

    // The distractors are the complement count, each of the key and the complement moved by one,
    // and half the total (integer division) moved by one.
    const int d3 = display::RandomOneOf(-1, 1);
    const int d4 = display::RandomOneOf(-1, 1);
    const int d5 = display::RandomOneOf(-1, 1);
    const std::array<int, 6> numerator = {
        0, favourable, total - favourable, favourable + d3, total - favourable + d4, total / 2 + d5};
    std::vector<std::string> texts(6);
    for (size_t i = 1; i <= 5; ++i) texts[i] = ReducedText(numerator[i], total);
    // A repeat can arise after reduction as well, as when two numerators reduce to the same text,
    // so the texts are compared rather than the numerators.
    if (display::HasDuplicate(5, texts)) continue;
    for (size_t i = 1; i <= 5; ++i) choiceText[i] = texts[i];
    break;
  }
  // The key is built in slot 1; with probability 0.2 it trades places with slot 5 and keyIndex
  // marks "None of the above".
  keyIndex = 1;
  if (platform::Rnd() < 0.2) {
    keyIndex = 5;
    display::SwapStrings(choiceText[1], choiceText[5]);
  }
  // The answer wait's cursor row is never set here: row 0, above the panel, where nothing shows.
  rowValue = 0;
  // Three boxes above two, at columns 3, 16 and 29.
  answerLayout = {.arrangement = BoxArrangement::ThreeAndTwo,
                  .col1 = 3,
                  .col2 = 16,
                  .col3 = 29,
                  .width = 10,
                  .height = 90,
                  .gap = 20};
}

// The form 2 text leaves yellow out and ends in two spaces, because the caller appends the "twice
// as many" sentence.
std::string Vnk03::CountsGiven() const {
  if (form == 1)
    return "There are " + NumToText(red) + " red balls, " + NumToText(blue) + " blue balls, and " + NumToText(yellow) +
           " yellow balls.";
  return "There are " + NumToText(red) + " red balls and " + NumToText(blue) + " blue balls.  ";
}

void Vnk03::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("A jar contains red balls, blue balls, and yellow balls.");
  display::AdvanceLines();
  const std::string baseColour = kBaseColour[static_cast<size_t>(base)];
  display::PrintRichTextNarrow(
      form == 1 ? CountsGiven() : CountsGiven() + "There are twice as many yellow balls as " + baseColour + " balls.");
  display::AdvanceLines();
  display::PrintRichTextNarrow("If a ball is chosen at random from the jar, what is the probability that it is " +
                               Event() + "?");
}

void Vnk03::PrintChoice(int box, int choice) {
  // The offset is reset before each box, so every stacked fraction starts from the same vertical
  // position.
  display::gAnswerYOffset = 0;
  display::LocateAnswerCell(box, 2.2, 5.5);
  display::PrintAnswerFractionText(box, choiceText[static_cast<size_t>(choice)], 2);
}

// The fraction boxes are tall, so "None of the above" is split over two lines to fit them.
void Vnk03::PrintNoneOfTheAbove() { PrintNoneOfTheAboveOnTwoLines(); }

void Vnk03::Explain() {
  display::ExpSetTextPos(2, 1);
  const std::string baseColour = kBaseColour[static_cast<size_t>(base)];
  // In form 2 the explanation states the yellow count, which the question gave only as a multiple.
  Paragraph(form == 1 ? CountsGiven()
                      : CountsGiven() + "The number of yellow balls is twice the number of " + baseColour +
                            " balls.  So there are " + NumToText(yellow) + " yellow balls.");
  Paragraph("Total number of balls = " + NumToText(red) + "+" + NumToText(blue) + "+" + NumToText(yellow) + " = " +
            NumToText(total));
  Paragraph("We want to find the probability that a ball chosen at random is " + Event() + ".");
  Paragraph(
      "The probability of an event is a number from zero to one.  We can find the probability of an event by "
      "using the following formula:");
  ExpPrintRichText("");
  ExpPrintRichTextInline("   ");
  display::ExpPrintFraction("number of successful outcomes", "total number of outcomes");
  // Three empty lines move the text below the stacked formula fraction before the next paragraph
  // starts.
  for (int i = 0; i < 3; ++i) ExpPrintRichText("");
  Paragraph("Any one of the " + NumToText(total) + " balls can be chosen, so the total number of outcomes is " +
            NumToText(total) + ".");

  std::string successes = "A ~successful outcome~ happens when the ball that is chosen is " + Event() + ".  ";
  const std::string f = NumToText(favourable);
  if (event <= 3) {
    successes += "Since there are " + f + " " + Event() + " balls, the number of successful outcomes is " + f + ".";
  } else {
    // The two other colours make up the balls that are not of the event's colour.
    const std::array<std::string, 4> others = {
        "", " (" + NumToText(blue) + " blue balls and " + NumToText(yellow) + " yellow balls).",
        " (" + NumToText(red) + " red balls and " + NumToText(yellow) + " yellow balls).",
        " (" + NumToText(red) + " red balls and " + NumToText(blue) + " blue balls)."};
    successes += "The number of balls that are " + Event() + " is " + f + others[static_cast<size_t>(event - 3)] +
                 "  So the number of successful outcomes is " + f + ".";
  }
  Paragraph(successes);
  Paragraph("We can now calculate the probability that the ball chosen is " + Event() + ".");
  ExpPrintRichText("");

  ExpPrintRichTextInline("Probability = ");
  display::ExpPrintFraction(f, NumToText(total), 2);
  // The reduced form is added only when reduction changed the numerator: 7/12 is shown alone,
  // while 6/15 is followed by "= 2/5".
  double n = favourable, d = total;
  display::ReduceFraction(n, d);
  if (n != favourable) {
    ExpPrintRichTextInline(" = ");
    display::ExpPrintFraction(NumToText(n), NumToText(d), 2);
  }
}

}  // namespace
}  // namespace vnk03

// Runs type 3 problems through the frame's own loop.
void GenerateProblemType03(int problemType) { vnk03::Vnk03().Run(problemType); }

}  // namespace problems
