// What a screen reader hears: the display engine writes, beside what it draws, what it means
// (fractions "3 over 10", powers "x squared", roots "square root of 5 x", symbols by name), and the
// problem form hands it on through the accessibility interface: the question's text, each answer
// box's letter and content, each figure's kind and labels, the verdict dialog. Checked in the
// process, and through the real accessibility stack (an X server, a session bus, the AT-SPI
// registry) by a reader in another process, as a screen reader meets it: with the test results'
// rows, the analysis and the records display's rows heard as the keyboard reaches them.
#include "platform/AccessibleNews.h"
#include "support/AtspiReader.h"
#include "support/ChildProcess.h"
#include "support/ModuleTestSupport.h"
#include "support/VirtualDisplay.h"

#include "display/Internal.h"
#include "display/frmVNK.h"
#include "platform/MathSpeech.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "platform/Symbols.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/SignIn.h"
#include "records/frmDisplay.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"
#include "support/Keys.h"
#include "support/RecordFixtures.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace accessibility_test {

namespace {

using platform::Chr;
using platform::Surface;

// ---- The one reader of exponents ------------------------------------------------------------------

// An exponent of x, written as the display engine writes one, in the reader's words.
TEST(SpokenExponent, SaysSquaredCubedOrThePower) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2", "squared"},
      {" 3 ", "cubed"},
      {"n", "to the power n"},
      {"n+1", "to the power n plus 1, end of power"},
      {"-2", "to the power negative 2"},
      {"1/2", "to the power 1 over 2, end of power"},
      {"23", "to the power 23"},
  };
  for (const auto& [exponent, spoken] : cases)
    EXPECT_EQ(platform::SpokenMath("x" + platform::ExponentMarkup(exponent)), "x " + spoken) << exponent;
}

// A minus after a term takes something from it, whatever the blanks around it; one that begins an
// expression or follows a sign, a relation, a bracket, a comma or a word of prose makes what
// follows negative.
TEST(SpokenMath, AMinusAfterATermIsMinusAndElsewhereNegative) {
  using platform::ExponentMarkup;
  using platform::FractionMarkup;
  using platform::RootMarkup;
  const std::string apart(1, platform::kApart);
  const std::vector<std::pair<std::string, std::string>> cases = {
      // After a term: a number, a letter, a power, a bracket, a fraction, a root, pi, degrees.
      {"a^2 -4b", "eh squared minus 4 b"},
      {"a^2 - 4b", "eh squared minus 4 b"},
      {"a^2-4b", "eh squared minus 4 b"},
      {"a" + ExponentMarkup("2") + " -4b", "eh squared minus 4 b"},
      {"7 -3", "7 minus 3"},
      {"x -3", "x minus 3"},
      {"AB -2", "AB minus 2"},
      {"(x+1) -2", "(x plus 1) minus 2"},
      {"x^(n+1) -1", "x to the power n plus 1, end of power, minus 1"},
      {"3/4 -1", "3 over 4 minus 1"},
      {FractionMarkup("1", "2") + " -x", "1 over 2 minus x"},
      {RootMarkup("5") + " -1", "square root of 5 minus 1"},
      {"2" + platform::Chr(249) + " -1", "2 pi minus 1"},
      {"90" + platform::Chr(216) + " -40" + platform::Chr(216), "90 degrees minus 40 degrees"},
      {"X^3-Y^3", "X cubed minus Y cubed"},
      // Where an expression begins or after a sign, a relation, an opening bracket, a comma.
      {"-3x + 5 = -7", "negative 3 x plus 5 equals negative 7"},
      {"- 1/(-X)^(-Y)", "negative 1 over (negative X) to the power negative Y"},
      {"3 - -2", "3 minus negative 2"},
      {"3 -(-2)", "3 minus (negative 2)"},
      {"2 * -3", "2 times negative 3"},
      {"x " + platform::Chr(132) + " -1", "x is less than or equal to negative 1"},
      {"3/-4", "3 over negative 4"},
      {FractionMarkup("-1", "x -2"), "the fraction negative 1, over x minus 2, end of fraction"},
      {"y^-2", "y to the power negative 2"},
      {RootMarkup("-x"), "square root of negative x"},
      {"only -6, -3, 0", "only negative 6, negative 3, 0"},
      {"the number -8?", "the number negative 8?"},
      {"the answer is-3.", "the answer is negative 3."},
      // Pieces drawn apart on one row each begin anew; one piece's blanks do not.
      {"-16" + apart + "-8" + apart + "0", "negative 16 negative 8 0"},
      {"-16 -8 0", "negative 16 minus 8 0"},
  };
  for (const auto& [line, spoken] : cases) EXPECT_EQ(platform::SpokenMath(line), spoken) << line;
}

// Where a power or a fraction ends is heard: a part of more than one term or factor is closed in
// words, so is a fraction of letters that a sum goes on from, and a power that a factor follows;
// "a" as a letter is never the article, and a decimal with no digit before its point is read with
// "point".
TEST(SpokenMath, GroupingIsClosedInWords) {
  using platform::FractionMarkup;
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Powers.
      {"C^(B-A)", "C to the power B minus eh, end of power"},
      {"11^(B-A) + 2", "11 to the power B minus eh, end of power, plus 2"},
      {"x^(2n)", "x to the power 2 n, end of power"},
      {"x^6 z", "x to the power 6, end of power, z"},
      {"x^3z^6", "x cubed z to the power 6"},
      {"x^6 + 1", "x to the power 6 plus 1"},
      {"C^(11/9)", "C to the power 11 over 9, end of power"},
      {"y^-2", "y to the power negative 2"},
      {"2^n", "2 to the power n"},
      // Fractions.
      {FractionMarkup("-3x^3z^6", "x^3z^6"),
       "the fraction negative 3 x cubed z to the power 6, over x cubed z to the power 6, end of fraction"},
      {"CL/K + G", "the fraction CL over K, end of fraction, plus G"},
      {"2x/3", "the fraction 2 x, over 3, end of fraction"},
      {"x/y", "x over y"},
      {"3/4 + 1", "3 over 4 plus 1"},
      {"C=K(F-G)/L", "C equals the fraction K (F minus G), over L, end of fraction"},
      // The letter a, and the article.
      {"9a - 5b", "9 eh minus 5 b"},
      {"a + b = c", "eh plus b equals c"},
      {"A jar contains a red ball", "A jar contains a red ball"},
      {"A at the top left", "eh at the top left"},
      {"between a and b", "between eh and b"},
      {"a bag of 5", "a bag of 5"},
      {"it is a 5 pound bag", "it is a 5 pound bag"},
      {"angle A.", "angle eh."},
      // Decimals.
      {".25", "point 2 5"},
      {"-.705", "negative point 7 0 5"},
      {"x = .5", "x equals point 5"},
      {"1.25", "1.25"},
  };
  for (const auto& [line, spoken] : cases) EXPECT_EQ(platform::SpokenMath(line), spoken) << line;
}

