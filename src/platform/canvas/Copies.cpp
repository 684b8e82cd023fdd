// Copies onto a canvas: pieces cut from another canvas, a picture or the canvas itself, at the
// canvas's ratio.
#include "platform/canvas/Canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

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

}  // namespace platform
