#pragma once
// The 35 problem types by name: one table for the catalogue, the practice menu and the records.
#include <array>

namespace records {

struct ProblemTypeText {
  // The catalogue's name; the practice menu shows it after the type's number, "(13) D = R x T".
  const char* name;
  // The records' lesson name where it is shorter than the catalogue's (nullptr: the same).
  const char* lesson = nullptr;

  const char* Lesson() const { return lesson ? lesson : name; }
};

inline constexpr int kProblemTypeCount = 35;

// Types 1..35; entry 0 is unused.
inline constexpr std::array<ProblemTypeText, kProblemTypeCount + 1> kProblemTypes{{
    {""},
    {"Area between two figures"},
    {"Decimals, fractions, percent"},
    {"Probability"},
    {"Solving an algebraic equation"},
    {"Arithmetic comparisons"},
    {"The number line"},
    {"Arcs and angles"},
    {"Equation of a straight line"},
    {"Determining a function"},
    {"Averages: A carpenter's salary", "Averages: Carpenter's salary"},
    {"Sequences"},
    {"Scientific notation"},
    {"D = R x T"},
    {"Word problems: Addition/Subtraction", "Word problems: Addition/Sub"},
    {"Functions: Comparisons"},
    {"Pythagorean theorem"},
    {"Averages of test scores"},
    {"Exponent rules"},
    {"Lines in the plane"},
    {"Mixtures: Salt water"},
    {"Coordinates of a rectangle"},
    {"Word problems: Factory workers"},
    {"Word problems: Area, perimeter"},
    {"Angle comparisons"},
    {"Simplifying radicals"},
    {"Data interpretation"},
    {"Word problems: Fractions"},
    {"Word problems: People at a party"},
    {"Factoring"},
    {"Word problems: Percent"},
    {"Word problems: A library"},
    {"Word problems: A school"},
    {"Evaluating expressions"},
    {"Exponents"},
    {"Word problems: Absolute value"},
}};

}  // namespace records