// A fraction of letters inside a sum is closed in words, whichever side of it the sum goes on, so
// the ear knows which terms are over the bar; a negative sign is no sum, and a fraction of numbers
// stays plain.
TEST(SpokenMath, AFractionOfLettersInASumIsClosed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"F-CL/K", "F minus the fraction CL over K, end of fraction"},
      {"F+CL/K", "F plus the fraction CL over K, end of fraction"},
      {"G = F - CL/K", "G equals F minus the fraction CL over K, end of fraction"},
      {"F-CL/K = G", "F minus the fraction CL over K, end of fraction, equals G"},
      {"R = S - SP/100. (We", "R equals S minus the fraction SP over 100, end of fraction. (We"},
      {"x + y/z - 1", "x plus the fraction y over z, end of fraction, minus 1"},
      {"-x/y", "negative x over y"},
      {"x = -y/z", "x equals negative y over z"},
      {"1 + 3/4", "1 plus 3 over 4"},
      {"x = y/z", "x equals y over z"},
  };
  for (const auto& [line, spoken] : cases) EXPECT_EQ(platform::SpokenMath(line), spoken) << line;
}

// "a" and "A" are the letter, said "eh", where mathematics stands against them, and the article
// in prose, also where a sentence wraps: a row is read with the rows before and after it.
TEST(SpokenMath, TheLetterAIsTheVariableInMathematicsAndTheArticleInProse) {
  struct Case {
    std::string before, line, after, spoken;
  };
  const std::vector<Case> cases = {
      // The variable, every time it stands in mathematics.
      {"", "-6a+9b-8a when a=9", "", "negative 6 eh plus 9 b minus 8 eh when eh equals 9"},
      {"", "8a when a = -8.", "", "8 eh when eh equals negative 8."},
      {"", "[a=7 and b=2]", "", "[eh equals 7 and b equals 2]"},
      {"", "Substitute the value given for \"a\".", "", "Substitute the value given for \"eh\"."},
      {"", "Find the value of a", "", "Find the value of eh"},
      {"", "Answer (A) becomes:", "", "Answer (eh) becomes:"},
      // A capital A inside a sentence is a name; the article only where a sentence begins.
      {"", "Plane A travels from point A due east", "", "Plane eh travels from point eh due east"},
      {"", "A train leaves from point A due east", "", "A train leaves from point eh due east"},
      {"the distance from B to", "A by using the theorem", "", "eh by using the theorem"},
      {"in a library.", "A number can be expressed", "", "A number can be expressed"},
      {"", "A", "", "eh"},
      // The article, also at the end of a row that the next goes on from.
      {"", "The guests at a party consist of a", "number of men, women, and children.",
       "The guests at a party consist of a"},
      {"", "Which of the following is a", "factor of:", "Which of the following is a"},
      {"", "books of various types there are in a", "library. For some types", "books of various types there are in a"},
      {"", "The probability of an event is a", "number from zero to one.", "The probability of an event is a"},
      {"", "a \"successful outcome\" happens when", "", "a \"successful outcome\" happens when"},
      {"", "than 100: a B cannot be reached, so", "", "than 100: a B cannot be reached, so"},
      {"", "Let a", "= 9", "Let eh"},
      {"the sum of", "a and b", "", "eh and b"},
      // The words on both sides tell: a word no article comes before makes it the letter, as a
      // comparison said of it does; a name in capitals after a word of prose takes the article.
      {"", "Find a when b = 3.", "", "Find eh when b equals 3."},
      {"", "Let a denote the number of apples.", "", "Let eh denote the number of apples."},
      {"", "the value of a that makes the sum 10", "", "the value of eh that makes the sum 10"},
      {"", "If a must be even, then b is odd.", "", "If eh must be even, then b is odd."},
      {"", "Is a greater than b?", "", "Is eh greater than b?"},
      {"", "If 2a = 6, then a equals 3.", "", "If 2 eh equals 6, then eh equals 3."},
      {"", "She buys a TV for $300.", "", "She buys a TV for $300."},
      {"", "Let a be 4 and b be 5.", "", "Let eh be 4 and b be 5."},
      {"", "Solve for a.", "", "Solve for eh."},
      {"", "when a is less than 5", "", "when eh is less than 5"},
      {"", "Find a number that is greater than 5.", "", "Find a number that is greater than 5."},
      {"", "Let a number n be even.", "", "Let a number n be even."},
      {"", "the value of a car that costs $9000", "", "the value of a car that costs $9000"},
      {"", "If a student must leave early,", "", "If a student must leave early,"},
      {"", "Is a greater number always larger?", "", "Is a greater number always larger?"},
      {"", "then a bus leaves the station", "", "then a bus leaves the station"},
      {"", "The answer is a fraction.", "", "The answer is a fraction."},
      {"", "A car travels at a rate of 40 miles", "", "A car travels at a rate of 40 miles"},
      {"", "Each student earns a B or better.", "", "Each student earns a B or better."},
      {"", "a + 2 = 7, so a equals 5", "", "eh plus 2 equals 7, so eh equals 5"},
      {"", "He needs a ticket when a train is late", "", "He needs a ticket when a train is late"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::SpokenMath(c.line, c.before, c.after), c.spoken)
        << c.before << " | " << c.line << " | " << c.after;
}

// Letters written together in mathematics are a product, each letter said, also where they spell a
// word; prose beside a sign keeps its words, and a number after a word makes it a name.
TEST(SpokenMath, LettersWrittenTogetherAreAProductNeverAWord) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a,ad,ad^2,ad^3,etc.", "eh, eh d, eh d squared, eh d cubed, etc."},
      {"b^2 -4ac", "b squared minus 4 eh c"},
      {"2ab + 3an = at^2", "2 eh b plus 3 eh n equals eh t squared"},
      {"x = ab + 1", "x equals eh b plus 1"},
      {"ab = 6", "eh b equals 6"},
      {"a+ad", "eh plus eh d"},
      {"5xyz^3", "5 x y z cubed"},
      // Prose beside signs, a name with its number, endings of numbers, the close of a list.
      {"D = the distance travelled", "D equals the distance travelled"},
      {"arc ABC = arc AB + arc", "arc ABC equals arc AB plus arc"},
      {"(1/2)" + Chr(248) + "base" + Chr(248) + "height", "(1 over 2) times base times height"},
      {"(amt1 + amt2)", "(amt1 plus amt2)"},
      {"the 2nd and 5th terms", "the 2 nd and 5 th terms"},
      {"the answer is-3.", "the answer is negative 3."},
      {"at a rate of 40 miles an hour", "at a rate of 40 miles an hour"},
      {Chr(217) + "1 and " + Chr(217) + "2", "angle 1 and angle 2"},
  };
  for (const auto& [line, spoken] : cases) EXPECT_EQ(platform::SpokenMath(line), spoken) << line;
}

// A list is heard as its items: a comma parts them with a pause, a number's thousands commas stay
// in it, and rows of mathematics alone one under another end in a pause, so that neither numbers
// nor equations run together; prose, and an expression a row breaks, go on as they are.
TEST(SpokenMath, TheItemsOfAListAreHeardApart) {
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"3,12,30,66,138,etc.", "3, 12, 30, 66, 138, etc."},
      {"3,-6,12,-24,48", "3, negative 6, 12, negative 24, 48"},
      {"(2,4) and (-2,4)", "(2, 4) and (negative 2, 4)"},
      {"12,345 and 1,234,567", "12,345 and 1,234,567"},
      {"1,234,5", "1, 234, 5"},
  };
  for (const auto& [line, spoken] : lines) EXPECT_EQ(platform::SpokenMath(line), spoken) << line;
  using Rows = std::vector<std::string>;
  const std::vector<std::pair<Rows, Rows>> texts = {
      // The list of a comparison: each number heard apart.
      {{"How many of the following are greater", "than .47%?", " .465", " 1.24", " .496"},
       {"How many of the following are greater", "than point 4 7%?", "point 4 6 5,", "1.24,", "point 4 9 6"}},
      // The terms of a sequence, the last before a sentence.
      {{" 1:  3", " 2: -5", " 3:  3", "Which of the following is likely to be"},
       {"1: 3,", "2: negative 5,", "3: 3", "Which of the following is likely to be"}},
      // Equations under one another; one that a row breaks after its sign goes on.
      {{"AB = 5", "BC = 7", "AC = AB +", "BC = 12"},
       {"AB equals 5,", "BC equals 7,", "AC equals AB plus", "BC equals 12"}},
      {{"x = 3", "- 2"}, {"x equals 3,", "negative 2"}},
      {{"x = 3", "+ 2"}, {"x equals 3", "plus 2"}},
      // Prose is never parted.
      {{"The guests at a party consist of a", "number of men, women, and children."},
       {"The guests at a party consist of a", "number of men, women, and children."}},
      {{"s(n)=s(n-1)" + Chr(248) + "r+d", "3,12,30,66,138,etc."},
       {"s (n) equals s (n minus 1) times r plus d,", "3, 12, 30, 66, 138, etc."}},
  };
  for (const auto& [rows, spoken] : texts) EXPECT_EQ(platform::SpokenRows(rows), spoken) << rows[0];
}

