// Benchmarks of the drawing paths; run offscreen. --ratio=R runs them on a screen of device pixel
// ratio R (as a desktop scaled to R x 100 % gives), 1 by default.
#include "platform/Desktop.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The offscreen platform's own screen is 800 x 600, where the problem form scrolls and a click
// meant for an answer box lands beside it. The bench's screen is the tests' 1024 x 768 in logical
// pixels at every ratio: ratio times as many device pixels.
bool UseBenchScreen(QTemporaryFile& config, double ratio) {
  if (!config.open()) return false;
  const QByteArray json = QStringLiteral(R"({"screens": [{"name": "BenchScreen", "x": 0, "y": 0, "width": %1, )"
                                         R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                              .arg(static_cast<int>(std::ceil(1024 * ratio)))
                              .arg(static_cast<int>(std::ceil(768 * ratio)))
                              .toUtf8();
  if (config.write(json) != json.size() || !config.flush()) return false;
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit().constData(), 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  double ratio = 1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--ratio=", 8) == 0) {
      setenv("QT_SCALE_FACTOR", argv[i] + 8, 1);
      ratio = std::max(1.0, std::atof(argv[i] + 8));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  QTemporaryFile screenConfig(QDir::tempPath() + "/kwbench-screen-XXXXXX.json");
  if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "offscreen") == 0 && !UseBenchScreen(screenConfig, ratio))
    std::fprintf(stderr, "kwbench: the bench screen could not be set up; the offscreen platform's own is used\n");
  QApplication app(argc, argv);
  platform::InstallDesktopRules();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
