#include "platform/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The Motif hints as window managers read them: which fields count, the functions offered, the
// decorations drawn.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4, kFunctionClose = 32;
constexpr std::uint32_t kDecorationBorder = 2, kDecorationTitle = 8;

// The toolkit writes no functions field for a window without minimise, maximise or close button,
// which leaves every function to the window manager: the hints are written over its own.
void AskForNoMinimise(QWidget* dialog) {
  // Only the X11 window system reads them (a headless platform may offer an X11 interface too).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  const bool closeBox = dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint);
  const std::uint32_t hints[5] = {kHintFunctions | kHintDecorations, kFunctionMove | (closeBox ? kFunctionClose : 0),
                                  kDecorationBorder | kDecorationTitle, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(dialog->winId()), atom, atom, 32, 5, hints);
  xcb_flush(c);
}

QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

class FixedDialogKeeper : public QObject {
 public:
  explicit FixedDialogKeeper(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
    setObjectName("fixedDialogKeeper");
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != dialog_) return false;
    if (e->type() == QEvent::Show) {
      StandOverActiveWindow();
      AskForNoMinimise(dialog_);
    } else if (e->type() == QEvent::WindowStateChange && dialog_->isMinimized() && !restoreQueued_) {
      restoreQueued_ = true;
      QTimer::singleShot(0, this, [this] { BringBack(); });
    }
    return false;
  }

 private:
  // A dialog made without a parent belongs to the window it came up over, so the window manager
  // keeps the two together.
  void StandOverActiveWindow() {
    QWindow* own = dialog_->windowHandle();
    if (!own || own->transientParent()) return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != dialog_ && active->isVisible() && active->windowHandle())
      own->setTransientParent(active->windowHandle());
  }

  void BringBack() {
    restoreQueued_ = false;
    if (!dialog_->isVisible()) return;
    std::vector<QWidget*> owners;
    for (QWindow* w = dialog_->windowHandle() ? dialog_->windowHandle()->transientParent() : nullptr; w;
         w = w->transientParent())
      if (QWidget* owner = WidgetOf(w)) owners.insert(owners.begin(), owner);
    for (QWidget* owner : owners)
      if (owner->isVisible() && owner->isMinimized())
        owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    // Restored after its owners, so it comes up over them.
    dialog_->setWindowState(dialog_->windowState() & ~Qt::WindowMinimized);
    dialog_->activateWindow();
  }

  QWidget* dialog_;
  bool restoreQueued_ = false;
};

}  // namespace

void MakeFixedDialog(QWidget* dialog, bool closeBox) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  dialog->setWindowFlags(flags);
  if (!dialog->findChild<FixedDialogKeeper*>("fixedDialogKeeper", Qt::FindDirectChildrenOnly))
    new FixedDialogKeeper(dialog);
}

}  // namespace platform
