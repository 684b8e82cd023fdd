#include "platform/Surface.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace platform {

// In SurfaceSpeech.cpp: how a box presents itself to assistive technology.
void InstallSurfaceAccessibility();
void RenewSurfaceAccessible(Surface& box);

Surface::Surface(QWidget* parent, std::string name) : QWidget(parent), name_(std::move(name)) {
  InstallSurfaceAccessibility();
  setObjectName(QString::fromStdString(name_));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  image_ = QImage(0, 0, QImage::Format_RGB32);
  RenewSurfaceAccessible(*this);
}

Surface::~Surface() { EndPaint(); }

void Surface::OwnImage() {
  // A copy handed out earlier shares the pixels; take our own before drawing into them.
  if (!image_.isDetached()) {
    EndPaint();
    image_ = image_.copy();
  }
}

QPainter& Surface::Painter() {
  OwnImage();
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

void Surface::EndPaint() const {
  if (painter_) {
    painter_->end();
    painter_.reset();
    painterPen_ = -1;
  }
}

void Surface::SetBounds(double left, double top, double width, double height) {
  bounds_ = {left, top, width, height};
  boundsSet_ = true;
  ApplyGeometry();
}

void Surface::SetLeft(double v) { SetBounds(v, Top(), Width(), Height()); }
void Surface::SetTop(double v) { SetBounds(Left(), v, Width(), Height()); }
void Surface::SetWidth(double v) { SetBounds(Left(), Top(), v, Height()); }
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

void Surface::ResizeImage(int w, int h) {
  if (w == image_.width() && h == image_.height()) return;
  EndPaint();
  QImage next(w, h, QImage::Format_RGB32);
  next.fill(FromBgr(backColor_));
  if (!image_.isNull() && image_.width() > 0 && image_.height() > 0) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  update();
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
}

void Surface::ReachDown(int bottom) {
  const int h = image_.height();
  if (growStep_ == 0 || bottom + growMargin_ <= h) return;
  const int steps = (bottom + growMargin_ - h + growStep_ - 1) / growStep_;
  SetHeight(Height() + steps * growStep_ * ContainerUnitsPerPixel(this));
  if (onGrow) onGrow();
}

int Surface::InkBottomOf(const QImage& img) const {
  const QImage rgb = img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
  const QRgb back = FromBgr(backColor_).rgb();
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((line[x] & 0xFFFFFF) != (back & 0xFFFFFF)) return y + 1;
  }
  return 0;
}

void Surface::ReachDownWith(const QImage& piece, int dy) {
  if (growStep_ == 0 || dy + piece.height() + growMargin_ <= image_.height()) return;
  if (const int ink = InkBottomOf(piece); ink > 0) ReachDown(dy + ink);
}

void Surface::ChildShown(const QWidget& child) {
  if (growStep_ > 0) ReachDown(child.geometry().bottom() + 1 - BorderPx());
}

