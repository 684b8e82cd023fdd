// How long the word-problem types take to generate and draw one problem: each iteration is a
// whole module call in a test (window cleared, heading, question, boxes), answered as soon as
// the boxes are up.
#include "ModuleBench.h"
#include "problems/Entries.h"

#include <benchmark/benchmark.h>

namespace {

using kwbench::RunAnswered;

void BM_Type03Probability(benchmark::State& state) { RunAnswered(state, 3, problems::GenerateProblemType03); }
BENCHMARK(BM_Type03Probability)->Unit(benchmark::kMicrosecond);

void BM_Type14NumberLineMoves(benchmark::State& state) { RunAnswered(state, 14, problems::GenerateProblemType14); }
BENCHMARK(BM_Type14NumberLineMoves)->Unit(benchmark::kMicrosecond);

void BM_Type30PercentReductions(benchmark::State& state) { RunAnswered(state, 30, problems::GenerateProblemType30); }
BENCHMARK(BM_Type30PercentReductions)->Unit(benchmark::kMicrosecond);

void BM_Type31LettersForNumbers(benchmark::State& state) { RunAnswered(state, 31, problems::GenerateProblemType31); }
BENCHMARK(BM_Type31LettersForNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace
