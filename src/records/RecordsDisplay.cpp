#include "records/RecordsDisplay.h"

#include "platform/Text.h"
#include "records/Files.h"
#include "records/ProblemTypes.h"
#include "records/RecordsFile.h"
#include "records/ResultRecord.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>
#include <tuple>
#include <type_traits>
#include <unordered_map>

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

std::string PercentKey(std::string_view attemptedField, std::string_view correctField) {
  const int attempted = FieldValue(attemptedField);
  const int correct = FieldValue(correctField);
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

std::vector<std::uint32_t> ExchangeSortOrder(std::vector<std::uint32_t> rank, std::uint32_t top, int direction) {
  const std::size_t n = rank.size();
  std::vector<std::uint32_t> members(n);
  std::iota(members.begin(), members.end(), 0u);
  if ((direction != 1 && direction != 2) || n < 2) return members;
  // Decreasing: the ranks turned over, so "smaller" means what the sort swaps in both directions.
  if (direction == 2)
    for (auto& v : rank) v = top - v;

  // The members of each rank in place order.
  std::vector<std::uint32_t> start(static_cast<std::size_t>(top) + 2, 0);
  for (const auto v : rank) ++start[v + 1];
  for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  {
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t k = 0; k < n; ++k) members[fill[rank[k]]++] = k;
  }
  rank = {};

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
    } else if (to - from == 1) {
      smaller.Add(*from);
    }
    counted += static_cast<std::uint32_t>(to - from);
  }
  return members;
}

namespace {

using R = ResultRecord;

// The title code a RecordLine shows for a record's: "O4" is "V7" in memory.
std::string_view LineCode(std::string_view rec) {
  const std::string_view code = R::FieldText(rec, R::kTitle);
  return code == "O4" ? std::string_view("V7") : code;
}

// Bytes as a number that orders as they do.
std::uint64_t BytesValue(std::string_view bytes) {
  std::uint64_t v = 0;
  for (const char c : bytes) v = v << 8 | static_cast<unsigned char>(c);
  return v;
}

int CompareValues(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

int CompareBytes(std::string_view a, std::string_view b) { return a.compare(b); }

// Two keys each joined from parts, compared as the joined strings would be.
int CompareJoined(const std::array<std::string_view, 3>& x, const std::array<std::string_view, 3>& y) {
  std::size_t i = 0, j = 0, pi = 0, pj = 0;
  for (;;) {
    while (i < x.size() && pi == x[i].size()) ++i, pi = 0;
    while (j < y.size() && pj == y[j].size()) ++j, pj = 0;
    if (i == x.size() || j == y.size()) return (i == x.size() ? 0 : 1) - (j == y.size() ? 0 : 1);
    const auto a = static_cast<unsigned char>(x[i][pi++]), b = static_cast<unsigned char>(y[j][pj++]);
    if (a != b) return a < b ? -1 : 1;
  }
}

// A name's rank among the names a line can show: the roster's, and blanks for a number beyond it.
using NameRank = std::uint8_t;
constexpr int kNameRankBits = std::numeric_limits<NameRank>::digits;
static_assert(kMaxStudents + 2 <= std::numeric_limits<NameRank>::max() + 1,
              "every roster name and the blank name must have a rank of their own");
// The date's six bytes as the line has them (year, month, day).
constexpr int kDateBits = 48;
static_assert(kNameRankBits + kDateBits <= 64, "a name and a date must fit one key value");

// The loaded records as the keys see them: a record, its name's rank and its date.
class KeyedRecords {
 public:
  KeyedRecords(std::string_view bytes, const std::vector<std::string>& names) : bytes_(bytes) {
    // The names padded as a line shows them, each one's rank among them.
    std::vector<std::string> shown;
    for (const auto& name : names) shown.push_back(PadField(name, kNameWidth));
    shown.push_back(std::string(kNameWidth, ' '));
    ranked_ = shown;
    std::sort(ranked_.begin(), ranked_.end());
    ranked_.erase(std::unique(ranked_.begin(), ranked_.end()), ranked_.end());
    for (const auto& name : shown)
      rankOf_.push_back(
          static_cast<NameRank>(std::lower_bound(ranked_.begin(), ranked_.end(), name) - ranked_.begin()));
  }
  std::size_t Count() const { return bytes_.size() / R::kLength; }
  std::string_view Record(std::size_t k) const { return bytes_.substr(k * R::kLength, R::kLength); }
  std::uint64_t Name(std::string_view rec) const {
    const int number = FieldValue(R::FieldText(rec, R::kStudent));
    const std::size_t blank = rankOf_.size() - 1;
    return rankOf_[number >= 0 && static_cast<std::size_t>(number) < blank ? static_cast<std::size_t>(number) : blank];
  }
  std::string_view RankedName(std::uint64_t rank) const { return ranked_[static_cast<std::size_t>(rank)]; }
  static std::uint64_t Date(std::string_view rec) {
    const std::string_view date = R::FieldText(rec, R::kDate);
    return BytesValue(date.substr(4, 2)) << 32 | BytesValue(date.substr(0, 4));
  }
  // The name, then the date: the order of a line's first bytes.
  std::uint64_t NameThenDate(std::string_view rec) const { return Name(rec) << kDateBits | Date(rec); }

 private:
  std::string_view bytes_;
  std::vector<std::string> ranked_;
  std::vector<NameRank> rankOf_;  // by student number; the last, the blank name
};

// What the key of one record is made of, small and compared as numbers, so a sort of a million
// touches no record: the main part (name and date in the order of the rule) and an extra part
// compared first (the percent key's three bytes, the lesson's place in the load's lesson names).
struct KeyParts {
  std::uint64_t main;
  std::uint32_t extra;
  std::uint32_t at;  // the record's place in the load
};

// The extra part first, then the main one. An object, not a function, so that the sort inlines it
// rather than calling through a pointer for each of its comparisons.
constexpr auto ByParts = [](const KeyParts& a, const KeyParts& b) {
  if (a.extra != b.extra) return a.extra < b.extra ? -1 : 1;
  return CompareValues(a.main, b.main);
};

// The ranks of the records' keys (equal keys, equal ranks) into rank by place; returns the top rank.
template <class Build, class Compare>
std::uint32_t RankRecords(const KeyedRecords& records, std::vector<std::uint32_t>& rank, Build build, Compare compare) {
  std::vector<KeyParts> parts(records.Count());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    parts[k] = build(records.Record(k));
    parts[k].at = static_cast<std::uint32_t>(k);
  }
  std::sort(parts.begin(), parts.end(), [&](const KeyParts& a, const KeyParts& b) { return compare(a, b) < 0; });
  std::uint32_t top = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0 && compare(parts[k - 1], parts[k]) != 0) ++top;
    rank[parts[k].at] = top;
  }
  return top;
}

