// The expression reader the module tests judge formulas and powers with: a table of texts as the
// boxes print them, with their values or none.
#include "support/Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace expression_test {

namespace {

TEST(ExpressionValue, ReadsTextsAsTheBoxesPrintThem) {
  const std::map<char, double> v = {{'C', 4}, {'K', 2}, {'L', 3}, {'F', 7}, {'G', 1}, {'X', 2}, {'Y', 3}};
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"CL/(F-G)", 2.0},  // side by side multiplies, then divides
      {"K(F-G)C", 48.0},  // a bracket between letters
      {"F-CL/K", 1.0},    // a quotient binds before the difference
      {"CL/K/L", 2.0},    // left to right: ((C*L)/K)/L
      {"8/2/2", 2.0},
      {"X^12", 4096.0},
      {"X^(Y+1)", 16.0},
      {"(3X)^Y", 216.0},       // a number before a letter
      {"- 1/(-X)^(-Y)", 8.0},  // blanks ignored, signs in front
      {"-X^2", -4.0},          // the sign applies to the power
      {"X^5/Y^5", 32.0 / 243.0},
      {"C\xF8"
       "K",
       8.0},                      // the dot of a product
      {"  X  \n", std::nullopt},  // only blanks are ignored
      {"", std::nullopt},
      {"C+", std::nullopt},
      {"(C", std::nullopt},
      {"C)", std::nullopt},
      {"CQ", std::nullopt},  // a letter without a value
      {"X^", std::nullopt},
      {"None of the above", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = kwtest::ExpressionValue(c.text, v);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
      EXPECT_NEAR(*got, *c.value, 1e-12) << c.text;
    }
  }
}

}  // namespace

}  // namespace expression_test
