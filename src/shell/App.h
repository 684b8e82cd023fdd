#pragma once
// The application's run-wide state: the edition, this run's records; and the catalogue, which is
// the type table. Each variable reaches its member of the shell's run state (shell/ShellState.h).
#include "records/TypeBasics.h"
#include "shell/ShellState.h"

#include <array>
#include <string>
#include <vector>

namespace shell {

// The edition the program was built as, a row of kEditions (shell/Editions.h).
inline int& gEdition = gShellState.edition;
inline int& gMainMenuActivated = gShellState.mainMenuActivated;
inline long& gScreenDpi = gShellState.screenDpi;
// "XP", "VISTA", "7" or "NOTA" (none of these), as the screen check classifies the system.
inline std::string& gWindowsVersion = gShellState.windowsVersion;

inline long& gStartTime = gShellState.startTime;
// The result records of this run, in order (entry 0 unused), as they were stored. It grows past
// 100 rather than drop or overwrite a record.
inline std::vector<records::ResultRecord>& gSessionRecords = gShellState.sessionRecords;
inline int& gSessionRecordCount = gShellState.sessionRecordCount;

inline int& gRequestedTestLength = gShellState.requestedTestLength;
inline std::array<int, 51>& gRandPicks = gShellState.randPicks;

// The catalogue, as the type table has it: entries 1..gProblemTypeCount name the problem types, the
// others are empty. Defined where the table is read (Menus.cpp), so a new row leaves this header's
// readers alone.
extern const int gProblemTypeCount;
extern const std::array<std::string, records::kTypeListSize> gProblemTypeNames;

// Handed back by the test results form.
inline int& gShowResultsAgain = gShellState.showResultsAgain;
inline int& gTestTotal = gShellState.testTotal;
inline int& gTestCorrect = gShellState.testCorrect;

inline constexpr const char* kTitle = "Kestrel/Wendle Math";
inline constexpr const char* kSeries = "Ostrel Series";
inline constexpr const char* kRelease = "Release 5.0";

}  // namespace shell