// One key builder per rule, each keying as the rule's key text would (LoadRecordLines).

std::uint32_t RankByName(const KeyedRecords& r, std::vector<std::uint32_t>& rank) {
  return RankRecords(
      r, rank,
      [&](std::string_view rec) {
        return KeyParts{r.NameThenDate(rec), 0, 0};
      },
      ByParts);
}

std::uint32_t RankByPercent(const KeyedRecords& r, std::vector<std::uint32_t>& rank) {
  return RankRecords(
      r, rank,
      [&](std::string_view rec) {
        const std::string percent = PercentKey(R::FieldText(rec, R::kAttempted), R::FieldText(rec, R::kCorrect));
        return KeyParts{r.NameThenDate(rec), static_cast<std::uint32_t>(BytesValue(percent)), 0};
      },
      ByParts);
}

std::uint32_t RankByDate(const KeyedRecords& r, std::vector<std::uint32_t>& rank) {
  return RankRecords(
      r, rank,
      [&](std::string_view rec) {
        return KeyParts{KeyedRecords::Date(rec) << kNameRankBits | r.Name(rec), 0, 0};
      },
      ByParts);
}

std::uint32_t RankByLesson(const KeyedRecords& r, std::vector<std::uint32_t>& rank) {
  // Each lesson named once, by its code and lesson fields.
  std::vector<std::string> lessonNames;
  std::unordered_map<std::string, std::uint32_t> lessonOf;    // by name
  std::unordered_map<std::uint64_t, std::uint32_t> lessonAt;  // by code and lesson fields
  const auto build = [&](std::string_view rec) {
    const std::string_view code = LineCode(rec), fields = rec.substr(R::kMode.at, 4);
    const std::uint64_t id = BytesValue(code) << 32 | BytesValue(fields);
    auto found = lessonAt.find(id);
    if (found == lessonAt.end()) {
      std::string lesson = GetLessonName(code, fields.substr(0, 2), fields.substr(2, 2));
      const auto named = lessonOf.emplace(std::move(lesson), static_cast<std::uint32_t>(lessonNames.size()));
      if (named.second) lessonNames.push_back(named.first->first);
      found = lessonAt.emplace(id, named.first->second).first;
    }
    return KeyParts{r.NameThenDate(rec), found->second, 0};
  };
  // A lesson's name joined to the name and date: where the lessons differ, a shorter one may meet
  // the other's letters with the name's, which sort either way.
  const auto joined = [&](const KeyParts& p, std::string& out) {
    const std::uint64_t d = p.main & ((std::uint64_t{1} << kDateBits) - 1);
    for (int i = 0; i < 6; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>(d >> (40 - 8 * i) & 0xff);
    return std::array<std::string_view, 3>{lessonNames[p.extra], r.RankedName(p.main >> kDateBits), out};
  };
  std::string da(6, ' '), db(6, ' ');
  return RankRecords(r, rank, build, [&](const KeyParts& a, const KeyParts& b) {
    if (a.extra == b.extra) return CompareValues(a.main, b.main);
    return CompareJoined(joined(a, da), joined(b, db));
  });
}

// The whole line: after the name and date, the code and the rest of the record as the line has them.
std::uint32_t RankByWholeLine(const KeyedRecords& r, std::vector<std::uint32_t>& rank) {
  return RankRecords(
      r, rank,
      [&](std::string_view rec) {
        return KeyParts{r.NameThenDate(rec), 0, 0};
      },
      [&](const KeyParts& a, const KeyParts& b) {
        if (const int c = CompareValues(a.main, b.main)) return c;
        const std::string_view ra = r.Record(a.at), rb = r.Record(b.at);
        if (const int c = CompareBytes(LineCode(ra), LineCode(rb))) return c;
        return CompareBytes(ra.substr(R::kMode.at), rb.substr(R::kMode.at));
      });
}

}  // namespace