void Surface::SetBackColor(long bgr) {
  backColor_ = bgr;
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

void Surface::SetFontName(const std::string& name) {
  fontName_ = name;
  InvalidateFont();
}
void Surface::SetFontSize(double points) {
  fontSize_ = SnapPoints(points);
  InvalidateFont();
}
void Surface::SetFontBold(bool v) {
  bold_ = v;
  InvalidateFont();
}
void Surface::SetFontItalic(bool v) {
  italic_ = v;
  InvalidateFont();
}
void Surface::SetFontUnderline(bool v) {
  underline_ = v;
  InvalidateFont();
}
void Surface::SetFontStrikethru(bool v) {
  strike_ = v;
  InvalidateFont();
}

namespace {
// Fonts are built once per face, size and style, with the glyph and the whole-pixel advance of
// every byte, so that drawing a run needs no text layout.
struct Span {
  short y, x0, x1;  // relative to the character cell's top-left corner; x1 exclusive
};

struct FontEntry {
  QFont font;
  int ascent = 0;
  std::array<int, 256> advance{};
  std::array<std::vector<Span>, 256> spans{};
  std::array<bool, 256> known{};

  // Renders one character once and keeps its pixels as spans, so that drawing a run is a few
  // scanline fills and the same text always gives the same pixels.
  void Learn(unsigned char b) {
    known[b] = true;
    const QString s = Decode1252(std::string(1, static_cast<char>(b)));
    const QFontMetrics m(font);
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
    for (int y = 0; y < img.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      int x = 0;
      while (x < img.width()) {
        if (qAlpha(line[x]) < 128) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x < img.width() && qAlpha(line[x]) >= 128) ++x;
        spans[b].push_back({static_cast<short>(y - pad), static_cast<short>(x0 - pad), static_cast<short>(x - pad)});
      }
    }
  }
};

const FontEntry& CachedFont(const std::string& name, double size, bool bold, bool italic, bool underline, bool strike) {
  static std::map<std::string, std::unique_ptr<FontEntry>> cache;
  std::string key = UCase(name) + "|" + std::to_string(PointsToPixels(size)) + (bold ? "b" : "") + (italic ? "i" : "") +
                    (underline ? "u" : "") + (strike ? "s" : "");
  auto it = cache.find(key);
  if (it == cache.end()) {
    auto e = std::make_unique<FontEntry>();
    e->font = MakeFont(name, size, bold, italic, underline, strike);
    e->ascent = QFontMetrics(e->font).ascent();
    it = cache.emplace(key, std::move(e)).first;
  }
  return *it->second;
}

FontEntry& Entry(const FontEntry& e) { return const_cast<FontEntry&>(e); }
}  // namespace

const QFont& Surface::CurrentFont() const {
  if (!fontValid_) {
    const FontEntry& e = CachedFont(fontName_, fontSize_, bold_, italic_, underline_, strike_);
    font_ = e.font;
    ascent_ = e.ascent;
    fontEntry_ = &e;
    fontValid_ = true;
  }
  return font_;
}

int Surface::FontAscentPx() const {
  CurrentFont();
  return ascent_;
}

void Surface::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  if (mode != ScaleMode::User) {
    scaleLeft_ = 0;
    scaleTop_ = 0;
  }
}

void Surface::Scale(double x1, double y1, double x2, double y2) {
  scaleMode_ = ScaleMode::User;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
}

double Surface::ScaleWidth() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return InnerWidthPx() * static_cast<double>(TwipsPerPixelX);
    case ScaleMode::Pixels: return InnerWidthPx();
    default: return scaleWidth_;
  }
}

double Surface::ScaleHeight() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return InnerHeightPx() * static_cast<double>(TwipsPerPixelY);
    case ScaleMode::Pixels: return InnerHeightPx();
    default: return scaleHeight_;
  }
}

double Surface::ToPxX(double x) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return x / TwipsPerPixelX;
    case ScaleMode::Pixels: return x;
    default: return scaleWidth_ == 0 ? 0 : (x - scaleLeft_) * InnerWidthPx() / scaleWidth_;
  }
}

double Surface::ToPxY(double y) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return y / TwipsPerPixelY;
    case ScaleMode::Pixels: return y;
    default: return scaleHeight_ == 0 ? 0 : (y - scaleTop_) * InnerHeightPx() / scaleHeight_;
  }
}

double Surface::FromPxX(double px) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return px * TwipsPerPixelX;
    case ScaleMode::Pixels: return px;
    default: return InnerWidthPx() == 0 ? 0 : scaleLeft_ + px * scaleWidth_ / InnerWidthPx();
  }
}

double Surface::FromPxY(double py) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return py * TwipsPerPixelY;
    case ScaleMode::Pixels: return py;
    default: return InnerHeightPx() == 0 ? 0 : scaleTop_ + py * scaleHeight_ / InnerHeightPx();
  }
}

double Surface::UnitsPerPixel() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return TwipsPerPixelX;
    case ScaleMode::Pixels: return 1.0;
    default: return InnerWidthPx() == 0 ? 1.0 : std::fabs(scaleWidth_) / InnerWidthPx();
  }
}

QPoint Surface::ToPx(double x, double y) const { return {PixelRound(ToPxX(x)), PixelRound(ToPxY(y))}; }