// ---- What the engine says beside what it draws --------------------------------------------------

class Speech : public kwtest::ProblemFormTest {};

// Mathematics drawn on the lesson panel, as the screen reader is given it: in the words a teacher
// says, the grouping a fraction bar or a root shows said in words, no caret, slash or dash left.
TEST_F(Speech, TheLessonSaysItsMathematicsInWords) {
  using display::PrintFraction;
  using display::PrintRadicalExpression;
  using display::PrintRichText;
  using display::PrintText;
  struct Case {
    std::string what;
    std::function<void()> draw;
    std::string spoken;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a simple fraction", [] { PrintFraction("3", "7"); }, "3 over 7"},
      {"a sum over one term",
       [] { PrintText("Simplify "); PrintFraction("-30x^2^-48x", "6x^2^"); },
       "Simplify negative 30 x squared minus 48 x, all over 6 x squared"},
      {"a sum after a sign",
       [] { PrintText("What is "); PrintFraction("3", "10"); PrintText(" + "); PrintFraction("x+1", "2"); PrintText(" ?"); },
       "What is 3 over 10 plus the fraction x plus 1, over 2, end of fraction?"},
      {"a sum below the bar",
       [] { PrintText("y = "); PrintFraction("2", "x-1"); PrintText(" + 1"); },
       "y equals the fraction 2, over x minus 1, end of fraction plus 1"},
      {"a linear fraction", [] { PrintText("C=K(F-G)/L and 23/6"); },
       "C equals the fraction K (F minus G), over L, end of fraction and 23 over 6"},
      {"a negative lead", [] { PrintText("-3x + 5 = -7"); }, "negative 3 x plus 5 equals negative 7"},
      {"signs against numbers drawn apart",
       [] { for (int k = 0; k < 5; ++k) { display::SetTextPos(5, 1 + 5 * k); PrintText(std::to_string(8 * (k - 2))); } },
       "negative 16 negative 8 0 8 16"},
      {"squared and cubed", [] { PrintRichText("x^2^ + y^3^"); }, "x squared plus y cubed"},
      {"a letter power", [] { PrintRichText("2^n^"); }, "2 to the power n"},
      {"a sum as a power", [] { PrintRichText("x^n+1^ - 1"); }, "x to the power n plus 1, end of power, minus 1"},
      {"a negative power", [] { PrintRichText("y^-2^"); }, "y to the power negative 2"},
      {"a power in linear notation", [] { PrintText("1.9 x 10^1"); }, "1.9 times 10 to the power 1"},
      {"a root", [] { PrintRadicalExpression("`5x`"); }, "square root of 5 x"},
      {"roots times roots", [] { PrintRadicalExpression("3`5` " + Chr(141) + " 3`2`"); },
       "3 square root of 5 times 3 square root of 2"},
      {"a sum under a root", [] { PrintRadicalExpression("`x^2^+9`"); },
       "the square root of x squared plus 9, end of root"},
      {"pi", [] { PrintRichText("A = " + Chr(249) + "r^2^."); }, "eh equals pi r squared."},
      {"inequalities",
       [] { PrintRichText("x " + Chr(132) + " 5, y" + Chr(131) + "0, z " + Chr(221) + " 1, Q1<Q2"); },
       "x is less than or equal to 5, y is greater than or equal to 0, z is not equal to 1, Q1 is less than Q2"},
      {"degrees and angles", [] { PrintRichText(Chr(217) + "BAC = 40" + Chr(216)); }, "angle BAC equals 40 degrees"},
      {"plus or minus, a division", [] { PrintRichText("x = 2 " + Chr(191) + " 6 " + Chr(134) + " 3"); },
       "x equals 2 plus or minus 6 divided by 3"},
      {"an absolute value", [] { PrintRichText("1/|x^2^ -x|"); },
       "1 over the absolute value of x squared minus x, end of absolute value"},
      {"a rule of dashes", [] { PrintText("Geometry 0 0 ----"); }, "Geometry 0 0"},
      {"prose keeps its words", [] { PrintText("F pet-care books (the x-axis)."); }, "F pet care books (the x axis)."},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lesson().Cls();
    display::SetTextPos(5, 1);
    c.draw();
    const std::vector<std::string> lines = lesson().Transcript().SpokenLines();
    ASSERT_EQ(lines.size(), 1u) << lesson().SpokenText().toStdString();
    EXPECT_EQ(lines[0], c.spoken);
  }
}

// A difference as the program writes it ("a^2 -4b", a blank before the minus and none after), and
// one against its exponent, read as a difference on every surface and in every notation that says
// it; labels drawn apart along a number line stay negative.
TEST_F(Speech, EveryPathReadsADifferenceAsMinus) {
  using namespace display;
  struct Case {
    std::string what;
    std::function<platform::Surface&()> draw;
    std::string spoken;
  };
  const auto lessonRow = [this]() -> platform::Surface& {
    lesson().Cls();
    SetTextPos(5, 1);
    return lesson();
  };
  const auto box = [this](int i) -> platform::Surface& {
    gChoiceCount = 5;
    picAnswerSetParameters(2, 10, 2, 21, 0, 15, 60, 10);
    ShowAnswerBoxes();
    form().picAnswer[static_cast<size_t>(i)]->Cls();
    LocateAnswerCell(i, 1.5, 4);
    return *form().picAnswer[static_cast<size_t>(i)];
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"lesson, a blank before the minus", [&]() -> platform::Surface& {
         auto& s = lessonRow(); PrintRichText("a^2^ -4b"); return s; }, "eh squared minus 4 b"},
      {"lesson, the minus against the exponent", [&]() -> platform::Surface& {
         auto& s = lessonRow(); PrintRichText("a^2^-4b"); return s; }, "eh squared minus 4 b"},
      {"lesson fraction", [&]() -> platform::Surface& {
         auto& s = lessonRow(); PrintFraction("x^2^ -1", "2"); return s; }, "x squared minus 1, all over 2"},
      {"lesson root", [&]() -> platform::Surface& {
         auto& s = lessonRow(); PrintRadicalExpression("`b^2^ -4ac`"); return s; },
       "the square root of b squared minus 4 eh c, end of root"},
      {"explanation page", [&]() -> platform::Surface& {
         ShowExplanationPage(); ExpvqPrintExponentExpression("a^2^ -4b", 14); return page(); },
       "eh squared minus 4 b"},
      {"answer box", [&]() -> platform::Surface& {
         auto& s = box(1); vqPrintExponentExpression(1, "a^2^ -4b", 14); return s; }, "A: eh squared minus 4 b"},
      {"answer box, the minus against the exponent", [&]() -> platform::Surface& {
         auto& s = box(2); vqPrintExponentExpression(2, "x^3^-8", 14); return s; }, "B: x cubed minus 8"},
      {"answer box fraction", [&]() -> platform::Surface& {
         auto& s = box(3); PrintAnswerFraction(3, "x^2^ -1", "2"); return s; },
       "C: x squared minus 1, all over 2"},
      {"answer box root", [&]() -> platform::Surface& {
         auto& s = box(4); PrintAnswerRadicalExpression(4, "`b^2^ -4ac`"); return s; },
       "D: the square root of b squared minus 4 eh c, end of root"},
      {"number line labels", [&]() -> platform::Surface& {
         PlaceGraph(4, 3, 34, 3);
         platform::Surface& g = *form().picGraph;
         g.setVisible(true);
         g.Scaling().Scale(-1, 3, 42, -3);
         g.SetFigureDescription("number line");
         for (int i = 0; i <= 4; ++i) PrintOnGraph(9 * i + 2.5, -1.5, std::to_string(8 * (i - 2)));
         return g; },
       "number line, marked negative 16 negative 8 0 8 16"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Surface& s = c.draw();
    if (&s == &lesson() || &s == &page()) {
      const std::vector<std::string> lines = s.Transcript().SpokenLines();
      ASSERT_EQ(lines.size(), 1u) << s.SpokenText().toStdString();
      EXPECT_EQ(lines[0], c.spoken);
    } else {
      EXPECT_EQ(s.SpokenName().toStdString(), c.spoken);
    }
  }
}

