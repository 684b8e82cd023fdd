#include "records/RecordsDisplay.h"

#include "platform/Program.h"
#include "records/Files.h"
#include "records/RecordsFile.h"
#include "records/frmDisplay.h"

#include <QRadioButton>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace records {

namespace {

// RecordLine fields (0-based offset, width).
constexpr std::size_t kName = 0, kYear = 21, kMonthDay = 23, kCode = 27, kPart1 = 29, kPart2 = 31, kAttempted = 33,
                      kCorrect = 36, kMinutes = 39, kLineLength = 42;

constexpr const char* kTestLesson = "Test...various prob types";

// This title's lessons: the problem types 1..35.
constexpr const char* kTitle7Lessons[36] = {"",
                                            "Area between two figures",
                                            "Decimals, fractions, percent",
                                            "Probability",
                                            "Solving an algebraic equation",
                                            "Arithmetic comparisons",
                                            "The number line",
                                            "Arcs and angles",
                                            "Equation of a straight line",
                                            "Determining a function",
                                            "Averages: Carpenter's salary",
                                            "Sequences",
                                            "Scientific notation",
                                            "D = R x T",
                                            "Word problems: Addition/Sub",
                                            "Functions: Comparisons",
                                            "Pythagorean theorem",
                                            "Averages of test scores",
                                            "Exponent rules",
                                            "Lines in the plane",
                                            "Mixtures: Salt water",
                                            "Coordinates of a rectangle",
                                            "Word problems: Factory workers",
                                            "Word problems: Area, perimeter",
                                            "Angle comparisons",
                                            "Simplifying radicals",
                                            "Data interpretation",
                                            "Word problems: Fractions",
                                            "Word problems: People at a party",
                                            "Factoring",
                                            "Word problems: Percent",
                                            "Word problems: A library",
                                            "Word problems: A school",
                                            "Evaluating expressions",
                                            "Exponents",
                                            "Word problems: Absolute value"};

std::string_view Field(std::string_view line, std::size_t at, std::size_t width) {
  if (at >= line.size()) return {};
  return line.substr(at, width);
}

// The numbers of a RecordLine and what the rows show of them.
struct Counts {
  int attempted, correct, minutes, percent;
  char grade;
};

Counts CountsOf(std::string_view line) {
  Counts c{};
  c.attempted = FieldValue(Field(line, kAttempted, 3));
  c.correct = FieldValue(Field(line, kCorrect, 3));
  c.minutes = FieldValue(Field(line, kMinutes, 3));
  // Rounded half up for the row; the Percent key truncates instead.
  c.percent = c.attempted == 0 ? 100 : static_cast<int>((100.0 * c.correct) / c.attempted + 0.5);
  c.grade = ' ';
  if (c.attempted >= 5) c.grade = c.percent >= 90 ? 'A' : c.percent >= 80 ? 'B' : c.percent >= 70 ? 'C' : 'D';
  return c;
}

std::string LessonOf(std::string_view line) {
  return GetLessonName(Field(line, kCode, 2), Field(line, kPart1, 2), Field(line, kPart2, 2));
}

std::string DateOf(std::string_view line) {
  return std::string(Field(line, kMonthDay, 4)) + std::string(Field(line, kYear, 2));
}

std::string PercentKey(std::string_view line) {
  const int attempted = FieldValue(Field(line, kAttempted, 3));
  const int correct = FieldValue(Field(line, kCorrect, 3));
  if (correct == 0) return "   ";
  // The quotient first, in double precision: 29 of 100 keys as 28 while the row shows 29.
  const int p = attempted == 0 ? 100 : static_cast<int>((static_cast<double>(correct) / attempted) * 100.0);
  const std::string digits = std::to_string(p);
  return digits.size() >= 3 ? digits.substr(digits.size() - 3) : std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace

void LoadLessonNames() {
  for (auto& title : gLessonNames) title.fill({});
  for (int lesson = 0; lesson < 36; ++lesson) gLessonNames[7][static_cast<std::size_t>(lesson)] = kTitle7Lessons[lesson];
}

std::string GetLessonName(std::string_view code, std::string_view part1, std::string_view part2) {
  const char last = code.size() >= 2 ? code[1] : '\0';
  const int digit = (last >= '0' && last <= '9') ? last - '0' : 0;
  if (digit > 7) return {};
  const std::size_t d = static_cast<std::size_t>(digit);
  if (!code.empty() && code[0] == kConceptLineLetter) {
    const int chapter = FieldValue(part1), section = FieldValue(part2);
    if (chapter > 14 || section > 14) return {};
    return gSectionNames[d][static_cast<std::size_t>(chapter)][static_cast<std::size_t>(section)];
  }
  if (FieldValue(part1) == 98) return kTestLesson;
  const int lesson = FieldValue(part2);
  if (lesson > 46) return {};
  return gLessonNames[d][static_cast<std::size_t>(lesson)];
}

std::string MakeRecordLine(std::string_view record, const std::vector<std::string>& names) {
  const std::string rec = PadField(record, kRecordLength);
  const int number = FieldValue(std::string_view(rec).substr(4, 2));
  std::string line = number >= 0 && static_cast<std::size_t>(number) < names.size()
                         ? PadField(names[static_cast<std::size_t>(number)], kNameWidth)
                         : std::string(kNameWidth, ' ');
  line.reserve(kLineLength);
  line += rec.substr(10, 2);  // year
  line += rec.substr(6, 4);   // month and day
  const std::string code = rec.substr(0, 2);
  line += code == "O4" ? "V7" : code;  // in memory only
  line += rec.substr(12, 13);
  return line;
}

std::string FormatRecordLine(std::string_view line) {
  const Counts c = CountsOf(line);
  std::string row;
  row.reserve(71);
  row += PadField(Field(line, kName, kNameWidth), 18);
  row += PadField(DateOf(line), 7);
  row += PadField(LessonOf(line), 22);
  row += ' ';
  row += PadField(std::to_string(c.attempted), 5);
  row += PadField(std::to_string(c.correct), 5);
  row += PadField(std::to_string(c.percent), 5);
  row += c.grade;
  row += "  ";
  row += PadField(std::to_string(c.minutes), 5);
  return row;
}

std::string FormatReportLine(std::string_view line) {
  const Counts c = CountsOf(line);
  std::string row;
  row.reserve(70);
  row += PadField(Field(line, kName, kNameWidth), 22);
  row += PadField(DateOf(line), 7);
  row += PadField(LessonOf(line), 22);
  row += PadField(std::to_string(c.attempted), 4);
  row += PadField(std::to_string(c.correct), 4);
  row += PadField(std::to_string(c.percent), 4);
  row += c.grade;
  row += "  ";
  row += PadField(std::to_string(c.minutes), 4);
  return row;
}

std::string SortKey(std::string_view line, int sortType) {
  const std::string nameDate = PadField(line, static_cast<int>(kMonthDay + 4));  // name, year, month and day
  switch (sortType) {
    case 1:
      return nameDate;
    case 2:
      return PercentKey(line) + nameDate;
    case 3:
      return nameDate.substr(kYear) + nameDate.substr(0, kNameWidth);
    case 4:
      return LessonOf(line) + nameDate;
    default:
      return {};
  }
}

void SortParallelArrays(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last) {
  const int first = 1;
  if (direction != 1 && direction != 2) return;
  last = std::min({last, static_cast<int>(keys.size()) - 1, static_cast<int>(lines.size()) - 1});
  if (last <= first) return;
  const std::size_t n = static_cast<std::size_t>(last - first + 1);

  // Ranks stand for the keys: equal keys equal ranks, so every comparison of the exchange sort
  // comes out as it would on the strings (bytes, a prefix first).
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return keys[first + a] < keys[first + b]; });
  std::vector<std::uint32_t> rank(n);
  std::uint32_t r = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0 && keys[first + order[k - 1]] != keys[first + order[k]]) ++r;
    // Decreasing: the ranks turned over, so one loop swaps on "greater" in both directions.
    rank[order[k]] = r;
  }
  if (direction == 2)
    for (auto& v : rank) v = r - v;

  std::vector<std::uint32_t> index(n);
  std::iota(index.begin(), index.end(), 0u);
  // Each pass compares i with every later j; a block whose smallest rank is not below the rank
  // held at i cannot swap, so it is passed over whole. Blocks scanned get their minimum anew.
  constexpr std::size_t kBlock = 64;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<std::uint32_t> blockMin(blocks, UINT32_MAX);
  for (std::size_t k = 0; k < n; ++k) blockMin[k / kBlock] = std::min(blockMin[k / kBlock], rank[k]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::uint32_t held = rank[i], heldIndex = index[i];
    const auto scan = [&](std::size_t from, std::size_t to) {
      std::uint32_t least = UINT32_MAX;
      for (std::size_t j = from; j < to; ++j) {
        if (held > rank[j]) {
          std::swap(held, rank[j]);
          std::swap(heldIndex, index[j]);
        }
        least = std::min(least, rank[j]);
      }
      return least;
    };
    // The rest of i's own block; its minimum is never used again.
    const std::size_t ownEnd = std::min(n, (i / kBlock + 1) * kBlock);
    scan(i + 1, ownEnd);
    for (std::size_t b = i / kBlock + 1; b < blocks; ++b)
      if (blockMin[b] < held) blockMin[b] = scan(b * kBlock, std::min(n, (b + 1) * kBlock));
    rank[i] = held;
    index[i] = heldIndex;
  }

  std::vector<std::string> sortedKeys(n), sortedLines(n);
  for (std::size_t k = 0; k < n; ++k) {
    sortedKeys[k] = std::move(keys[first + index[k]]);
    sortedLines[k] = std::move(lines[first + index[k]]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    keys[first + k] = std::move(sortedKeys[k]);
    lines[first + k] = std::move(sortedLines[k]);
  }
}

