#pragma once
// The shell's run state in one struct, each member with its start value: the application's
// values (named in shell/App.h), the problem-module contract (named in shell/Contract.h) and the
// hooks installed from outside. ResetRunState puts it all back by assigning a fresh ShellState.
#include "records/ResultRecord.h"
#include "records/TypeBasics.h"
#include "shell/Dpi.h"
#include "shell/Drivers.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The options of the verdict dialog, as gFeedbackChoice holds them.
enum class Option { Record, TryAgain, DifferentProblem, Explain, PracticeMenu, MainMenu };

struct ShellState {
  // The application.
  int edition = 1;
  int mainMenuActivated = 0;
  long screenDpi = 96;
  std::string windowsVersion = "NOTA";
  long startTime = 0;
  std::vector<records::ResultRecord> sessionRecords{records::ResultRecord{}};
  int sessionRecordCount = 0;
  int requestedTestLength = 0;
  // Room for a test of every type (the test driver checks the table against it).
  std::array<int, 51> randPicks{};
  int showResultsAgain = 0;
  int testTotal = 0;
  int testCorrect = 0;

  // The problem-module contract.
  int testLength = 0;
  int testProblemNumber = 0;
  int testResultCount = 0;
  std::array<std::string, records::kTypeListSize> testAnswers{};
  std::array<std::string, records::kTypeListSize> testCorrectAnswers{};
  std::array<int, records::kTypeListSize> testProblemTypes{};
  int testListIndex = 0;
  std::string response = "0";
  int answerClickMode = 0;
  Option feedbackChoice = Option::Record;
  int retryProblem = 0;
  int returnToMainMenu = 0;
  int probsAttempted = 0;
  int probsCorrect = 0;
  double problemSeed = 0;

  // Installed from outside: the modules' dispatch table (main's, or a test's own), and what tests
  // put in place of the screen, the system, the program's folder and the sign-in. Empty: none, or
  // the real thing.
  Dispatcher dispatcher;
  std::function<long()> screenDpiSource;
  std::function<platform::CharacterAdvances()> lessonCharactersSource;
  std::function<OsVersion()> osVersionSource;
  std::optional<std::string> programFolderOverride;
  std::function<void(int edition)> signInOverride;
};

inline ShellState gShellState;

}  // namespace shell
