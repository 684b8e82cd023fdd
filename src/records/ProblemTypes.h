#pragma once
// The problem types: one row each, read by the catalogue, the practice menu, the test-length
// dialog, the results' skill analysis, the records and the dispatch to the modules. The number of
// types is the number of rows.
#include "records/TypeBasics.h"

#include <array>
#include <cstddef>

namespace records {

// One row per type, in the order of the numbers:
//   number, module entry (problems::<entry>, defined by the type's module), name (the catalogue's,
//   and the practice menu's caption after the number, "(13) D = R x T"), lesson name in the
//   records (nullptr: the name), how its boxes answer, and its skill groups (one to three).
// A layer expands the rows with a macro of its own that takes the columns it reads.
// clang-format off
#define KW_PROBLEM_TYPES(ROW)                                                                                    \
  ROW( 1, GenerateProblemType01, "Area between two figures",            nullptr, Letter, Geometry)               \
  ROW( 2, GenerateProblemType02, "Decimals, fractions, percent",        nullptr, Number, FractionsAndDecimals)   \
  ROW( 3, GenerateProblemType03, "Probability",                         nullptr, Number, Algebra, WordFunctionsLogic) \
  ROW( 4, GenerateProblemType04, "Solving an algebraic equation",       nullptr, Letter, Algebra)                \
  ROW( 5, GenerateProblemType05, "Arithmetic comparisons",              nullptr, Letter, Arithmetic, FractionsAndDecimals) \
  ROW( 6, GenerateProblemType06, "The number line",                     nullptr, Number, Arithmetic, FractionsAndDecimals) \
  ROW( 7, GenerateProblemType07, "Arcs and angles",                     nullptr, Letter, Geometry)               \
  ROW( 8, GenerateProblemType08, "Equation of a straight line",         nullptr, Letter, LinesAndGraphs)         \
  ROW( 9, GenerateProblemType09, "Determining a function",              nullptr, Letter, WordFunctionsLogic)     \
  ROW(10, GenerateProblemType10, "Averages: A carpenter's salary",      "Averages: Carpenter's salary", Letter, Arithmetic, FractionsAndDecimals) \
  ROW(11, GenerateProblemType11, "Sequences",                           nullptr, Letter, Arithmetic, WordFunctionsLogic) \
  ROW(12, GenerateProblemType12, "Scientific notation",                 nullptr, Number, Arithmetic, FractionsAndDecimals) \
  ROW(13, GenerateProblemType13, "D = R x T",                           nullptr, Letter, Arithmetic, Algebra, WordFunctionsLogic) \
  ROW(14, GenerateProblemType14, "Word problems: Addition/Subtraction", "Word problems: Addition/Sub", Number, Arithmetic, WordFunctionsLogic) \
  ROW(15, GenerateProblemType15, "Functions: Comparisons",              nullptr, Letter, WordFunctionsLogic)     \
  ROW(16, GenerateProblemType16, "Pythagorean theorem",                 nullptr, Letter, Algebra, Geometry)      \
  ROW(17, GenerateProblemType17, "Averages of test scores",             nullptr, Letter, Arithmetic, FractionsAndDecimals) \
  ROW(18, GenerateProblemType18, "Exponent rules",                      nullptr, Letter, Algebra)                \
  ROW(19, GenerateProblemType19, "Lines in the plane",                  nullptr, Letter, LinesAndGraphs)         \
  ROW(20, GenerateProblemType20, "Mixtures: Salt water",                nullptr, Letter, Algebra)                \
  ROW(21, GenerateProblemType21, "Coordinates of a rectangle",          nullptr, Letter, Algebra, Geometry)      \
  ROW(22, GenerateProblemType22, "Word problems: Factory workers",      nullptr, Letter, Algebra, WordFunctionsLogic) \
  ROW(23, GenerateProblemType23, "Word problems: Area, perimeter",      nullptr, Letter, Geometry, WordFunctionsLogic) \
  ROW(24, GenerateProblemType24, "Angle comparisons",                   nullptr, Letter, Geometry)               \
  ROW(25, GenerateProblemType25, "Simplifying radicals",                nullptr, Letter, Algebra)                \
  ROW(26, GenerateProblemType26, "Data interpretation",                 nullptr, Letter, LinesAndGraphs)         \
  ROW(27, GenerateProblemType27, "Word problems: Fractions",            nullptr, Letter, Algebra, WordFunctionsLogic) \
  ROW(28, GenerateProblemType28, "Word problems: People at a party",    nullptr, Letter, Algebra, WordFunctionsLogic) \
  ROW(29, GenerateProblemType29, "Factoring",                           nullptr, Letter, Algebra)                \
  ROW(30, GenerateProblemType30, "Word problems: Percent",              nullptr, Number, FractionsAndDecimals, WordFunctionsLogic) \
  ROW(31, GenerateProblemType31, "Word problems: A library",            nullptr, Number, Algebra, WordFunctionsLogic) \
  ROW(32, GenerateProblemType32, "Word problems: A school",             nullptr, Number, Algebra, WordFunctionsLogic) \
  ROW(33, GenerateProblemType33, "Evaluating expressions",              nullptr, Number, Algebra)                \
  ROW(34, GenerateProblemType34, "Exponents",                           nullptr, Number, Algebra)                \
  ROW(35, GenerateProblemType35, "Word problems: Absolute value",       nullptr, Letter, WordFunctionsLogic)
// clang-format on

struct ProblemType {
  int number = 0;
  const char* name = "";
  // The records' lesson name where it is shorter than the catalogue's (nullptr: the same).
  const char* lesson = nullptr;
  AnswerBy answerBy = AnswerBy::Letter;
  std::array<Skill, 3> skills{};

  constexpr const char* Lesson() const { return lesson ? lesson : name; }
  constexpr bool InSkill(Skill s) const {
    return s != Skill::None && (skills[0] == s || skills[1] == s || skills[2] == s);
  }
};

namespace type_rows {
using enum AnswerBy;
using enum Skill;
#define KW_TYPE_ROW(number, entry, name, lesson, answer, ...) ProblemType{number, name, lesson, answer, {__VA_ARGS__}},
// Entry 0 is no type; types 1..count follow.
inline constexpr ProblemType kRows[] = {ProblemType{}, KW_PROBLEM_TYPES(KW_TYPE_ROW)};
#undef KW_TYPE_ROW
}  // namespace type_rows

inline constexpr int kProblemTypeCount = static_cast<int>(std::size(type_rows::kRows)) - 1;
inline constexpr std::array<ProblemType, kProblemTypeCount + 1> kProblemTypes = std::to_array(type_rows::kRows);

// The run's lists indexed by type or by test problem (records/TypeBasics.h) hold entries 1..count.
static_assert(kProblemTypeCount < kTypeListSize,
              "the type table has outgrown the run's lists: raise kTypeListSize in records/TypeBasics.h");

constexpr bool IsProblemType(int type) { return type >= 1 && type <= kProblemTypeCount; }
constexpr const ProblemType& TypeRow(int type) { return kProblemTypes[static_cast<std::size_t>(type)]; }

// Every row carries its own number, in order.
constexpr bool RowsInOrder() {
  for (int t = 0; t <= kProblemTypeCount; ++t)
    if (TypeRow(t).number != t) return false;
  return true;
}
static_assert(RowsInOrder(), "a row of KW_PROBLEM_TYPES is out of order, or a number is missing");

}  // namespace records
