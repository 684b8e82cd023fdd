// The problem-type catalogue: the description of each of the 35 problem types.
#include "shell/App.h"

namespace shell {

void LoadProblemCatalog() {
  static const char* const names[36] = {"",
                                        "Area between two figures",
                                        "Decimals, fractions, percent",
                                        "Probability",
                                        "Solving an algebraic equation",
                                        "Arithmetic comparisons",
                                        "The number line",
                                        "Arcs and angles",
                                        "Equation of a straight line",
                                        "Determining a function",
                                        "Averages: A carpenter's salary",
                                        "Sequences",
                                        "Scientific notation",
                                        "D = R x T",
                                        "Word problems: Addition/Subtraction",
                                        "Functions: Comparisons",
                                        "Pythagorean theorem",
                                        "Averages of test scores",
                                        "Exponent rules",
                                        "Lines in the plane",
                                        "Mixtures: Salt water",
                                        "Coordinates of a rectangle",
                                        "Word problems: Factory workers",
                                        "Word problems: Area, perimeter",
                                        "Angle comparisons",
                                        "Simplifying radicals",
                                        "Data interpretation",
                                        "Word problems: Fractions",
                                        "Word problems: People at a party",
                                        "Factoring",
                                        "Word problems: Percent",
                                        "Word problems: A library",
                                        "Word problems: A school",
                                        "Evaluating expressions",
                                        "Exponents",
                                        "Word problems: Absolute value"};
  gProblemTypeNames.fill(std::string());
  for (int i = 1; i <= 35; ++i) gProblemTypeNames[static_cast<size_t>(i)] = names[i];
  gProblemTypeCount = 35;
}

}  // namespace shell
