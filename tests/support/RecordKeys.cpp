/*
 * Builds sort keys for record lines and sorts a key vector and a line vector together from index 1
 * up, leaving entry 0 untouched. SortKey puts a percent, date or lesson-name field before the
 * padded name and date. SortParallelArrays ranks the keys and lets records::ExchangeSortOrder
 * order the ranks.
 */
#include "RecordKeys.h"

#include "records/Files.h"
#include "records/RecordsDisplay.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace kwtest {

namespace {

// RecordLine fields (0-based offset, width): name 21, year 2, month and day 4, code 2, the two lesson
// fields, attempted and correct.
constexpr std::size_t kYear = 21, kNameAndDate = 27, kCode = 27, kPart1 = 29, kPart2 = 31, kAttempted = 33,
                      kCorrect = 36;

// An offset at or past the line's end gives an empty field instead of reaching substr, which
// throws when the offset is past the end.
std::string_view Field(std::string_view line, std::size_t at, std::size_t width) {
  return at >= line.size() ? std::string_view() : line.substr(at, width);
}

std::string PercentField(std::string_view line) {
  const int attempted = records::FieldValue(Field(line, kAttempted, 3));
  const int correct = records::FieldValue(Field(line, kCorrect, 3));
  if (correct == 0) return "   ";
  // The percent is truncated: 2 correct of 3 attempted gives 66, shown as " 66". Correct answers
  // with none attempted count as 100.
  const int p = attempted == 0 ? 100 : static_cast<int>((static_cast<double>(correct) / attempted) * 100.0);
  const std::string digits = std::to_string(p);
  return digits.size() >= 3 ? digits.substr(digits.size() - 3) : std::string(3 - digits.size(), ' ') + digits;
}

}  // namespace

std::string SortKey(std::string_view line, int sortType) {
  const std::string nameDate = records::PadField(line, static_cast<int>(kNameAndDate));
  switch (sortType) {
    case 1: return nameDate;
    case 2: return PercentField(line) + nameDate;
    // The six date bytes from offset 21 come before the 21-byte name, so dates sort first.
    case 3: return nameDate.substr(kYear) + nameDate.substr(0, kYear);
    case 4:
      return records::GetLessonName(Field(line, kCode, 2), Field(line, kPart1, 2), Field(line, kPart2, 2)) + nameDate;
    default: return {};
  }
}

void SortParallelArrays(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last) {
  const int first = 1;
  if (direction != 1 && direction != 2) return;
  // Clamped to the last index both vectors hold, so fewer than two entries from index 1 leave both
  // vectors as they were.
  last = std::min({last, static_cast<int>(keys.size()) - 1, static_cast<int>(lines.size()) - 1});
  if (last <= first) return;
  const std::size_t n = static_cast<std::size_t>(last - first + 1);
  // Equal keys equal ranks, in the keys' order (bytes, a prefix first).
  std::vector<std::uint32_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0u);
  std::sort(byKey.begin(), byKey.end(),
            [&](std::uint32_t a, std::uint32_t b) { return keys[first + a] < keys[first + b]; });
  std::vector<std::uint32_t> rank(n);
  std::uint32_t top = 0;
  for (std::size_t k = 0; k < n; ++k) {
    // Ranks are dense: keys "b", "a", "b" get ranks 1, 0, 1 and top ends at 1.
    if (k > 0 && keys[first + byKey[k - 1]] != keys[first + byKey[k]]) ++top;
    rank[byKey[k]] = top;
  }
  const std::vector<std::uint32_t> order = records::ExchangeSortOrder(std::move(rank), top, direction);
  std::vector<std::string> sortedKeys(n), sortedLines(n);
  for (std::size_t k = 0; k < n; ++k) {
    sortedKeys[k] = std::move(keys[first + order[k]]);
    sortedLines[k] = std::move(lines[first + order[k]]);
  }
  std::move(sortedKeys.begin(), sortedKeys.end(), keys.begin() + first);
  std::move(sortedLines.begin(), sortedLines.end(), lines.begin() + first);
}

}  // namespace kwtest
