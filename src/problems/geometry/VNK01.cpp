// Problem type 1: two nested figures (a circle about a square, a square about a circle, a square
// about a triangle standing on its side), one dimension given; the area between them, with pi
// taken as 3.14159. The explanation works the two areas out in one of six wordings.
#include "problems/Entries.h"

#include "display/DisplayState.h"
#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "problems/ModuleSupport.h"
#include "problems/ProblemsState.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace problems {

namespace vnk01 {
namespace {

using platform::Format;

// The value of pi used for both the answer and the worked texts.
constexpr double kPi = 3.14159;
const std::string kPiSign = "\xF9";

std::string F(double x) { return Format(x); }
double R3(double x) { return display::RoundTo3(x); }

// How an item of a worked text is printed.
enum class How { RT, RAD, Blank, LoweredRT, LoweredRAD };
// One line of a worked text and how Explain prints it. Lowered kinds start 0.2 row lower, and
// radical kinds add a blank line after themselves.
struct Item {
  How how;
  std::string text;
};

class Vnk01 final : public shell::LetterAnswerFrame {
 public:
  Vnk01() : LetterAnswerFrame(1, Generation::C) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  std::vector<std::string> Statement() const;
  std::vector<Item> WorkedText() const;
  std::vector<Item> CircleAboutSquareFromRadius() const;
  std::vector<Item> CircleAboutSquareFromSide() const;
  std::vector<Item> SquareAboutCircle() const;
  std::vector<Item> SquareAboutTriangle() const;
  static std::vector<Item> InnerSquareAndDifference(double C, double Q);
  static std::vector<Item> AreaBetween(const std::string& outer, const std::string& inner, const std::string& Q,
                                       const std::string& C, const std::string& difference);

  static void Add(std::vector<Item>& items, const std::vector<Item>& more) {
    items.insert(items.end(), more.begin(), more.end());
  }

  // How the worked texts' items print.
  static constexpr How RT = How::RT, RAD = How::RAD, B = How::Blank, LRT = How::LoweredRT, LRAD = How::LoweredRAD;
  void FillFigurePairTable();

  // The figure pair table: outer and inner figure of pair p in entries 2p - 1 and 2p, the names
  // of figures 1..3 in entries 19..21, the relation phrases in 27 and 28. Filled again at each
  // generation, so nothing of it outlives the call.
  std::array<std::string, 35> FigurePairTable{};