// Each row is read on its own, top to bottom, whatever order it was drawn in; a bracket opened on
// one row and closed on the next is said as the rows show it.
TEST_F(Speech, TheLessonReadsInRows) {
  display::SetTextPos(7, 1);
  display::PrintText("and y = 2).");
  display::SetTextPos(3, 1);
  display::PrintText("Solve");
  display::PrintRichText(" x^2^ = 49 (for x > 0");
  const std::vector<std::string> lines = lesson().Transcript().SpokenLines();
  ASSERT_EQ(lines.size(), 2u) << lesson().SpokenText().toStdString();
  EXPECT_EQ(lines[0], "Solve x squared equals 49 (for x is greater than 0");
  EXPECT_EQ(lines[1], "and y equals 2).");
  // The plain transcript still holds each piece as drawn.
  EXPECT_NE(lesson().Transcript().Text().find("x"), std::string::npos);
}

// A sentence wrapped after its article keeps it the article; the variable stays the letter.
TEST_F(Speech, ARowIsReadAsTheSentenceAroundItGoesOn) {
  display::SetTextPos(3, 1);
  display::PrintText("The guests at a party consist of a");
  display::SetTextPos(4, 1);
  display::PrintText("number of men, women, and children.");
  display::SetTextPos(6, 1);
  display::PrintText("Evaluate -8a when a = 9 and");
  display::SetTextPos(7, 1);
  display::PrintText("a is less than b.");
  EXPECT_EQ(lesson().Transcript().SpokenLines(),
            (std::vector<std::string>{"The guests at a party consist of a", "number of men, women, and children.",
                                      "Evaluate negative 8 eh when eh equals 9 and", "eh is less than b."}));
}

TEST_F(Speech, AnAnswerBoxIsNamedByItsLetterAndWhatItShows) {
  display::gChoiceCount = 5;
  display::picAnswerSetParameters(2, 10, 2, 21, 0, 15, 60, 10);
  display::ShowAnswerBoxes();
  display::LocateAnswerCell(2, 1.5, 4);
  display::PrintAnswerFraction(2, "3", "10");
  display::LocateAnswerCell(3, 1.5, 4);
  display::vqPrintExponentExpression(3, "x^n+1^", 14);
  display::LocateAnswerCell(4, 1.5, 4);
  display::PrintAnswerRadicalExpression(4, "2`3`");
  display::LocateAnswerCell(5, 1.5, 4);
  display::PrintAnswerText(5, "None of the above");
  // An exponent reads the same in a box as under a root.
  display::LocateAnswerCell(1, 1.5, 4);
  display::vqPrintExponentExpression(1, "y^-2^ + ", 14);
  display::PrintAnswerRadicalExpression(1, "`y^-2^`");
  auto name = [this](int k) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().picAnswer[static_cast<size_t>(k)]);
    EXPECT_EQ(i->role(), QAccessible::Button);
    return i->text(QAccessible::Name).toStdString();
  };
  EXPECT_EQ(name(1), "A: y to the power negative 2 plus square root of y to the power negative 2");
  EXPECT_EQ(name(2), "B: 3 over 10");
  EXPECT_EQ(name(3), "C: x to the power n plus 1, end of power");
  EXPECT_EQ(name(4), "D: 2 square root of 3");
  EXPECT_EQ(name(5), "E: None of the above");
  // Cleared, a box says nothing but its letter.
  form().picAnswer[2]->Cls();
  EXPECT_EQ(name(2), "B: ");
}

TEST_F(Speech, AFigureSaysWhatItIsAndItsLabels) {
  display::PlaceGraph(5, 24, 14, 9.5);
  form().picGraph->setVisible(true);
  display::DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 1, 0);
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().picGraph);
  EXPECT_EQ(i->role(), QAccessible::Graphic);
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "coordinate grid, marked y, x");
}

// Where the figure's parts stand is said as they are drawn, after its labels, and a new figure
// forgets them.
TEST_F(Speech, AFigureSaysWhereItsPartsStand) {
  display::PlaceGraph(5, 24, 14, 9.5);
  platform::Surface& g = *form().picGraph;
  g.setVisible(true);
  g.Scaling().Scale(-12, 12, 12, -12);
  display::PrintCornerOnGraph(-10.5, 11.5, "A");
  display::PrintCornerOnGraph(9.5, 11.5, "B");
  display::PrintCornerOnGraph(-0.5, 0.5, "E");
  display::PrintCornerOnGraph(9.5, -10.5, "C");
  display::SayOnGraph("P is between -14 and -7, nearer -7");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&g);
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(),
            "figure, marked eh B, E, C. eh at the top left. B at the top right. E in the middle. C at the bottom "
            "right. P is between negative 14 and negative 7, nearer negative 7.");
  display::PlaceGraph(5, 24, 14, 9.5);
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "figure");
}

// Read by its words, with no role word after them ("label").
TEST_F(Speech, TheQuestionIsReadTextWithItsTextInterface) {
  display::SetTextPos(3, 1);
  display::PrintLine("Find x.");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().pnlLesson);
  EXPECT_EQ(i->role(), platform::kReadText);
  ASSERT_NE(i->textInterface(), nullptr);
  EXPECT_EQ(i->textInterface()->text(0, -1).toStdString(), "Find x.");
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "Find x.");
  // A reader reads a line as far as its runs of text attributes reach: the one run is all of it.
  int start = -1, end = -1;
  i->textInterface()->attributes(3, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, i->textInterface()->characterCount());
}

