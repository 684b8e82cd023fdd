/*
 * Places and styles plain widgets: fonts and colours go straight onto the widget, while bounds are
 * kept in container units and turned into pixels. SetBounds stores the requested bounds as widget
 * properties, which GetBounds returns unchanged instead of rounding them back through pixels. A
 * PlacesChildren parent supplies its own units per pixel and border; any other parent uses twips
 * and no border.
 */
#include "platform/Geometry.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

void ApplyFont(QWidget* w, const std::string& classicName, double points, bool bold, bool italic) {
  QFont f = MakeFont(classicName, points, bold, italic);
  // Widget text may be smoothed; only drawing surfaces need exact pixels.
  f.setStyleStrategy(QFont::PreferDefault);
  w->setFont(f);
}

void ApplyColors(QWidget* w, long backColor, long foreColor) {
  QPalette p = w->palette();
  // A negative colour leaves that palette entry as it is, and the background is filled only when
  // one is given.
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
  if (const auto* s = dynamic_cast<const PlacesChildren*>(w->parentWidget())) return s->ChildUnitsPerPixel();
  return TwipsPerPixel;
}

namespace {
// A child of a bordered box is placed in the box's drawing area, inside the border.
int ContainerBorderPx(const QWidget* w) {
  if (const auto* s = dynamic_cast<const PlacesChildren*>(w->parentWidget())) return s->ChildBorderPx();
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
  // Negative sizes become zero pixels.
  const int wd = std::max(0, PixelRound(b.width / u)), ht = std::max(0, PixelRound(b.height / u));
  const int border = ContainerBorderPx(w);
  // With 15 units per pixel, left 150 gives 10 pixels, then 12 inside a 2-pixel border.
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
  // Used for widgets never given SetBounds: the pixel geometry is converted back, minus the
  // border.
  const double u = ContainerUnitsPerPixel(w);
  const int border = ContainerBorderPx(w);
  const QRect g = w->geometry();
  return {(g.x() - border) * u, (g.y() - border) * u, g.width() * u, g.height() * u};
}

}  // namespace platform
