#include "platform/Surface.h"

#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "platform/PlatformState.h"
#include "platform/Text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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
  ratio_ = WantedRatio();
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

QImage Surface::BlankImage(int w, int h) const {
  QImage img(Dev(w), Dev(h), QImage::Format_RGB32);
  if (ratio_ != 1.0) img.setDevicePixelRatio(ratio_);
  img.fill(FromBgr(backColor_));
  return img;
}

void Surface::ResizeImage(int w, int h) {
  if (w == innerW_ && h == innerH_) return;
  EndPaint();
  innerW_ = w;
  innerH_ = h;
  QImage next = BlankImage(w, h);
  if (!image_.isNull() && image_.width() > 0 && image_.height() > 0) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  update();
}

double Surface::WantedRatio() const {
  const double r = gPlatformState.pixelRatioOverride ? *gPlatformState.pixelRatioOverride : devicePixelRatioF();
  return r > 0 ? r : 1.0;
}

void Surface::MatchRatio(bool redraw) {
  const double want = WantedRatio();
  if (want == ratio_) return;
  EndPaint();
  const QImage before = image_;
  ratio_ = want;
  PickPicture();
  image_ = BlankImage(innerW_, innerH_);
  if (redraw && stepsKept_) {
    PaintPicture();
    for (const auto& step : steps_) step();
  } else if (redraw && !before.isNull()) {
    // Too much was drawn to keep: the old pixels, scaled.
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, innerW_, innerH_), before);
  }
  update();
}

void Surface::Draw(std::function<void()> step) {
  step();
  Keep(std::move(step));
}

void Surface::Keep(std::function<void()> step) {
  // A page that is drawn on for ever without a Cls keeps at most this many steps.
  constexpr size_t kMostSteps = 50000;
  if (!stepsKept_) return;
  if (steps_.size() >= kMostSteps) {
    steps_.clear();
    stepsKept_ = false;
    return;
  }
  steps_.push_back(std::move(step));
}

QRgb Surface::Point(int x, int y) const {
  EndPaint();
  if (x < 0 || y < 0 || x >= innerW_ || y >= innerH_ || image_.isNull()) return FromBgr(backColor_).rgb();
  const int px = std::min(image_.width() - 1, static_cast<int>(std::floor((x + 0.5) * ratio_)));
  const int py = std::min(image_.height() - 1, static_cast<int>(std::floor((y + 0.5) * ratio_)));
  return image_.pixel(px, py);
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
  const int h = innerH_;
  if (growStep_ == 0 || bottom + growMargin_ <= h) return;
  const int steps = (bottom + growMargin_ - h + growStep_ - 1) / growStep_;
  SetHeight(Height() + steps * growStep_ * ContainerUnitsPerPixel(this));
  if (onGrow) onGrow();
}

int Surface::InkBottomOf(const QImage& img) const {
  const QImage rgb = img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
  const QRgb back = FromBgr(backColor_).rgb();
  const double density = img.devicePixelRatio();
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((line[x] & 0xFFFFFF) != (back & 0xFFFFFF))
        return density == 1.0 ? y + 1 : static_cast<int>(std::ceil((y + 1) / density - 1e-9));
  }
  return 0;
}