// News told of a widget whose own interface does not count it (a list, a button) stands at an index
// of its parent: a reader takes a part at no index for a dead one and says nothing ("nothing
// selected" unheard). A widget that counts its news (a picture box) is its parent itself.
TEST_F(Speech, NewsOfAnyWidgetStandsAtAnIndexOfItsParent) {
  QListWidget list;
  list.addItem("Ann");
  list.show();
  list.activateWindow();
  list.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&list] { return list.hasFocus(); }, 5000));
  unsigned id = platform::TellNews(&list, "nothing selected");
  QAccessibleInterface* news = QAccessible::accessibleInterface(id);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->text(QAccessible::Name).toStdString(), "nothing selected");
  EXPECT_TRUE(news->state().focused);
  QAccessibleInterface* holder = news->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->indexOfChild(news), 0);
  EXPECT_EQ(holder->child(0), news);
  EXPECT_EQ(holder->parent(), QAccessible::queryAccessibleInterface(&list));
  const QAccessible::Id holderId = QAccessible::uniqueId(holder);
  platform::DropNews(id, false);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(QAccessible::accessibleInterface(holderId), nullptr);
}

// ---- Every type: what the transcript shows, the screen reader hears -------------------------------

// The numbers (as digit runs) and the signs each piece of a transcript shows, as a screen reader
// must hear them: each by the words it may be said in, a drawn symbol by its own. Brackets are
// left out: those around a part of a fraction are said as its grouping.
using Mark = std::vector<std::string>;

std::set<Mark> MarksOf(const Surface& box) {
  static const std::vector<std::pair<char, Mark>> kSigns = {{'+', {"plus"}},
                                                            {'-', {"minus", "negative"}},
                                                            {'=', {"equals"}},
                                                            {'<', {"is less than"}},
                                                            {'>', {"is greater than"}},
                                                            {'/', {"over"}},
                                                            {'|', {"absolute value"}},
                                                            {'%', {"%"}},
                                                            {'$', {"$"}}};
  std::set<Mark> marks;
  for (const platform::Transcript::Entry& piece : box.Transcript().Printed()) {
    // Painted over: no longer shown, so not to be said.
    if (piece.erased) continue;
    std::string digits;
    bool barePoint = false;  // the run follows a point with no digit before it: ".25" is "point 2 5"
    const std::string t = " " + piece.text + " ";
    for (size_t i = 1; i < t.size(); ++i) {
      const char ch = t[i];
      const int code = static_cast<unsigned char>(ch);
      if (std::isdigit(code)) {
        if (digits.empty()) barePoint = t[i - 1] == '.' && !std::isdigit(static_cast<unsigned char>(t[i - 2]));
        digits += ch;
        continue;
      }
      std::string spelt = "point";
      for (char d : digits) spelt += std::string(" ") + d;
      // An exponent 2 or 3 is said as a word.
      if (digits == "2" || digits == "3")
        marks.insert({digits, digits == "2" ? "squared" : "cubed"});
      else if (!digits.empty())
        marks.insert(barePoint ? Mark{spelt} : Mark{digits});
      digits.clear();
      const bool hyphen = ch == '-' && std::isalpha(static_cast<unsigned char>(t[i - 1])) &&
                          std::isalpha(static_cast<unsigned char>(t[i + 1]));
      if (const platform::Symbol* sym = platform::FindSymbol(code); sym && sym->words) {
        marks.insert({sym->words});
      } else if (code >= 128 && !sym) {
        marks.insert({platform::Decode1252(std::string(1, ch)).toStdString()});
      } else if (!hyphen) {
        const char sign = sym ? sym->sign[0] : ch;
        for (const auto& [c, words] : kSigns)
          if (c == sign) marks.insert(words);
      }
    }
  }
  return marks;
}

// The marks of what box shows that what was heard lacks, and the signs left unspoken in it.
std::string Missing(const Surface& box, const std::string& heard) {
  std::string missing;
  for (const Mark& m : MarksOf(box))
    if (std::none_of(m.begin(), m.end(), [&heard](const std::string& w) { return heard.find(w) != std::string::npos; }))
      missing += " [" + m[0] + "]";
  for (char sign : std::string("^/-"))
    if (heard.find(sign) != std::string::npos) missing += " [" + std::string(1, sign) + " left]";
  return missing;
}

// What the form shows now, box by box, and what each says to the accessibility interface.
struct FormShown {
  std::string question;  // the lesson panel's transcript
  std::array<std::string, 6> boxes;
  std::vector<Surface*> figures;
};

FormShown WhatTheFormShows() {
  display::FrmVNK& f = display::frmVNK();
  FormShown s;
  s.question = f.pnlLesson->Transcript().Text();
  for (size_t k = 1; k <= 5; ++k)
    if (f.picAnswer[k]->isVisible()) s.boxes[k] = f.picAnswer[k]->Transcript().Text();
  for (QWidget* w : f.findChildren<QWidget*>())
    if (auto* box = dynamic_cast<Surface*>(w);
        box && box->isVisible() && box->GetPresentation() == Surface::Presentation::Figure)
      s.figures.push_back(box);
  return s;
}

std::string NameOf(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
}

// What a run over every type does at each step; any step may be left out.
struct Steps {
  // While the answer is awaited; box 1 is clicked after it.
  std::function<void(int type)> look;
  // While the verdict dialog is up.
  std::function<void(int type, shell::FrmCorrect& d)> verdict;
  // Whether to see the explanation of this type rather than leave at once.
  std::function<bool(int type)> explain;
  // While each explanation page waits at "Click to Proceed".
  std::function<void(int type)> page;
};

// Runs one practice problem of each type, seeded, through the steps: looks at the problem,
// answers box 1, sees the explanation when asked, and leaves for the practice menu. Returns how
// many types went that whole way.
int ForEachTypeShown(unsigned seed, const Steps& steps) {
  platform::RandomSource& before = platform::CurrentRandomSource();
  int done = 0;
  for (int type = 1; type <= records::kProblemTypeCount; ++type) {
    platform::DefaultRandom rng(seed + static_cast<unsigned>(type));
    platform::SetRandomSource(&rng);
    bool looked = false, left = false, busy = false, clicking = false;
    int dialogs = 0;
    auto click = [&clicking](QObject* context, std::function<QWidget*()> target) {
      clicking = true;
      QMetaObject::invokeMethod(
          context,
          [&clicking, target] {
            kwtest::ClickAt(target());
            clicking = false;
          },
          Qt::QueuedConnection);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (busy || clicking) return;
      busy = true;
      shell::FrmCorrect* d = shell::FrmCorrect::Current();
      if (d != nullptr && d->isVisible()) {
        ++dialogs;
        if (dialogs == 1 && steps.verdict) steps.verdict(type, *d);
        const bool explain = dialogs == 1 && steps.explain && steps.explain(type);
        left = !explain;
        click(d, [d, explain] { return d->cmdOption[explain ? 2 : 3]; });
      } else if (dialogs > 0 && display::FrmVNKLoaded() && display::frmVNK().cmdProceed->isVisible() &&
                 shell::gResponse == "0" && QApplication::activeModalWidget() == nullptr) {
        if (steps.page) steps.page(type);
        click(&tick, [] { return display::frmVNK().cmdProceed; });
      } else if (!looked && kwtest::AnswerAwaited()) {
        looked = true;
        if (steps.look) steps.look(type);
        click(&tick, [] { return display::frmVNK().picAnswer[1]; });
      }
      busy = false;
    });
    tick.start(0);
    shell::RunPractice(type);
    done += looked && left ? 1 : 0;
  }
  platform::SetRandomSource(&before);
  return done;
}

// In the process: every number and symbol each box shows is in what it says.
class EveryType : public kwtest::WithRealDrivers<kwtest::ModuleTest> {};

