#include "platform/ScreenFit.h"

#include "platform/Geometry.h"
#include "platform/PlatformState.h"
#include "platform/Surface.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

namespace {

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
// A control's place on a small screen (or how much higher it lies there), and its own place while it
// has that one, in its container's units.
constexpr const char* kSmallPlace = "screenFitSmallPlace";
constexpr const char* kSmallLift = "screenFitSmallLift";
constexpr const char* kOwnPlace = "screenFitOwnPlace";
// A window's size on a small screen.
constexpr const char* kSmallSize = "screenFitSmallSize";
// The room kept above the controls held in view, as between a form's last lines and its buttons.
constexpr int kKeptMarginPx = 8;

QRectF AsRect(const Bounds& b) { return QRectF(b.left, b.top, b.width, b.height); }
Bounds AsBounds(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }

// A control's place in its container's units; a picture box keeps its own.
Bounds PlaceOf(const QWidget* w) {
  if (const auto* box = dynamic_cast<const Surface*>(w)) return {box->Left(), box->Top(), box->Width(), box->Height()};
  return GetBounds(w);
}

void PutAt(QWidget* w, const Bounds& b) {
  if (auto* box = dynamic_cast<Surface*>(w))
    box->SetBounds(b.left, b.top, b.width, b.height);
  else
    SetBounds(w, b);
}

// A turn of the wheel handed on to another widget, as if it had turned over it.
void TurnWheelOver(QWidget* to, QWheelEvent* e) {
  QWheelEvent turn(to->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                   e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source());
  QCoreApplication::sendEvent(to, &turn);
  e->accept();
}

// The view of a window that does not fit its screen. The arrows are the window's before they are
// the view's: where the window moves the focus with them (between answer boxes), they never scroll
// the view; only an arrow the window leaves does. The wheel, the bars and Page Up/Down scroll it,
// save while a page of the window has the scroll: then the wheel turns the page.
class FitArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // A page that scrolls within its own viewport while the view holds still: it takes the wheel.
  QPointer<QWidget> page;

 protected:
  void wheelEvent(QWheelEvent* e) override {
    if (page && std::abs(e->angleDelta().y()) >= std::abs(e->angleDelta().x())) {
      TurnWheelOver(page, e);
      return;
    }
    QScrollArea::wheelEvent(e);
  }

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

// The view as assistive technology meets it, as the toolkit's own scroll area: the viewport, then
// each scroll bar shown, then the corner. Only, an index past those parts is none: the toolkit's
// reads past the end of its list. The parts come and go under a reader (the view's bar goes as a
// page takes the scroll and comes back with it; none shows while the window is hidden), so a screen
// reader that counted them with a bar there and asked for the last once it had gone was handed
// whatever lay beyond the list as a widget, and the program died.
class FitAreaAccessible : public QAccessibleWidget {
 public:
  explicit FitAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

  bool isValid() const override { return QAccessibleWidget::isValid() && Area()->viewport(); }
  int childCount() const override { return static_cast<int>(Parts().size()); }
  QAccessibleInterface* child(int index) const override {
    const QWidgetList parts = Parts();
    return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts.at(index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
    return static_cast<int>(Parts().indexOf(static_cast<QWidget*>(child->object())));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Area()->isVisible()) return nullptr;
    for (QWidget* w : Parts())
      if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(w);
    return nullptr;
  }

 private:
  QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(widget()); }
  QWidgetList Parts() const {
    QWidgetList parts;
    if (QWidget* viewport = Area()->viewport()) parts.append(viewport);
    for (const QScrollBar* bar : {Area()->horizontalScrollBar(), Area()->verticalScrollBar()})
      if (bar && bar->isVisible()) parts.append(bar->parentWidget());
    if (QWidget* corner = Area()->cornerWidget(); corner && corner->isVisible()) parts.append(corner);
    return parts;
  }
};

// For every plain scroll area, the views of the fitted windows among them, by class name: a view
// asked for while it is being made is no FitArea yet, and what it is given then stays in the cache.
QAccessibleInterface* FitAreaFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QScrollArea") || !object->isWidgetType()) return nullptr;
  return new FitAreaAccessible(static_cast<QScrollArea*>(object));
}

