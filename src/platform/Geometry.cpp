#include "platform/Geometry.h"

#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

QColor FromBgr(long bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

long ToBgr(const QColor& c) {
  return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}

long QBColor(int n) {
  static const long table[16] = {kBlack, kNavy, kDarkGreen, kTeal, kMaroon, kPurple,  kOlive,  kLightGray,
                                 kGray,  kBlue, kGreen,     kCyan, kRed,    kMagenta, kYellow, kWhite};
  return table[n & 15];
}

int PointsToPixels(double points) { return static_cast<int>(std::nearbyint(points * 96.0 / 72.0)); }

double SnapPoints(double points) { return PointsToPixels(points) * 0.75; }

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
  for (char c : classicName) key.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  const auto it = table.find(key);
  return it != table.end() ? it->second : classicName;
}

QFont MakeFont(const std::string& classicName, double points, bool bold, bool italic, bool underline, bool strikeout) {
  QFont f(QString::fromStdString(FaceFor(classicName)));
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
  // The font meets the picture as a surface's drawing does: on an image of that pixel ratio.
  QImage picture(1, 1, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
  const QFontMetricsF m(MakeFont(classicName, points, bold), &picture);
  CharacterAdvances a{m.horizontalAdvance(QChar(' ')), m.horizontalAdvance(QChar(' '))};
  for (char16_t c = 33; c < 127; ++c) {
    const double w = m.horizontalAdvance(QChar(c));
    a.narrowest = std::min(a.narrowest, w);
    a.widest = std::max(a.widest, w);
  }
  return a;
}

void ApplyFont(QWidget* w, const std::string& classicName, double points, bool bold, bool italic) {
  QFont f = MakeFont(classicName, points, bold, italic);
  // Widget text may be smoothed; only drawing surfaces need exact pixels.
  f.setStyleStrategy(QFont::PreferDefault);
  w->setFont(f);
}

void ApplyColors(QWidget* w, long backColor, long foreColor) {
  QPalette p = w->palette();
  if (backColor >= 0) {
    p.setColor(QPalette::Window, FromBgr(backColor));
    p.setColor(QPalette::Button, FromBgr(backColor));
    w->setAutoFillBackground(true);
  }
  if (foreColor >= 0) {
    p.setColor(QPalette::WindowText, FromBgr(foreColor));
    p.setColor(QPalette::ButtonText, FromBgr(foreColor));
    p.setColor(QPalette::Text, FromBgr(foreColor));
  }
  w->setPalette(p);
}

double ContainerUnitsPerPixel(const QWidget* w) {
  if (const auto* s = dynamic_cast<const Surface*>(w->parentWidget())) return s->UnitsPerPixel();
  return TwipsPerPixel;
}

namespace {
// A child of a bordered box is placed in the box's drawing area, inside the border.
int ContainerBorderPx(const QWidget* w) {
  if (const auto* s = dynamic_cast<const Surface*>(w->parentWidget())) return s->BorderPx();
  return 0;
}
}  // namespace

void SetBounds(QWidget* w, const Bounds& b) {
  w->setProperty("kwLeft", b.left);
  w->setProperty("kwTop", b.top);
  w->setProperty("kwWidth", b.width);
  w->setProperty("kwHeight", b.height);
  const double u = ContainerUnitsPerPixel(w);
  const int x = PixelRound(b.left / u), y = PixelRound(b.top / u);
  const int wd = std::max(0, PixelRound(b.width / u)), ht = std::max(0, PixelRound(b.height / u));
  const int border = ContainerBorderPx(w);
  w->setGeometry(x + border, y + border, wd, ht);
}

Bounds GetBounds(const QWidget* w) {
  Bounds b;
  if (w->property("kwLeft").isValid()) {
    b.left = w->property("kwLeft").toDouble();
    b.top = w->property("kwTop").toDouble();
    b.width = w->property("kwWidth").toDouble();
    b.height = w->property("kwHeight").toDouble();
    return b;
  }
  const double u = ContainerUnitsPerPixel(w);
  const int border = ContainerBorderPx(w);
  const QRect g = w->geometry();
  return {(g.x() - border) * u, (g.y() - border) * u, g.width() * u, g.height() * u};
}

}  // namespace platform