TEST_F(EveryType, TheQuestionBoxesAndFiguresSayEveryNumberAndSymbolTheyShow) {
  Steps steps;
  steps.look = [](int type) {
    SCOPED_TRACE("type " + std::to_string(type));
    display::FrmVNK& f = display::frmVNK();
    const FormShown s = WhatTheFormShows();
    const std::string question = NameOf(f.pnlLesson);
    EXPECT_EQ(Missing(*f.pnlLesson, question), "") << s.question << "\nheard: " << question;
    for (size_t k = 1; k <= 5; ++k) {
      if (!f.picAnswer[k]->isVisible()) continue;
      const std::string name = NameOf(f.picAnswer[k]);
      EXPECT_EQ(name.substr(0, 3), kwtest::BoxLetter(static_cast<int>(k)) + ": ");
      EXPECT_EQ(Missing(*f.picAnswer[k], name), "") << s.boxes[k] << "\nheard: " << name;
    }
    for (Surface* figure : s.figures) {
      const std::string name = NameOf(figure);
      // A figure read by what its marks measure (a bar graph by its years and values) does not read
      // the marks again: the axis numbers are not heard, and "marked" is not said.
      if (figure->MarksSaid())
        EXPECT_EQ(name.find("marked"), std::string::npos) << name;
      else
        EXPECT_EQ(Missing(*figure, name), "") << figure->Transcript().Text() << "\nheard: " << name;
      // The keys that reach the question reach the figure: it is read after the question's lines.
      EXPECT_NE(question.find("\n" + name), std::string::npos) << "question: " << question << "\nfigure: " << name;
    }
  };
  // Every explanation page says what it shows.
  steps.explain = [](int) { return true; };
  int pages = 0;
  steps.page = [&pages](int type) {
    SCOPED_TRACE("explanation of type " + std::to_string(type));
    ++pages;
    Surface& page = *display::frmVNK().picExpWindowScrolling;
    const std::string heard = NameOf(&page);
    EXPECT_EQ(Missing(page, heard), "") << page.Transcript().Text() << "\nheard: " << heard;
  };
  EXPECT_EQ(ForEachTypeShown(20261213u, steps), records::kProblemTypeCount);
  EXPECT_GE(pages, records::kProblemTypeCount);
}

// ---- Through the real accessibility stack ---------------------------------------------------------

bool HasPyatspi() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import pyatspi"});
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(AccessibilityStack, AScreenReaderHearsEveryProblemItsFocusedBoxAndTheVerdict) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  if (xvfb.isEmpty() || session.isEmpty() || !QFile::exists("/usr/libexec/at-spi-bus-launcher") || !HasPyatspi())
    GTEST_SKIP() << "needs Xvfb, dbus, at-spi2-core and python3-pyatspi, which scripts/install-deps.sh installs";
  kwtest::Started x;
  const int display = kwtest::StartX(x, xvfb);
  ASSERT_GE(display, 0) << "Xvfb did not come up";
  const kwtest::ProgramOutcome out = kwtest::RunEntryWithBridge(
      session, display, "screen-reader", {{"KW_ARTEFACTS", kwtest::ArtefactPath("screen-reader.txt")}}, 150000);
  EXPECT_TRUE(out.exited) << out.out << out.err;
  EXPECT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_NE(out.out.find("heard " + std::to_string(records::kProblemTypeCount) + " types"), std::string::npos)
      << out.out << out.err;
}

}  // namespace

}  // namespace accessibility_test

// ---- The program as the screen reader's side reads it ---------------------------------------------

namespace kwtest {

namespace accessibility_test {

using namespace ::accessibility_test;

using Reader = AtspiReader;

struct Failures {
  int count = 0;
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++count;
    std::printf("FAILED %s\n", what.c_str());
  }
};

// Whether the events heard, within the time, include one that heard() accepts.
bool Hears(Reader& reader, const std::function<bool(const QJsonObject& event)>& heard, int ms = 10000) {
  bool found = false;
  (void)QTest::qWaitFor(
      [&] {
        for (const QJsonValue& e : reader.Ask("events").value("events").toArray()) found = found || heard(e.toObject());
        return found;
      },
      ms);
  return found;
}

// Where a screen reader finds w: its object path on the accessibility bus.
QString PathOf(QWidget* w) {
  return "/org/a11y/atspi/accessible/" +
         QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)));
}

// An event of this kind from a source of this name.
std::function<bool(const QJsonObject&)> Event(const QString& type, const QString& name) {
  return [type, name](const QJsonObject& e) {
    return e["type"].toString().startsWith(type) && e["name"].toString() == name &&
           (type != "object:state-changed:focused" || e["detail"].toInt() == 1);
  };
}

// Whether the focus a screen reader was last told of, within the time, is on an object of this name:
// what it speaks last, after any earlier focus of the same moment.
bool LastFocusHeardIs(Reader& reader, const QString& name, int ms = 10000) {
  QString last;
  (void)QTest::qWaitFor(
      [&] {
        for (const QJsonValue& v : reader.Ask("events").value("events").toArray()) {
          const QJsonObject e = v.toObject();
          if (e["type"].toString().startsWith("object:state-changed:focused") && e["detail"].toInt() == 1)
            last = e["name"].toString();
        }
        return last == name;
      },
      ms);
  return last == name;
}

// The object path of the last focus a screen reader was told of, within the time, once it is on an
// object of this name; "" when it is not.
QString LastFocusPath(Reader& reader, const QString& name, int ms = 10000) {
  QString last, path;
  (void)QTest::qWaitFor(
      [&] {
        for (const QJsonValue& v : reader.Ask("events").value("events").toArray()) {
          const QJsonObject e = v.toObject();
          if (e["type"].toString().startsWith("object:state-changed:focused") && e["detail"].toInt() == 1) {
            last = e["name"].toString();
            path = e["path"].toString();
          }
        }
        return last == name;
      },
      ms);
  return last == name ? path : QString();
}

// A list entered with nothing selected says so, whether the keyboard is in it as its window opens
// or Tab reaches it, and again when Tab leaves it and Shift+Tab comes back. The events heard are
// cleared before the window opens, never after: the reader hears the program's events and the
// test's questions by different ways, so the news of the opening may reach it before a question
// the test asks later.
void HearNothingSelected(Reader& reader, Failures& failed, QWidget* list, const std::string& which) {
  failed.Check(TabTo(list), "Tab reaches " + which);
  failed.Check(LastFocusHeardIs(reader, "nothing selected"), which + " says nothing is selected as it is entered");
  PressKey(Qt::Key_Tab);
  failed.Check(WaitFor([list] { return !list->hasFocus(); }), "Tab leaves " + which);
  PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  failed.Check(WaitFor([list] { return list->hasFocus(); }), "Shift+Tab comes back to " + which);
  failed.Check(LastFocusHeardIs(reader, "nothing selected"),
               which + " says nothing is selected as Shift+Tab enters it");
}