class ScreenFit : public QObject {
 public:
  explicit ScreenFit(QWidget* window) : QObject(window), window_(window), follower_(this) {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(FitAreaFactory); });
    setObjectName(kScreenFitName);
    window->installEventFilter(this);
  }

  // Fits the window to the area: its own layout where it fits; else its layout for small screens,
  // where it has one; else the layout scrolls.
  // framing: fitted again as the window manager frames the window, which lies where it was put.
  void Fit(bool framing = false) {
    fittedFrame_ = FrameOf(window_);
    const QSize own = departed_ ? design_ : window_->size();
    if (FitsWithinScreen(own.width(), own.height(), window_)) {
      Release();
      return;
    }
    if (!departed_) {
      design_ = own;
      departed_ = true;
    }
    const QVariant small = window_->property(kSmallSize);
    const QSize layout = small.isValid() ? small.toSize() : own;
    const bool newLayout = !small_;
    if (!small_) UseSmallPlaces(true);
    const QRect room = AvailableArea(window_).marginsRemoved(FrameOf(window_));
    if (FitsWithinScreen(layout.width(), layout.height(), window_)) {
      Unwrap();
      window_->setFixedSize(layout);
      PlaceWithin(room, newLayout && small.isValid(), framing);
      return;
    }
    if (!sheet_) Wrap(layout);
    const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    bool across = layout.width() > room.width(), down = layout.height() > room.height();
    if (down && layout.width() + bar > room.width()) across = true;
    if (across && layout.height() + bar > room.height()) down = true;
    const int w = std::min(room.width(), layout.width() + (down ? bar : 0));
    const int h = std::min(room.height(), layout.height() + (across ? bar : 0));
    window_->setFixedSize(w, h);
    Place();
    PlaceWithin(room, newLayout && small.isValid(), framing);
  }

  // Shows the layout from its top left.
  void ScrollToTop() const {
    if (!area_) return;
    area_->verticalScrollBar()->setValue(0);
    area_->horizontalScrollBar()->setValue(0);
  }

  // How far down control the view reaches at its top, the strip below it shown.
  int ViewReachIn(const QWidget* control) const {
    if (!area_ || !sheet_->isAncestorOf(control)) return control->height();
    bool strip = false;
    for (const Kept& k : kept_) strip = strip || (k.control && !k.control->isHidden());
    const int foot = kept_.empty() || strip ? 0 : layout_.height() - footTop_;
    return area_->viewport()->height() - foot - control->mapTo(sheet_, QPoint(0, 0)).y();
  }

  // While page (a page that scrolls within its own viewport, ending where the view does) is shown,
  // the view holds still at its top and the wheel anywhere over the window turns the page; null, or
  // the page hidden, gives the view its scroll back.
  void HandScrollTo(QWidget* page) {
    if (page_) page_->removeEventFilter(this);
    page_ = page;
    if (page) page->installEventFilter(this);
    Place();
  }

  // Gives the window its controls, their places and its own size back.
  void Release() {
    if (!departed_) return;
    Unwrap();
    UseSmallPlaces(false);
    departed_ = false;
    placedAt_.reset();
    window_->setFixedSize(design_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == page_ && page_) {
      if (e->type() == QEvent::HideToParent) HandScrollTo(nullptr);
      return false;
    }
    // Turned over the window's own ground (the strip, the menu bar), the wheel turns a page that has
    // the scroll.
    if (watched == window_ && e->type() == QEvent::Wheel && Holding()) {
      TurnWheelOver(page_, static_cast<QWheelEvent*>(e));
      return true;
    }
    // A control kept in view shown or hidden: the strip below the view takes room only while it
    // shows one.
    if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && watched != window_) {
      Place();
      return false;
    }
    // The frame is known only once the window manager has put the window up: then a window fitted
    // with another frame is fitted again, frame and all. Where the window lies as the window
    // manager frames it is no guide: it passes the screen's corner on its way.
    const bool framed = (watched == handle_ && e->type() == QEvent::Expose) ||
                        (watched == window_ && e->type() == QEvent::Move && window_->isVisible());
    const bool refit = departed_
                           ? FrameOf(window_) != fittedFrame_
                           : !AvailableArea(window_).marginsRemoved(FrameOf(window_)).contains(window_->geometry());
    if (framed && !refitQueued_ && refit) {
      refitQueued_ = true;
      QTimer::singleShot(0, this, [this] {
        refitQueued_ = false;
        if (window_->isVisible()) Fit(true);
      });
    }
    // A window the program hides comes back where it was. A window manager may move it meanwhile:
    // mutter gives a window it lets go the place of its frame, and the toolkit, learning of it, would
    // put the window itself there, a title bar higher each time it comes back. Where the program
    // places it anew while it is hidden, that place holds.
    if (watched == window_ && e->type() == QEvent::Hide && !e->spontaneous()) {
      hiddenAt_ = window_->geometry().topLeft();
      keepPlace_ = true;
    } else if (watched == window_ && e->type() == QEvent::Move && !e->spontaneous() && window_->isHidden()) {
      keepPlace_ = false;
    }
    if (watched == window_ && e->type() == QEvent::Show) {
      if (keepPlace_ && window_->geometry().topLeft() != hiddenAt_)
        window_->setGeometry(QRect(hiddenAt_, window_->size()));
      keepPlace_ = false;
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
  // The window itself is placed, not its frame: the frame is the window manager's, known late. A
  // window that has just taken its small-screen size is centred, as it was at its own.
  void PlaceWithin(const QRect& room, bool centre, bool framing) {
    const QRect now = window_->geometry();
    const QSize size = window_->size();
    // As the window manager frames the window, the toolkit's idea of where it lies passes the
    // screen's corner: the window lies where it was put, and is kept there.
    const QPoint from = framing && placedAt_ ? *placedAt_ : now.topLeft();
    const QPoint want = centre ? room.center() - QPoint(size.width() / 2, size.height() / 2) : from;
    const QPoint at(std::clamp(want.x(), room.left(), room.left() + room.width() - size.width()),
                    std::clamp(want.y(), room.top(), room.top() + room.height() - size.height()));
    placedAt_ = at;
    if (at != now.topLeft()) window_->setGeometry(QRect(at, size));
  }

  // Gives the controls that have a place of their own on small screens that place, or their own
  // back. While the controls lie in their containers, not in the view.
  void UseSmallPlaces(bool on) {
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      const QVariant place = w->property(kSmallPlace), lift = w->property(kSmallLift);
      if ((!place.isValid() && !lift.isValid()) || w->isWindow()) continue;
      if (on) {
        const Bounds own = PlaceOf(w);
        w->setProperty(kOwnPlace, AsRect(own));
        Bounds small = place.isValid() ? AsBounds(place.toRectF()) : own;
        if (lift.isValid()) small.top -= lift.toDouble();
        PutAt(w, small);
      } else if (const QVariant own = w->property(kOwnPlace); own.isValid()) {
        PutAt(w, AsBounds(own.toRectF()));
        w->setProperty(kOwnPlace, QVariant());
      }
    }
    small_ = on;
  }

  // Whether a page shown in the view has the scroll.
  bool Holding() const { return area_ && page_ && !page_->isHidden() && sheet_->isAncestorOf(page_); }

  // The area below the menu bar: the view, and below it the strip while a control kept in view
  // shows.
  void Place() {
    if (!area_) return;
    const int w = window_->width(), h = window_->height();
    bool strip = false;
    for (const Kept& k : kept_) strip = strip || (k.control && !k.control->isHidden());
    const int foot = strip ? layout_.height() - footTop_ : 0;
    area_->setGeometry(0, top_, w, h - top_ - foot);
    // While a page has the scroll, the sheet ends where the view does: nothing is left for the view
    // to scroll down to, so neither the wheel, nor a bar, nor the focus can take the page's top out
    // of the window, and what lies behind the page ends with it.
    const bool hold = Holding();
    area_->page = hold ? page_.data() : nullptr;
    area_->setVerticalScrollBarPolicy(hold ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    int sheetHeight = sheetHeight_;
    if (hold) {
      const bool across = sheet_->width() > area_->width();
      const int bar = across ? window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_) : 0;
      sheetHeight = std::min(sheetHeight, area_->height() - bar);
      area_->verticalScrollBar()->setValue(0);
    }
    sheet_->setFixedHeight(sheetHeight);
    if (!foot_) return;
    foot_->setGeometry(0, h - foot, w, foot);
    foot_->setVisible(strip);
  }

  // Puts the window's controls on a sheet of the layout's size in a scroll area below the menu bar,
  // and those to keep in view in a strip below it.
  void Wrap(QSize layout) {
    layout_ = layout;
    const auto* menu = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    top_ = menu && !menu->isHidden() ? menu->geometry().bottom() + 1 : 0;
    // The controls to keep in view, wherever they lie in the window, and the strip that holds them:
    // from a little above the highest of them to the window's bottom.
    std::vector<QWidget*> keep;
    std::vector<QPoint> keptAt;  // where each lies in the layout
    int keptTop = layout.height();
    for (QWidget* w : window_->findChildren<QWidget*>())
      if (!w->isWindow() && w->property(kKeepInView).toBool()) {
        keep.push_back(w);
        keptAt.push_back(w->mapTo(window_, QPoint(0, 0)));
        keptTop = std::min(keptTop, keptAt.back().y());
      }
    // In the order they were made.
    std::vector<QWidget*> controls;
    for (QObject* o : window_->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || qobject_cast<QMenuBar*>(w) || std::find(keep.begin(), keep.end(), w) != keep.end())
        continue;
      controls.push_back(w);
    }
    // The sheet ends above the strip, unless a control not kept lies beside the kept ones.
    int bottom = layout.height();
    if (!keep.empty()) {
      footTop_ = std::max(top_, keptTop - kKeptMarginPx);
      bottom = footTop_;
      for (QWidget* w : controls)
        if (w->y() < layout.height()) bottom = std::max(bottom, std::min(layout.height(), w->geometry().bottom() + 1));
    }
    area_ = new FitArea(window_);
    area_->setObjectName("screenFitArea");
    area_->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own in the Tab order: it follows the focus of the controls on it.
    area_->setFocusPolicy(Qt::NoFocus);
    sheet_ = new QWidget;
    sheet_->setObjectName("screenFitSheet");
    sheetHeight_ = bottom - top_;
    sheet_->setFixedSize(layout.width(), sheetHeight_);
    area_->setWidget(sheet_);
    // Moved within the window, every control keeps its place in the Tab order.
    order_.assign(controls.begin(), controls.end());
    for (QWidget* w : controls) MoveOne(w, sheet_, QPoint(w->x(), w->y() - top_));
    if (!keep.empty()) {
      foot_ = new QWidget(window_);
      foot_->setObjectName("screenFitFoot");
      // The ground of the controls' own container.
      foot_->setPalette(keep.front()->parentWidget()->palette());
      foot_->setAutoFillBackground(true);
      for (size_t i = 0; i < keep.size(); ++i) {
        QWidget* w = keep[i];
        kept_.push_back({w, w->parentWidget(), w->pos()});
        MoveOne(w, foot_, QPoint(keptAt[i].x(), keptAt[i].y() - footTop_));
        w->installEventFilter(this);
      }
    }
    qApp->installEventFilter(&follower_);
    sheet_->show();
    area_->show();
  }

  // Gives the window its controls back, each where it was.
  void Unwrap() {
    if (!sheet_) return;
    qApp->removeEventFilter(&follower_);
    for (const Kept& k : kept_)
      if (k.control) {
        k.control->removeEventFilter(this);
        MoveOne(k.control, k.from ? k.from.data() : window_, k.at);
      }
    kept_.clear();
    for (QWidget* w : order_)
      if (w && w->parentWidget() == sheet_) MoveOne(w, window_, QPoint(w->x(), w->y() + top_));
    order_.clear();
    for (QObject* o : sheet_->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) MoveOne(w, window_, QPoint(w->x(), w->y() + top_));
    delete area_;
    delete foot_;
    area_ = nullptr;
    sheet_ = nullptr;
    foot_ = nullptr;
  }

  // Moves a control onto to, at a point of it, as shown or hidden as it was.
  static void MoveOne(QWidget* w, QWidget* to, QPoint at) {
    const bool shown = !w->isHidden();
    w->setParent(to);
    w->move(at);
    w->setVisible(shown);
  }

  // The view follows the focus where the student moved it (Tab, a shortcut, an arrow that moves
  // between controls), never where the program put it as a window or page opened: the page then
  // shows from its top. Nor where the toolkit passes it on from a control the program hid (as
  // "Click to Proceed" once clicked): that comes as a Tab, but no student pressed one.
  class Follower : public QObject {
   public:
    explicit Follower(ScreenFit* fit) : fit_(fit) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (!watched->isWidgetType()) return false;
      if (e->type() == QEvent::FocusOut) left_ = static_cast<QWidget*>(watched);
      if (e->type() != QEvent::FocusIn) return false;
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
      if (reason != Qt::ShortcutFocusReason && left_ && left_->isHidden()) return false;
      auto* now = static_cast<QWidget*>(watched);
      if (fit_->sheet_ && fit_->sheet_->isAncestorOf(now)) fit_->area_->ensureWidgetVisible(now, 0, 0);
      return false;
    }

   private:
    ScreenFit* fit_;
    QPointer<QWidget> left_;
  };

  // A control kept in view, and where it lay in the layout.
  struct Kept {
    QPointer<QWidget> control;
    QPointer<QWidget> from;
    QPoint at;
  };

  QWidget* window_;
  FitArea* area_ = nullptr;
  QWidget* sheet_ = nullptr;
  QWidget* foot_ = nullptr;
  int footTop_ = 0;
  // Where the window lay as the program hid it, while that is where it comes back.
  QPoint hiddenAt_;
  bool keepPlace_ = false;
  // The sheet's own height, and the page that has the scroll while it is shown.
  int sheetHeight_ = 0;
  QPointer<QWidget> page_;
  // The window's own size, while it has another; the size of the layout the view holds.
  QSize design_;
  QSize layout_;
  bool departed_ = false;
  bool small_ = false;
  int top_ = 0;
  Follower follower_;
  std::vector<QPointer<QWidget>> order_;
  std::vector<Kept> kept_;
  QPointer<QWindow> handle_;
  bool refitQueued_ = false;
  // Where the program last put the window (or left it) as it fitted it.
  std::optional<QPoint> placedAt_;
  // The window manager's frame the window was last fitted with.
  QMargins fittedFrame_;
};

