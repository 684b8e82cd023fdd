#include "platform/Form.h"

#include "platform/Numbers.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Text.h"
#include "platform/WindowManager.h"

#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

// A menu of the bar is named by its title (the window title is what the toolkit gives a screen
// reader as a menu's name), so it is announced as the menu it is, not by its first item alone.
class MenuNames : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionChanged) {
      const QAction* a = static_cast<QActionEvent*>(e)->action();
      if (auto* menu = a->menu<QMenu*>()) menu->setWindowTitle(QString(a->text()).remove(u'&'));
    }
    return false;
  }
};

// Counts the Alt presses as they happen (their shortcut check comes at once, the press itself may
// come later, handed on by the screen reader's bridge) and drops an Alt press or release that a
// menu gets without an Alt pressed since it opened.
class LateAltFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) {
      openedAt_ = presses_;
      return false;
    }
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
      return false;
    if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt) return false;
    if (e->spontaneous()) {
      if (e->type() == QEvent::ShortcutOverride) ++presses_;
      return false;
    }
    return e->type() != QEvent::ShortcutOverride && qobject_cast<QMenu*>(QApplication::activePopupWidget()) &&
           presses_ == openedAt_;
  }

 private:
  unsigned presses_ = 0;
  unsigned openedAt_ = 0;
};

// The menus stay open under a screen reader when opened by Alt and a letter: the reader's bridge
// hands the program the Alt press only after the menu has opened, and a menu closes on Alt. That
// late Alt is dropped; an Alt pressed while a menu is open still closes it.
void KeepMenusOpenOnLateAlt() {
  static std::once_flag once;
  std::call_once(once, [] { qApp->installEventFilter(new LateAltFilter(qApp)); });
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  client_ = new QWidget(this);
  client_->setObjectName("client");
  SetBackColor(backColor_);
  KeepWithinScreen(this);
  TakeFocusTheDesktopGivesEveryWindow();
}

QMenuBar* Form::MenuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    menuBar_->installEventFilter(new MenuNames(menuBar_));
    KeepMenusOpenOnLateAlt();
    Apply();
  }
  return menuBar_;
}

void Form::SetCaption(const std::string& caption) { setWindowTitle(Decode1252(caption)); }

std::string Form::Caption() const { return Encode1252(windowTitle()); }

void Form::SetBackColor(long bgr) {
  backColor_ = bgr;
  ApplyColors(client_, bgr, -1);
}

void Form::SetFormBounds(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Apply();
}

QSize Form::ClientSize(double widthTwips, double heightTwips) {
  return {std::max(1, PixelRound(widthTwips / TwipsPerPixelX) - kFrameWidthPx),
          std::max(1, PixelRound(heightTwips / TwipsPerPixelY) - kFrameHeightPx)};
}

void Form::Apply() {
  ReleaseFromScreen(this);
  const int menuH = menuBar_ ? menuBar_->sizeHint().height() : 0;
  const QSize size = ClientSize(width_, height_);
  const int w = size.width(), h = size.height();
  move(PixelRound(left_ / TwipsPerPixelX), PixelRound(top_ / TwipsPerPixelY));
  // The layout is fixed: the window manager is told the window has this one size, so it offers no
  // maximising or resizing that would leave the controls in a corner or cut them off.
  setFixedSize(w, h);
  if (menuBar_) menuBar_->setGeometry(0, 0, w, menuH);
  client_->setGeometry(0, menuH, w, std::max(1, h - menuH));
  RefitToScreen(this);
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Fitted to a small screen, the client keeps its layout's size in the scroll area.
  if (client_->parentWidget() != this) return;
  const int menuH = menuBar_ ? menuBar_->sizeHint().height() : 0;
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuH);
  client_->setGeometry(0, menuH, width(), std::max(1, height() - menuH));
}

void CenterForm(Form& frm) {
  const ScreenSize s = Screen();
  const long long sw = static_cast<long long>(s.widthPx) * TwipsPerPixelX;
  const long long sh = static_cast<long long>(s.heightPx) * TwipsPerPixelY;
  const long long fw = CLngHalfEven(frm.Width()), fh = CLngHalfEven(frm.Height());
  frm.SetFormBounds(static_cast<double>(sw / 2 - fw / 2), static_cast<double>(sh / 2 - fh / 2), frm.Width(),
                    frm.Height());
}

}  // namespace platform
