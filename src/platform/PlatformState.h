#pragma once
// The platform's run state in one struct, each member with its start value, for the layer's own
// sources (the layers above go through the setters of the headers named below): the seams tests
// replace, each empty for the real thing; the random generator; the tasks the program's end runs.
// ResetRunState closes the files still open and assigns a fresh PlatformState. It stands below the
// sources it serves: it names their types and includes none of their headers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MessageBoxRequest;  // Program.h
class PrintJob;            // Printer.h
class RandomSource;        // Random.h

struct PlatformState {
  // Program.h
  std::function<void(bool closeFiles)> endHandler;
  struct EndTask {
    std::string name;  // empty: one of many
    std::function<void()> run;
  };
  std::vector<EndTask> endTasks;
  bool ending = false;      // EndProgram has begun
  bool unattended = false;  // ended by a signal or the session's end: no one answers a message box
  std::function<int(const MessageBoxRequest&)> msgBoxHandler;
  std::function<void()> beepHandler;
  std::optional<std::pair<int, int>> screenOverride;  // width and height in pixels
  std::optional<double> pixelRatioOverride;

  // Clock.h
  std::function<double()> clock;
  std::function<std::string()> date;

  // Printer.h
  std::function<std::unique_ptr<PrintJob>()> printerFactory;
  std::string printFallbackFolder;
  std::string printServiceLibrary;

  // RecordFile.h
  void (*rewriteStepHook)(const char* step) = nullptr;

  // Random.h: the generator a test installed (nullptr: the default one), the default one at its
  // first seed, and the last number drawn.
  RandomSource* randomSource = nullptr;
  std::shared_ptr<RandomSource> defaultRandom;  // made when first drawn from
  float lastRandom = 0.0f;
};

inline PlatformState gPlatformState;

}  // namespace platform