void Surface::ReachDownWith(const QImage& piece, int dy) {
  const int height = static_cast<int>(std::ceil(piece.height() / piece.devicePixelRatio() - 1e-9));
  if (growStep_ == 0 || dy + height + growMargin_ <= innerH_) return;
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

  // The glyphs at a device pixel ratio other than 1, in device pixels from the device pixel of
  // the character cell's top-left corner; advances stay those of ratio 1.
  struct Dense {
    double ratio = 1.0;
    std::array<std::vector<Span>, 256> spans{};
    std::array<bool, 256> known{};
  };
  std::vector<std::unique_ptr<Dense>> dense;

  Dense& At(double ratio) {
    for (auto& d : dense)
      if (d->ratio == ratio) return *d;
    dense.push_back(std::make_unique<Dense>());
    dense.back()->ratio = ratio;
    return *dense.back();
  }

  static void Scan(const QImage& img, int pad, std::vector<Span>& out) {
    const int width = img.width(), height = img.height();
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      int x = 0;
      while (x < width) {
        if (qAlpha(line[x]) < 128) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x < width && qAlpha(line[x]) >= 128) ++x;
        out.push_back({static_cast<short>(y - pad), static_cast<short>(x0 - pad), static_cast<short>(x - pad)});
      }
    }
  }

  // The character drawn through the ratio's scale, so that the font renders it at the screen's
  // density rather than enlarging the pixels of ratio 1.
  void LearnDense(Dense& d, unsigned char b) {
    d.known[b] = true;
    if (!known[b]) Learn(b);
    const QString s = Decode1252(std::string(1, static_cast<char>(b)));
    if (s.isEmpty()) return;
    const QFontMetrics m(font);
    const int px = font.pixelSize();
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
    Scan(img, pad, spans[b]);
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
  Draw([this, x, y, text, entry = fontEntry_, color = foreColor_, font = font_, painted = underline_ || strike_] {
    PaintText(x, y, text, entry, color, font, painted);
  });
  if (record) {
    Record(x, y, text);
    Say(x, y, x + TextWidthPx(text), text);
  }
}

void Surface::PaintText(int x, int y, const std::string& text, const void* entry, long color, const QFont& font,
                        bool painted) {
  if (image_.isNull()) return;
  FontEntry& e = Entry(*static_cast<const FontEntry*>(entry));
  if (painted) {
    // Rare: let the painter draw the lines under or through the text.
    QPainter& p = Painter();
    p.setFont(font);
    p.setPen(FromBgr(color));
    painterPen_ = color;
    p.drawText(QPointF(x, y + e.ascent), Decode1252(text));
    return;
  }
  OwnImage();
  const QRgb rgb = FromBgr(color).rgb();
  const int w = image_.width(), h = image_.height();
  FontEntry::Dense* dense = ratio_ == 1.0 ? nullptr : &e.At(ratio_);
  const int top = Dev(y);
  // Written straight into the image; an open painter draws into the same buffer. The rows are
  // found from one pointer, not asked of the image span by span.
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  int cx = x;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (!e.known[b]) e.Learn(b);
    if (dense && !dense->known[b]) e.LearnDense(*dense, b);
    const int left = Dev(cx);
    for (const Span& sp : dense ? dense->spans[b] : e.spans[b]) {
      const int py = top + sp.y;
      if (py < 0 || py >= h) continue;
      const int x0 = std::max(0, left + sp.x0), x1 = std::min(w, left + sp.x1);
      if (x0 >= x1) continue;
      std::fill_n(reinterpret_cast<QRgb*>(bits + py * stride) + x0, x1 - x0, rgb);
    }
    cx += e.advance[b];
  }
}

void Surface::FillRectPx(int left, int top, int right, int bottom, long bgr) {
  if (right <= left || bottom <= top) return;
  if (bgr != backColor_) ReachDown(bottom);
  if (image_.isNull()) return;
  Draw([=, this] { PaintRect(left, top, right, bottom, bgr); });
}

void Surface::PaintRect(int left, int top, int right, int bottom, long bgr) {
  if (ratio_ == 1.0) {
    Painter().fillRect(QRect(left, top, right - left, bottom - top), FromBgr(bgr));
    return;
  }
  // Edges on the same device pixels as text and copies.
  OwnImage();
  const QRgb rgb = FromBgr(bgr).rgb();
  const int x0 = std::max(0, Dev(left)), x1 = std::min(image_.width(), Dev(right));
  const int y0 = std::max(0, Dev(top)), y1 = std::min(image_.height(), Dev(bottom));
  for (int y = y0; y < y1 && x0 < x1; ++y) std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(y)) + x0, x1 - x0, rgb);
}

void Surface::LinePx(int x1, int y1, int x2, int y2, long color) {
  if (color != backColor_) ReachDown(std::max(y1, y2) + drawWidth_ / 2 + 1);
  if (image_.isNull()) return;
  Draw([=, this, width = drawWidth_] { PaintLine(x1, y1, x2, y2, color, width); });
}

