// The small numeric and string helpers: number texts, field formatting, divisors and reduced
// fractions, rounding to three and four decimals, ranged draws, character counts, centring.
#include "support/ScriptedRandom.h"
#include "support/TestSupport.h"

#include "platform/Form.h"

#include <string>
#include <vector>

namespace helpers_test {

using namespace display;

namespace {

TEST(NumToText, DropsTheBlankOfNonNegativeNumbersAndTheZeroBeforeThePoint) {
  EXPECT_EQ(NumToText(0), "0");
  EXPECT_EQ(NumToText(2.5), "2.5");
  EXPECT_EQ(NumToText(-7), "-7");
  EXPECT_EQ(NumToText(0.5), ".5");
  EXPECT_EQ(NumToText(-0.5), "-.5");
  EXPECT_EQ(NumToText(-3.0), "-3");
}

TEST(NumToText, KeepsThePrecisionOfItsArgument) {
  // Seven significant digits for a single, fifteen for the same value widened to a double.
  EXPECT_EQ(NumToText(0.1f), ".1");
  EXPECT_EQ(NumToText(static_cast<double>(0.1f)), ".100000001490116");
  EXPECT_EQ(NumToText(2.0f / 3.0f), ".6666667");
  EXPECT_EQ(NumToText(2.0 / 3.0), ".666666666666667");
}

TEST(FormatInField, RightJustifiesOrCutsTheTextInsideTheBackslashField) {
  const struct {
    std::string templ, text, expected;
  } cases[] = {
      {R"(  \\)", "7", "   7"},
      {R"(  \\)", "123", "  12"},
      {R"(\ \)", "5", "  5"},
      {R"(  \\)", "", "    "},
      // Template characters outside the field become blanks; the result is as long as the template.
      {R"(ab\  \cd)", "xy", "    xy  "},
      {R"(ab\  \cd)", "abcdef", "  abcd  "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatInField(c.templ, c.text), c.expected) << c.templ << " / " << c.text;
}

TEST(GreatestCommonDivisor, EuclidWithATruncatingRemainder) {
  const struct {
    double a, b;
    int expected;
  } cases[] = {
      {12, 8, 4}, {-12, 8, -4}, {12, -8, 4}, {8, 12, 4}, {-6, -8, -2}, {0, 5, 0}, {5, 0, 0}, {7, 13, 1}, {9, 9, 9},
  };
  for (const auto& c : cases) EXPECT_EQ(GreatestCommonDivisor(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(ReduceFraction, PutsTheSignInTheNumeratorAndKeepsTheDenominatorPositive) {
  // clang-format off
  const struct {
    double num, den, expNum, expDen;
  } cases[] = {
      {6, -8, -3, 4},  {-6, -8, 3, 4}, {-6, 8, -3, 4}, {6, 8, 3, 4}, {12, 4, 3, 1},
      // Zero over a number is 0/1, never 0/0, which would show in an answer.
      {0, 5, 0, 1},    {0, -5, 0, 1},
      {5, 0, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    double num = c.num, den = c.den;
    ReduceFraction(num, den);
    EXPECT_EQ(num, c.expNum) << c.num << "/" << c.den;
    EXPECT_EQ(den, c.expDen) << c.num << "/" << c.den;
  }
}

TEST(RoundTo3And4, HalvesGoTowardPlusInfinity) {
  EXPECT_NEAR(RoundTo3(2.0005), 2.001, 1e-12);
  EXPECT_NEAR(RoundTo3(-2.0005), -2.0, 1e-12);
  EXPECT_EQ(RoundTo3(0.00049999), 0.0);
  EXPECT_NEAR(RoundTo3(1.2344), 1.234, 1e-12);
  EXPECT_NEAR(RoundTo3(-1.2346), -1.235, 1e-12);
  EXPECT_NEAR(RoundTo4(1.00005), 1.0001, 1e-12);
  EXPECT_NEAR(RoundTo4(-1.00005), -1.0, 1e-12);
  EXPECT_NEAR(RoundTo4(0.12344), 0.1234, 1e-12);
}

class ScriptedDraws : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetRandomSource(nullptr); }
  kwtest::ScriptedRandom rnd;
};

TEST_F(ScriptedDraws, RandomInRangeCoversBothEndsWhicheverWayRoundItIsGiven) {
  // clang-format off
  const struct {
    double lo, hi;
    float r;
    int expected;
  } cases[] = {
      {1, 5, 0.0f, 1},     {1, 5, 0.999f, 5},  {1, 5, 0.5f, 3},
      {5, 1, 0.0f, 1},     {5, 1, 0.999f, 5},  {5, 1, 0.5f, 3},
      {-3, 3, 0.0f, -3},   {-3, 3, 0.999f, 3},
      // hi is rounded halves to even; so is a lo that is exchanged into hi.
      {1, 2.5, 0.999f, 2}, {1, 3.5, 0.999f, 4}, {2.5, 1, 0.999f, 2},
  };
  // clang-format on
  platform::SetRandomSource(&rnd);
  for (const auto& c : cases) {
    rnd.Push(c.r);
    EXPECT_EQ(RandomInRange(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " r=" << c.r;
  }
  EXPECT_EQ(rnd.Drawn(), std::size(cases));
}

TEST_F(ScriptedDraws, RandomOneOfTakesTheFirstFromOneHalfUp) {
  platform::SetRandomSource(&rnd);
  rnd.Push({0.5f, 0.4999f, 0.9f});
  EXPECT_EQ(RandomOneOf(std::string("a"), std::string("b")), "a");
  EXPECT_EQ(RandomOneOf(std::string("a"), std::string("b")), "b");
  EXPECT_EQ(RandomOneOf(1, 2), 1);
}

TEST(CountChar, CountsOnlyASingleCharacter) {
  EXPECT_EQ(CountChar("", "^"), 0);
  EXPECT_EQ(CountChar("x^2^+y^3^", "^"), 4);
  EXPECT_EQ(CountChar("a`b`", "`"), 2);
  EXPECT_EQ(CountChar("aaaa", "aa"), 0);
  EXPECT_EQ(CountChar("aaaa", ""), 0);
  EXPECT_EQ(CountChar("Aa", "a"), 1);
}

TEST(RemoveChars, DropsEveryCharacterOfTheSetAndKeepsTheOrder) {
  EXPECT_EQ(RemoveChars("(X1-X2)^2^", "^"), "(X1-X2)2");
  EXPECT_EQ(RemoveChars("a,b;c d", ",; "), "abcd");
  EXPECT_EQ(RemoveChars("abc", ""), "abc");
  EXPECT_EQ(RemoveChars("", "abc"), "");
  EXPECT_EQ(RemoveChars("^^^", "^"), "");
}

TEST(HasDuplicate, ComparesItemsOneToNExactly) {
  const std::vector<std::string> items = {"unused", "a", "b", "A", "b", "c"};
  EXPECT_FALSE(HasDuplicate(1, items));
  EXPECT_FALSE(HasDuplicate(3, items));  // "a" and "A" differ
  EXPECT_TRUE(HasDuplicate(4, items));
  EXPECT_TRUE(HasDuplicate(5, items));
  // Entry 0 is not one of the items.
  EXPECT_FALSE(HasDuplicate(2, std::vector<std::string>{"a", "a", "b"}));
}

TEST(Swap, ExchangesValuesAndStrings) {
  std::string a = "left", b = "right";
  SwapStrings(a, b);
  EXPECT_EQ(a, "right");
  EXPECT_EQ(b, "left");
  double x = 1.5, y = -2;
  SwapValues(x, y);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, 1.5);
}

TEST(CenterForm, HalvesTheScreenAndTheFormInWholeTwips) {
  kwtest::Seams seams;  // a 1024 x 768 screen
  platform::Form frm;
  frm.SetFormBounds(0, 0, 13380, 10635);
  platform::CenterForm(frm);
  EXPECT_EQ(frm.Left(), 990);
  EXPECT_EQ(frm.Top(), 443);
  EXPECT_EQ(frm.Width(), 13380);
  EXPECT_EQ(frm.Height(), 10635);
}

}  // namespace

}  // namespace helpers_test
