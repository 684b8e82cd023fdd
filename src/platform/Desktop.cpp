#include "platform/Desktop.h"

#include "platform/Geometry.h"
#include "platform/Palette.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtGlobal>
#include <algorithm>

namespace platform {

namespace {

bool IsWindowless(const QObject* o) {
  const auto* label = qobject_cast<const QLabel*>(o);
  return label && !label->isWindow();
}

bool IsWindowedControl(const QObject* o) {
  return o->isWidgetType() && !static_cast<const QWidget*>(o)->isWindow() && !IsWindowless(o);
}

// Moves a label under the lowest windowed sibling that lies beneath it; labels keep their own
// order among themselves.
void KeepBeneath(QLabel* label) {
  QWidget* parent = label->parentWidget();
  if (!parent || label->isWindow()) return;
  QWidget* lowestWindowed = nullptr;
  for (QObject* o : parent->children()) {
    if (o == label) break;
    if (IsWindowedControl(o)) {
      lowestWindowed = static_cast<QWidget*>(o);
      break;
    }
  }
  if (lowestWindowed) label->stackUnder(lowestWindowed);
}

void KeepLabelsBeneath(QWidget* parent) {
  if (!parent) return;
  const QObjectList children = parent->children();
  for (QObject* o : children)
    if (IsWindowless(o)) KeepBeneath(static_cast<QLabel*>(o));
}

class LabelStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ChildPolished: {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (IsWindowless(child)) KeepBeneath(static_cast<QLabel*>(child));
        break;
      }
      case QEvent::ZOrderChange:
        // Raising a label or lowering a control must not put a label on top.
        if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow())
          KeepLabelsBeneath(static_cast<QWidget*>(watched)->parentWidget());
        break;
      default: break;
    }
    return false;
  }
};

class ClassicStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  // A check box or option button takes a click anywhere on the control, not only on its box
  // and the ink of its caption.
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
    if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect) return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
  }

  // The focus shows as a bold mark once the keyboard has moved it; before that, as before.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect && (option->state & State_KeyboardFocusChange)) {
      DrawFocusMark(*painter, option->rect);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ShapedFrame && DrawPlainBox(option, painter)) return;
    if (element == CE_PushButton && (option->state & (State_Active | State_HasFocus))) {
      // A classic button looks the same in an active and an inactive window, and shows its focus
      // only once the keyboard has moved it; one look also lets a picture drawn before the window
      // came up serve it.
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        QStyleOptionButton copy(*button);
        copy.state &= ~(State_Active | State_HasFocus);
        QProxyStyle::drawControl(element, &copy, painter, widget);
        if ((button->state & State_HasFocus) && (button->state & State_KeyboardFocusChange))
          DrawFocusMark(*painter, button->rect.adjusted(3, 3, -3, -3));
        return;
      }
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButtonLabel || !button || !button->icon.isNull() || button->text.isEmpty() ||
        button->fontMetrics.horizontalAdvance(QString(button->text).remove('&')) <= button->rect.width()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QRect r = button->rect;
    if (button->state & (State_On | State_Sunken))
      r.translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                  proxy()->pixelMetric(PM_ButtonShiftVertical, option, widget));
    proxy()->drawItemText(painter, r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, button->palette,
                          button->state & State_Enabled, button->text, QPalette::ButtonText);
  }

 private:
  // A plain box (a bordered label) as four filled strips: lines drawn on a screen scaled by a
  // fraction can fall just outside the control and lose its right or bottom side.
  static bool DrawPlainBox(const QStyleOption* option, QPainter* painter) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || frame->frameShape != QFrame::Box || (frame->state & (State_Sunken | State_Raised)) ||
        frame->lineWidth < 1)
      return false;
    const QRectF r = frame->rect;
    const qreal w = frame->lineWidth;
    const QColor c = frame->palette.color(QPalette::WindowText);
    painter->fillRect(QRectF(r.left(), r.top(), r.width(), w), c);
    painter->fillRect(QRectF(r.left(), r.top() + r.height() - w, r.width(), w), c);
    painter->fillRect(QRectF(r.left(), r.top(), w, r.height()), c);
    painter->fillRect(QRectF(r.left() + r.width() - w, r.top(), w, r.height()), c);
    return true;
  }
};

