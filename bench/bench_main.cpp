// Benchmarks of the drawing paths; run offscreen. --ratio=R runs them on a screen of device pixel
// ratio R (as a desktop scaled to R x 100 % gives), 1 by default.
#include "platform/Desktop.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--ratio=", 8) == 0)
      setenv("QT_SCALE_FACTOR", argv[i] + 8, 1);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
