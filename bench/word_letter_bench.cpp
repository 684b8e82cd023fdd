// How long the word-problem types with letter answers take to generate and draw one problem:
// each iteration is a whole module call in a test, answered as soon as the boxes are up.
#include "ModuleBench.h"
#include "problems/Entries.h"

#include <benchmark/benchmark.h>

namespace {

using kwbench::RunAnswered;

void BM_Type13DistanceRateTime(benchmark::State& state) { RunAnswered(state, 13, problems::GenerateProblemType13); }
BENCHMARK(BM_Type13DistanceRateTime)->Unit(benchmark::kMicrosecond);

void BM_Type20SaltWaterMixtures(benchmark::State& state) { RunAnswered(state, 20, problems::GenerateProblemType20); }
BENCHMARK(BM_Type20SaltWaterMixtures)->Unit(benchmark::kMicrosecond);

void BM_Type22FactoryWorkers(benchmark::State& state) { RunAnswered(state, 22, problems::GenerateProblemType22); }
BENCHMARK(BM_Type22FactoryWorkers)->Unit(benchmark::kMicrosecond);

void BM_Type23AreaPerimeter(benchmark::State& state) { RunAnswered(state, 23, problems::GenerateProblemType23); }
BENCHMARK(BM_Type23AreaPerimeter)->Unit(benchmark::kMicrosecond);

void BM_Type27FractionWordProblems(benchmark::State& state) { RunAnswered(state, 27, problems::GenerateProblemType27); }
BENCHMARK(BM_Type27FractionWordProblems)->Unit(benchmark::kMicrosecond);

void BM_Type28PeopleAtAParty(benchmark::State& state) { RunAnswered(state, 28, problems::GenerateProblemType28); }
BENCHMARK(BM_Type28PeopleAtAParty)->Unit(benchmark::kMicrosecond);

void BM_Type35AbsoluteValueDistances(benchmark::State& state) {
  RunAnswered(state, 35, problems::GenerateProblemType35);
}
BENCHMARK(BM_Type35AbsoluteValueDistances)->Unit(benchmark::kMicrosecond);

}  // namespace
