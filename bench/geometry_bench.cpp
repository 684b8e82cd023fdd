// How long the geometry, line and graph problem types take to generate and draw one problem,
// figure included: each iteration is a whole module call in a test, answered at once.
#include "ModuleBench.h"
#include "problems/Entries.h"

namespace {

using kwbench::RunAnswered;

void BM_Type01AreaBetweenFigures(benchmark::State& state) { RunAnswered(state, 1, problems::GenerateProblemType01); }
BENCHMARK(BM_Type01AreaBetweenFigures)->Unit(benchmark::kMicrosecond);

void BM_Type07ArcsAndAngles(benchmark::State& state) { RunAnswered(state, 7, problems::GenerateProblemType07); }
BENCHMARK(BM_Type07ArcsAndAngles)->Unit(benchmark::kMicrosecond);

void BM_Type08EquationOfALine(benchmark::State& state) { RunAnswered(state, 8, problems::GenerateProblemType08); }
BENCHMARK(BM_Type08EquationOfALine)->Unit(benchmark::kMicrosecond);

void BM_Type16PythagoreanTheorem(benchmark::State& state) { RunAnswered(state, 16, problems::GenerateProblemType16); }
BENCHMARK(BM_Type16PythagoreanTheorem)->Unit(benchmark::kMicrosecond);

void BM_Type19LinesInThePlane(benchmark::State& state) { RunAnswered(state, 19, problems::GenerateProblemType19); }
BENCHMARK(BM_Type19LinesInThePlane)->Unit(benchmark::kMicrosecond);

void BM_Type21CoordinatesOfARectangle(benchmark::State& state) {
  RunAnswered(state, 21, problems::GenerateProblemType21);
}
BENCHMARK(BM_Type21CoordinatesOfARectangle)->Unit(benchmark::kMicrosecond);

void BM_Type24AngleComparisons(benchmark::State& state) { RunAnswered(state, 24, problems::GenerateProblemType24); }
BENCHMARK(BM_Type24AngleComparisons)->Unit(benchmark::kMicrosecond);

void BM_Type26ProfitBarGraph(benchmark::State& state) { RunAnswered(state, 26, problems::GenerateProblemType26); }
BENCHMARK(BM_Type26ProfitBarGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