int LoadRecordLines(int student, KeyRule rule, std::string* error, std::string* notice) {
  // The previous load goes first, so a reload never holds two files at once.
  std::string().swap(gRecordBytes);
  std::vector<std::uint32_t>().swap(gRecordOrder);
  // Results of this run still waiting for the file belong in the list.
  StorePendingRecords(gFileLockWaitMs);
  gRecordBytes = ReadResultBytes(error, notice);
  constexpr std::size_t len = R::kLength;
  if (student != -1) {
    // Only the selected records are kept, moved up in place.
    std::size_t kept = 0;
    for (std::size_t at = 0; at + len <= gRecordBytes.size(); at += len) {
      if (FieldValue(R::FieldText(std::string_view(gRecordBytes).substr(at, len), R::kStudent)) != student) continue;
      if (kept != at) std::copy_n(gRecordBytes.data() + at, len, gRecordBytes.data() + kept);
      kept += len;
    }
    gRecordBytes.resize(kept);
    gRecordBytes.shrink_to_fit();
  }
  const std::size_t n = gRecordBytes.size() / len;
  // One read of the roster names every record; rows without names are told, never shown as if
  // the students had none.
  std::string rosterError;
  gRecordNames = n == 0 ? std::vector<std::string>{} : LoadStudentNames(&rosterError);
  if (!rosterError.empty() && notice)
    *notice += (notice->empty() ? "" : "\r\n\r\n") +
               ("The records are listed without the students' names. " + rosterError);
  gRecordOrder.resize(n);
  std::iota(gRecordOrder.begin(), gRecordOrder.end(), 0u);
  if (n < 2) return static_cast<int>(n);

  const KeyedRecords records(gRecordBytes, gRecordNames);
  std::vector<std::uint32_t> rank(n, 0);
  std::uint32_t top = 0;  // any other sort type: every key alike
  if (rule == KeyRule::WholeLine) {
    top = RankByWholeLine(records, rank);
  } else {
    switch (static_cast<SortRule>(gSortType)) {
      case SortRule::Name: top = RankByName(records, rank); break;
      case SortRule::Percent: top = RankByPercent(records, rank); break;
      case SortRule::Date: top = RankByDate(records, rank); break;
      case SortRule::Lesson: top = RankByLesson(records, rank); break;
    }
  }
  gRecordOrder = ExchangeSortOrder(std::move(rank), top, gSortDirection);
  return static_cast<int>(n);
}

std::string RecordLineAt(int k) {
  if (k < 1 || static_cast<std::size_t>(k) > gRecordOrder.size()) return {};
  const std::size_t at = static_cast<std::size_t>(gRecordOrder[static_cast<std::size_t>(k - 1)]) * R::kLength;
  if (at + R::kLength > gRecordBytes.size()) return {};
  return MakeRecordLine(std::string_view(gRecordBytes).substr(at, R::kLength), gRecordNames);
}

}  // namespace records