// The test results by keys: the score is heard as they open; the list says nothing is selected when
// the keyboard enters it; the first Down, which selects the row, has it heard with its column heads;
// Proceed opens the analysis on its first line, and Down reads the next.
void HearTheResults(Reader& reader, Failures& failed, QFile* artefact) {
  shell::gTestAnswers = {};
  shell::gTestCorrectAnswers = {};
  shell::gTestProblemTypes = {};
  shell::gTestProblemTypes[1] = 2;
  shell::gTestAnswers[1] = "1";
  shell::gTestCorrectAnswers[1] = "1";
  shell::gTestLength = 1;
  shell::gTestResultCount = 1;
  shell::FrmTestResults f;
  reader.Ask("events");
  f.show();
  f.activateWindow();
  failed.Check(QTest::qWaitForWindowActive(&f, 10000), "the results form is active");
  const QString row = "problem 1, type 2, Decimals, fractions, percent, your answer A, correct answer A, right";
  const QString score = "Test Summary. Number of problems: 1. Number correct: 1. Percent correct: 100.";
  failed.Check(LastFocusHeardIs(reader, score), "the score is heard as the results open: " + score.toStdString());
  // On to the list by Tab, each move made before the next key: the score, Proceed, the list.
  PressKey(Qt::Key_Tab);
  failed.Check(WaitFor([&f] { return f.cmdProceed->hasFocus(); }), "Tab goes from the score to Proceed");
  PressKey(Qt::Key_Tab);
  failed.Check(WaitFor([&f] { return f.List1->hasFocus(); }), "Tab goes on to the list");
  // Nothing is selected: a row heard now would seem chosen.
  HearNothingSelected(reader, failed, f.List1, "the list of results");
  PressKey(Qt::Key_Down);
  failed.Check(WaitFor([&f] { return f.List1->item(0)->isSelected(); }), "the first Down selects the row");
  failed.Check(!LastFocusPath(reader, row).isEmpty(), "the first Down has the row heard: " + row.toStdString());
  ClickAt(f.cmdProceed);
  failed.Check(WaitFor([&f] { return f.picSkillResults->isVisible(); }), "Proceed opens the analysis");
  const QString first = f.SkillLines[1]->accessibleName(), second = f.SkillLines[2]->accessibleName();
  failed.Check(LastFocusHeardIs(reader, first), "the analysis is heard from its first line: " + first.toStdString());
  PressKey(Qt::Key_Down);
  failed.Check(LastFocusHeardIs(reader, second), "Down reads the next line: " + second.toStdString());
  if (artefact) artefact->write(("results row: " + row + "\nanalysis: " + first + "\n" + second + "\n").toUtf8());
  f.done(0);
}

// The records display by keys: the list says nothing is selected when the keyboard enters it, and
// the first Down has the first record heard with its column heads.
void HearTheRecords(Reader& reader, Failures& failed, QFile* artefact) {
  records::LoadLessonNames();
  // Two records loaded, in file order, as a load leaves them for the list.
  records::gRecordBytes = ResultRecordBytes(99, 1, "031524", 99, 13, 10, 9, 4) +
                          ResultRecordBytes(99, 2, "110599", 99, 14, 3, 2, 3);
  records::gRecordNames = {"", "Ann Lee", "Bo Diaz"};
  records::gRecordOrder = {0, 1};
  const QString first =
      "name Ann Lee, date 03 15 24, problem type D = R x T, problems attempted 10, problems correct 9, "
      "percent correct 90, grade A, minutes 4";
  records::FrmDisplay d;
  d.ShowRecords(2);
  reader.Ask("events");
  d.show();
  d.activateWindow();
  failed.Check(QTest::qWaitForWindowActive(&d, 10000), "the records display is active");
  HearNothingSelected(reader, failed, d.lstRecords, "the records list");
  PressKey(Qt::Key_Down);
  failed.Check(!LastFocusPath(reader, first).isEmpty(),
               "the first Down has the first record heard with its column heads: " + first.toStdString());
  if (artefact) artefact->write(("records row: " + first + "\n").toUtf8());
  d.done(0);
}

// Tab in a message box of one button leaves the focus on it: the button is heard again, where a
// reader would otherwise say nothing. The box is the program's own, answered as a student does.
void HearTabInAOneButtonBox(Reader& reader, Failures& failed) {
  platform::SetMsgBoxHandler(nullptr);
  bool seen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || QApplication::activeWindow() != box || !QApplication::focusWidget()) return;
    timer.stop();
    seen = true;
    QWidget* ok = QApplication::focusWidget();
    reader.Ask("events");
    PressKey(Qt::Key_Tab);
    failed.Check(QApplication::focusWidget() == ok, "Tab in a box of one button stays on it");
    failed.Check(LastFocusHeardIs(reader, "OK button"), "Tab in a box of one button has it heard");
    ClickAt(ok);
  });
  timer.start(5);
  failed.Check(platform::MsgBox("No records found.") == platform::vbOK && seen, "the box was answered by its button");
}

// The password box changes by the one star a key adds or takes: a reader echoes BackSpace as that
// star, never the whole row of stars again, and hears no character typed.
void HearThePasswordBox(Reader& reader, Failures& failed) {
  records::gStudentName = "Ann Lee";
  records::FrmPassword p;
  p.Form_Load();
  p.show();
  p.activateWindow();
  failed.Check(QTest::qWaitForWindowActive(&p, 10000) && WaitFor([&p] { return p.txtPassword->hasFocus(); }),
               "the password box has the focus");
  TypeKeys("ab1");
  failed.Check(WaitFor([&p] { return p.txtPassword->Length() == 3; }), "three characters are typed");
  const QString path = PathOf(p.txtPassword);
  // The changes of the box the reader is told of, gathered until enough() holds or the time is up.
  std::vector<QJsonObject> changes;
  auto gather = [&](const std::function<bool()>& enough, int ms) {
    (void)QTest::qWaitFor(
        [&] {
          for (const QJsonValue& v : reader.Ask("events").value("events").toArray())
            if (v["path"].toString() == path && v["type"].toString().startsWith("object:text-changed"))
              changes.push_back(v.toObject());
          return enough();
        },
        ms);
  };
  auto inserts = [&changes] {
    return std::count_if(changes.begin(), changes.end(), [](const QJsonObject& e) {
      return e["type"].toString().startsWith("object:text-changed:insert");
    });
  };
  gather([&] { return inserts() >= 3; }, 10000);
  failed.Check(inserts() >= 3, "each typed character is told");
  for (const QJsonObject& e : changes)
    failed.Check(e["text"].toString().count(u'*') == e["text"].toString().size(),
                 "typing tells the reader stars alone: " + e["text"].toString().toStdString());
  changes.clear();
  PressKey(Qt::Key_Backspace);
  failed.Check(WaitFor([&p] { return p.txtPassword->Length() == 2; }), "BackSpace takes a character");
  // The star it takes, and then nothing more of the box for a while.
  gather([&changes] { return !changes.empty(); }, 10000);
  gather([&changes] { return changes.size() > 1; }, 1000);
  std::string told;
  for (const QJsonObject& e : changes)
    told += " " + e["type"].toString().toStdString() + " '" + e["text"].toString().toStdString() + "'";
  failed.Check(changes.size() == 1 && changes[0]["type"].toString().startsWith("object:text-changed:delete") &&
                   changes[0]["text"].toString() == "*",
               "BackSpace tells the reader of the one star it takes, nothing more:" + told);
  p.txtPassword->Wipe();
  p.done(0);
}

