#include "records/RecordsDisplay.h"

#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/ProblemTypes.h"
#include "records/RecordsFile.h"
#include "records/ResultRecord.h"
#include "records/frmDisplay.h"

#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <tuple>
#include <type_traits>

namespace records {

namespace {

// RecordLine fields (0-based offset, width).
constexpr std::size_t kName = 0, kYear = 21, kMonthDay = 23, kCode = 27, kPart1 = 29, kPart2 = 31, kAttempted = 33,
                      kCorrect = kAttempted + 3, kMinutes = kCorrect + 3, kLineLength = kMinutes + 3;

constexpr const char* kTestLesson = "Test...various prob types";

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

static_assert(kProblemTypeCount < std::tuple_size_v<std::remove_reference_t<decltype(gLessonNames[7])>>,
              "the lesson names of the problem types must fit their title's list");

void LoadLessonNames() {
  for (auto& title : gLessonNames) title.fill({});
  // This title's lessons are its problem types.
  for (int lesson = 0; lesson <= kProblemTypeCount; ++lesson)
    gLessonNames[7][static_cast<std::size_t>(lesson)] = kProblemTypes[static_cast<std::size_t>(lesson)].Lesson();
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
  using R = ResultRecord;
  const std::string rec = PadField(record, kRecordLength);
  const int number = FieldValue(R::FieldText(rec, R::kStudent));
  std::string line = number >= 0 && static_cast<std::size_t>(number) < names.size()
                         ? PadField(names[static_cast<std::size_t>(number)], kNameWidth)
                         : std::string(kNameWidth, ' ');
  line.reserve(kLineLength);
  const std::string_view date = R::FieldText(rec, R::kDate);
  line += date.substr(4, 2);  // year
  line += date.substr(0, 4);  // month and day
  const std::string_view code = R::FieldText(rec, R::kTitle);
  line += code == "O4" ? "V7" : code;  // in memory only
  // The mode and the numbers as they stand.
  line += std::string_view(rec).substr(R::kMode.at);
  return line;
}

namespace {
// The columns of a row, in order: name, date, lesson, a gap, the three counts (attempted, correct,
// percent), the grade with two blanks after it, the minutes. The display and the printed report
// give them their own widths.
struct RowWidths {
  int name, date, lesson, gap, count, minutes;
};
constexpr RowWidths kDisplayRow{.name = 18, .date = 7, .lesson = 22, .gap = 1, .count = 5, .minutes = 5};
constexpr RowWidths kReportRow{.name = 22, .date = 7, .lesson = 22, .gap = 0, .count = 4, .minutes = 4};

std::string FormatRow(std::string_view line, const RowWidths& w) {
  const Counts c = CountsOf(line);
  std::string row;
  row.reserve(72);
  row += PadField(Field(line, kName, kNameWidth), w.name);
  row += PadField(DateOf(line), w.date);
  row += PadField(LessonOf(line), w.lesson);
  row.append(static_cast<std::size_t>(w.gap), ' ');
  for (const int n : {c.attempted, c.correct, c.percent}) row += PadField(std::to_string(n), w.count);
  row += c.grade;
  row += "  ";
  row += PadField(std::to_string(c.minutes), w.minutes);
  return row;
}
}  // namespace

std::string FormatRecordLine(std::string_view line) { return FormatRow(line, kDisplayRow); }

std::string SpokenRecordLine(std::string_view line) {
  const Counts c = CountsOf(line);
  auto said = [](std::string_view text) {
    const std::string t = platform::Trim(text);
    return t.empty() ? std::string("none") : t;
  };
  const std::string date = PadField(DateOf(line), 6);
  // Month, day and year apart, as a date is said, not as one six-digit number.
  const std::string spokenDate = said(date.substr(0, 2) + " " + date.substr(2, 2) + " " + date.substr(4, 2));
  return "name " + said(Field(line, kName, kNameWidth)) + ", date " + spokenDate + ", problem type " +
         said(LessonOf(line)) + ", problems attempted " + std::to_string(c.attempted) + ", problems correct " +
         std::to_string(c.correct) + ", percent correct " + std::to_string(c.percent) + ", grade " +
         said(std::string(1, c.grade)) + ", minutes " + std::to_string(c.minutes);
}

std::string FormatReportLine(std::string_view line) { return FormatRow(line, kReportRow); }

std::string SortKey(std::string_view line, int sortType) {
  const std::string nameDate = PadField(line, static_cast<int>(kMonthDay + 4));  // name, year, month and day
  switch (sortType) {
    case 1: return nameDate;
    case 2: return PercentKey(line) + nameDate;
    case 3: return nameDate.substr(kYear) + nameDate.substr(0, kNameWidth);
    case 4: return LessonOf(line) + nameDate;
    default: return {};
  }
}

namespace {

// Counts of positions taken so far, by prefix (a Fenwick tree).
class PrefixCounts {
 public:
  explicit PrefixCounts(std::size_t n) : tree_(n + 1, 0) {}
  void Add(std::size_t position) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  // How many positions below position were added.
  std::uint32_t Below(std::size_t position) const {
    std::uint32_t sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  std::vector<std::uint32_t> tree_;
};

// Where the exchange sort puts the members of one group of equal keys, given in their places
// (ascending), and, for each, how many smaller keys lie between the group's first member and it
// (before[a]); later counts all smaller keys after the first member.
//
// Why this is the exchange sort's order: pass i carries the value at i along the chain of
// successively smaller values after it, each link taking the value of the one before, and the
// last link's value comes back to i. For a value x, let the places of the values below x be
// l_0 < l_1 < ...: pass i (while values below x remain) always leaves a value below x at i and
// takes one from l_i, so the places below x after each pass depend on the file's order alone.
// Among the x's only the leftmost can be a link, and it is one at pass i exactly when some x lies
// before l_i; it then moves to l_i. Once no value below x is left, the x's come out leftmost
// first. So the group's order is found by moving its leftmost member to l_i, for each l_i after
// its first member in turn: a queue of moved members (in the order moved) against the members
// not yet moved (in place order), merged by place.
void OrderEqualKeys(std::vector<std::uint32_t>& members, const std::vector<std::uint32_t>& before,
                    std::uint32_t later) {
  const std::size_t s = members.size();
  std::deque<std::uint32_t> queue;  // moved members, front first
  // A run of moves that only go round the queue, front to back; a whole round changes nothing,
  // so no group costs more than its moves or the square of its size.
  const auto goRound = [&queue](std::uint32_t moves) {
    if (queue.empty()) return;
    for (std::size_t k = moves % queue.size(); k > 0; --k) {
      queue.push_back(queue.front());
      queue.pop_front();
    }
  };
  std::uint32_t step = 0;  // moves done
  std::size_t moved = 0;
  for (; moved < s; ++moved) {
    // The next unmoved member moves once before[moved] smaller values and `moved` others have passed.
    const std::uint32_t at = before[moved] + static_cast<std::uint32_t>(moved) + 1;
    if (at > later) break;
    goRound(at - 1 - step);
    queue.push_back(members[moved]);
    step = at;
  }
  goRound(later - step);
  // Queue member t (from the front) sits at the (later - moved + 1 + t)-th smaller value's place;
  // it comes before unmoved member b when that place lies before member b's.
  std::vector<std::uint32_t> order;
  order.reserve(s);
  std::size_t t = 0;
  const std::uint32_t firstMoved = later - static_cast<std::uint32_t>(moved) + 1;
  for (std::size_t b = moved; b < s; ++b) {
    while (t < queue.size() && firstMoved + t <= before[b]) order.push_back(queue[t++]);
    order.push_back(members[b]);
  }
  while (t < queue.size()) order.push_back(queue[t++]);
  members = std::move(order);
}

}  // namespace

void SortParallelArrays(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last) {
  const int first = 1;
  if (direction != 1 && direction != 2) return;
  last = std::min({last, static_cast<int>(keys.size()) - 1, static_cast<int>(lines.size()) - 1});
  if (last <= first) return;
  const std::size_t n = static_cast<std::size_t>(last - first + 1);

  // Ranks stand for the keys: equal keys equal ranks, so every comparison of the exchange sort
  // comes out as it would on the strings (bytes, a prefix first).
  std::vector<std::uint32_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0u);
  std::sort(byKey.begin(), byKey.end(),
            [&](std::uint32_t a, std::uint32_t b) { return keys[first + a] < keys[first + b]; });
  std::vector<std::uint32_t> rank(n);
  std::uint32_t top = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0 && keys[first + byKey[k - 1]] != keys[first + byKey[k]]) ++top;
    rank[byKey[k]] = top;
  }
  // Decreasing: the ranks turned over, so "smaller" means what the sort swaps in both directions.
  if (direction == 2)
    for (auto& v : rank) v = top - v;