// Keeps the second press of a double click (and the third of a triple click, and so on) off
// whatever appeared under the pointer after the first click moved the program on. The window system's own timestamps and screen positions
// decide, as they decide what a double click is: a press handled late is judged by when it was
// made. One event is seen once at its window and again at each widget it reaches; all sightings
// of the same event are judged alike.
//
// Keys are judged the same way: after a key that moved the program on, its own auto-repeats (while
// it is held) and any key pressed within the desktop's keyboard input interval of it reach nothing,
// but for keys that only move the focus or scroll.
class SecondPressGuard : public QObject {
 public:
  using QObject::QObject;

  // What came before no longer counts: a fresh run.
  void Forget() {
    click_ = {};
    clickReleased_ = false;
    armed_ = {};
    swallowing_ = false;
    lastInputIsKey_ = false;
    key_ = {};
    armedKey_ = {};
    armedKeyHeld_ = false;
    lastKeySighting_ = {};
  }

  void Mark() {
    if (lastInputIsKey_) {
      if (key_.valid) {
        armedKey_ = key_;
        armedKeyHeld_ = !keyReleased_;
      }
    } else if (click_.valid && clickReleased_) {
      armed_ = click_;
    }
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: return OnButton(static_cast<QMouseEvent*>(e));
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return OnKey(static_cast<QKeyEvent*>(e));
      default: return false;
    }
  }

 private:
  // A key event as the guard tells one from the next: the same event is seen at its window and
  // at each widget it reaches.
  struct KeySighting {
    const QKeyEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    bool autoRepeat = false;
    quint64 stamp = 0;
    bool operator==(const KeySighting&) const = default;
  };
  struct KeyPress {
    bool valid = false;
    int key = 0;
    quint64 stamp = 0;  // the window system's time; 0 for a key made up inside the program
    qint64 seen = 0;    // when the guard first saw it
  };

  qint64 MsBetween(const KeyPress& first, const KeyPress& later) const {
    if (first.stamp != 0 && later.stamp != 0)
      return static_cast<qint64>(later.stamp) - static_cast<qint64>(first.stamp);
    return later.seen - first.seen;
  }

  // Keys that only move the focus or scroll act on nothing that came up: they always pass.
  static bool OnlyMoves(int key) {
    switch (key) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_Meta: return true;
      default: return false;
    }
  }

  bool IsKeyAfterMovingOn(const QKeyEvent* k, const KeyPress& p) const {
    if (!armedKey_.valid || OnlyMoves(k->key())) return false;
    if (k->isAutoRepeat() && p.key == armedKey_.key && armedKeyHeld_) return true;
    const qint64 gap = MsBetween(armedKey_, p);
    return gap >= 0 && gap < QGuiApplication::styleHints()->keyboardInputInterval();
  }

  bool OnKey(QKeyEvent* k) {
    const KeySighting sighting{k, k->type(), k->key(), k->isAutoRepeat(), k->timestamp()};
    if (sighting == lastKeySighting_) return lastKeySwallowed_;
    lastKeySighting_ = sighting;
    lastKeySwallowed_ = false;
    if (k->type() == QEvent::KeyRelease) {
      if (!k->isAutoRepeat()) {
        if (key_.valid && k->key() == key_.key) keyReleased_ = true;
        if (armedKey_.valid && k->key() == armedKey_.key) armedKeyHeld_ = false;
      }
      return false;
    }
    if (!clock_.isValid()) clock_.start();
    const KeyPress p{true, k->key(), k->timestamp(), clock_.elapsed()};
    if (IsKeyAfterMovingOn(k, p)) {
      lastKeySwallowed_ = true;
      k->accept();
      return true;
    }
    if (!k->isAutoRepeat()) {
      key_ = p;
      keyReleased_ = false;
    }
    lastInputIsKey_ = true;
    return false;
  }

  struct Press {
    bool valid = false;
    quint64 time = 0;
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
  };

  bool IsSecondHalf(const Press& p) const {
    if (!armed_.valid || p.button != armed_.button || p.time < armed_.time) return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const int near = hints->mouseDoubleClickDistance();
    return p.time - armed_.time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
           qAbs(p.global.x() - armed_.global.x()) <= near && qAbs(p.global.y() - armed_.global.y()) <= near;
  }

  bool OnButton(QMouseEvent* m) {
    const Press p{true, m->timestamp(), m->globalPosition(), m->button()};
    if (swallowing_) {
      const bool samePress = m->type() != QEvent::MouseButtonRelease && p.time == swallowed_.time;
      const bool itsRelease = m->type() == QEvent::MouseButtonRelease && p.button == swallowed_.button;
      if (samePress || itsRelease) {
        if (itsRelease) swallowing_ = false;
        m->accept();
        return true;
      }
      // Another press: the swallowed one's release never came.
      if (m->type() == QEvent::MouseButtonPress) swallowing_ = false;
    }
    if (m->type() == QEvent::MouseButtonRelease) {
      if (click_.valid && p.button == click_.button) clickReleased_ = true;
      return false;
    }
    if (m->type() != QEvent::MouseButtonPress || (click_.valid && p.time == click_.time)) return false;
    lastInputIsKey_ = false;
    const bool second = IsSecondHalf(p);
    armed_.valid = false;
    if (second) {
      swallowing_ = true;
      swallowed_ = p;
      click_.valid = false;
      // A third press of the burst is judged by this one, and so on while the presses keep coming.
      armed_ = p;
      m->accept();
      return true;
    }
    click_ = p;
    clickReleased_ = false;
    return false;
  }

  Press click_;  // the last press that reached the program
  bool clickReleased_ = false;
  Press armed_;  // the press of the last click that moved the program on, or the last one swallowed after it
  bool swallowing_ = false;
  Press swallowed_;

  bool lastInputIsKey_ = false;  // whether the input that reached the program last was a key
  KeyPress key_;                 // the last key press that reached the program
  bool keyReleased_ = false;
  KeyPress armedKey_;  // the key press that last moved the program on
  bool armedKeyHeld_ = false;
  KeySighting lastKeySighting_;
  bool lastKeySwallowed_ = false;
  QElapsedTimer clock_;
};

