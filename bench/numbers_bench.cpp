// How long the number and arithmetic problem types take to generate and draw one problem: each
// iteration is a whole module call in a test (window cleared, heading, question, figure, boxes),
// answered as soon as the boxes are up.
#include "ModuleBench.h"
#include "problems/Entries.h"

#include <benchmark/benchmark.h>

namespace {

using kwbench::RunAnswered;

void BM_Type05ArithmeticComparisons(benchmark::State& state) { RunAnswered(state, 5, problems::GenerateProblemType05); }
BENCHMARK(BM_Type05ArithmeticComparisons)->Unit(benchmark::kMicrosecond);

void BM_Type06NumberLine(benchmark::State& state) { RunAnswered(state, 6, problems::GenerateProblemType06); }
BENCHMARK(BM_Type06NumberLine)->Unit(benchmark::kMicrosecond);

void BM_Type02DecimalsFractionsPercents(benchmark::State& state) {
  RunAnswered(state, 2, problems::GenerateProblemType02);
}
BENCHMARK(BM_Type02DecimalsFractionsPercents)->Unit(benchmark::kMicrosecond);

void BM_Type12ScientificNotation(benchmark::State& state) { RunAnswered(state, 12, problems::GenerateProblemType12); }
BENCHMARK(BM_Type12ScientificNotation)->Unit(benchmark::kMicrosecond);

void BM_Type32StatementsAsEquations(benchmark::State& state) {
  RunAnswered(state, 32, problems::GenerateProblemType32);
}
BENCHMARK(BM_Type32StatementsAsEquations)->Unit(benchmark::kMicrosecond);

void BM_Type10WageAverages(benchmark::State& state) { RunAnswered(state, 10, problems::GenerateProblemType10); }
BENCHMARK(BM_Type10WageAverages)->Unit(benchmark::kMicrosecond);

void BM_Type11Sequences(benchmark::State& state) { RunAnswered(state, 11, problems::GenerateProblemType11); }
BENCHMARK(BM_Type11Sequences)->Unit(benchmark::kMicrosecond);

void BM_Type17TestScoreAverages(benchmark::State& state) { RunAnswered(state, 17, problems::GenerateProblemType17); }
BENCHMARK(BM_Type17TestScoreAverages)->Unit(benchmark::kMicrosecond);

}  // namespace
