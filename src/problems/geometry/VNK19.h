#pragma once

namespace problems {
// Problem type 19, lines in the plane: runs problems until the student leaves, or one test
// answer.
void GenerateProblemType19();
}  // namespace problems

#include <string>

namespace problems {
// A line A*X + B*Y = C as the boxes show it ("X+2Y =5") and as the explanation rewrites it
// ("Y = -.5X+2.5").
struct LineTexts {
  std::string standard, slopeIntercept;
};
LineTexts FormatLineEquation(double A, double B, double C);
}  // namespace problems
