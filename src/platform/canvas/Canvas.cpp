// A canvas: its image at the device pixel ratio, the painter kept open on it, the redraw log, the
// watch for ink near the bottom, colours, the font and the clearing.
#include "platform/canvas/Canvas.h"

#include "platform/Numbers.h"
#include "platform/canvas/FontGlyphs.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

// The image starts empty; ResizeImage gives it its size, and RGB32 is the format InkBottomOf reads
// without converting.
Canvas::Canvas() : image_(0, 0, QImage::Format_RGB32) {}

Canvas::~Canvas() { EndPaint(); }

void Canvas::OwnImage() {
  // A copy handed out earlier shares the pixels; take our own before drawing into them.
  if (!image_.isDetached()) {
    // The open painter is bound to the shared pixels, so it is closed before image_ is replaced.
    EndPaint();
    image_ = image_.copy();
  }
}

QPainter& Canvas::Painter() {
  OwnImage();
  // The painter opens lazily and stays open until EndPaint. With antialiasing off, lines and text
  // get no blended edge pixels.
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return *painter_;
}

// This is const so that Image() and Point() can close the mutable painter before reading.
void Canvas::EndPaint() const {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

QImage Canvas::BlankImage(int w, int h) const {
  // For example, 100 logical pixels at ratio 1.5 become 150 device pixels.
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
  scale_.widthPx_ = w;
  scale_.heightPx_ = h;
  // The old pixels are copied into the top-left corner in Source mode, unblended. Growing leaves
  // the new area in the back colour; shrinking crops.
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
  // The picture is chosen for the new ratio before the blank image is made, so the replay paints
  // the matching density.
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
  // The step runs now and is kept only afterwards, so a step that is dropped has still drawn.
  step();
  Keep(std::move(step));
}

void Canvas::Keep(std::function<void()> step) {
  // A page that is drawn on for ever without a Cls keeps at most this many steps.
  constexpr size_t kMostSteps = 50000;
  if (!stepsKept_) return;
  // Past the limit the whole list is dropped and keeping stops until the next Cls. MatchRatio then
  // scales the old pixels instead of replaying.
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
  // At ratio 2, x = 3 reads device column floor(3.5 × 2) = 7; at ratio 1.5 it reads floor(5.25) =
  // 5.
  const int px = std::min(image_.width() - 1, static_cast<int>(std::floor((x + 0.5) * ratio_)));
  const int py = std::min(image_.height() - 1, static_cast<int>(std::floor((y + 0.5) * ratio_)));
  return image_.pixel(px, py);
}

int Canvas::InkBottomOf(const QImage& img) const {
  const QImage rgb = img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
  const QRgb back = FromBgr(backColor_).rgb();
  const double density = img.devicePixelRatio();
  // Rows are scanned from the bottom up, ignoring alpha. At ratio 2, ink in device row 9 gives
  // ceil(10 / 2) = 5. The 1e-9 keeps exact quotients from rounding up.
  for (int y = rgb.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((line[x] & 0xFFFFFF) != (back & 0xFFFFFF))
        return density == 1.0 ? y + 1 : static_cast<int>(std::ceil((y + 1) / density - 1e-9));
  }
  return 0;
}

void Canvas::ReachDown(int bottom) {
  // With innerH_ = 200 and margin 10, ink ending at 195 is reported, since 205 > 200.
  if (inkMargin_ >= 0 && bottom + inkMargin_ > innerH_) InkReaches(bottom);
}

void Canvas::ReachDownWith(const QImage& piece, int dy) {
  const int height = static_cast<int>(std::ceil(piece.height() / piece.devicePixelRatio() - 1e-9));
  // The whole piece's height is checked first, so pixels are scanned only when the piece could
  // reach the margin.
  if (inkMargin_ < 0 || dy + height + inkMargin_ <= innerH_) return;
  if (const int ink = InkBottomOf(piece); ink > 0) ReachDown(dy + ink);
}

void Canvas::SetBackColor(long bgr) {
  backColor_ = bgr;
  // Cls resets the print cursor, so it is restored afterwards.
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

void Canvas::SetFontName(const std::string& name) {
  fontName_ = name;
  // Every font setter drops the cached glyphs; Glyphs() looks them up again on next use.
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

QPoint Canvas::ToPx(double x, double y) const { return {PixelRound(scale_.ToPxX(x)), PixelRound(scale_.ToPxY(y))}; }

void Canvas::Cls() {
  // Passing false rebuilds the image at the wanted ratio without replaying steps about to be
  // cleared. The picture is reported to InkReaches before it is painted, so the widget can make
  // room first.
  MatchRatio(false);
  if (!picture_.isNull()) ReachDownWith(picture_, 0);
  if (!image_.isNull()) {
    EndPaint();
    image_.fill(FromBgr(backColor_));
    PaintPicture();
  }
  currentX_ = 0;
  currentY_ = 0;
  said_.Clear();
  steps_.clear();
  // Keeping resumes after a clear, even if the step limit had stopped it.
  stepsKept_ = true;
  Changed();
}

}  // namespace platform