ScreenFit* FitOf(const QWidget* window) {
  return window->findChild<ScreenFit*>(kScreenFitName, Qt::FindDirectChildrenOnly);
}

}  // namespace

void KeepWithinScreen(QWidget* window) {
  if (!FitOf(window)) new ScreenFit(window);
}

void KeepInView(QWidget* control) { control->setProperty(kKeepInView, true); }

void PlaceOnSmallScreen(QWidget* control, const Bounds& b) { control->setProperty(kSmallPlace, AsRect(b)); }

void LiftOnSmallScreen(QWidget* control, double up) { control->setProperty(kSmallLift, up); }

void SizeOnSmallScreen(QWidget* window, QSize size) { window->setProperty(kSmallSize, size); }

void ScrollToTop(QWidget* window) {
  if (const ScreenFit* fit = FitOf(window)) fit->ScrollToTop();
}

int ViewReachIn(const QWidget* control) {
  const ScreenFit* fit = FitOf(control->window());
  return fit ? fit->ViewReachIn(control) : control->height();
}

bool FitsWithinScreen(int width, int height, const QWidget* window) {
  const QRect room = AvailableArea(window).marginsRemoved(FrameOf(window));
  return width <= room.width() && height <= room.height();
}

void GiveScrollTo(QWidget* window, QWidget* page) {
  if (ScreenFit* fit = FitOf(window)) fit->HandScrollTo(page);
}

void ReleaseFromScreen(QWidget* window) {
  if (ScreenFit* fit = FitOf(window)) fit->Release();
}

void RefitToScreen(QWidget* window) {
  if (ScreenFit* fit = FitOf(window); fit && window->isVisible()) fit->Fit();
}

}  // namespace platform
