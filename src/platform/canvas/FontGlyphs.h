#pragma once
// The canvas's font cache (private to the canvas): each face, size and style is built once, with
// the glyph and the whole-pixel advance of every byte, so that drawing a run needs no text layout
// and the same text always gives the same pixels.
#include <QFont>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace platform {

struct FontGlyphs {
  // A run of set pixels on one row of a glyph, relative to the character cell's top-left
  // corner; x1 exclusive.
  struct Span {
    short y, x0, x1;
  };

  QFont font;
  int ascent = 0;
  int height = 0;
  std::array<int, 256> advance{};
  std::array<std::vector<Span>, 256> spans{};
  std::array<bool, 256> known{};

  // The glyphs at a device pixel ratio other than 1, in device pixels from the device pixel of
  // the character cell's top-left corner; advances stay those of ratio 1.
  struct Dense {
    double ratio = 1.0;
    std::array<std::vector<Span>, 256> spans{};
    std::array<bool, 256> known{};
  };
  std::vector<std::unique_ptr<Dense>> dense;

  Dense& At(double ratio);
  // Renders one character once and keeps its pixels as spans.
  void Learn(unsigned char b);
  // The character drawn through the ratio's scale, so that the font renders it at the screen's
  // density rather than enlarging the pixels of ratio 1.
  void LearnDense(Dense& d, unsigned char b);
  // The advance of b, learning it first when needed.
  int Advance(unsigned char b) {
    if (!known[b]) Learn(b);
    return advance[b];
  }

  // The one cache entry for a classic face, size and style; entries live as long as the program.
  static FontGlyphs& For(const std::string& name, double size, bool bold, bool italic, bool underline, bool strike);

 private:
  static void Scan(const QImage& img, int pad, std::vector<Span>& out);
};

}  // namespace platform
