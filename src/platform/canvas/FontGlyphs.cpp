/*
 * Builds and keeps the glyphs of the canvas's fonts. Each byte is decoded by Decode1252, drawn
 * once onto a transparent image and kept as rows of set-pixel spans with its whole-pixel advance.
 * For returns one entry per upper-cased face name, pixel size and style; it creates the entry on
 * first request and measures its ascent and height. Learn fills the logical spans, and LearnDense
 * fills the device-pixel spans of a ratio set from At. No entry is ever removed.
 */
#include "platform/canvas/FontGlyphs.h"

#include "platform/Text.h"
#include "platform/canvas/Fonts.h"
#include "platform/canvas/Units.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>

namespace platform {

FontGlyphs::Dense& FontGlyphs::At(double ratio) {
  // Ratios are compared exactly, and a miss adds a new set.
  for (auto& d : dense)
    if (d->ratio == ratio) return *d;
  dense.push_back(std::make_unique<Dense>());
  dense.back()->ratio = ratio;
  return *dense.back();
}

void FontGlyphs::Scan(const QImage& img, int pad, std::vector<Span>& out) {
  const int width = img.width(), rows = img.height();
  for (int y = 0; y < rows; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < width) {
      // A pixel counts as set when it is at least half opaque.
      if (qAlpha(line[x]) < 128) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < width && qAlpha(line[x]) >= 128) ++x;
      // Coordinates move back by the padding so that they are relative to the cell's corner; ink
      // left of or above the cell gives negative values, so with pad 16 a pixel at x 14 is stored
      // at -2.
      out.push_back({static_cast<short>(y - pad), static_cast<short>(x0 - pad), static_cast<short>(x - pad)});
    }
  }
}

void FontGlyphs::LearnDense(Dense& d, unsigned char b) {
  d.known[b] = true;
  if (!known[b]) Learn(b);
  const QString s = Decode1252(std::string(1, static_cast<char>(b)));
  if (s.isEmpty()) return;
  const QFontMetrics m(font);
  const int px = font.pixelSize();
  // The padding and the image grow with the ratio: a 16-pixel font at ratio 1.5 gets a padding of
  // 24. The room of three and two ems keeps ink that overhangs the cell on the image.
  const int pad = static_cast<int>(std::ceil(px * d.ratio));
  QImage img(static_cast<int>(std::ceil((advance[b] + 3 * px) * d.ratio)),
             static_cast<int>(std::ceil((m.height() + 2 * px) * d.ratio)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.translate(pad, pad);
    p.scale(d.ratio, d.ratio);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(0, ascent), s);
  }
  Scan(img, pad, d.spans[b]);
}

void FontGlyphs::Learn(unsigned char b) {
  known[b] = true;
  const QString s = Decode1252(std::string(1, static_cast<char>(b)));
  const QFontMetrics m(font);
  // A byte that decodes to nothing gets a blank's advance and no spans.
  if (s.isEmpty()) {
    // A byte with no character draws nothing but still takes a blank's room.
    advance[b] = m.horizontalAdvance(QChar(' '));
    return;
  }
  advance[b] = m.horizontalAdvance(s);
  const int pad = font.pixelSize();
  QImage img(advance[b] + 3 * pad, m.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(pad, pad + ascent), s);
  }
  Scan(img, pad, spans[b]);
}

FontGlyphs& FontGlyphs::For(const std::string& name, double size, bool bold, bool italic, bool underline, bool strike) {
  static std::map<std::string, std::unique_ptr<FontGlyphs>> cache;
  // The key uses the pixel size rather than the points, so point sizes that give the same pixel
  // size share an entry; "Arial" at 13 pixels in bold gives ARIAL|13b.
  std::string key = UCase(name) + "|" + std::to_string(PointsToPixels(size)) + (bold ? "b" : "") + (italic ? "i" : "") +
                    (underline ? "u" : "") + (strike ? "s" : "");
  auto it = cache.find(key);
  if (it == cache.end()) {
    auto e = std::make_unique<FontGlyphs>();
    e->font = MakeFont(name, size, bold, italic, underline, strike);
    const QFontMetrics m(e->font);
    e->ascent = m.ascent();
    e->height = m.height();
    it = cache.emplace(key, std::move(e)).first;
  }
  return *it->second;
}

}  // namespace platform