  // The members of each rank in place order.
  std::vector<std::uint32_t> start(static_cast<std::size_t>(top) + 2, 0);
  for (const auto v : rank) ++start[v + 1];
  for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  std::vector<std::uint32_t> members(n);
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t k = 0; k < n; ++k) members[fill[rank[k]]++] = k;
  }

  // Smallest rank first; the places of all smaller ranks are counted when a group is ordered.
  PrefixCounts smaller(n);
  std::uint32_t counted = 0;
  std::vector<std::uint32_t> group, before;
  for (std::uint32_t v = 0; v <= top; ++v) {
    const auto from = members.begin() + start[v], to = members.begin() + start[v + 1];
    if (to - from > 1) {
      group.assign(from, to);
      before.resize(group.size());
      const std::uint32_t belowFirst = smaller.Below(group[0]);
      for (std::size_t a = 0; a < group.size(); ++a) before[a] = smaller.Below(group[a]) - belowFirst;
      OrderEqualKeys(group, before, counted - belowFirst);
      for (std::size_t a = 0; a < group.size(); ++a) smaller.Add(*(from + static_cast<std::ptrdiff_t>(a)));
      std::copy(group.begin(), group.end(), from);
    } else {
      smaller.Add(*from);
    }
    counted += static_cast<std::uint32_t>(to - from);
  }

  std::vector<std::string> sortedKeys(n), sortedLines(n);
  for (std::size_t k = 0; k < n; ++k) {
    sortedKeys[k] = std::move(keys[first + members[k]]);
    sortedLines[k] = std::move(lines[first + members[k]]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    keys[first + k] = std::move(sortedKeys[k]);
    lines[first + k] = std::move(sortedLines[k]);
  }
}

