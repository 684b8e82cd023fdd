#include "platform/canvas/Canvas.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/canvas/FontGlyphs.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
// Nothing sets another fill colour than the classic black.
constexpr long kFillColor = kBlack;
}  // namespace

Canvas::Canvas() : image_(0, 0, QImage::Format_RGB32) {}

Canvas::~Canvas() { EndPaint(); }

void Canvas::OwnImage() {
  // A copy handed out earlier shares the pixels; take our own before drawing into them.
  if (!image_.isDetached()) {
    EndPaint();
    image_ = image_.copy();
  }
}

QPainter& Canvas::Painter() {
  OwnImage();
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

void Canvas::EndPaint() const {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

QImage Canvas::BlankImage(int w, int h) const {
  QImage img(Dev(w), Dev(h), QImage::Format_RGB32);
  if (ratio_ != 1.0) img.setDevicePixelRatio(ratio_);
  img.fill(FromBgr(backColor_));
  return img;
}

void Canvas::ResizeImage(int w, int h) {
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
  Changed();
}

void Canvas::MatchRatio(bool redraw) {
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
  Changed();
}

void Canvas::Draw(std::function<void()> step) {
  step();
  Keep(std::move(step));
}

void Canvas::Keep(std::function<void()> step) {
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

QRgb Canvas::Point(int x, int y) const {
  EndPaint();
  if (x < 0 || y < 0 || x >= innerW_ || y >= innerH_ || image_.isNull()) return FromBgr(backColor_).rgb();
  const int px = std::min(image_.width() - 1, static_cast<int>(std::floor((x + 0.5) * ratio_)));
  const int py = std::min(image_.height() - 1, static_cast<int>(std::floor((y + 0.5) * ratio_)));
  return image_.pixel(px, py);
}

int Canvas::InkBottomOf(const QImage& img) const {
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

void Canvas::ReachDown(int bottom) {
  if (inkMargin_ >= 0 && bottom + inkMargin_ > innerH_) InkReaches(bottom);
}

void Canvas::ReachDownWith(const QImage& piece, int dy) {
  const int height = static_cast<int>(std::ceil(piece.height() / piece.devicePixelRatio() - 1e-9));
  if (inkMargin_ < 0 || dy + height + inkMargin_ <= innerH_) return;
  if (const int ink = InkBottomOf(piece); ink > 0) ReachDown(dy + ink);
}

void Canvas::SetBackColor(long bgr) {
  backColor_ = bgr;
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

void Canvas::SetFontName(const std::string& name) {
  fontName_ = name;
  InvalidateFont();
}
void Canvas::SetFontSize(double points) {
  fontSize_ = SnapPoints(points);
  InvalidateFont();
}
void Canvas::SetFontBold(bool v) {
  bold_ = v;
  InvalidateFont();
}
void Canvas::SetFontItalic(bool v) {
  italic_ = v;
  InvalidateFont();
}
void Canvas::SetFontUnderline(bool v) {
  underline_ = v;
  InvalidateFont();
}
void Canvas::SetFontStrikethru(bool v) {
  strike_ = v;
  InvalidateFont();
}

FontGlyphs& Canvas::Glyphs() const {
  if (!glyphs_) glyphs_ = &FontGlyphs::For(fontName_, fontSize_, bold_, italic_, underline_, strike_);
  return *glyphs_;
}

const QFont& Canvas::CurrentFont() const { return Glyphs().font; }

int Canvas::FontAscentPx() const { return Glyphs().ascent; }

void Canvas::SetScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  if (mode != ScaleMode::User) {
    scaleLeft_ = 0;
    scaleTop_ = 0;
  }
}

void Canvas::Scale(double x1, double y1, double x2, double y2) {
  scaleMode_ = ScaleMode::User;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
}

double Canvas::ScaleWidth() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return InnerWidthPx() * static_cast<double>(TwipsPerPixelX);
    case ScaleMode::Pixels: return InnerWidthPx();
    default: return scaleWidth_;
  }
}

double Canvas::ScaleHeight() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return InnerHeightPx() * static_cast<double>(TwipsPerPixelY);
    case ScaleMode::Pixels: return InnerHeightPx();
    default: return scaleHeight_;
  }
}

