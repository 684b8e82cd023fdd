#pragma once
// Colours as the original platform wrote them: 24-bit longs, &HBBGGRR, named in Palette.h.
class QColor;

namespace platform {

QColor FromBgr(long bgr);
long ToBgr(const QColor& c);
// The 16-colour palette (QBColor): 11 is kCyan, 15 kWhite.
long QBColor(int n);

}  // namespace platform