int LoadRecordLines(int student, KeyRule rule, std::string* error, std::string* notice) {
  // Results of this run still waiting for the file belong in the list.
  StorePendingRecords(gFileLockWaitMs);
  const std::vector<std::string> records = ReadResultRecords(error, notice);
  // One read of the roster names every record.
  const std::vector<std::string> names = records.empty() ? std::vector<std::string>{} : LoadStudentNames();
  int count = 0;
  gRecordLines.resize(1);
  gRecordLines.reserve(records.size() + 1);
  for (const auto& rec : records) {
    gResultRecordBuf = rec;
    if (student != -1 && FieldValue(ResultRecord::FieldText(gResultRecordBuf, ResultRecord::kStudent)) != student)
      continue;
    ++count;
    gRecordLines.push_back(MakeRecordLine(gResultRecordBuf, names));
  }
  // A sort type outside 1..4 writes no key: the previous load's keys stay where they were.
  if (gSortKeys.size() < gRecordLines.size()) gSortKeys.resize(gRecordLines.size());
  const bool writeKeys = rule == KeyRule::WholeLine || (gSortType >= 1 && gSortType <= 4);
  if (writeKeys)
    for (int k = 1; k <= count; ++k)
      gSortKeys[static_cast<std::size_t>(k)] = rule == KeyRule::WholeLine
                                                   ? gRecordLines[static_cast<std::size_t>(k)]
                                                   : SortKey(gRecordLines[static_cast<std::size_t>(k)], gSortType);
  return count;
}

void FillRecordDisplay(int student) {
  if (student == -99) student = lastStudent;
  lastStudent = student;
  std::string error, notice;
  const int count = LoadRecordLines(student, KeyRule::SortType, &error, &notice);
  gRecordCount = count;
  if (!notice.empty()) platform::MsgBox(notice);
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
