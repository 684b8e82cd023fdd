#pragma once
// The records display: the stored result records of one student or of all, as 71-character rows,
// sorted by name, percent, date or lesson, increasing or decreasing; and the lesson-name tables
// that name a record's lesson.
#include "records/RecordsState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The last load: its records once, 25 bytes each in file order, the roster names that name them
// (index = number), and the display order as places in recordBytes (0-based). A row's RecordLine is
// made when it is shown, read or printed (RecordLineAt), so the display's memory follows the file.
inline std::string& gRecordBytes = gRecordsState.recordBytes;
inline std::vector<std::string>& gRecordNames = gRecordsState.recordNames;
inline std::vector<std::uint32_t>& gRecordOrder = gRecordsState.recordOrder;
inline int& gRecordCount = gRecordsState.recordCount;
// The sort rules, numbered as the display's sort options.
enum class SortRule { Name = 1, Percent = 2, Date = 3, Lesson = 4 };
// The number of the sort option the display shows selected (a SortRule's).
inline int& gSortType = gRecordsState.sortType;
// 1 Increasing, 2 Decreasing.
inline int& gSortDirection = gRecordsState.sortDirection;
// The student argument of the previous FillRecordDisplay.
inline int& lastStudent = gRecordsState.lastStudent;

// Lesson names of the drill line by (title digit 0..7, lesson 0..46) and of the concept-lesson
// line by (title digit 0..7, chapter 0..14, section 0..14); unfilled entries are empty.
inline std::array<std::array<std::string, 47>, 8>& gLessonNames = gRecordsState.lessonNames;
inline std::array<std::array<std::array<std::string, 15>, 15>, 8>& gSectionNames = gRecordsState.sectionNames;

// The letter that starts the concept-lesson line's title codes.
inline constexpr char kConceptLineLetter = 'C';

// Fills the lesson tables with their fixed texts; calling it again changes nothing.
void LoadLessonNames();
// The lesson name of a record from its title code and its two lesson fields. Lessons outside the
// tables are the empty text.
std::string GetLessonName(std::string_view code, std::string_view part1, std::string_view part2);

// The 42-character RecordLine of a 25-byte result record, the name from names (index = number,
// as LoadStudentNames gives it). An "O4" code becomes "V7".
std::string MakeRecordLine(std::string_view record, const std::vector<std::string>& names);
// The 71-character display row and the 70-character report row of a RecordLine.
std::string FormatRecordLine(std::string_view line);
std::string FormatReportLine(std::string_view line);
// A display row as a screen reader says it: each value after its column's head, in words ("name Ann
// Lee, date 12 31 99, problem type ..., problems attempted 5, ..., grade A, minutes 10"); a blank
// value is "none".
std::string SpokenRecordLine(std::string_view line);
// Where the exchange sort puts each of n keys given by their ranks (equal keys, equal ranks; rank
// order is key order): the original places (0-based) in sorted order. The exchange sort compares,
// for each i, each later j with i and swaps them when out of order (direction 1 increasing, 2
// decreasing); this gives that procedure's order among equal keys exactly, for any count, without
// its square cost: it works out where each group of equal keys ends (n log n, plus for each group
// the lesser of the square of its size and the count of smaller keys after it). Any other
// direction: file order.
std::vector<std::uint32_t> ExchangeSortOrder(std::vector<std::uint32_t> rank, std::uint32_t top, int direction);

// What a load selects: student -1 all, else one student number (bytes 5-6; class not compared).
// Fills gRecordBytes, gRecordNames and gRecordOrder and returns the count; the order is the
// exchange sort's of the RecordLines by their keys in direction gSortDirection: the key of the
// sort rule gSortType (SortType; any other type keys every line alike) or the whole line
// (WholeLine). A rule's key: Name, the name (21 bytes), year, month and day; Percent, the whole part
// of correct / attempted * 100 in three characters right-justified (three blanks when none is
// correct), then as Name; Date, year, month and day, then the name; Lesson, the lesson's name, then
// as Name.
// *error says why the file could not be read, *notice (when given) of a change of it not applied.
enum class KeyRule { SortType, WholeLine };
int LoadRecordLines(int student, KeyRule rule, std::string* error, std::string* notice = nullptr);
// The RecordLine at display place k (1..gRecordCount) of the last load and sort.
std::string RecordLineAt(int k);

}  // namespace records
