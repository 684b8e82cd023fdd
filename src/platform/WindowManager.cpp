#include "platform/WindowManager.h"

#include "platform/Geometry.h"
#include "platform/PlatformState.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

// The area windows may take on the window's screen, in logical pixels: what the desktop leaves free
// of its panels, or the whole screen a test fixed.
QRect AvailableArea(const QWidget* window) {
  if (const auto& o = gPlatformState.screenOverride) return QRect(0, 0, o->first, o->second);
  const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QRect(0, 0, 1024, 768);
  return screen->availableGeometry();
}

// The window manager's frame around the window: as drawn once it is up, at least the classic frame
// before.
QMargins FrameOf(const QWidget* window) {
  constexpr int side = kClassicFrameWidthPx / 2;
  QMargins m(side, kClassicFrameHeightPx - side, side, side);
  if (const QWindow* handle = window ? window->windowHandle() : nullptr) {
    const QMargins drawn = handle->frameMargins();
    m = QMargins(std::max(m.left(), drawn.left()), std::max(m.top(), drawn.top()), std::max(m.right(), drawn.right()),
                 std::max(m.bottom(), drawn.bottom()));
  }
  return m;
}

constexpr const char* kScreenFitName = "screenFit";
constexpr const char* kKeepInView = "screenFitKeepInView";
// The room kept above the controls held in view, as between a form's last lines and its buttons.
constexpr int kKeptMarginPx = 8;

// The view of a window that does not fit its screen. The arrows are the window's before they are
// the view's: where the window moves the focus with them (between answer boxes), they never scroll
// the view; only an arrow the window leaves does. The wheel, the bars and Page Up/Down scroll it.
class FitArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (QWidget* w = window(); w && w != this) {
          e->ignore();
          QCoreApplication::sendEvent(w, e);
          if (e->isAccepted()) return;
        }
        break;
      default: break;
    }
    QScrollArea::keyPressEvent(e);
  }
};

