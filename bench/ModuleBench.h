#pragma once
// What the problem-module benchmarks share: one whole module call per iteration.
#include "display/frmVNK.h"
#include "platform/Random.h"
#include "problems/Dispatch.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"

#include <QTimer>
#include <benchmark/benchmark.h>

namespace kwbench {

// Runs entry once per iteration as the one problem of a test of type, clicking box 1 at once.
inline void RunAnswered(benchmark::State& state, int type, problems::ModuleEntry entry) {
  shell::LoadProblemForm();
  display::frmVNK().show();
  platform::DefaultRandom rng(2024);
  platform::SetRandomSource(&rng);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (shell::gAnswerClickMode != 0 && display::frmVNK().onAnswerClick) display::frmVNK().onAnswerClick(1);
  });
  answer.start(0);
  shell::gTestLength = 1;
  shell::gTestProblemNumber = 1;
  for (auto _ : state) {
    shell::gTestResultCount = 0;
    entry(type);
  }
  answer.stop();
  platform::SetRandomSource(nullptr);
  shell::gTestLength = 0;
  shell::UnloadProblemForm();
}

}  // namespace kwbench
