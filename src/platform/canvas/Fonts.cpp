/*
 * Maps classic face names to installed faces and builds QFonts set to draw as the classic platform
 * did. FaceFor lower-cases ASCII letters, looks the name up in a fixed table and returns unknown
 * names unchanged. MakeFont builds on FaceFor, and MeasureCharacterAdvances measures a MakeFont
 * font's least and greatest advances over the printable characters.
 */
#include "platform/canvas/Fonts.h"

#include "platform/canvas/Units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <map>

namespace platform {

std::string FaceFor(const std::string& classicName) {
  static const std::map<std::string, std::string> table = {
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"arial", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"ms sans serif", "Liberation Sans Narrow"},
      {"verdana", "DejaVu Sans"},
  };
  std::string key;
  // Only A to Z are folded, so names with other capitals or with spaces in other places fall
  // through unchanged.
  for (char c : classicName) key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  const auto it = table.find(key);
  return it != table.end() ? it->second : classicName;
}

QFont MakeFont(const std::string& classicName, double points, bool bold, bool italic, bool underline, bool strikeout) {
  QFont f(QString::fromStdString(FaceFor(classicName)));
  // The pixel size is at least 1, so zero or tiny point sizes still make a usable font.
  f.setPixelSize(std::max(1, PointsToPixels(points)));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeout);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

CharacterAdvances MeasureCharacterAdvances(const std::string& classicName, double points, bool bold, double ratio) {
  // The font meets the picture as a canvas's drawing does: on an image of that pixel ratio.
  QImage picture(1, 1, QImage::Format_RGB32);
  // A ratio of zero or less is treated as 1.
  picture.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
  const QFontMetricsF m(MakeFont(classicName, points, bold), &picture);
  // Both bounds start at the space's advance, so code 32 is covered before the loop measures 33 to
  // 126.
  CharacterAdvances a{m.horizontalAdvance(QChar(' ')), m.horizontalAdvance(QChar(' '))};
  for (char16_t c = 33; c < 127; ++c) {
    const double w = m.horizontalAdvance(QChar(c));
    a.narrowest = std::min(a.narrowest, w);
    a.widest = std::max(a.widest, w);
  }
  return a;
}

}  // namespace platform