int Surface::TextWidthPx(const std::string& text) const {
  CurrentFont();
  FontEntry& e = Entry(*static_cast<const FontEntry*>(fontEntry_));
  int w = 0;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (!e.known[b]) e.Learn(b);
    w += e.advance[b];
  }
  return w;
}

double Surface::TextWidth(const std::string& text) const {
  const double px = TextWidthPx(text);
  return std::fabs(FromPxX(px) - FromPxX(0));
}

double Surface::TextHeight(const std::string&) const {
  const double px = QFontMetrics(CurrentFont()).height();
  return std::fabs(FromPxY(px) - FromPxY(0));
}

void Surface::Print(const std::string& text) {
  const QPoint p = ToPx(currentX_, currentY_);
  TextOutPx(p.x(), p.y(), text);
  currentX_ += (ToPxX(1) >= ToPxX(0) ? 1 : -1) * TextWidth(text);
}

void Surface::Record(int x, int y, const std::string& text) { transcript_.push_back({x, y, text}); }

void Surface::TextOutPx(int x, int y, const std::string& text, bool record) {
  if (text.empty()) return;
  CurrentFont();
  FontEntry& e = Entry(*static_cast<const FontEntry*>(fontEntry_));
  if (growStep_ > 0 && foreColor_ != backColor_) {
    int low = 0;
    if (underline_ || strike_) {
      low = y + QFontMetrics(font_).height();
    } else {
      for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (!e.known[b]) e.Learn(b);
        for (const Span& sp : e.spans[b]) low = std::max(low, y + sp.y + 1);
      }
    }
    if (low > 0) ReachDown(low);
  }
  if (image_.isNull()) return;
  if (underline_ || strike_) {
    // Rare: let the painter draw the lines under or through the text.
    QPainter& p = Painter();
    p.setFont(font_);
    p.setPen(FromBgr(foreColor_));
    painterPen_ = foreColor_;
    p.drawText(QPointF(x, y + ascent_), Decode1252(text));
    if (record) Say(x, y, x + TextWidthPx(text), text);
  } else {
    OwnImage();
    const QRgb rgb = FromBgr(foreColor_).rgb();
    const int w = image_.width(), h = image_.height();
    int cx = x;
    for (char ch : text) {
      const auto b = static_cast<unsigned char>(ch);
      if (!e.known[b]) e.Learn(b);
      for (const Span& sp : e.spans[b]) {
        const int py = y + sp.y;
        if (py < 0 || py >= h) continue;
        const int x0 = std::max(0, cx + sp.x0), x1 = std::min(w, cx + sp.x1);
        if (x0 >= x1) continue;
        // Written straight into the image; an open painter draws into the same buffer.
        std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(py)) + x0, x1 - x0, rgb);
      }
      cx += e.advance[b];
    }
    if (record) Say(x, y, cx, text);
  }
  if (record) Record(x, y, text);
}

void Surface::FillRectPx(int left, int top, int right, int bottom, long bgr) {
  if (right <= left || bottom <= top) return;
  if (bgr != backColor_) ReachDown(bottom);
  if (image_.isNull()) return;
  Painter().fillRect(QRect(left, top, right - left, bottom - top), FromBgr(bgr));
}

