// Drawing on a canvas: text through the glyph cache, fills, lines, boxes and circles.
#include "platform/canvas/Canvas.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/canvas/FontGlyphs.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Nothing sets another fill colour than the classic black.
constexpr long kFillColor = kBlack;
}  // namespace

// Sums the whole-pixel advance of each byte and learns uncached glyphs on the way; with no kerning
// the width of a run is just that sum, so "ab" with advances 7 and 8 gives 15.
int Canvas::TextWidthPx(const std::string& text) const {
  FontGlyphs& g = Glyphs();
  int w = 0;
  for (char ch : text) w += g.Advance(static_cast<unsigned char>(ch));
  return w;
}

double Canvas::TextWidth(const std::string& text) const {
  const double px = TextWidthPx(text);
  // The difference of two conversions turns a width into scale units even when the scale's origin
  // is offset, and the absolute value keeps it positive on a reversed axis.
  return std::fabs(scale_.FromPxX(px) - scale_.FromPxX(0));
}

// The text is ignored: every string has the font's line height.
double Canvas::TextHeight(const std::string&) const {
  const double px = Glyphs().height;
  return std::fabs(scale_.FromPxY(px) - scale_.FromPxY(0));
}

void Canvas::Print(const std::string& text) {
  const QPoint p = ToPx(currentX_, currentY_);
  TextOutPx(p.x(), p.y(), text);
  // Moves the current X in the direction in which pixel x grows, so on a scale whose logical x
  // runs against the pixels the current X falls by the width.
  currentX_ += (scale_.ToPxX(1) >= scale_.ToPxX(0) ? 1 : -1) * TextWidth(text);
}

void Canvas::TextOutPx(int x, int y, const std::string& text, bool record) {
  if (text.empty()) return;
  FontGlyphs& e = Glyphs();
  // The canvas is only reached down when the ink differs from the background and inkMargin_ is not
  // negative; invisible text does not grow it.
  if (inkMargin_ >= 0 && foreColor_ != backColor_) {
    int low = 0;
    if (underline_ || strike_) {
      // Underlined or struck text uses the whole line height, because the painter draws those
      // lines below or through the glyph spans.
      low = y + e.height;
    } else {
      for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (!e.known[b]) e.Learn(b);
        // The lowest row any glyph sets, plus one: at y 10, a span at row 12 of its cell gives 23.
        for (const FontGlyphs::Span& sp : e.spans[b]) low = std::max(low, y + sp.y + 1);
      }
    }
    if (low > 0) ReachDown(low);
  }
  // A canvas that has no image yet still reaches down, but it draws nothing.
  if (image_.isNull()) return;
  // The text and colour are copied as they are now. The glyph entry is kept by pointer; its static
  // cache holds it through a unique_ptr, so its address does not change.
  Draw([this, x, y, text, glyphs = &e, color = foreColor_, painted = underline_ || strike_] {
    PaintText(x, y, text, *glyphs, color, glyphs->font, painted);
  });
  // A recorded run goes into the transcript and is said, spanning from x to x plus its pixel width
  // at the font's height.
  if (record) {
    const int end = x + TextWidthPx(text);
    const int height = Glyphs().height;
    said_.Record(x, y, end, height, text);
    said_.Say(x, y, end, height, text);
  }
}

void Canvas::AddTranscript(int x, int y, const std::string& text) {
  // Records without saying, unlike a recorded TextOutPx.
  said_.Record(x, y, x + TextWidthPx(text), Glyphs().height, text);
}

void Canvas::Say(int x, int y, int end, const std::string& text) { said_.Say(x, y, end, Glyphs().height, text); }

void Canvas::SayExponent(int x, int y, int end, const std::string& text) {
  // The same as Say, with the final flag set for an exponent.
  said_.Say(x, y, end, Glyphs().height, text, true);
}

