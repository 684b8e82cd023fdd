// How long the algebra and function types take to generate and draw one problem: each iteration
// is a whole module call in a test (window cleared, heading, question, boxes), answered as soon as
// the boxes are up.
#include "ModuleBench.h"
#include "problems/Entries.h"

#include <benchmark/benchmark.h>

namespace {

using kwbench::RunAnswered;

void BM_Type04LiteralEquation(benchmark::State& state) { RunAnswered(state, 4, problems::GenerateProblemType04); }
BENCHMARK(BM_Type04LiteralEquation)->Unit(benchmark::kMicrosecond);

void BM_Type09DomainAndRange(benchmark::State& state) { RunAnswered(state, 9, problems::GenerateProblemType09); }
BENCHMARK(BM_Type09DomainAndRange)->Unit(benchmark::kMicrosecond);

void BM_Type15FunctionComparisons(benchmark::State& state) { RunAnswered(state, 15, problems::GenerateProblemType15); }
BENCHMARK(BM_Type15FunctionComparisons)->Unit(benchmark::kMicrosecond);

void BM_Type18ExponentRules(benchmark::State& state) { RunAnswered(state, 18, problems::GenerateProblemType18); }
BENCHMARK(BM_Type18ExponentRules)->Unit(benchmark::kMicrosecond);

void BM_Type25SimplifyingRadicals(benchmark::State& state) { RunAnswered(state, 25, problems::GenerateProblemType25); }
BENCHMARK(BM_Type25SimplifyingRadicals)->Unit(benchmark::kMicrosecond);

void BM_Type29Factoring(benchmark::State& state) { RunAnswered(state, 29, problems::GenerateProblemType29); }
BENCHMARK(BM_Type29Factoring)->Unit(benchmark::kMicrosecond);

void BM_Type33EvaluatingExpressions(benchmark::State& state) {
  RunAnswered(state, 33, problems::GenerateProblemType33);
}
BENCHMARK(BM_Type33EvaluatingExpressions)->Unit(benchmark::kMicrosecond);

void BM_Type34EquivalentPowerFractions(benchmark::State& state) {
  RunAnswered(state, 34, problems::GenerateProblemType34);
}
BENCHMARK(BM_Type34EquivalentPowerFractions)->Unit(benchmark::kMicrosecond);

}  // namespace