void Surface::LinePx(int x1, int y1, int x2, int y2, long color) {
  if (color != backColor_) ReachDown(std::max(y1, y2) + drawWidth_ / 2 + 1);
  if (image_.isNull()) return;
  const QColor qc = FromBgr(color);
  const QRgb rgb = qc.rgb();
  if (drawWidth_ <= 1) {
    OwnImage();
    // A one-pixel line as the classic device context draws it: the last point is left out.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (!(x == x2 && y == y2)) {
      // Writing into the image under an open painter is safe: the painter draws into the same
      // unshared buffer.
      if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  QPainter& p = Painter();
  QPen pen(qc);
  painterPen_ = -1;
  pen.setWidth(drawWidth_);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  if (x1 == x2 && y1 == y2)
    p.drawPoint(x1, y1);
  else
    p.drawLine(x1, y1, x2, y2);
}

void Surface::Line(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  LinePx(a.x(), a.y(), b.x(), b.y(), color < 0 ? foreColor_ : color);
  currentX_ = x2;
  currentY_ = y2;
}

void Surface::Box(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  const int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
  const long c = color < 0 ? foreColor_ : color;
  if (drawWidth_ <= 1) {
    FillRectPx(l, t, r + 1, t + 1, c);
    FillRectPx(l, btm, r + 1, btm + 1, c);
    FillRectPx(l, t, l + 1, btm + 1, c);
    FillRectPx(r, t, r + 1, btm + 1, c);
  } else {
    if (c != backColor_) ReachDown(btm + drawWidth_ / 2 + 1);
    if (!image_.isNull()) {
      QPainter& p = Painter();
      QPen pen(FromBgr(c));
      painterPen_ = -1;
      pen.setWidth(drawWidth_);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(l, t, r - l, btm - t));
    }
  }
  currentX_ = x2;
  currentY_ = y2;
}

void Surface::BoxFilled(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  FillRectPx(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1,
             color < 0 ? foreColor_ : color);
  currentX_ = x2;
  currentY_ = y2;
}

void Surface::Circle(double cx, double cy, double r, long color) {
  const QPointF c(ToPxX(cx), ToPxY(cy));
  const double rpx = std::fabs(ToPxX(cx + r) - ToPxX(cx));
  const long ink = color < 0 ? foreColor_ : color;
  if (ink != backColor_ || (fillStyle_ == 0 && fillColor_ != backColor_))
    ReachDown(static_cast<int>(std::ceil(c.y() + rpx + drawWidth_ / 2.0)) + 1);
  if (image_.isNull()) return;
  QPainter& p = Painter();
  QPen pen(FromBgr(ink));
  painterPen_ = -1;
  pen.setWidth(drawWidth_);
  p.setPen(pen);
  p.setBrush(fillStyle_ == 0 ? QBrush(FromBgr(fillColor_)) : QBrush(Qt::NoBrush));
  p.drawEllipse(c, rpx, rpx);
  p.setBrush(Qt::NoBrush);
  currentX_ = cx;
  currentY_ = cy;
}

void Surface::PSet(double x, double y, long color) {
  const QPoint a = ToPx(x, y);
  FillRectPx(a.x(), a.y(), a.x() + 1, a.y() + 1, color < 0 ? foreColor_ : color);
  currentX_ = x;
  currentY_ = y;
}

void Surface::Cls() {
  if (!picture_.isNull()) ReachDownWith(picture_, 0);
  if (!image_.isNull()) {
    EndPaint();
    image_.fill(FromBgr(backColor_));
    if (!picture_.isNull()) {
      QPainter p(&image_);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, picture_);
    }
  }
  currentX_ = 0;
  currentY_ = 0;
  transcript_.clear();
  speech_.clear();
  update();
}

void Surface::Refresh() { update(); }

void Surface::CopyIn(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground) {
  if (w <= 0 || h <= 0) return;
  QImage piece(w, h, QImage::Format_RGB32);
  piece.fill(FromBgr(ground));
  {
    QPainter q(&piece);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    q.drawImage(-sx, -sy, src);
  }
  ReachDownWith(piece, dy);
  if (image_.isNull()) return;
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dx, dy, piece);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Surface::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src, sx, sy, backColor_);
}

void Surface::BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src.Image(), sx, sy, src.backColor_);
}

void Surface::SetPicture(const QImage& picture) {
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  if (autoSize_) {
    const double u = ContainerUnitsPerPixel(this);
    SetBounds(Left(), Top(), (picture_.width() + 2 * BorderPx()) * u, (picture_.height() + 2 * BorderPx()) * u);
  }
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

void Surface::ClearPicture() {
  picture_ = QImage();
  update();
}

std::string Surface::TranscriptText() const {
  std::vector<TranscriptEntry> entries = transcript_;
  std::stable_sort(entries.begin(), entries.end(), [](const TranscriptEntry& a, const TranscriptEntry& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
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
}

void Surface::mousePressEvent(QMouseEvent* e) { e->accept(); }

void Surface::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

}  // namespace platform