double Canvas::ToPxX(double x) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return x / TwipsPerPixelX;
    case ScaleMode::Pixels: return x;
    default: return scaleWidth_ == 0 ? 0 : (x - scaleLeft_) * InnerWidthPx() / scaleWidth_;
  }
}

double Canvas::ToPxY(double y) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return y / TwipsPerPixelY;
    case ScaleMode::Pixels: return y;
    default: return scaleHeight_ == 0 ? 0 : (y - scaleTop_) * InnerHeightPx() / scaleHeight_;
  }
}

double Canvas::FromPxX(double px) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return px * TwipsPerPixelX;
    case ScaleMode::Pixels: return px;
    default: return InnerWidthPx() == 0 ? 0 : scaleLeft_ + px * scaleWidth_ / InnerWidthPx();
  }
}

double Canvas::FromPxY(double py) const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return py * TwipsPerPixelY;
    case ScaleMode::Pixels: return py;
    default: return InnerHeightPx() == 0 ? 0 : scaleTop_ + py * scaleHeight_ / InnerHeightPx();
  }
}

double Canvas::UnitsPerPixel() const {
  switch (scaleMode_) {
    case ScaleMode::Twips: return TwipsPerPixelX;
    case ScaleMode::Pixels: return 1.0;
    default: return InnerWidthPx() == 0 ? 1.0 : std::fabs(scaleWidth_) / InnerWidthPx();
  }
}

QPoint Canvas::ToPx(double x, double y) const { return {PixelRound(ToPxX(x)), PixelRound(ToPxY(y))}; }

int Canvas::TextWidthPx(const std::string& text) const {
  FontGlyphs& g = Glyphs();
  int w = 0;
  for (char ch : text) w += g.Advance(static_cast<unsigned char>(ch));
  return w;
}

double Canvas::TextWidth(const std::string& text) const {
  const double px = TextWidthPx(text);
  return std::fabs(FromPxX(px) - FromPxX(0));
}

double Canvas::TextHeight(const std::string&) const {
  const double px = Glyphs().height;
  return std::fabs(FromPxY(px) - FromPxY(0));
}

void Canvas::Print(const std::string& text) {
  const QPoint p = ToPx(currentX_, currentY_);
  TextOutPx(p.x(), p.y(), text);
  currentX_ += (ToPxX(1) >= ToPxX(0) ? 1 : -1) * TextWidth(text);
}

void Canvas::TextOutPx(int x, int y, const std::string& text, bool record) {
  if (text.empty()) return;
  FontGlyphs& e = Glyphs();
  if (inkMargin_ >= 0 && foreColor_ != backColor_) {
    int low = 0;
    if (underline_ || strike_) {
      low = y + e.height;
    } else {
      for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (!e.known[b]) e.Learn(b);
        for (const FontGlyphs::Span& sp : e.spans[b]) low = std::max(low, y + sp.y + 1);
      }
    }
    if (low > 0) ReachDown(low);
  }
  if (image_.isNull()) return;
  Draw([this, x, y, text, glyphs = &e, color = foreColor_, painted = underline_ || strike_] {
    PaintText(x, y, text, *glyphs, color, glyphs->font, painted);
  });
  if (record) {
    Record(x, y, text);
    Say(x, y, x + TextWidthPx(text), text);
  }
}

void Canvas::PaintText(int x, int y, const std::string& text, FontGlyphs& e, long color, const QFont& font,
                       bool painted) {
  if (image_.isNull()) return;
  if (painted) {
    // Rare: let the painter draw the lines under or through the text.
    QPainter& p = Painter();
    p.setFont(font);
    p.setPen(FromBgr(color));
    p.drawText(QPointF(x, y + e.ascent), Decode1252(text));
    return;
  }
  OwnImage();
  const QRgb rgb = FromBgr(color).rgb();
  const int w = image_.width(), h = image_.height();
  FontGlyphs::Dense* dense = ratio_ == 1.0 ? nullptr : &e.At(ratio_);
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
    for (const FontGlyphs::Span& sp : dense ? dense->spans[b] : e.spans[b]) {
      const int py = top + sp.y;
      if (py < 0 || py >= h) continue;
      const int x0 = std::max(0, left + sp.x0), x1 = std::min(w, left + sp.x1);
      if (x0 >= x1) continue;
      std::fill_n(reinterpret_cast<QRgb*>(bits + py * stride) + x0, x1 - x0, rgb);
    }
    cx += e.advance[b];
  }
}