// Enter presses the focused command button, as Space does, in every window: a dialog's default
// button takes Enter only while no other button has the focus. Buttons that already take Enter
// themselves are left to it.
class EnterPressesFocusedButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !IsEnterKey(*static_cast<QKeyEvent*>(e))) return false;
    if (!button->hasFocus() || button->autoDefault() || button->isDefault()) return false;
    e->accept();
    // One press, one click: a held Enter does not press again.
    if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && button->isEnabled() && button->isVisible()) button->click();
    return true;
  }
};

SecondPressGuard* gSecondPressGuard = nullptr;

}  // namespace

bool IsEnterKey(const QKeyEvent& e) {
  return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && !(e.modifiers() & ~Qt::KeypadModifier);
}

void DrawFocusMark(QPainter& painter, const QRect& r) {
  const QColor c = FromBgr(kFocusMark);
  const int w = std::min({kFocusMarkPx, r.width() / 2, r.height() / 2});
  if (w < 1) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
  painter.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
  painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
  painter.restore();
}

bool ShowsKeyboardFocus(const QWidget& w) {
  return w.hasFocus() && w.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void InstallDesktopRules() {
  QApplication::setStyle(new ClassicStyle);
  qApp->installEventFilter(new LabelStacking(qApp));
  // Installed before the guard, so the guard sees a key first (the last filter installed runs first).
  qApp->installEventFilter(new EnterPressesFocusedButton(qApp));
  gSecondPressGuard = new SecondPressGuard(qApp);
  qApp->installEventFilter(gSecondPressGuard);
}

void MarkClickMovedOn() {
  if (gSecondPressGuard) gSecondPressGuard->Mark();
}

void ForgetClicksMovedOn() {
  if (gSecondPressGuard) gSecondPressGuard->Forget();
}

}  // namespace platform
