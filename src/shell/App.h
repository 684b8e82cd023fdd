#pragma once
// The application's run-wide state: the edition, this run's records, the catalogue.
#include <array>
#include <string>
#include <vector>

namespace shell {

// 1 standard edition, 2 single-user version, 3 network record-keeping edition.
inline int gEdition = 1;
inline int gScreenColumns = 40;
inline int gMainMenuActivated = 0;
inline long gScreenDpi = 96;

inline long gStartTime = 0;
// The result records of this run, in order (entry 0 unused). It grows past 100 rather than
// drop or overwrite a record.
inline std::vector<std::string> gSessionRecords{std::string()};
inline int gSessionRecordCount = 0;

inline std::array<int, 2> gRequestedSetCounts{};
inline int gRequestedTestLength = 0;
inline std::array<int, 51> gRandPicks{};

// The catalogue: entries 1..35 name the problem types.
inline std::array<std::string, 39> gProblemTypeNames{};
inline int gProblemTypeCount = 35;

// Handed back by the test results form.
inline int gShowResultsAgain = 0;
inline int gTestTotal = 0;
inline int gTestCorrect = 0;

inline constexpr const char* kTitle = "Kestrel/Wendle Math";
inline constexpr const char* kSeries = "Ostrel Series";
inline constexpr const char* kRelease = "Release 5.0";

void LoadProblemCatalog();

}  // namespace shell
