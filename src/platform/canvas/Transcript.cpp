// The two transcripts of a canvas: the plain one, what was printed where, and the speakable one,
// read in rows as a screen reader says it.
#include "platform/canvas/Transcript.h"

#include "platform/MathSpeech.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace platform {

void Transcript::Record(int x, int y, int end, int height, const std::string& text) {
  printed_.push_back({x, y, text, end, height, false});
}

namespace {
// Whether a fill covers a piece from x to end whose line of text is height high from y: its whole
// width, and the middle half of its line, where its letters are. A piece may end a pixel past the
// fill: an eraser of a row of cells stops short of the last cell's blank edge.
bool Covers(int left, int top, int right, int bottom, int x, int y, int end, int height) {
  const int quarter = std::max(height, 1) / 4;
  const int middle = y + std::max(height, 1) / 2;
  return left <= x && end <= right + 1 && top <= middle - quarter && middle + quarter < bottom;
}
}  // namespace

void Transcript::PaintedOver(int left, int top, int right, int bottom) {
  for (Entry& e : printed_)
    if (!e.erased && Covers(left, top, right, bottom, e.x, e.y, e.end, e.height)) e.erased = true;
  std::erase_if(speech_, [=](const Spoken& e) {
    return Covers(left, top, right, bottom, e.x, e.y, std::max(e.end, e.x), e.height);
  });
}

void Transcript::Clear() {
  printed_.clear();
  speech_.clear();
  places_.clear();
}

std::string Transcript::Text() const {
  std::vector<Entry> entries = printed_;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::string out;
  int lastY = 0;
  bool first = true;
  for (const auto& e : entries) {
    if (!first && e.y != lastY) out += "\n";
    out += e.text;
    lastY = e.y;
    first = false;
  }
  return out;
}

namespace {
// Pieces further apart than this on one row are read apart: with a blank, each on its own.
constexpr int kGapPx = 6;
}  // namespace

void Transcript::Say(int x, int y, int end, int height, const std::string& text, bool exponent) {
  if (held_ > 0 || text.empty()) return;
  speech_.push_back({x, y, end, text, exponent, height});
}

std::vector<std::string> Transcript::SpokenLines() const {
  return SpokenLines(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

std::vector<std::string> Transcript::SpokenLines(int top, int bottom) const {
  std::vector<Spoken> entries;
  std::copy_if(speech_.begin(), speech_.end(), std::back_inserter(entries),
               [top, bottom](const Spoken& e) { return e.y >= top && e.y < bottom; });
  for (const PictureLine& line : pictureWords_)
    if (line.y >= top && line.y < bottom) entries.push_back({0, line.y, 0, line.words, false, 0});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Spoken& a, const Spoken& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::string> rows;
  size_t i = 0;
  while (i < entries.size()) {
    // The row as it is written, an exponent's characters gathered into one exponent; then in words.
    const int y = entries[i].y;
    std::string row;
    int end = entries[i].x;
    while (i < entries.size() && entries[i].y == y) {
      const Spoken& e = entries[i];
      if (e.x > end + kGapPx && !row.empty()) row += kApart;
      if (e.exponent) {
        std::string run;
        for (; i < entries.size() && entries[i].y == y && entries[i].exponent; ++i) {
          run += entries[i].text;
          end = entries[i].end;
        }
        row += ExponentMarkup(run);
        continue;
      }
      row += e.text;
      end = std::max(end, e.end);
      ++i;
    }
    rows.push_back(row);
  }
  // A row is read with its neighbours, which tell how a sentence wrapped at its ends goes on.
  std::vector<std::string> lines = SpokenRows(rows);
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

}  // namespace platform