  int pair = 1;  // 1 COS, 3 SOC, 4 SOT
  double a = 1;  // the given dimension
  int coin = 0;  // 1 names the inner figure first
  std::string first, second, relation, dimensionWord, code, givenKind;
};

void Vnk01::FillFigurePairTable() {
  FigurePairTable.fill("");
  // Figure numbers by pair: pair 1 is circle about square, 2 circle about triangle, 3 square about
  // circle and 4 square about triangle. Each number n indexes the figure name at entry 18 + n.
  const std::array<const char*, 8> pairs = {"1", "2", "1", "3", "2", "1", "2", "3"};
  for (size_t i = 0; i < pairs.size(); ++i) FigurePairTable[i + 1] = pairs[i];
  FigurePairTable[19] = "circle";
  FigurePairTable[20] = "square";
  FigurePairTable[21] = "triangle";
  FigurePairTable[27] = " is circumscribed about a ";
  FigurePairTable[28] = " is inscribed in a ";
}

void Vnk01::TypeSetUp() {
  explanation = {.lines = 60};
  answerLayout = {.row1 = 18, .height = 45, .gap = 20};
  letteredYOffset = -3;
  noneYOffset = -3;
}

void Vnk01::Generate() {
  explanation = {.lines = 60};
  display::gWrapWidth = 26;
  FillFigurePairTable();
  DrawNumbers(2, 9);
  pair = static_cast<int>(R[1]) + 1;
  separationStep = R[2] + 1;
  // Pairs 2 and 5..9 have no figure; a dimension is never given twice in a row.
  if (pair != 1 && pair != 3 && pair != 4) return DrawAgain();
  DrawNumbers(2, 4);
  // The given dimension is R[1] + 1.
  a = R[1] + 1;
  if (a == gProblemsState.previousGivenDimension) return DrawAgain();
  // Recorded only after the pair and the dimension have both passed, so rejected draws do not
  // count as given.
  gProblemsState.previousGivenDimension = a;
  DrawNumbers(2, 9);
  // Coin 0 names the outer figure first and coin 1 the inner one. Together with the pair, it picks
  // the relation phrase and which dimension a is.
  coin = coins[1];

  double r = 0, s = 0, t = 0;
  // clang-format off
  switch (pair * 2 + coin) {
    // The switch key combines pair and coin. Keys 2 and 3 are circle about square, with a as the
    // radius or the side; keys 6 and 7 are square about circle, with a as the side or the radius.
    // r is the circle's radius and s the square's side.
    case 2: r = a; s = r * std::sqrt(2.0); break;  // circle given
    case 3: s = a; r = s / std::sqrt(2.0); break;  // square given
    case 6: s = a; r = s / 2; break;
    case 7: r = a; s = 2 * r; break;
    // Square about triangle: a is the square's side, and t is chosen so the triangle's area t²√3/4
    // equals a²/2. With a=2 the areas are 4 and 2.
    default: s = a; t = a * std::sqrt(2 / std::sqrt(3.0)); break;
  }
  // clang-format on
  const std::array<double, 4> area = {0, kPi * r * r, s * s, t * t / 4 * std::sqrt(3.0)};
  // Areas and perimeters are indexed by figure number 1..3; entry 0 is unused.
  const std::array<double, 4> perimeter = {0, 2 * kPi * r, 4 * s, 3 * t};
  // Reads the pair's outer and inner figure numbers from the table.
  const auto o = static_cast<size_t>(platform::Val(FigurePairTable[static_cast<size_t>(2 * pair - 1)]));
  const auto i = static_cast<size_t>(platform::Val(FigurePairTable[static_cast<size_t>(2 * pair)]));
  // V[1] is the answer, and keyIndex 1 points at it. The other values are slips: four times the
  // difference, 70 percent of it, and the difference of the perimeters.
  V[1] = area[o] - area[i];
  V[2] = 4 * area[o] - 4 * area[i];
  V[3] = 0.7 * V[1];
  V[4] = perimeter[o] - perimeter[i];
  keyIndex = 1;
  textChoices = false;

  first = FigurePairTable[18 + o];
  second = FigurePairTable[18 + i];
  relation = FigurePairTable[static_cast<size_t>(27 + coin)];
  // With coin 1 the inner figure is named first, joined by the phrase " is inscribed in a ".
  if (coin == 1) std::swap(first, second);
  // The given dimension belongs to the figure named first: a radius for a circle, a side
  // otherwise.
  dimensionWord = first == "circle" ? "radius" : "side";
  code = pair == 1 ? "COS" : pair == 3 ? "SOC" : "SOT";
  // For square about triangle, the worked text depends on which figure a belongs to, so that
  // figure's name replaces the dimension word.
  givenKind = code == "SOT" ? first : dimensionWord;
}

// The problem's texts; an empty entry is a blank line.
std::vector<std::string> Vnk01::Statement() const {
  // Example: pair 3 with coin 1 gives "A circle is inscribed in a square." followed by "The radius
  // of the circle is " and a.
  std::vector<std::string> lines = {"A " + first + relation + second + ".", "",
                                    "The " + dimensionWord + " of the " + first + " is" + " " + F(a) + ".", ""};
  // Only pair 4 adds the sentence fixing how the triangle sits in the square.
  if (pair == 4) {
    lines.push_back("A side of the square coincides with a side of the triangle.");
    lines.push_back("");
  }
  lines.push_back("Find the area between the figures (the blue region).");
  return lines;
}

void Vnk01::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (const std::string& line : Statement()) {
    if (line.empty())
      display::PrintLine("");
    else
      display::PrintRichTextWidth(line, 25);
  }
  // Each pair picks its gallery picture; image 1 gets the picture three places further on.
  const int picture = pair == 1 ? 22 : pair == 3 ? 21 : 23;
  display::PlaceGalleryImage(2, picture, 5, 27, 0);
  display::PlaceGalleryImage(1, picture + 3, 5, 27, 0);
  display::ShowGalleryImage(2);
  // The figure is read as the statement's first sentence says it: "figure: a square inside a circle".
  std::string what = Statement().front();
  // Drops the leading "A" and the final period. For example, "A square is inscribed in a circle."
  // becomes "figure: a square is inscribed in a circle".
  what = "figure: a" + what.substr(1, what.size() - 2);
  display::frmVNK().picGalleryImage[2]->SetFigureDescription(what);
}

void Vnk01::Explain() {
  display::gWrapWidth = 26;
  display::ExpSetTextPos(2, 1);
  for (const std::string& line : Statement()) {
    if (line.empty())
      BlankLine();
    else
      display::ExpPrintParagraph(line);
  }
  // Copied after the repeated problem, so that no line's blanking can cut into the picture.
  display::CopyFigureToExplanation(3, 3, 27, 0);
  display::ExpUpdateCellPos();
  // A bar across the full 40 columns separates the restated problem from the working, which is
  // then printed wider.
  display::ExpDrawBar(display::gExpRow + 1, 1, 40, platform::kBlack, 3);
  display::ExpSetTextPos(display::gExpRow + 2.5, 1);
  display::gWrapWidth = 37;
  BlankLine();
  display::ExpPrintRichText(
      "To find the area between the two figures, we should subtract the area of the "
      "inner figure from the area of the outer figure.");
  BlankLine();
  // Lowered items first move the cursor down 0.2 row from the current cell. Radical items end with
  // a blank line; plain items flow on.
  for (const Item& item : WorkedText()) {
    if (item.how == How::LoweredRT || item.how == How::LoweredRAD) {
      display::ExpUpdateCellPos();
      display::ExpSetTextPos(display::gExpRow + 0.2, 1);
    }
    switch (item.how) {
      case How::Blank: BlankLine(); break;
      case How::RAD:
      case How::LoweredRAD:
        display::ExpPrintRadicalExpression(item.text);
        BlankLine();
        break;
      default: display::ExpPrintRichText(item.text);
    }
  }
}

// The worked text for the figures and the given dimension of this problem.
std::vector<Item> Vnk01::WorkedText() const {
  // Circle about square has two texts, chosen by the given dimension; the other pairs handle their
  // cases inside their own methods.
  if (code == "COS") return givenKind == "radius" ? CircleAboutSquareFromRadius() : CircleAboutSquareFromSide();
  if (code == "SOC") return SquareAboutCircle();
  return SquareAboutTriangle();
}

// The last lines of every worked text: the outer area less the inner one.
std::vector<Item> Vnk01::AreaBetween(const std::string& outer, const std::string& inner, const std::string& Q,
                                     const std::string& C, const std::string& difference) {
  // Q here is the outer figure's area and C the inner one's, whatever the figures are; each caller
  // passes them in that order.
  return {
      {RT, "The area between the two figures is equal to the area of the " + outer + " less the area of the " + inner +
               "."},
      {B, ""},
      {RT, "Area between the two figures:"},
      {B, ""},
      {RT, "   = " + Q + " - " + C},
      {RT, "   = " + difference},
  };
}

// The end of both texts of a circle (area C) about a square (area Q): the square and what lies between.
std::vector<Item> Vnk01::InnerSquareAndDifference(double C, double Q) {
  // Prints the square's area lines, then the shared ending with the circle as the outer figure.
  std::vector<Item> items = {{RT, "Area of square = (side)^2^ "}, {RT, "               = " + F(Q)}, {B, ""}};
  Add(items, AreaBetween("circle", "square", F(C), F(Q), F(C - Q)));
  return items;
}

std::vector<Item> Vnk01::CircleAboutSquareFromRadius() const {
  std::vector<Item> items;
  // Example with a=3: C is 3.14159·9 = 28.27431 before R3, the side is 6/√2 ≈ 4.2426, and s² is
  // 18.
  const double C = R3(kPi * a * a), s = 2 * a / std::pow(2, 0.5), Q = R3(s * s);
  Add(items,
      {{RT, "The outer figure is a circle, and its radius is " + F(a) + "."},
       {B, ""},
       {RT, "Area of circle = " + kPiSign + "r^2^ "},
       {RT, "               = " + kPiSign + kDot + "(" + F(a) + ")^2^ = " + F(C)},
       {B, ""},
       {RT,
        "The inner figure is a square and its area is equal to (side)^2^.  To calculate the area of the square, "
        "let's determine the side of the square from the information given."},
       {B, ""},
       {RT, "The diagonal of the square is equal to twice the radius of the circle.  The diagonal of the square is " +
                F(2 * a) + "."},
       {B, ""},
       {RT, "The side of a square is equal to its"},
       {LRAD, "diagonal divided by `2`."},
       {B, ""},
       {RAD, "Side of square = " + F(2 * a) + " / `2`"},
       {RT, "               = " + F(R3(s))},
       {B, ""},
       {RT, "Now that we know the side of the square, we can calculate its area."},
       {B, ""}});
  Add(items, InnerSquareAndDifference(C, Q));
  return items;
}

std::vector<Item> Vnk01::CircleAboutSquareFromSide() const {
  std::vector<Item> items;
  // The diagonal d = a√2 is the circle's diameter, so the radius is d/2. With a=2, d ≈ 2.828, the
  // radius is ≈ 1.414, C is 3.14159·2 = 6.28318 before R3, and Q is 4.
  const double d = a * std::pow(2, 0.5), C = R3(kPi * (d / 2) * (d / 2)), Q = R3(a * a);
  Add(items, {{RT,
               "The outer figure is a circle, and we must determine its radius in order to calculate its area.  The "
               "radius is one half the diameter of the circle.  We can see that the diameter of the circle is the same "
               "as the diagonal of the square."},
              {B, ""},
              {RT, "The diagonal of a square is equal to"},
              {LRAD, "the side multiplied by `2`."},
              {B, ""},
              {RAD, "Diagonal of square = side" + kDot + "`2`"},
              {LRAD, "                   = (" + F(a) + ")" + kDot + "`2`"},
              {LRT, "                   = " + F(R3(d))},
              {B, ""},
              {RT, "The diameter of the circle is also equal to " + F(R3(d)) +
                       " and the radius of the circle is one half the diameter, or " + F(R3(d / 2)) +
                       ".  We can now calculate the area of the circle."},
              {B, ""},
              {RT, "Area of circle = " + kPiSign + "r^2^ "},
              {RT, "               = " + kPiSign + kDot + "(" + F(R3(d / 2)) + ")^2^ = " + F(C)},
              {B, ""},
              {RT, "The inner figure is a square and its area is equal to (side)^2^."},
              {B, ""}});
  Add(items, InnerSquareAndDifference(C, Q));
  return items;
}

std::vector<Item> Vnk01::SquareAboutCircle() const {
  std::vector<Item> items;
  // a is the circle's radius when the given dimension is the radius, and the square's side
  // otherwise. The square's side is always twice the radius.
  const double side = givenKind == "radius" ? 2 * a : a;
  const double radius = givenKind == "radius" ? a : a / 2;
  const double Q = side * side, C = kPi * radius * radius;
  if (givenKind == "radius") {
    Add(items,
        {{RT,
          "The outer figure is a square.  To calculate its area we must determine the length of its side.  We "
          "can see from the figure that the side of the square is equal to the diameter of the circle.  The "
          "diameter of the circle is twice the radius.  The radius is " +
              F(a) + ", and therefore the diameter is " + F(2 * a) + ".  The side of the square is also " + F(2 * a) +
              "."},
         {B, ""},
         {RT, "Area of square = (side)^2^ "},
         {RT, "               = (" + F(2 * a) + ")^2^"},
         {RT, "               = " + F(Q)},
         {B, ""},
         {RT, "The inner figure is a circle.  We can calculate its area since we know that its radius is equal to " +
                  F(a) + "."},
         {B, ""},
         {RT, "Area of circle = " + kPiSign + "r^2^ "},
         {RT, "               = " + kPiSign + kDot + "(" + F(R3(a)) + ")^2^"}});
  } else {
    Add(items, {{RT, "The outer figure is a square.  Since we know the length of its side we can calculate its area."},
                {B, ""},
                {RT, "Area of square = (side)^2^ "},
                {RT, "               = (" + F(a) + ")^2^"},
                {RT, "               = " + F(Q)},
                {B, ""},
                {RT,
                 "The inner figure is a circle.  To calculate its area we must first determine its radius.  We can see "
                 "from the figure that the diameter of the circle is equal to length of the side of the square.  The "
                 "diameter is therefore equal to " +
                     F(a) + ".  The radius is one half the diameter, and is equal to " + F(R3(a / 2)) + "."},
                {B, ""},
                {RT, "Area of circle = " + kPiSign + "r^2^ "},
                {RT, "               = " + kPiSign + kDot + "(" + F(R3(a / 2)) + ")^2^"}});
  }
  // The circle's area line closes both branches before the shared ending.
  Add(items, {{RT, "               = " + F(R3(C))}, {B, ""}});
  Add(items, AreaBetween("square", "circle", F(Q), F(R3(C)), F(R3(Q - C))));
  return items;
}

std::vector<Item> Vnk01::SquareAboutTriangle() const {
  std::vector<Item> items;
  // The triangle's base and height both equal the square's side, so its area is half the square's,
  // matching the triangle area drawn in Generate.
  const double Q = a * a, T = 0.5 * a * a;
  Add(items,
      {{RT, givenKind == "square" ? "The outer figure is a square.  Since we know the length of its side we can "
                                    "calculate its area."
                                  : "The outer figure is a square.  The length of its side is equal to the base of "
                                    "the triangle, and is equal to " +
                                        F(a) + "."},
       {B, ""},
       {RT, "Area of square = (side)^2^ "},
       {RT, "               = (" + F(a) + ")^2^"},
       {RT, "               = " + F(Q)},
       {B, ""},
       {RT, givenKind == "square"
                ? "The inner figure is a triangle.  To calculate its area we must first determine its base and its "
                  "height.  We know that the base of the triangle is equal to the side of the square.  The height of "
                  "the triangle is also equal to the side of the square.  The base and height of the triangle are "
                  "equal to " +
                      F(a) + "."
                : "The inner figure is a triangle.  We can calculate its area from the base and height of the "
                  "triangle.  The base of the triangle is equal to " +
                      F(a) +
                      ".  The height of the triangle is equal to the side of the square.  The height of the triangle "
                      "is " +
                      F(a) + "."},
       {B, ""},
       {RT, "Area of triangle = (1/2)" + kDot + "base" + kDot + "height"},
       {RT, "                 = (1/2)" + kDot + F(a) + kDot + F(a)},
       {RT, "                 = " + F(R3(T))},
       {B, ""}});
  Add(items, AreaBetween("square", "triangle", F(Q), F(R3(T)), F(R3(Q - T))));
  return items;
}

}  // namespace
}  // namespace vnk01

void GenerateProblemType01(int problemType) { vnk01::Vnk01().Run(problemType); }

}  // namespace problems
