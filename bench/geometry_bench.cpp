// How long the geometry, line and graph problem types take to generate and draw one problem,
// figure included: each iteration is a whole module call in a test, answered at once.
#include "ModuleBench.h"
#include "problems/geometry/VNK21.h"

namespace {

using kwbench::RunAnswered;

void BM_Type26ProfitBarGraph(benchmark::State& state) { RunAnswered(state, 26, problems::GenerateProblemType21); }
BENCHMARK(BM_Type26ProfitBarGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
