#include "platform/Desktop.h"

#include "platform/AccessibleNews.h"
#include "platform/Geometry.h"
#include "platform/Palette.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSet>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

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

  // A password box masks each character with "*", as classic ones do.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  // The focus shows as a bold mark once the keyboard has moved it; before that, as before.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect && (option->state & State_KeyboardFocusChange)) {
      if (!DrawOptionMark(painter, widget)) DrawFocusMark(*painter, option->rect);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ItemViewItem && DrawListRow(option, painter, widget)) return;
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
  // A list row with the focus is drawn without the toolkit's mark, which a list always shows and
  // which lies over the tops of the letters; the program's own mark shows once the keyboard has
  // moved the focus or the row, as on a button, and only where the row's text has no ink.
  bool DrawListRow(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!row || !(row->state & State_HasFocus)) return false;
    QStyleOptionViewItem plain(*row);
    plain.state &= ~State_HasFocus;
    QProxyStyle::drawControl(CE_ItemViewItem, &plain, painter, widget);
    if (!widget || !widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return true;
    QRegion around(row->rect);
    if (!row->text.isEmpty()) {
      const QFontMetrics fm(row->font);
      const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, row, widget) + 1;
      const QRect text = proxy()->subElementRect(SE_ItemViewItemText, row, widget).adjusted(margin, 0, -margin, 0);
      const QRect line = QStyle::alignedRect(row->direction, row->displayAlignment,
                                             QSize(fm.horizontalAdvance(row->text), fm.height()), text);
      const QRect ink = fm.tightBoundingRect(row->text).translated(line.left(), line.top() + fm.ascent());
      around -= ink.adjusted(-1, -1, 1, 1);
    }
    painter->save();
    painter->setClipRegion(around, Qt::IntersectClip);
    DrawFocusMark(*painter, row->rect);
    painter->restore();
    return true;
  }

  // The mark of a check box or option button lies around its caption, never on it: the toolkit's
  // rect hugs the caption, and a bold mark inside it would run through brackets and descenders. The
  // mark takes the control's whole height beside the caption, and leaves out the caption's ink.
  bool DrawOptionMark(QPainter* painter, const QWidget* widget) const {
    const bool radio = qobject_cast<const QRadioButton*>(widget) != nullptr;
    if (!radio && !qobject_cast<const QCheckBox*>(widget)) return false;
    const auto* button = static_cast<const QAbstractButton*>(widget);
    if (button->text().isEmpty()) return false;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect contents = proxy()->subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents, &opt, widget);
    const QRect text = proxy()->itemTextRect(opt.fontMetrics, contents,
                                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                             button->isEnabled(), opt.text);
    const QString shown = QString(opt.text).remove(u'&');
    const QRect ink =
        opt.fontMetrics.tightBoundingRect(shown).translated(text.left(), text.top() + opt.fontMetrics.ascent());
    const int gap = kFocusMarkPx + 1;
    const QRect around =
        QRect(text.left() - gap, 0, text.width() + 2 * gap, widget->height()).intersected(widget->rect());
    painter->save();
    // A pixel's gap beyond the ink's edge; smoothing takes a pixel more above and below.
    painter->setClipRegion(QRegion(around) - QRegion(ink.adjusted(-1, -2, 1, 2)), Qt::IntersectClip);
    DrawFocusMark(*painter, around);
    painter->restore();
    return true;
  }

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

// The input guard: one press, one action. A click or a key that moved the program on (a new
// problem, the next page, another window in front) arms it; what follows at once then reaches
// nothing of what came up. Clicks and keys are judged apart, each by the window system's own time
// of the press, so a press handled late is judged by when it was made.

// When an input was made, in milliseconds: by the window system's clock, or (for an event made up
// inside the program, which carries no time) by the guard's own, when it saw it.
struct InputTime {
  bool bySystem = true;
  qint64 ms = 0;

  static InputTime Of(quint64 stamp) {
    static QElapsedTimer guardClock;
    if (stamp != 0) return {true, static_cast<qint64>(stamp)};
    if (!guardClock.isValid()) guardClock.start();
    return {false, guardClock.elapsed()};
  }
  // Milliseconds from first to this; -1 when the two were not timed by the same clock.
  qint64 Since(const InputTime& first) const { return bySystem == first.bySystem ? ms - first.ms : -1; }
};

