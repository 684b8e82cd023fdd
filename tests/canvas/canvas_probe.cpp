// Compiled as a source of the canvas would be: with the canvas's include root and Qt's GUI module,
// nothing more. It builds as it is, and does not build once it includes a widget header, spelled
// with its module's folder or without.
#include "platform/canvas/Canvas.h"
#include "platform/canvas/FontGlyphs.h"

#if defined(KW_PROBE_WIDGET)
#include <QWidget>
#elif defined(KW_PROBE_WIDGETS_IN_THEIR_FOLDERS)
#include <QtPrintSupport/qprinter.h>
#include <QtWidgets/QWidget>
#include <QtWidgets/QtWidgets>
#endif

namespace {
[[maybe_unused]] int Probe() { return platform::PointsToPixels(20); }
}  // namespace
