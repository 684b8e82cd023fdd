#include "platform/Surface.h"

#include "platform/Desktop.h"
#include "platform/PlatformState.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace platform {

Surface::Surface(QWidget* parent, std::string name) : QWidget(parent), name_(std::move(name)) {
  InstallSurfaceAccessibility();
  setObjectName(QString::fromStdString(name_));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  MatchRatio(false);
  RenewSurfaceAccessible(*this);
}

Surface::~Surface() { DropNews(false); }

void Surface::SetBounds(double left, double top, double width, double height) {
  bounds_ = {left, top, width, height};
  boundsSet_ = true;
  ApplyGeometry();
}

void Surface::SetTop(double v) { SetBounds(Left(), v, Width(), Height()); }
void Surface::SetHeight(double v) { SetBounds(Left(), Top(), Width(), v); }
double Surface::Left() const { return bounds_.left; }
double Surface::Top() const { return bounds_.top; }
double Surface::Width() const { return bounds_.width; }
double Surface::Height() const { return bounds_.height; }

void Surface::ApplyGeometry() {
  platform::SetBounds(this, bounds_);
  ResizeImage(std::max(0, width() - 2 * BorderPx()), std::max(0, height() - 2 * BorderPx()));
  if (shown_)
    if (auto* box = dynamic_cast<Surface*>(parentWidget())) box->ChildShown(*this);
}

double Surface::WantedRatio() const {
  const double r = gPlatformState.pixelRatioOverride ? *gPlatformState.pixelRatioOverride : devicePixelRatioF();
  return r > 0 ? r : 1.0;
}

void Surface::SetBorderStyle(int style) {
  const int before = BorderPx();
  borderStyle_ = style == 1 ? 1 : 0;
  if (boundsSet_) ApplyGeometry();
  // Children sit inside the border: move them with it.
  if (BorderPx() != before)
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->property("kwLeft").isValid()) platform::SetBounds(child, GetBounds(child));
  update();
}

void Surface::setVisible(bool visible) {
  shown_ = visible;
  QWidget::setVisible(visible);
  if (visible)
    if (auto* box = dynamic_cast<Surface*>(parentWidget())) box->ChildShown(*this);
}

void Surface::SetGrowDown(int step, int margin) {
  growStep_ = std::max(0, step);
  growMargin_ = std::max(0, margin);
  WatchInk(growStep_ > 0 ? growMargin_ : -1);
}

void Surface::InkReaches(int bottom) {
  const int h = InnerHeightPx();
  if (growStep_ == 0 || bottom + growMargin_ <= h) return;
  const int steps = (bottom + growMargin_ - h + growStep_ - 1) / growStep_;
  SetHeight(Height() + steps * growStep_ * ContainerUnitsPerPixel(this));
  if (onGrow) onGrow();
}

void Surface::ChildShown(const QWidget& child) { InkReaches(child.geometry().bottom() + 1 - BorderPx()); }

void Surface::PictureChanged() {
  if (!autoSize_) return;
  const QImage& p = Picture();
  const double u = ContainerUnitsPerPixel(this);
  const double w = std::lround(p.width() / p.devicePixelRatio()), h = std::lround(p.height() / p.devicePixelRatio());
  SetBounds(Left(), Top(), (w + 2 * BorderPx()) * u, (h + 2 * BorderPx()) * u);
}

void Surface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int b = BorderPx();
  if (b > 0) {
    const int w = width(), h = height();
    // Sunken 3-D edge: dark above and left, light below and right.
    p.fillRect(0, 0, w, 1, FromBgr(kGray));
    p.fillRect(0, 0, 1, h, FromBgr(kGray));
    p.fillRect(1, 1, w - 2, 1, FromBgr(kDarkGray));
    p.fillRect(1, 1, 1, h - 2, FromBgr(kDarkGray));
    p.fillRect(0, h - 1, w, 1, FromBgr(kWhite));
    p.fillRect(w - 1, 0, 1, h, FromBgr(kWhite));
    p.fillRect(1, h - 2, w - 2, 1, FromBgr(kWarmGray));
    p.fillRect(w - 2, 1, 1, h - 2, FromBgr(kWarmGray));
  }
  p.drawImage(b, b, Image());
  if (ShowsKeyboardFocus(*this)) DrawFocusMark(p, rect().adjusted(b, b, -b, -b));
}

// The focus changes only the mark, and the mark shows only where the keyboard has moved the focus in
// the window: the rest of the box is painted as it was. A box as large as the question would else be
// painted and handed to the window system whole each time its window loses the focus to a dialog
// (the verdict) or gets it back, just as a screen reader reads the dialog.
// (The toolkit's own handling repaints the whole widget; a box takes no input method to hide.)
void Surface::focusInEvent(QFocusEvent*) { UpdateFocusMark(); }

void Surface::focusOutEvent(QFocusEvent*) { UpdateFocusMark(); }

void Surface::UpdateFocusMark() {
  if (!window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  const int b = BorderPx();
  const QRect r = rect().adjusted(b, b, -b, -b);
  const int w = std::min({kFocusMarkPx, r.width() / 2, r.height() / 2});
  update(QRegion(r).subtracted(QRegion(r.adjusted(w, w, -w, -w))));
}

bool Surface::event(QEvent* e) {
  // A move to a screen of another density: draw what is drawn again at the new one.
  if (e->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || e->type() == QEvent::DevicePixelRatioChange
#endif
  )
    MatchRatio(true);
  return QWidget::event(e);
}

void Surface::mousePressEvent(QMouseEvent* e) { e->accept(); }

void Surface::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

}  // namespace platform
