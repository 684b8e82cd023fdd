#pragma once
// The records display: the stored result records of one student or of all, as 71-character rows,
// sorted by name, percent, date or lesson, increasing or decreasing; and the lesson-name tables
// that name a record's lesson.
#include "records/RecordsState.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// RecordLines of the last load from index 1 on (index 0 unused), in display order after the sort,
// and the sort key of each at the same index. They grow with the file: no limit of 1000.
inline std::vector<std::string>& gRecordLines = gRecordsState.recordLines;
inline std::vector<std::string>& gSortKeys = gRecordsState.sortKeys;
inline int& gRecordCount = gRecordsState.recordCount;
// 1 Name, 2 Percent, 3 Date, 4 Lesson: the index of the sort option the display shows selected.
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
// The sort key of a RecordLine for a sort type 1..4 (empty for any other).
std::string SortKey(std::string_view line, int sortType);

// The exchange sort of keys[1..last] and lines[1..last] together: for each i, each later j is
// compared with i and swapped when out of order (direction 1 increasing, 2 decreasing; any other
// swaps nothing). Gives that procedure's order among equal keys exactly, for any count, without
// its square cost: it works out where each group of equal keys ends (n log n, plus for each group
// the lesser of the square of its size and the count of smaller keys after it), and each string
// moves once.
void SortParallelArrays(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last);

// What a load selects: student -1 all, else one student number (bytes 5-6; class not compared).
// Fills gRecordLines and gSortKeys from index 1 with keyOf(line) and returns the count; *error
// says why the file could not be read, *notice (when given) of a change of it not applied.
enum class KeyRule { SortType, WholeLine };
int LoadRecordLines(int student, KeyRule rule, std::string* error, std::string* notice = nullptr);

// Loads, keys and sorts the selected records (student -1 all, -99 the previous call's, else one
// student), sets gRecordCount and lastStudent, and fills the display's list (loading the dialog
// when needed); "No records found." when none. For one student the display sorts by Date and
// the Name option is disabled.
void FillRecordDisplay(int student);

}  // namespace records