int DoubleClickInterval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// The second press of a double click (and the third of a triple click, and so on) reaches nothing
// when the first click moved the program on: whatever appeared under the pointer is left alone.
// One press is seen once at its window and again at each widget it reaches; all sightings are
// judged alike.
class ClickGuard {
 public:
  void Reset() { *this = ClickGuard(); }

  void MovedOn() {
    if (click_.valid && clickReleased_) armed_ = click_;
  }

  // Whether the event reaches nothing; passed tells whether it is a new press that reached the program.
  bool Swallows(QMouseEvent& m, bool& passed) {
    passed = false;
    const Press p{true, m.timestamp(), m.globalPosition(), m.button()};
    if (swallowing_) {
      const bool samePress = m.type() != QEvent::MouseButtonRelease && p.time == swallowed_.time;
      const bool itsRelease = m.type() == QEvent::MouseButtonRelease && p.button == swallowed_.button;
      if (samePress || itsRelease) {
        if (itsRelease) swallowing_ = false;
        return true;
      }
      // Another press: the swallowed one's release never came.
      if (m.type() == QEvent::MouseButtonPress) swallowing_ = false;
    }
    if (m.type() == QEvent::MouseButtonRelease) {
      if (click_.valid && p.button == click_.button) clickReleased_ = true;
      return false;
    }
    if (m.type() != QEvent::MouseButtonPress || (click_.valid && p.time == click_.time)) return false;
    const bool second = IsSecondHalf(p);
    armed_.valid = false;
    if (second) {
      swallowing_ = true;
      swallowed_ = p;
      click_.valid = false;
      // A third press of the burst is judged by this one, and so on while the presses keep coming.
      armed_ = p;
      return true;
    }
    click_ = p;
    clickReleased_ = false;
    passed = true;
    return false;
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
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return p.time - armed_.time < static_cast<quint64>(DoubleClickInterval()) &&
           qAbs(p.global.x() - armed_.global.x()) <= near && qAbs(p.global.y() - armed_.global.y()) <= near;
  }

  Press click_;  // the last press that reached the program
  bool clickReleased_ = false;
  Press armed_;  // the press of the last click that moved the program on, or the last one swallowed after it
  bool swallowing_ = false;
  Press swallowed_;
};

// A key's auto-repeats never act but where they only move the focus, scroll or edit a text in
// place; and after a key that moved the program on, a press within the double-click interval of
// it (and of each press swallowed after it: quick taps are one burst) reaches nothing.
// A key event is judged once, where the window system hands it to its window; the widgets it
// reaches afterwards are its own delivery, not another key.
class KeyGuard {
 public:
  void Reset() { *this = KeyGuard(); }

  void MovedOn() {
    if (last_.valid) armed_ = last_;
  }

  // Whether the press or release reaches nothing; passed tells whether it is a press that reached
  // the program.
  bool Swallows(const QKeyEvent& k, bool& passed) {
    passed = false;
    if (k.type() == QEvent::KeyRelease) {
      released_ = {true, k.key(), k.timestamp()};
      return false;
    }
    const Press p{true, k.key(), InputTime::Of(k.timestamp())};
    if (Passes(k.key())) return false;
    // The X server repeats a held key as a release and a press made at the same moment, and the
    // toolkit does not always mark that press as a repeat.
    const bool repeat = k.isAutoRepeat() || (RepeatsInPairs() && released_.valid && released_.key == k.key() &&
                                             k.timestamp() != 0 && released_.stamp == k.timestamp());
    if (repeat) return true;
    if (armed_.valid) {
      const qint64 gap = p.at.Since(armed_.at);
      if (gap >= 0 && gap < DoubleClickInterval()) {
        armed_ = p;
        return true;
      }
      armed_.valid = false;
    }
    last_ = p;
    passed = true;
    return false;
  }

 private:
  // Keys that only move the focus or scroll act on nothing that came up, nor do the keys that
  // edit a text in place: they always pass, repeats too.
  static bool Passes(int key) {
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
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_Meta: return true;
      default: return false;
    }
  }

  static bool RepeatsInPairs() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  struct Press {
    bool valid = false;
    int key = 0;
    InputTime at;
  };
  struct Release {
    bool valid = false;
    int key = 0;
    quint64 stamp = 0;
  };
  Press last_;   // the last key press that reached the program
  Press armed_;  // the key press that moved the program on, or the last one swallowed after it
  Release released_;
};