int RunScreenReaderChild() {
  FreshRun();
  Seams seams;
  QTemporaryDir dir;
  UseRealDrivers(dir);
  Reader reader;
  Failures failed;
  bool started = false;
  QFile artefact(qEnvironmentVariable("KW_ARTEFACTS"));
  const bool keep = artefact.open(QIODevice::WriteOnly | QIODevice::Text);
  int heardTypes = 0, pages = 0;
  Steps steps;
  steps.look = [&](int type) {
    display::FrmVNK& f = display::frmVNK();
    const std::string t = "type " + std::to_string(type) + ": ";
    // The toolkit joins the accessibility bus once it shows a window: the reader starts then.
    if (!started) {
      started = true;
      failed.Check(reader.Start(), "the reader found the program on the accessibility bus");
    }
    const FormShown shown = WhatTheFormShows();
    // The reader takes in the news of a new name in its own time: asked again, within a bound, until
    // its name of the question has caught up with the question's text.
    QJsonObject tree, question;
    (void)QTest::qWaitFor(
        [&] {
          tree = reader.Ask("tree");
          question = tree["texts"].toObject()[PathOf(f.pnlLesson)].toObject();
          return !question["text"].toString().isEmpty() && question["name"] == question["text"];
        },
        5000);
    const std::string text = question["text"].toString().toStdString();
    failed.Check(question["role"].toString() == "filler", t + "the question is read as text, with no role word");
    failed.Check(question["name"].toString().toStdString() == text, t + "the question's name is its text");
    failed.Check(Missing(*f.pnlLesson, text).empty(),
                 t + "the question lacks" + Missing(*f.pnlLesson, text) + ": " + text);
    std::string report = "type " + std::to_string(type) + "\nquestion: " + text + "\n";
    int boxes = 0;
    for (const QJsonValue& b : tree["boxes"].toArray()) {
      const std::string name = b["name"].toString().toStdString();
      const auto k = static_cast<size_t>(name[0] - 'A' + 1);
      ++boxes;
      failed.Check(b["role"].toString() == "push button", t + name + " is a button");
      failed.Check(k >= 1 && k <= 5 && Missing(*f.picAnswer[k], name).empty(),
                   t + name + " lacks some of " + shown.boxes[k]);
      report += "box: " + name + "\n";
    }
    int shownBoxes = 0;
    for (size_t k = 1; k <= 5; ++k) shownBoxes += f.picAnswer[k]->isVisible() ? 1 : 0;
    failed.Check(boxes == shownBoxes, t + "every shown box is heard");
    std::set<std::string> figures;
    for (const QJsonValue& g : tree["figures"].toArray()) {
      figures.insert(g.toString().toStdString());
      report += "figure: " + g.toString().toStdString() + "\n";
    }
    for (Surface* figure : shown.figures) {
      const std::string name = figure->SpokenName().toStdString();
      failed.Check(figures.count(name) == 1, t + "the figure is heard as " + name);
      // A figure read by what its marks measure (a bar graph by its years and values) does not read them.
      failed.Check(figure->MarksSaid() || Missing(*figure, name).empty(), t + "the figure lacks its labels: " + name);
    }
    if (keep) artefact.write(QByteArray::fromStdString(report + "\n"));
    // The seeded quotient of type 34, its grouping heard as the fraction bar shows it.
    if (type == 34)
      failed.Check(text.find("\nnegative 42 x to the power 6 minus 49 x to the power 5, all over 7 x to the power 5") !=
                       std::string::npos,
                   t + "the quotient is heard in words: " + text);
    if (type == 1) {
      // A key moves the focus over the boxes, and the screen reader hears the focused one.
      f.activateWindow();
      failed.Check(QTest::qWaitForWindowActive(&f, 10000), t + "the problem form is active");
      reader.Ask("events");
      QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
      // The question had the focus; the Tab takes it to a box.
      (void)QTest::qWaitFor(
          [] {
            auto* s = dynamic_cast<Surface*>(QApplication::focusWidget());
            return s != nullptr && s->GetPresentation() == Surface::Presentation::Choice;
          },
          5000);
      auto* focused = dynamic_cast<Surface*>(QApplication::focusWidget());
      failed.Check(focused && focused->GetPresentation() == Surface::Presentation::Choice,
                   t + "the Tab key focuses an answer box, not " +
                       (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("nothing")));
      if (focused)
        failed.Check(Hears(reader, Event("object:state-changed:focused", focused->SpokenName())),
                     t + "the focus on " + focused->SpokenName().toStdString() + " is heard");
    }
    ++heardTypes;
  };
  steps.verdict = [&](int type, shell::FrmCorrect& d) {
    // The verdict dialog is heard as a dialog whose name is its verdict.
    const QString name = d.lblInfo1->text() + " " + d.lblInfo2->text();
    failed.Check(Hears(reader, Event("window:activate", name)),
                 "type " + std::to_string(type) + ": the verdict is heard: " + name.toStdString());
  };
  // The explanation of a type with fractions: each page is read, and heard when it is shown.
  steps.explain = [](int type) { return type == 3; };
  steps.page = [&](int type) {
    const std::string t = "explanation of type " + std::to_string(type) + ": ";
    ++pages;
    display::FrmVNK& f = display::frmVNK();
    Surface& page = *f.picExpWindowScrolling;
    const QString path = PathOf(&page);
    // The window comes back from the verdict as a window manager brings it back (this X server has
    // none); the page takes the focus as it is shown, or, where it kept the focus, its news is told.
    f.activateWindow();
    failed.Check(QTest::qWaitForWindowActive(&f, 10000), t + "the problem form is active");
    failed.Check(
        Hears(reader,
              [&path](const QJsonObject& e) {
                return e["path"].toString() == path &&
                       ((e["type"].toString().startsWith("object:state-changed:focused") && e["detail"].toInt() == 1) ||
                        e["type"].toString().startsWith("object:text-changed") ||
                        e["type"].toString().startsWith("object:property-change:accessible-name"));
              }),
        t + "the page is heard when it is shown");
    const std::string text = reader.Ask("tree")["texts"].toObject()[path].toObject()["text"].toString().toStdString();
    failed.Check(!text.empty() && Missing(page, text).empty(),
                 t + "the page lacks" + Missing(page, text) + ": " + text);
    // Page Down: the lines it brings into view were heard as the page opened, and are not told again.
    if (pages == 1 && !f.vScrollExpWindow->isHidden()) {
      f.activateWindow();
      failed.Check(QTest::qWaitForWindowActive(&f, 10000) && page.hasFocus(), t + "the page has the focus");
      reader.Ask("events");
      QTest::keyClick(f.windowHandle(), Qt::Key_PageDown);
      // The bridge hands the key to the reader first, and to the program once the reader let it pass.
      failed.Check(QTest::qWaitFor([&f] { return f.vScrollExpWindow->value() > 0; }, 10000),
                   t + "Page Down brings lines into view");
      failed.Check(page.NewsId() == 0, t + "the lines Page Down brings into view, heard already, are not told again");
    }
    if (keep)
      artefact.write(
          QByteArray::fromStdString("explanation page of type " + std::to_string(type) + ":\n" + text + "\n\n"));
  };
  const int done = ForEachTypeShown(20261213u, steps);
  failed.Check(pages > 0, "an explanation page was read");
  failed.Check(done == records::kProblemTypeCount, "every type was answered and left");
  HearTheResults(reader, failed, keep ? &artefact : nullptr);
  HearTheRecords(reader, failed, keep ? &artefact : nullptr);
  HearTabInAOneButtonBox(reader, failed);
  HearThePasswordBox(reader, failed);
  std::printf("heard %d types\n", heardTypes);
  return failed.count == 0 ? 0 : 1;
}

// Run by the test above in a copy of the test program on its own X server and session bus.
[[maybe_unused]] const bool screenReaderChildRegistered = RegisterChildEntry("screen-reader", RunScreenReaderChild);

}  // namespace accessibility_test

}  // namespace kwtest