void Canvas::FillRectPx(int left, int top, int right, int bottom, long bgr) {
  if (right <= left || bottom <= top) return;
  if (bgr != backColor_) ReachDown(bottom);
  if (image_.isNull()) return;
  Draw([=, this] { PaintRect(left, top, right, bottom, bgr); });
}

void Canvas::PaintRect(int left, int top, int right, int bottom, long bgr) {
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

void Canvas::LinePx(int x1, int y1, int x2, int y2, long color) {
  if (color != backColor_) ReachDown(std::max(y1, y2) + drawWidth_ / 2 + 1);
  if (image_.isNull()) return;
  Draw([=, this, width = drawWidth_] { PaintLine(x1, y1, x2, y2, color, width); });
}

void Canvas::PaintLine(int x1, int y1, int x2, int y2, long color, int width) {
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

void Canvas::Line(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  LinePx(a.x(), a.y(), b.x(), b.y(), color < 0 ? foreColor_ : color);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::Box(double x1, double y1, double x2, double y2, long color) {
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

void Canvas::BoxFilled(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  FillRectPx(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1,
             color < 0 ? foreColor_ : color);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::Circle(double cx, double cy, double r, long color) {
  const QPointF c(ToPxX(cx), ToPxY(cy));
  const double rpx = std::fabs(ToPxX(cx + r) - ToPxX(cx));
  const long ink = color < 0 ? foreColor_ : color;
  if (ink != backColor_ || (fillStyle_ == 0 && kFillColor != backColor_))
    ReachDown(static_cast<int>(std::ceil(c.y() + rpx + drawWidth_ / 2.0)) + 1);
  if (image_.isNull()) return;
  Draw([=, this, width = drawWidth_, filled = fillStyle_ == 0, fill = kFillColor] {
    QPainter& p = Painter();
    QPen pen(FromBgr(ink));
    pen.setWidth(width);
    p.setPen(pen);
    p.setBrush(filled ? QBrush(FromBgr(fill)) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, rpx, rpx);
    p.setBrush(Qt::NoBrush);
  });
  currentX_ = cx;
  currentY_ = cy;
}

void Canvas::PSet(double x, double y, long color) {
  const QPoint a = ToPx(x, y);
  FillRectPx(a.x(), a.y(), a.x() + 1, a.y() + 1, color < 0 ? foreColor_ : color);
  currentX_ = x;
  currentY_ = y;
}

void Canvas::Cls() {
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
  Changed();
}

QImage Canvas::Cut(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground) const {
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

void Canvas::PaintPiece(int dx, int dy, const QImage& piece) {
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

void Canvas::CopyIn(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground, bool self) {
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

void Canvas::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src, sx, sy, backColor_, false);
}

void Canvas::BitBlt(int dx, int dy, int w, int h, const Canvas& src, int sx, int sy) {
  CopyIn(dx, dy, w, h, src.Image(), sx, sy, src.backColor_, &src == this);
}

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

void Canvas::PickPicture() { picture_ = NearestPicture(pictures_, ratio_); }

void Canvas::PaintPicture() {
  if (picture_.isNull() || image_.isNull()) return;
  EndPaint();
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (picture_.devicePixelRatio() != ratio_) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(0, 0, picture_);
}

void Canvas::SetPicture(const QImage& picture) { SetPicture(PictureSet{picture}); }

void Canvas::SetPicture(PictureSet pictures) {
  pictures_.clear();
  for (const QImage& p : pictures)
    if (!p.isNull()) pictures_.push_back(p.convertToFormat(QImage::Format_RGB32));
  PickPicture();
  PictureChanged();
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

const QImage& Canvas::Picture() const {
  static const QImage none;
  return pictures_.empty() ? none : pictures_.front();
}

void Canvas::ClearPicture() {
  pictures_.clear();
  picture_ = QImage();
  Changed();
}

}  // namespace platform
