#include "platform/AccessibleUpdates.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

const char* const kShownWhole = "kwShownWhole";

QAccessible::UpdateHandler gReceiver = nullptr;
QPointer<QWidget> gHeld;
bool gHolding = false;
// The parts of the held window whose visibility changed, each with the visibility it had before.
std::vector<std::pair<QPointer<QWidget>, bool>> gChanged;

void PassOn(QAccessibleEvent* e) {
  if (gReceiver)
    gReceiver(e);
  else
    PassToBridge(e);
}

// The window a widget is a part of; nullptr for a window or anything else.
QWidget* WindowOfPart(QObject* o) {
  if (o == nullptr || !o->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(o);
  return w->isWindow() ? nullptr : w->window();
}

// A window made for one showing is told by its activation, which carries its name, and a screen
// reader reads it then: its own name given as it is about to show, and its showing, are no news.
// Each would cost the reader a round of calls into the program before it gets to the window itself.
bool NoNewsOfItsOwn(const QAccessibleEvent& e) {
  QObject* o = e.object();
  if (o == nullptr || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) return false;
  const auto* window = static_cast<QWidget*>(o);
  if (!window->property(kShownWhole).toBool()) return false;
  const QWindow* native = window->windowHandle();
  const bool up = window->isVisible() && native && native->isVisible();
  return e.type() == QAccessible::ObjectShow || (!up && e.type() == QAccessible::NameChanged);
}

void Filter(QAccessibleEvent* e) {
  if (NoNewsOfItsOwn(*e)) return;
  QWidget* window = WindowOfPart(e->object());
  if (window == nullptr) return PassOn(e);
  // A part of a window made for one showing, before the window is shown (its native window is
  // shown after its parts) or once it is going (hidden before them), is no news: whatever the
  // part is or does then, it appears and goes with its window.
  const QWindow* native = window->windowHandle();
  if (window->property(kShownWhole).toBool() && (!window->isVisible() || !native || !native->isVisible())) return;
  const QAccessible::Event type = e->type();
  if (type != QAccessible::ObjectShow && type != QAccessible::ObjectHide) return PassOn(e);
  if (gHolding && window == gHeld) {
    auto* part = static_cast<QWidget*>(e->object());
    for (const auto& [seen, before] : gChanged)
      if (seen == part) return;
    gChanged.emplace_back(part, type == QAccessible::ObjectHide);
    return;
  }
  PassOn(e);
}

}  // namespace

void InstallAccessibleUpdates() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installUpdateHandler(Filter); });
}

void TellShownWhole(QWidget* window) { window->setProperty(kShownWhole, true); }

void HoldShownNews(QWidget* window) {
  if (gHolding && gHeld == window) return;
  ReleaseShownNews();
  gHeld = window;
  gHolding = true;
}

void ReleaseShownNews() {
  if (!gHolding) return;
  gHolding = false;
  std::vector<std::pair<QPointer<QWidget>, bool>> changed;
  changed.swap(gChanged);
  for (const auto& [part, before] : changed) {
    if (part.isNull() || part->isVisible() == before) continue;
    QAccessibleEvent told(part.data(), part->isVisible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    PassOn(&told);
  }
}

void SetUpdatesReceiver(QAccessible::UpdateHandler receiver) { gReceiver = receiver; }

void PassToBridge(QAccessibleEvent* e) {
  // Without a handler the framework hands the update to the platform's bridge.
  const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(e);
  QAccessible::installUpdateHandler(handler);
}

}  // namespace platform
