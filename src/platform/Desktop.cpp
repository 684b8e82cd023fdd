#include "platform/Desktop.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtGlobal>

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

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ShapedFrame && DrawPlainBox(option, painter)) return;
    if (element == CE_PushButton && (option->state & (State_Active | State_HasFocus))) {
      // A classic button looks the same in an active and an inactive window, and shows its focus
      // only once the keyboard has moved it; one look also lets a picture drawn before the window
      // came up serve it.
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        QStyleOptionButton copy(*button);
        copy.state &= ~State_Active;
        if (!(copy.state & State_KeyboardFocusChange)) copy.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &copy, painter, widget);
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
class SecondPressGuard : public QObject {
 public:
  using QObject::QObject;

  void Mark() {
    if (click_.valid && clickReleased_) armed_ = click_;
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: return OnButton(static_cast<QMouseEvent*>(e));
      default: return false;
    }
  }

 private:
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
};

SecondPressGuard* gSecondPressGuard = nullptr;

}  // namespace

void InstallDesktopRules() {
  QApplication::setStyle(new ClassicStyle);
  qApp->installEventFilter(new LabelStacking(qApp));
  gSecondPressGuard = new SecondPressGuard(qApp);
  qApp->installEventFilter(gSecondPressGuard);
}

void MarkClickMovedOn() {
  if (gSecondPressGuard) gSecondPressGuard->Mark();
}

}  // namespace platform