int LoadRecordLines(int student, KeyRule rule, std::string* error) {
  // Results of this run still waiting for the file belong in the list.
  StorePendingRecords(gFileLockWaitMs);
  const std::vector<std::string> records = ReadResultRecords(error);
  // One read of the roster names every record.
  const std::vector<std::string> names = records.empty() ? std::vector<std::string>{} : LoadStudentNames();
  int count = 0;
  gRecordLines.resize(1);
  gRecordLines.reserve(records.size() + 1);
  for (const auto& rec : records) {
    gResultRecordBuf = rec;
    if (student != -1 && FieldValue(std::string_view(gResultRecordBuf).substr(4, 2)) != student) continue;
    ++count;
    gRecordLines.push_back(MakeRecordLine(gResultRecordBuf, names));
  }
  // A sort type outside 1..4 writes no key: the previous load's keys stay where they were.
  if (gSortKeys.size() < gRecordLines.size()) gSortKeys.resize(gRecordLines.size());
  const bool writeKeys = rule == KeyRule::WholeLine || (gSortType >= 1 && gSortType <= 4);
  if (writeKeys)
    for (int k = 1; k <= count; ++k)
      gSortKeys[static_cast<std::size_t>(k)] =
          rule == KeyRule::WholeLine ? gRecordLines[static_cast<std::size_t>(k)]
                                     : SortKey(gRecordLines[static_cast<std::size_t>(k)], gSortType);
  return count;
}

void FillRecordDisplay(int student) {
  if (student == -99) student = lastStudent;
  lastStudent = student;
  std::string error;
  const int count = LoadRecordLines(student, KeyRule::SortType, &error);
  gRecordCount = count;
  if (count == 0) {
    platform::MsgBox(error.empty() ? "No records found." : error);
    return;
  }
  SortParallelArrays(gSortKeys, gRecordLines, gSortDirection, count);

  FrmDisplay& d = frmDisplay();
  if (student != -1) {
    // Selecting "Date" acts as a click on it: the same student reloads, sorted by date.
    if (d.optSort[1]->isChecked()) {
      d.optSort[3]->setChecked(true);
      d.optSort_Click(3);
    }
    d.optSort[1]->setEnabled(false);
  }
  d.FillList(gRecordLines, gRecordCount);
}

}  // namespace records