// The one event filter in front of every window: clicks to the click guard, keys to the key guard.
class InputGuard : public QObject {
 public:
  using QObject::QObject;

  void Reset() {
    clicks_.Reset();
    keys_.Reset();
    last_ = Input::None;
  }

  // The input that reached the program last moved it on.
  void MovedOn() {
    if (last_ == Input::Click) clicks_.MovedOn();
    if (last_ == Input::Key) keys_.MovedOn();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    bool passed = false;
    bool swallowed = false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        swallowed = clicks_.Swallows(*static_cast<QMouseEvent*>(e), passed);
        if (passed) last_ = Input::Click;
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (!watched->isWindowType()) return false;
        swallowed = keys_.Swallows(*static_cast<QKeyEvent*>(e), passed);
        if (passed) last_ = Input::Key;
        break;
      default: return false;
    }
    if (swallowed) e->accept();
    return swallowed;
  }

 private:
  enum class Input { None, Click, Key };
  ClickGuard clicks_;
  KeyGuard keys_;
  Input last_ = Input::None;
};

// A key that moves within a list (or any view of rows) is keyboard use: the focus mark shows from
// then on, as after Tab.
class ListKeysShowFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || !view->hasFocus()) return false;
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        if (!view->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
          view->window()->setAttribute(Qt::WA_KeyboardFocusChange);
          view->viewport()->update();
        }
        break;
      default: break;
    }
    return false;
  }
};

