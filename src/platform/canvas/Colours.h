#pragma once
// Colours as the original platform wrote them: 24-bit longs, &HBBGGRR, named in Palette.h.
class QColor;

namespace platform {

QColor FromBgr(long bgr);
long ToBgr(const QColor& c);

}  // namespace platform
