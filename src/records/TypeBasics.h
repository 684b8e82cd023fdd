#pragma once
// What the run state and the frames need of the problem types without the table itself
// (records/ProblemTypes.h), so that a new row leaves them and their many readers alone: how a
// type's boxes answer, the skill groups, and the size of the lists indexed by type or by test
// problem. The table checks that its rows fit.
#include <cstddef>

namespace records {

// How a type's answer boxes answer, as gAnswerClickMode takes it: with their letter "A".."E" (the
// letter-answer frame) or their number "1".."5" (the index-answer frame).
enum class AnswerBy { Letter = 1, Number = 2 };

// The skill groups of the test results' analysis, in the order they are listed.
enum class Skill { None, Arithmetic, FractionsAndDecimals, LinesAndGraphs, Algebra, Geometry, WordFunctionsLogic };
inline constexpr int kSkillCount = static_cast<int>(Skill::WordFunctionsLogic);

// The run's lists indexed by type or by test problem: indexes 0..38, entries 1..count used, the
// rest empty.
inline constexpr std::size_t kTypeListSize = 39;

}  // namespace records