// The arrows in a group of options: each moves the focus to the option that lies that way and
// chooses it, from the first press, whether or not an option was chosen before (the toolkit's own
// arrows choose only when leaving a chosen one). The options stand in columns, each read from the
// top, the columns from the left: Up and Down go through them in that reading order, on from the
// foot of a column to the head of the next; Left and Right go to the next column, to the option
// level with this one. A group in one column answers Left and Right as Up and Down, and one in a
// row Up and Down as Left and Right. At either end the focus stays: an arrow chooses the option it
// is on if none was, and a screen reader says no option lies that way. Held, an arrow repeats.
class OptionArrows : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusOut && watched == newsOn_) DropNews(news_, true);
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->hasFocus()) {
      TabStopsOnTheChosen(static_cast<QWidget*>(watched)->window());
      return false;
    }
    auto* option = qobject_cast<QAbstractButton*>(watched);
    if (!option || !option->hasFocus() || !IsOption(option)) return false;
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
    e->accept();
    DropNews(news_, true);
    QPointer<QAbstractButton> to = OptionThatWay(option, key);
    const bool end = to.isNull();
    if (end) to = option;
    const bool chooses = !to->isChecked();
    // Chosen before it takes the focus, so a screen reader meets it chosen.
    if (chooses) to->click();
    if (!to || !to->isVisible() || !to->isEnabled()) return true;
    if (!end) {
      to->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    } else if (!k->isAutoRepeat()) {
      // The keyboard is in use: the mark shows where the focus stayed.
      to->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      to->update();
      newsOn_ = to;
      news_ =
          TellNews(to, chooses ? QStringLiteral("selected, no option that way") : QStringLiteral("no option that way"));
    }
    return true;
  }

 private:
  static bool IsOption(const QAbstractButton* b) {
    if (!b->isCheckable()) return false;
    return b->group() ? b->group()->exclusive() : b->autoExclusive();
  }

  // Every option of option's group.
  static QList<QAbstractButton*> WholeGroupOf(QAbstractButton* option) {
    if (option->group()) return option->group()->buttons();
    QList<QAbstractButton*> all;
    if (QWidget* parent = option->parentWidget())
      for (QAbstractButton* b : parent->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->group() && IsOption(b)) all.push_back(b);
    return all;
  }

  // Tab and Shift+Tab enter a group of options on its chosen option, or on its first when none is
  // chosen, the group one stop however its options are laid out (a set of check boxes acting as one
  // group too): the toolkit keeps as the group's Tab stop the option that last had the focus, which
  // may be one not chosen, or one disabled since.
  static void TabStopsOnTheChosen(QWidget* window) {
    QSet<QAbstractButton*> done;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
      if (done.contains(b) || !IsOption(b)) continue;
      const QList<QAbstractButton*> whole = WholeGroupOf(b);
      for (QAbstractButton* member : whole) done.insert(member);
      QAbstractButton* stop = nullptr;
      for (const QList<QAbstractButton*>& column : Columns(GroupOf(b, false)))
        for (QAbstractButton* option : column)
          if (!stop || (option->isChecked() && !stop->isChecked())) stop = option;
      if (!stop) continue;
      for (QAbstractButton* member : whole)
        member->setFocusPolicy(member == stop ? static_cast<Qt::FocusPolicy>(member->focusPolicy() | Qt::TabFocus)
                                              : static_cast<Qt::FocusPolicy>(member->focusPolicy() & ~Qt::TabFocus));
    }
  }

  // The options of option's group that the keys can reach (option among them, unless withOption is
  // false and it cannot be reached itself).
  static QList<QAbstractButton*> GroupOf(QAbstractButton* option, bool withOption = true) {
    const QList<QAbstractButton*> all = WholeGroupOf(option);
    QList<QAbstractButton*> reached;
    for (QAbstractButton* b : all)
      if ((withOption && b == option) || (b->isVisible() && b->isEnabled() && b->window() == option->window()))
        reached.push_back(b);
    return reached;
  }

  // The group's options in columns, left to right, each from the top. Two options share a column
  // when the middle of either lies within the other's width.
  static QList<QList<QAbstractButton*>> Columns(QList<QAbstractButton*> group) {
    const auto place = [](const QAbstractButton* b) { return QRect(b->mapToGlobal(QPoint(0, 0)), b->size()); };
    std::stable_sort(group.begin(), group.end(), [&](const QAbstractButton* a, const QAbstractButton* b) {
      return place(a).left() < place(b).left();
    });
    QList<QList<QAbstractButton*>> columns;
    for (QAbstractButton* b : group) {
      const QRect r = place(b);
      const bool shares = !columns.isEmpty() &&
                          std::any_of(columns.back().begin(), columns.back().end(), [&](const QAbstractButton* other) {
                            const QRect o = place(other);
                            return (r.center().x() >= o.left() && r.center().x() <= o.right()) ||
                                   (o.center().x() >= r.left() && o.center().x() <= r.right());
                          });
      if (shares)
        columns.back().push_back(b);
      else
        columns.push_back({b});
    }
    for (QList<QAbstractButton*>& column : columns)
      std::stable_sort(column.begin(), column.end(), [&](const QAbstractButton* a, const QAbstractButton* b) {
        return place(a).top() < place(b).top();
      });
    return columns;
  }

  // The option an arrow key goes to from option; null at an end.
  static QAbstractButton* OptionThatWay(QAbstractButton* option, int key) {
    const QList<QList<QAbstractButton*>> columns = Columns(GroupOf(option));
    qsizetype column = 0;
    while (column < columns.size() && !columns[column].contains(option)) ++column;
    if (column == columns.size()) return nullptr;
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
    if (across && columns.size() > 1) {
      const qsizetype next = column + step;
      if (next < 0 || next >= columns.size()) return nullptr;
      // Level with it: the option nearest its middle, the upper of two as near.
      const int y = option->mapToGlobal(option->rect().center()).y();
      QAbstractButton* nearest = nullptr;
      int best = 0;
      for (QAbstractButton* b : columns[next]) {
        const int distance = std::abs(b->mapToGlobal(b->rect().center()).y() - y);
        if (!nearest || distance < best) nearest = b, best = distance;
      }
      return nearest;
    }
    QList<QAbstractButton*> reading;
    for (const QList<QAbstractButton*>& c : columns) reading += c;
    const qsizetype next = reading.indexOf(option) + step;
    return next < 0 || next >= reading.size() ? nullptr : reading[next];
  }

  unsigned news_ = 0;
  QPointer<QWidget> newsOn_;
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

InputGuard* gInputGuard = nullptr;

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
  qApp->installEventFilter(new ListKeysShowFocus(qApp));
  qApp->installEventFilter(new OptionArrows(qApp));
  gInputGuard = new InputGuard(qApp);
  qApp->installEventFilter(gInputGuard);
}

void MarkInputMovedOn() {
  if (gInputGuard) gInputGuard->MovedOn();
}

void ForgetInputMovedOn() {
  if (gInputGuard) gInputGuard->Reset();
}

}  // namespace platform
