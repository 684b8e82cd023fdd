// The stored picture of a canvas, at the density nearest its ratio.
#include "platform/canvas/Canvas.h"

#include <QPainter>

namespace platform {

// Picks the least dense picture at or above the ratio, or the densest one when none reaches it;
// densities 1, 2 and 3 give 2 for ratio 1.5 and 3 for ratio 4. An empty set gives a null image.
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
  // Any open painter is ended before this one opens on the same image.
  EndPaint();
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (picture_.devicePixelRatio() != ratio_) p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(0, 0, picture_);
}

void Canvas::SetPicture(PictureSet pictures) { SetPicture(std::move(pictures), {}); }

void Canvas::SetPicture(PictureSet pictures, std::vector<platform::Transcript::PictureLine> words) {
  said_.SetPictureWords(std::move(words));
  pictures_.clear();
  for (const QImage& p : pictures)
    if (!p.isNull()) pictures_.push_back(p.convertToFormat(QImage::Format_RGB32));
  PickPicture();
  PictureChanged();
  // The current point is kept across Cls, so setting a picture does not move it.
  const double cx = currentX_, cy = currentY_;
  Cls();
  currentX_ = cx;
  currentY_ = cy;
}

const QImage& Canvas::Picture() const {
  static const QImage none;
  // This is the first stored picture, not the one picked for the ratio.
  return pictures_.empty() ? none : pictures_.front();
}

}  // namespace platform