void Surface::PaintLine(int x1, int y1, int x2, int y2, long color, int width) {
  const QColor qc = FromBgr(color);
  const QRgb rgb = qc.rgb();
  if (width <= 1 && ratio_ == 1.0) {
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
  painterPen_ = -1;
  if (width <= 1) {
    // At a denser ratio the same line is the band through the middles of the pixels it sets at
    // ratio 1, one logical pixel across, from half a step before its first pixel to half a step
    // before the point it leaves out.
    if (x1 == x2 && y1 == y2) return;
    const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const double stepX = static_cast<double>(x2 - x1) / n, stepY = static_cast<double>(y2 - y1) / n;
    const QPointF a(x1 + 0.5 - stepX / 2, y1 + 0.5 - stepY / 2), b(x2 + 0.5 - stepX / 2, y2 + 0.5 - stepY / 2);
    const QPointF across = std::abs(x2 - x1) >= std::abs(y2 - y1) ? QPointF(0, 0.5) : QPointF(0.5, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(qc);
    p.drawPolygon(QPolygonF({a - across, b - across, b + across, a + across}));
    p.setBrush(Qt::NoBrush);
    return;
  }
  QPen pen(qc);
  pen.setWidth(width);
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
      Draw([=, this, width = drawWidth_] {
        QPainter& p = Painter();
        QPen pen(FromBgr(c));
        painterPen_ = -1;
        pen.setWidth(width);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(l, t, r - l, btm - t));
      });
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
  Draw([=, this, width = drawWidth_, filled = fillStyle_ == 0, fill = fillColor_] {
    QPainter& p = Painter();
    QPen pen(FromBgr(ink));
    painterPen_ = -1;
    pen.setWidth(width);
    p.setPen(pen);
    p.setBrush(filled ? QBrush(FromBgr(fill)) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, rpx, rpx);
    p.setBrush(Qt::NoBrush);
  });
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
  MatchRatio(false);
  if (!picture_.isNull()) ReachDownWith(picture_, 0);
  if (!image_.isNull()) {
    EndPaint();
    image_.fill(FromBgr(backColor_));
    PaintPicture();
  }
  currentX_ = 0;
  currentY_ = 0;
  transcript_.clear();
  speech_.clear();
  steps_.clear();
  stepsKept_ = true;
  update();
}

void Surface::Refresh() { update(); }

QImage Surface::Cut(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground) const {
  const double density = src.devicePixelRatio();
  if (ratio_ == 1.0 && density == 1.0) {
    QImage piece(w, h, QImage::Format_RGB32);
    piece.fill(FromBgr(ground));
    {
      QPainter q(&piece);
      q.setCompositionMode(QPainter::CompositionMode_Source);
      q.drawImage(-sx, -sy, src);
    }
    return piece;
  }
  QImage piece(Dev(dx + w) - Dev(dx), Dev(dy + h) - Dev(dy), QImage::Format_RGB32);
  piece.fill(FromBgr(ground));
  if (density == ratio_ && src.format() == QImage::Format_RGB32) {
    // The same density: the device pixels as they are, each logical pixel of the source onto the
    // logical pixel it lands on (at a ratio such as 1.5 they differ by a device pixel in size).
    auto source = [this](int d, int s, int n) {
      std::vector<int> at;
      for (int k = 0; k < n; ++k) {
        const int from = Dev(s + k), span = std::max(1, Dev(s + k + 1) - from);
        for (int o = 0, to = Dev(d + k + 1) - Dev(d + k); o < to; ++o) at.push_back(from + std::min(o, span - 1));
      }
      return at;
    };
    const std::vector<int> xs = source(dx, sx, w), ys = source(dy, sy, h);
    const bool whole = ratio_ == std::floor(ratio_);
    for (int y = 0; y < piece.height(); ++y) {
      const int from = ys[static_cast<size_t>(y)];
      if (from < 0 || from >= src.height()) continue;
      const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(from));
      auto* out = reinterpret_cast<QRgb*>(piece.scanLine(y));
      if (whole) {
        const int ox = xs.front();
        const int x0 = std::max(0, -ox), x1 = std::min(piece.width(), src.width() - ox);
        if (x0 < x1) std::memcpy(out + x0, in + ox + x0, (x1 - x0) * sizeof(QRgb));
        continue;
      }
      for (int x = 0; x < piece.width(); ++x) {
        const int fx = xs[static_cast<size_t>(x)];
        if (fx >= 0 && fx < src.width()) out[x] = in[fx];
      }
    }
  } else {
    QPainter q(&piece);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.scale(static_cast<double>(piece.width()) / w, static_cast<double>(piece.height()) / h);
    q.translate(-sx, -sy);
    q.drawImage(QPointF(0, 0), src);
    q.end();
  }
  piece.setDevicePixelRatio(ratio_);
  return piece;
}

