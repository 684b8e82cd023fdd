/*
 * Converts Qt colours to and from longs that hold red in the low byte, green in the next and blue
 * in the third.
 */
#include "platform/canvas/Colours.h"

#include <QColor>

namespace platform {

QColor FromBgr(long bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

long ToBgr(const QColor& c) {
  return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}

}  // namespace platform
