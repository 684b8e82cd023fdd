#include "platform/WindowManager.h"

#include "platform/ScreenFit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The Motif hints as window managers read them: which fields count, the functions offered, the
// decorations drawn.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4, kFunctionClose = 32;
constexpr std::uint32_t kDecorationBorder = 2, kDecorationTitle = 8;

// The X11 connection the toolkit talks through; null on any other window system (a headless
// platform may offer an X11 interface too).
xcb_connection_t* XConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// The toolkit writes no functions field for a window without minimise, maximise or close button,
// which leaves every function to the window manager: the hints are written over its own.
void AskForNoMinimise(QWidget* dialog) {
  // Only the X11 window system reads them.
  xcb_connection_t* c = XConnection();
  if (!c) return;
  const xcb_atom_t atom = AtomNamed(c, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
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

// Whether the desktop has given the window the input focus, as the X server and the window manager
// have it now.
bool DesktopGaveFocus(xcb_connection_t* c, const QWidget* window) {
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = f ? f->focus : static_cast<xcb_window_t>(XCB_NONE);
  std::free(f);
  if (focus == id) return true;
  if (focus != XCB_INPUT_FOCUS_POINTER_ROOT) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* a = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, AtomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool named = a && a->format == 32 && xcb_get_property_value_length(a) >= 4 &&
                     *static_cast<const xcb_window_t*>(xcb_get_property_value(a)) == id;
  std::free(a);
  return named;
}

// Whether a window manager runs on the display: one names a window of its own on the root window.
bool WindowManagerRuns(xcb_connection_t* c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, AtomNamed(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool runs = r && r->format == 32 && xcb_get_property_value_length(r) >= 4;
  std::free(r);
  return runs;
}

constexpr const char* kFocusTakerName = "focusTheDesktopGives";

// Watches the desktop's focus news for a window that is shown and not active, and makes it active
// once the desktop has given it the focus. It ends once the window is active or hidden, and at the
// latest a while after it began: the window manager has long given a window it focuses the focus
// by then. Where no window manager runs, nothing but the toolkit gives the focus, which the toolkit
// hears itself: the window is looked at once, and not watched.
class FocusTaker : public QObject, public QAbstractNativeEventFilter {
 public:
  FocusTaker(QWidget* window, xcb_connection_t* c) : QObject(window), window_(window), c_(c) {
    setObjectName(kFocusTakerName);
    window->installEventFilter(this);
    bound_.setSingleShot(true);
    bound_.setInterval(kWatchMs);
    QObject::connect(&bound_, &QTimer::timeout, this, [this] { End(); });
  }
  ~FocusTaker() override { qApp->removeNativeEventFilter(this); }

  // Looks now, and watches the news from now on for a while.
  void Begin() {
    if (!watching_ && WindowManagerRuns(c_)) {
      watching_ = true;
      activeWindowAtom_ = AtomNamed(c_, "_NET_ACTIVE_WINDOW");
      qApp->installNativeEventFilter(this);
    }
    if (watching_) {
      bound_.start();
      Look();
      return;
    }
    // Nothing to wait for: a window given the focus is made active at once.
    asked_ = true;
    Look();
    End();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const int kind = e->response_type & ~0x80;
    const bool news = kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT ||
                      (kind == XCB_PROPERTY_NOTIFY &&
                       reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == activeWindowAtom_);
    // Looked at once the toolkit has dealt with the news itself.
    if (news && !queued_) {
      queued_ = true;
      QTimer::singleShot(0, this, [this] {
        queued_ = false;
        Look();
      });
    }
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_ || ending_) return false;
    if (e->type() == QEvent::Hide || e->type() == QEvent::WindowActivate) End();
    return false;
  }

 private:
  void Look() {
    if (ending_) return;
    if (!window_->isVisible() || window_->isActiveWindow()) {
      End();
      return;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal != nullptr && modal != window_) || !DesktopGaveFocus(c_, window_)) return;
    // The toolkit's own way first, which tells every part of it (and a screen reader) the window is
    // active; where that does not come, or the toolkit holds the window for focused already and
    // waits for nothing, the window is made active directly.
    if (asked_ || QGuiApplication::focusWindow() == window_->windowHandle()) {
      QApplication::setActiveWindow(window_);
      return;
    }
    asked_ = true;
    window_->activateWindow();
    QTimer::singleShot(kAskedMs, this, [this] { Look(); });
  }

  void End() {
    if (ending_) return;
    ending_ = true;
    // A new watch of the window is a new taker.
    setObjectName(QString());
    bound_.stop();
    qApp->removeNativeEventFilter(this);
    window_->removeEventFilter(this);
    deleteLater();
  }

  // How long the toolkit's own activation may take to come.
  static constexpr int kAskedMs = 250;
  // How long the news is watched: far beyond the time a window manager takes to focus a window on a
  // busy desktop.
  static constexpr int kWatchMs = 30000;
  QWidget* window_;
  xcb_connection_t* c_;
  QTimer bound_;
  xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
  bool watching_ = false;
  bool asked_ = false;
  bool queued_ = false;
  bool ending_ = false;
};

// A window that the keys may go to: a top-level window, not a menu or tip, that takes the focus.
bool TakesTheKeys(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop &&
         !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Every window the program shows takes the keys the desktop gives it: as it comes up, and again once
// a modal dialog that stood over it has gone, which may leave it the desktop's focus unannounced.
class EveryWindowTakesTheFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if ((e->type() != QEvent::Show && e->type() != QEvent::WindowUnblocked) || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!TakesTheKeys(w)) return false;
    if (e->type() == QEvent::Show) {
      TakeFocusTheDesktopGives(w);
    } else {
      // Looked at once the dialog has gone entirely.
      QTimer::singleShot(0, w, [w] {
        if (w->isVisible()) TakeFocusTheDesktopGives(w);
      });
    }
    return false;
  }
};

}  // namespace

void TakeFocusTheDesktopGives(QWidget* window) {
  xcb_connection_t* c = XConnection();
  if (c == nullptr || window->isActiveWindow()) return;
  auto* taker = window->findChild<FocusTaker*>(kFocusTakerName, Qt::FindDirectChildrenOnly);
  if (taker == nullptr) taker = new FocusTaker(window, c);
  taker->Begin();
}

void TakeFocusTheDesktopGivesEveryWindow() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (XConnection() != nullptr) qApp->installEventFilter(new EveryWindowTakesTheFocus(qApp));
  });
}

void MakeFixedDialog(QWidget* dialog, bool closeBox) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  dialog->setWindowFlags(flags);
  if (!dialog->findChild<FixedDialogKeeper*>("fixedDialogKeeper", Qt::FindDirectChildrenOnly))
    new FixedDialogKeeper(dialog);
  KeepWithinScreen(dialog);
}

}  // namespace platform