void Surface::PaintPiece(int dx, int dy, const QImage& piece) {
  const double density = piece.devicePixelRatio();
  if (density == ratio_ && ratio_ != 1.0) {
    OwnImage();
    const int ox = Dev(dx), oy = Dev(dy);
    const int x0 = std::max(0, -ox), x1 = std::min(piece.width(), image_.width() - ox);
    for (int y = std::max(0, -oy); y < piece.height() && oy + y < image_.height() && x0 < x1; ++y)
      std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(oy + y)) + ox + x0,
                  reinterpret_cast<const QRgb*>(piece.constScanLine(y)) + x0, (x1 - x0) * sizeof(QRgb));
    return;
  }
  QPainter& p = Painter();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (density == ratio_) {
    p.drawImage(dx, dy, piece);
  } else {
    // A piece cut at another ratio, drawn again after a move to another screen.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPointF(dx, dy), piece);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Surface::CopyIn(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground, bool self) {
  if (w <= 0 || h <= 0) return;
  const QImage piece = Cut(dx, dy, w, h, src, sx, sy, ground);
  ReachDownWith(piece, dy);
  if (image_.isNull()) return;
  PaintPiece(dx, dy, piece);
  if (self) {
    // Drawn again from the box's own pixels, at whatever ratio they are then.
    Keep([=, this] {
      EndPaint();  // the pixels are read while nothing paints on them
      PaintPiece(dx, dy, Cut(dx, dy, w, h, image_, sx, sy, ground));
    });
  } else {
    Keep([=, this] { PaintPiece(dx, dy, piece); });
  }
}

void Surface::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src, sx, sy, backColor_, false);
}

void Surface::BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src.Image(), sx, sy, src.backColor_, &src == this);
}

namespace {
int LogicalWidth(const QImage& img) { return static_cast<int>(std::lround(img.width() / img.devicePixelRatio())); }
int LogicalHeight(const QImage& img) { return static_cast<int>(std::lround(img.height() / img.devicePixelRatio())); }
}  // namespace

const QImage& NearestPicture(const PictureSet& pictures, double ratio) {
  static const QImage none;
  const QImage* best = nullptr;
  for (const QImage& p : pictures) {
    const double density = p.devicePixelRatio();
    if (!best) {
      best = &p;
    } else if (best->devicePixelRatio() < ratio - 1e-6) {
      if (density > best->devicePixelRatio()) best = &p;
    } else if (density >= ratio - 1e-6 && density < best->devicePixelRatio()) {
      best = &p;
    }
  }
  return best ? *best : none;
}

void Surface::PickPicture() { picture_ = NearestPicture(pictures_, ratio_); }

void Surface::PaintPicture() {
  if (picture_.isNull() || image_.isNull()) return;
  EndPaint();
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (picture_.devicePixelRatio() != ratio_) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(0, 0, picture_);
}

void Surface::SetPicture(const QImage& picture) { SetPicture(PictureSet{picture}); }

void Surface::SetPicture(PictureSet pictures) {
  pictures_.clear();
  for (const QImage& p : pictures)
    if (!p.isNull()) pictures_.push_back(p.convertToFormat(QImage::Format_RGB32));
  PickPicture();
  if (autoSize_) {
    const double u = ContainerUnitsPerPixel(this);
    SetBounds(Left(), Top(), (LogicalWidth(Picture()) + 2 * BorderPx()) * u,
              (LogicalHeight(Picture()) + 2 * BorderPx()) * u);
  }
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

const QImage& Surface::Picture() const {
  static const QImage none;
  return pictures_.empty() ? none : pictures_.front();
}

void Surface::ClearPicture() {
  pictures_.clear();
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
  if (ShowsKeyboardFocus(*this)) DrawFocusMark(p, rect().adjusted(b, b, -b, -b));
}

void Surface::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void Surface::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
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
