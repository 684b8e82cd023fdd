#pragma once
// The 35 problem types by name and way of answering: one table for the catalogue, the practice
// menu, the records and the problem cycle.
#include <array>

namespace records {

// How a type's answer boxes answer, as gAnswerClickMode takes it: with their letter "A".."E" (the
// letter-answer frame) or their number "1".."5" (the index-answer frame).
enum class AnswerBy { Letter = 1, Number = 2 };

struct ProblemType {
  // The catalogue's name; the practice menu shows it after the type's number, "(13) D = R x T".
  const char* name;
  // The records' lesson name where it is shorter than the catalogue's (nullptr: the same).
  const char* lesson = nullptr;
  AnswerBy answerBy = AnswerBy::Letter;

  const char* Lesson() const { return lesson ? lesson : name; }
};

inline constexpr int kProblemTypeCount = 35;

// Types 1..35; entry 0 is unused.
inline constexpr std::array<ProblemType, kProblemTypeCount + 1> kProblemTypes{{
    {""},
    {"Area between two figures"},
    {"Decimals, fractions, percent", nullptr, AnswerBy::Number},
    {"Probability", nullptr, AnswerBy::Number},
    {"Solving an algebraic equation"},
    {"Arithmetic comparisons"},
    {"The number line", nullptr, AnswerBy::Number},
    {"Arcs and angles"},
    {"Equation of a straight line"},
    {"Determining a function"},
    {"Averages: A carpenter's salary", "Averages: Carpenter's salary"},
    {"Sequences"},
    {"Scientific notation", nullptr, AnswerBy::Number},
    {"D = R x T"},
    {"Word problems: Addition/Subtraction", "Word problems: Addition/Sub", AnswerBy::Number},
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
    {"Word problems: Percent", nullptr, AnswerBy::Number},
    {"Word problems: A library", nullptr, AnswerBy::Number},
    {"Word problems: A school", nullptr, AnswerBy::Number},
    {"Evaluating expressions", nullptr, AnswerBy::Number},
    {"Exponents", nullptr, AnswerBy::Number},
    {"Word problems: Absolute value"},
}};

}  // namespace records