class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QWidget* window) : QObject(window), window_(window), follower_(this) {
    setObjectName(kScreenFitName);
    window->installEventFilter(this);
  }

  // Fits the window to the area, or gives it back its own size where it fits.
  void Fit() {
    const QSize design = sheet_ ? design_ : window_->size();
    const QRect area = AvailableArea(window_);
    const QMargins frame = FrameOf(window_);
    const QRect room = area.marginsRemoved(frame);
    if (FitsWithinScreen(design.width(), design.height(), window_)) {
      Release();
      return;
    }
    if (!sheet_) Wrap(design);
    const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    bool across = design.width() > room.width(), down = design.height() > room.height();
    if (down && design.width() + bar > room.width()) across = true;
    if (across && design.height() + bar > room.height()) down = true;
    const int w = std::min(room.width(), design.width() + (down ? bar : 0));
    const int h = std::min(room.height(), design.height() + (across ? bar : 0));
    window_->setFixedSize(w, h);
    const int foot = foot_ ? design.height() - footTop_ : 0;
    area_->setGeometry(0, top_, w, h - top_ - foot);
    if (foot_) foot_->setGeometry(0, h - foot, w, foot);
    // The window itself is placed, not its frame: the frame is the window manager's, known late.
    const QRect now = window_->geometry();
    const QPoint at(std::clamp(now.x(), room.left(), room.left() + room.width() - w),
                    std::clamp(now.y(), room.top(), room.top() + room.height() - h));
    if (at != now.topLeft()) window_->setGeometry(QRect(at, QSize(w, h)));
  }

  // Shows the layout from its top left.
  void ScrollToTop() const {
    if (!area_) return;
    area_->verticalScrollBar()->setValue(0);
    area_->horizontalScrollBar()->setValue(0);
  }

  // Gives the window its controls and its own size back.
  void Release() {
    if (!sheet_) return;
    qApp->removeEventFilter(&follower_);
    for (QWidget* w : order_)
      if (w && (w->parentWidget() == sheet_ || (foot_ && w->parentWidget() == foot_)))
        MoveOne(w, window_, w->parentWidget() == sheet_ ? top_ : footTop_);
    order_.clear();
    Move(sheet_, window_, top_);
    delete area_;
    delete foot_;
    area_ = nullptr;
    sheet_ = nullptr;
    foot_ = nullptr;
    window_->setFixedSize(design_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The frame is known only once the window manager has put the window up: then it is fitted
    // again, frame and all.
    const bool framed = (watched == handle_ && e->type() == QEvent::Expose) ||
                        (watched == window_ && e->type() == QEvent::Move && window_->isVisible());
    if (framed && !refitQueued_ &&
        (sheet_ || !AvailableArea(window_).marginsRemoved(FrameOf(window_)).contains(window_->geometry()))) {
      refitQueued_ = true;
      QTimer::singleShot(0, this, [this] {
        refitQueued_ = false;
        if (window_->isVisible()) Fit();
      });
    }
    if (watched == window_ && e->type() == QEvent::Show) {
      Fit();
      ScrollToTop();
      if (QWindow* handle = window_->windowHandle(); handle && !handle_) {
        handle_ = handle;
        handle->installEventFilter(this);
        QObject::connect(handle, &QWindow::screenChanged, this, [this] {
          if (window_->isVisible()) Fit();
        });
      }
    }
    return false;
  }

 private:
  // Puts the window's controls on a sheet of the layout's size in a scroll area below the menu bar.
  void Wrap(QSize design) {
    design_ = design;
    const auto* menu = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    top_ = menu && !menu->isHidden() ? menu->geometry().bottom() + 1 : 0;
    // The controls to keep in view, and the strip below the scrolled part that holds them: from a
    // little above the highest of them to the window's bottom.
    std::vector<QWidget*> kept;
    int keptTop = design.height();
    for (QObject* o : window_->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->property(kKeepInView).toBool()) {
        kept.push_back(w);
        keptTop = std::min(keptTop, w->y());
      }
    if (!kept.empty()) {
      footTop_ = std::max(top_, keptTop - kKeptMarginPx);
      foot_ = new QWidget(window_);
      foot_->setObjectName("screenFitFoot");
    }
    area_ = new FitArea(window_);
    area_->setObjectName("screenFitArea");
    area_->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own in the Tab order: it follows the focus of the controls on it.
    area_->setFocusPolicy(Qt::NoFocus);
    sheet_ = new QWidget;
    sheet_->setObjectName("screenFitSheet");
    sheet_->setFixedSize(design.width(), (foot_ ? footTop_ : design.height()) - top_);
    // In the order they were made, so the Tab order stays as it was.
    std::vector<QWidget*> controls;
    for (QObject* o : window_->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || w == area_ || w == foot_ || qobject_cast<QMenuBar*>(w)) continue;
      controls.push_back(w);
    }
    order_.assign(controls.begin(), controls.end());
    for (QWidget* w : controls) {
      if (std::find(kept.begin(), kept.end(), w) != kept.end())
        MoveOne(w, foot_, -footTop_);
      else
        MoveOne(w, sheet_, -top_);
    }
    if (foot_) foot_->show();
    qApp->installEventFilter(&follower_);
    area_->setWidget(sheet_);
    sheet_->show();
    area_->show();
  }

  // Moves every control of from onto to, down by dy, each as shown or hidden as it was, in the
  // order they stack.
  void Move(QWidget* from, QWidget* to, int dy) {
    std::vector<QWidget*> controls;
    for (QObject* o : from->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || w == area_ || w == foot_ || qobject_cast<QMenuBar*>(w)) continue;
      controls.push_back(w);
    }
    for (QWidget* w : controls) MoveOne(w, to, dy);
  }

  static void MoveOne(QWidget* w, QWidget* to, int dy) {
    const bool shown = !w->isHidden();
    const QPoint at = w->pos();
    w->setParent(to);
    w->move(at.x(), at.y() + dy);
    w->setVisible(shown);
  }


  // The view follows the focus where the student moved it (Tab, a shortcut, an arrow that moves
  // between controls), never where the program put it as a window or page opened: the page then
  // shows from its top.
  class Follower : public QObject {
   public:
    explicit Follower(ScreenFit* fit) : fit_(fit) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
      auto* now = static_cast<QWidget*>(watched);
      if (fit_->sheet_ && fit_->sheet_->isAncestorOf(now)) fit_->area_->ensureWidgetVisible(now, 0, 0);
      return false;
    }

   private:
    ScreenFit* fit_;
  };

  QWidget* window_;
  QScrollArea* area_ = nullptr;
  QWidget* sheet_ = nullptr;
  QWidget* foot_ = nullptr;
  int footTop_ = 0;
  QSize design_;
  int top_ = 0;
  Follower follower_;
  std::vector<QPointer<QWidget>> order_;
  QPointer<QWindow> handle_;
  bool refitQueued_ = false;
};

ScreenFit* FitOf(QWidget* window) { return window->findChild<ScreenFit*>(kScreenFitName, Qt::FindDirectChildrenOnly); }

}  // namespace

void KeepWithinScreen(QWidget* window) {
  if (!FitOf(window)) new ScreenFit(window);
}

void KeepInView(QWidget* control) { control->setProperty(kKeepInView, true); }

void ScrollToTop(QWidget* window) {
  if (const ScreenFit* fit = FitOf(window)) fit->ScrollToTop();
}

bool FitsWithinScreen(int width, int height, const QWidget* window) {
  const QRect room = AvailableArea(window).marginsRemoved(FrameOf(window));
  return width <= room.width() && height <= room.height();
}

void ReleaseFromScreen(QWidget* window) {
  if (ScreenFit* fit = FitOf(window)) fit->Release();
}

void RefitToScreen(QWidget* window) {
  if (ScreenFit* fit = FitOf(window); fit && window->isVisible()) fit->Fit();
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
