#pragma once

#include <string>

namespace problems {
// A line A*X + B*Y = C as the boxes show it ("X+2Y =5") and as the explanation rewrites it
// ("Y = -.5X+2.5").
struct LineTexts {
  std::string standard, slopeIntercept;
};
LineTexts FormatLineEquation(double A, double B, double C);
}  // namespace problems
