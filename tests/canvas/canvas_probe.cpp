// Compiled as a source of the canvas would be: with the canvas's include root and Qt's GUI module,
// nothing more. It builds as it is, and does not build once it includes a widget header.
#include "platform/canvas/Canvas.h"
#include "platform/canvas/FontGlyphs.h"

#ifdef KW_PROBE_WIDGET_INCLUDE
#include <QWidget>
#endif

namespace {
[[maybe_unused]] int Probe() { return platform::PointsToPixels(20); }
}  // namespace