void Canvas::PaintText(int x, int y, const std::string& text, FontGlyphs& e, long color, const QFont& font,
                       bool painted) {
  if (image_.isNull()) return;
  // Underline and strike need the painter's text layout, with the baseline at y plus the ascent;
  // every other run is filled span by span from the cache.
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
  // At ratio 1 the logical spans are the device spans. At any other ratio the Dense set for that
  // ratio is used, and it is created on first use.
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
    // Each character's left edge is converted from its logical pen position on its own, because
    // advances stay those of ratio 1; at any ratio the run lines up with the same text drawn at
    // ratio 1.
    const int left = Dev(cx);
    for (const FontGlyphs::Span& sp : dense ? dense->spans[b] : e.spans[b]) {
      const int py = top + sp.y;
      // Spans on rows or columns outside the image are clipped or skipped, so text partly off the
      // canvas is cut rather than written out of bounds.
      if (py < 0 || py >= h) continue;
      const int x0 = std::max(0, left + sp.x0), x1 = std::min(w, left + sp.x1);
      if (x0 >= x1) continue;
      std::fill_n(reinterpret_cast<QRgb*>(bits + py * stride) + x0, x1 - x0, rgb);
    }
    cx += e.advance[b];
  }
}

void Canvas::FillRectPx(int left, int top, int right, int bottom, long bgr) {
  // An empty or inverted rectangle does nothing. A fill in a colour other than the background
  // reaches the canvas down to its bottom; a fill in the background colour instead tells the
  // transcript that the area is painted over.
  if (right <= left || bottom <= top) return;
  if (bgr != backColor_)
    ReachDown(bottom);
  else
    said_.PaintedOver(left, top, right, bottom);
  if (image_.isNull()) return;
  Draw([=, this] { PaintRect(left, top, right, bottom, bgr); });
}

void Canvas::PaintRect(int left, int top, int right, int bottom, long bgr) {
  // At ratio 1 the painter fills. At other ratios the edges are converted with Dev, so they fall
  // on the same device pixels as text and copies.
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
  // Reaches down to the lower end plus half the pen width plus one: ends at y 10 and 20 with width
  // 3 give 22.
  if (color != backColor_) ReachDown(std::max(y1, y2) + drawWidth_ / 2 + 1);
  if (image_.isNull()) return;
  Draw([=, this, width = drawWidth_] { PaintLine(x1, y1, x2, y2, color, width); });
}

void Canvas::PaintLine(int x1, int y1, int x2, int y2, long color, int width) {
  const QColor qc = FromBgr(color);
  const QRgb rgb = qc.rgb();
  // Bresenham's error term on whole pixels. From (0,0) to (3,1): dx 3, dy -1, err starts at 2; it
  // sets (0,0), (1,0) and (2,1) and stops at (3,1) without setting it.
  if (width <= 1 && ratio_ == 1.0) {
    OwnImage();
    // A one-pixel line as the classic device context draws it: the last point is left out.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    // The loop ends on reaching the end point, so that point is never set, and a line of zero
    // length sets no pixel.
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
    // n is the number of steps. From (0,0) to (4,2): n is 4, a step is (1, 0.5), a is (0, 0.25)
    // and b is (4, 2.25), and the band is half a pixel either side across y.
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
  // A thick line of zero length becomes a round dot of the pen's width.
  if (x1 == x2 && y1 == y2)
    p.drawPoint(x1, y1);
  else
    p.drawLine(x1, y1, x2, y2);
}

void Canvas::Line(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  // A negative colour means the current fore colour.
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
    // Each side is a one-pixel fill; the +1 makes the right and bottom inclusive, so corners (2,3)
    // and (5,7) cover columns 2 to 5 and rows 3 to 7.
    FillRectPx(l, t, r + 1, t + 1, c);
    FillRectPx(l, btm, r + 1, btm + 1, c);
    FillRectPx(l, t, l + 1, btm + 1, c);
    FillRectPx(r, t, r + 1, btm + 1, c);
  } else {
    // A thick pen straddles the edges, so the canvas reaches down half the width plus one below
    // the bottom.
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
  // The current point becomes the second corner, as after Line and BoxFilled.
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::BoxFilled(double x1, double y1, double x2, double y2, long color) {
  const QPoint a = ToPx(x1, y1), b = ToPx(x2, y2);
  // Corners are inclusive, as in Box.
  FillRectPx(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1,
             color < 0 ? foreColor_ : color);
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::Circle(double cx, double cy, double r, long color) {
  const QPointF c(scale_.ToPxX(cx), scale_.ToPxY(cy));
  // The radius is measured on the x scale only, so the circle stays round whatever the y scale is.
  const double rpx = std::fabs(scale_.ToPxX(cx + r) - scale_.ToPxX(cx));
  const long ink = color < 0 ? foreColor_ : color;
  // The canvas is reached down when the outline shows or when fillStyle_ 0 fills with a colour
  // other than the background.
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
  // The current point becomes the centre.
  currentX_ = cx;
  currentY_ = cy;
}

}  // namespace platform
