#include "platform/FormKit.h"

#include "platform/AccessibleNews.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Text.h"
#include "platform/WindowManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// Classic captions were padded with runs of blanks so that the classic fonts broke them where the
// design wanted; the fonts substituted here break them elsewhere and show the blanks. A padded
// caption is laid out from its parts between the runs instead: each part a line when they all fit
// the room, otherwise as many parts a line as fit. Two blanks after the end of a sentence are a
// typist's spacing, not padding; a text without padding stays as it is.
QString CaptionLines(const QString& caption, const QFont& font, int width, int height) {
  static const QRegularExpression run(QStringLiteral("  +"));
  QStringList parts;
  qsizetype from = 0;
  bool padded = false;
  for (auto it = run.globalMatch(caption); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype start = m.capturedStart(), end = m.capturedEnd();
    const bool sentenceSpacing = m.capturedLength() == 2 && start > 0 && end < caption.size() &&
                                 QStringLiteral(".!?").contains(caption[start - 1]);
    if (sentenceSpacing) continue;
    padded = true;
    parts.push_back(caption.mid(from, start - from).trimmed());
    from = end;
  }
  if (!padded) return caption;
  parts.push_back(caption.mid(from).trimmed());
  parts.removeAll(QString());
  const QFontMetrics fm(font);
  auto fits = [&](const QString& line) { return fm.horizontalAdvance(line) <= width; };
  const int lines = static_cast<int>(parts.size());
  // The last line may lose what lies below its base line, as a classic caption may.
  const bool eachOnItsOwn = std::all_of(parts.begin(), parts.end(), fits) &&
                            (height <= 0 || fm.height() + (lines - 1) * fm.lineSpacing() - fm.descent() <= height);
  if (eachOnItsOwn) return parts.join('\n');
  QStringList packed;
  for (const QString& part : parts) {
    if (!packed.isEmpty() && fits(packed.back() + ' ' + part))
      packed.back() += ' ' + part;
    else
      packed.push_back(part);
  }
  return packed.join('\n');
}

// A command button whose caption (1252 bytes) wraps onto several lines, centred, as classic
// buttons wrap theirs; the caption is also its accessible name and its "caption" property.
QPushButton* MakeCaptionButton(QWidget* parent, const std::string& caption, const Bounds& b, const char* font,
                               double points, bool bold) {
  auto* button = new QPushButton(parent);
  const QString text = Decode1252(caption);
  button->setAccessibleName(SpokenCaption(text));
  button->setProperty("caption", text);
  button->setAutoDefault(false);
  SetBounds(button, b);
  // A wrapping label, so that a long caption wraps at its blanks.
  auto* label = new QLabel(button);
  label->setObjectName("caption");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  ApplyFont(label, font, points, bold);
  label->setGeometry(4, 2, std::max(1, button->width() - 8), std::max(1, button->height() - 4));
  label->setText(CaptionLines(text, label->font(), label->width(), label->height()));
  // Named as its button, a screen reader takes it for the button's own text, not loose text.
  label->setAccessibleName(button->accessibleName());
  return button;
}

// A list that the keyboard enters shows its first row as current but selects nothing; the first
// arrow key then selects the current row, as a classic list box does, instead of moving past it.
// As the keyboard enters, a screen reader hears the selected row, or "nothing selected" when none
// is (a row read then would seem chosen); the first arrow then reads only the row it selects.
// Any item view, a list widget or a list over a model alike.
class ListKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A list being destroyed is no list any more: its last events pass by.
    auto* list = qobject_cast<QAbstractItemView*>(watched);
    if (!list || !list->model() || !list->selectionModel()) return false;
    QItemSelectionModel* selection = list->selectionModel();
    if (e->type() == QEvent::FocusOut) {
      DropNews(news_, true);
      return false;
    }
    if (e->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::MouseFocusReason || list->model()->rowCount(list->rootIndex()) == 0) return false;
      // Only a key marks a row: a list that has the focus as its window opens shows none, as before.
      const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason;
      if (byKey && !list->currentIndex().isValid())
        selection->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()), QItemSelectionModel::NoUpdate);
      QMetaObject::invokeMethod(
          this, [this, list] { SpeakEntered(list); }, Qt::QueuedConnection);
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        if (!selection->hasSelection() && list->currentIndex().isValid()) {
          selection->select(list->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
          // The reader's focus was on the list's "nothing selected", within the list: the row is read
          // alone. That news stays until the list is left, so the reader still finds where it was.
          SpeakMarkedRow(list);
          return true;
        }
        return false;
      default: return false;
    }
  }

 private:
  void SpeakEntered(QAbstractItemView* list) {
    if (!QAccessible::isActive() || !list->hasFocus() || !list->currentIndex().isValid()) return;
    DropNews(news_, true);
    if (list->selectionModel()->hasSelection())
      SpeakMarkedRow(list);
    else
      news_ = TellNews(list, QStringLiteral("nothing selected"));
  }

  static void SpeakMarkedRow(QAbstractItemView* list) {
    if (!QAccessible::isActive() || !list->hasFocus() || !list->currentIndex().isValid()) return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(list->currentIndex().row());
    QAccessible::updateAccessibility(&focus);
  }

  unsigned news_ = 0;
};

// A widget read by the text it shows (a group box's title, a label's text) under the kit's role.
class ShownTextAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    if (auto* box = qobject_cast<QGroupBox*>(widget())) return QString(box->title()).remove(u'&');
    if (auto* label = qobject_cast<QLabel*>(widget())) return label->text().simplified();
    return QAccessibleWidget::text(t);
  }
};

// A one-line text box as a screen reader reads it. The toolkit's own reading gives a reader runs of
// text attributes of no length, and the reader then reads the box's line only as far as the last
// run begins: "4" of "40". Here the one run is the whole text; the rest reads as the toolkit's does.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit LineEditAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value && !Edit()->isReadOnly()) Edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // The text interface.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
  QString text(int start, int end) const override {
    const QString t = Edit()->text();
    end = end < 0 ? static_cast<int>(t.size()) : std::clamp(end, 0, static_cast<int>(t.size()));
    start = std::clamp(start, 0, end);
    return t.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = Edit()->selectionEnd();
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  QRect characterRect(int offset) const override {
    const QLineEdit* e = Edit();
    const QString t = e->text();
    if (offset < 0 || offset > t.size()) return {};
    const QFontMetrics fm = e->fontMetrics();
    const QRect inner = e->contentsRect().marginsRemoved(e->textMargins());
    const int x = inner.left() + 2 + fm.horizontalAdvance(t.left(offset));
    const int width = offset < t.size() ? fm.horizontalAdvance(t.at(offset)) : 1;
    const QRect r(x, inner.top() + (inner.height() - fm.height()) / 2, width, fm.height());
    return QRect(e->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int) override {}

  // The editable text interface: what a reader changes goes through the box as typing does.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (Edit()->isReadOnly()) return;
    end = std::clamp(end, 0, characterCount());
    start = std::clamp(start, 0, end);
    Edit()->setSelection(start, end - start);
    Edit()->insert(text);
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// A text box the kit reads: one it made or marked, that shows what is typed. Any other keeps the
// toolkit's reading: a password box's tells nothing of what it holds.
QLineEdit* KitLineEdit(QObject* object) {
  auto* e = qobject_cast<QLineEdit*>(object);
  return e != nullptr && e->property("kitTextBox").toBool() && e->echoMode() == QLineEdit::Normal ? e : nullptr;
}

// The widget that had the focus before the one that has it now.
QPointer<QWidget> gFocusBefore;

// One of a group of options, read as a radio button: its caption, whether it is the one chosen, and
// a press that chooses it (a check box acting as one of a group too). An option in a group box is
// labelled by the box's title as the focus enters the group; an arrow within it says the option
// alone.
class OneOfGroupAccessible : public QAccessibleWidget {
 public:
  explicit OneOfGroupAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    auto related = QAccessibleWidget::relations(match);
    QWidget* group = widget()->parentWidget();
    const QWidget* before = gFocusBefore;
    const bool within = widget()->hasFocus() && before && before != widget() && before->parentWidget() == group &&
                        qobject_cast<const QAbstractButton*>(before);
    if (within)
      related.removeIf([group](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
        return r.second == QAccessible::Label && r.first && r.first->object() == group;
      });
    return related;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text().remove(u'&');
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    s.pressed = Button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    if (!widget()->isEnabled()) return QAccessibleWidget::actionNames();
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && widget()->isEnabled())
      Button()->click();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The role the kit gives a widget it marked (QAccessible::NoRole: none).
QAccessible::Role KitRole(const QObject* object) {
  if (dynamic_cast<const ReadingLine*>(object)) return kReadText;
  auto* w = qobject_cast<const QWidget*>(object);
  if (!w) return QAccessible::NoRole;
  if (w->isWindow() && w->property("readAsDialog").toBool()) return QAccessible::Dialog;
  // A layout-only part to a screen reader (as a plain window is): it passes over it as it enters the
  // options, and says the title as their caption.
  if (qobject_cast<const QGroupBox*>(w) && w->property("titleWithOptions").toBool()) return QAccessible::Client;
  if (qobject_cast<const QLabel*>(w) && w->property("columnHead").toBool()) return QAccessible::ColumnHeader;
  if (qobject_cast<const QAbstractButton*>(w) && w->property("oneOfGroup").toBool()) return QAccessible::RadioButton;
  if (qobject_cast<const QRadioButton*>(w) && w->parentWidget() &&
      w->parentWidget()->property("titleWithOptions").toBool())
    return QAccessible::RadioButton;
  return QAccessible::NoRole;
}

// Who a screen reader meets in the kit's own widgets: a reading line is text, a window marked to
// be read as a dialog is one, a group box and a column head as their marks say.
QAccessibleInterface* KitFactory(const QString&, QObject* object) {
  if (QLineEdit* e = KitLineEdit(object)) return new LineEditAccessible(e);
  const QAccessible::Role role = KitRole(object);
  if (role == QAccessible::NoRole) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (role == QAccessible::Client || role == QAccessible::ColumnHeader) return new ShownTextAccessible(w, role);
  if (role == QAccessible::RadioButton) return new OneOfGroupAccessible(w);
  return new QAccessibleWidget(w, role);
}

// A screen reader may have asked about the widget before it was marked: its interface is made again.
void UseKitAccessible(QWidget* w) {
  static std::once_flag once;
  std::call_once(once, [] {
    QAccessible::installFactory(KitFactory);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget*) { gFocusBefore = old; });
  });
  const QAccessible::Role role = KitRole(w);
  // An option and a text box keep their roles under the kit: the toolkit's own interface is made
  // again as the kit's.
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
      iface && (KitLineEdit(w) ? !dynamic_cast<LineEditAccessible*>(iface)
                               : iface->role() != role ||
                                     (role == QAccessible::RadioButton && !dynamic_cast<OneOfGroupAccessible*>(iface))))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

FixedForm::FixedForm(QWidget* parent) : QDialog(parent) {
  MakeFixedDialog(this, false);
  setModal(true);
  TakeFocusTheDesktopGivesEveryWindow();
}

void FixedForm::SetCloseButton(QPushButton* button) {
  cancel_ = button;
  closeBox_ = true;
  MakeFixedDialog(this, true);
}

void FixedForm::Unload() {
  unloading_ = true;
  accept();
}

void FixedForm::reject() {
  if (cancel_ && cancel_->isEnabled() && cancel_->isVisible()) cancel_->click();
}

void FixedForm::closeEvent(QCloseEvent* e) {
  if (!unloading_ && closeBox_) reject();
  if (!unloading_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void PlaceForm(QDialog* form, double clientWidthTwips, double clientHeightTwips) {
  const int w = static_cast<int>(clientWidthTwips / TwipsPerPixelX);
  const int h = static_cast<int>(clientHeightTwips / TwipsPerPixelY);
  form->setFixedSize(w, h);
  KeepWithinScreen(form);
  const ScreenSize s = Screen();
  const long long sw = static_cast<long long>(s.widthPx) * TwipsPerPixelX;
  const long long sh = static_cast<long long>(s.heightPx) * TwipsPerPixelY;
  const long long fw = static_cast<long long>(w + Form::kFrameWidthPx) * TwipsPerPixelX;
  const long long fh = static_cast<long long>(h + Form::kFrameHeightPx) * TwipsPerPixelY;
  form->move(static_cast<int>((sw / 2 - fw / 2) / TwipsPerPixelX),
             static_cast<int>((sh / 2 - fh / 2) / TwipsPerPixelY));
}

QString ShownText(std::string_view bytes) { return Decode1252(Replace(Replace(bytes, "\r\n", "\n"), "\r", "\n")); }

QLabel* NewLabel(QWidget* parent, const char* name, const std::string& text, const Bounds& b, const LabelStyle& style) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  SetBounds(l, b);
  ApplyFont(l, style.font, style.points, style.bold, style.italic);
  if (style.wrap) {
    const QRect room = l->contentsRect();
    l->setText(CaptionLines(ShownText(text), l->font(), room.width(), style.autoSize ? 0 : room.height()));
  } else {
    l->setText(ShownText(text));
  }
  if (style.back >= 0 || style.fore >= 0) ApplyColors(l, style.back, style.fore);
  l->setAlignment(style.align);
  l->setWordWrap(style.wrap);
  if (style.border) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  if (style.autoSize) {
    const double u = ContainerUnitsPerPixel(l);
    if (style.wrap) {
      SetBounds(l, {b.left, b.top, b.width, l->heightForWidth(l->width()) * u});
    } else {
      l->adjustSize();
      SetBounds(l, {b.left, b.top, l->width() * u, l->height() * u});
    }
  }
  return l;
}

QPushButton* NewButton(QWidget* parent, const char* name, const std::string& caption, const Bounds& b,
                       const ButtonStyle& style) {
  QPushButton* c = nullptr;
  if (style.wrap) {
    c = MakeCaptionButton(parent, caption, b, style.font, style.points, style.bold);
  } else {
    c = new QPushButton(Decode1252(caption), parent);
    SetBounds(c, b);
    ApplyFont(c, style.font, style.points, style.bold);
  }
  c->setObjectName(name);
  if (const QString spoken = SpokenCaption(c->text()); spoken != c->text() && !c->text().contains('&'))
    c->setAccessibleName(spoken);
  if (style.back >= 0 || style.fore >= 0) ApplyColors(c, style.back, style.fore);
  c->setAutoDefault(style.autoDefault);
  if (style.isDefault) c->setDefault(true);
  return c;
}

namespace {

// A list box's font, keys and height: the height of the rows that fit whole in the height asked
// for, as the classic list box sizes itself; row is the height of one.
void DressList(QListView* l, const char* name, const Bounds& b, const char* font, double points, bool bold) {
  l->setObjectName(name);
  SetBounds(l, b);
  ApplyFont(l, font, points, bold);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->installEventFilter(new ListKeys(l));
}

void FitWholeRows(QListView* l, const Bounds& b, int row) {
  const int frame = 2 * l->frameWidth();
  const int rows = std::max(1, (l->height() - frame) / std::max(1, row));
  SetBounds(l, {b.left, b.top, b.width, (frame + rows * row) * ContainerUnitsPerPixel(l)});
}

}  // namespace

QLineEdit* NewTextBox(QWidget* parent, const char* name, const Bounds& b) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  SetBounds(box, b);
  box->setProperty("kitTextBox", true);
  UseKitAccessible(box);
  return box;
}

QListWidget* NewList(QWidget* parent, const char* name, const Bounds& b, const char* font, double points, bool bold) {
  auto* l = new QListWidget(parent);
  DressList(l, name, b, font, points, bold);
  l->setSortingEnabled(false);
  l->addItem(QStringLiteral("Xg"));
  const int row = l->sizeHintForRow(0);
  delete l->takeItem(0);
  FitWholeRows(l, b, row);
  return l;
}

QListView* NewListView(QWidget* parent, const char* name, const Bounds& b, const char* font, double points, bool bold) {
  auto* l = new QListView(parent);
  DressList(l, name, b, font, points, bold);
  // Measured on a row of the list box's own kind, so both kinds show the same rows.
  QStringListModel sample(QStringList{QStringLiteral("Xg")});
  l->setModel(&sample);
  const int row = l->sizeHintForRow(0);
  l->setModel(nullptr);
  FitWholeRows(l, b, row);
  return l;
}

void SetSpokenRow(QListWidgetItem* row, const QString& spoken) { row->setData(Qt::AccessibleTextRole, spoken); }

QString SpokenCaption(const QString& caption) { return caption.simplified(); }

ReadingLine::ReadingLine(QWidget* parent, const char* name, const Bounds& b) : QWidget(parent) {
  setObjectName(name);
  SetBounds(this, b);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  UseKitAccessible(this);
}

void ReadingLine::SetWords(const QString& words) { setAccessibleName(words); }

void ReadingLine::paintEvent(QPaintEvent*) {
  if (!ShowsKeyboardFocus(*this)) return;
  QPainter p(this);
  DrawFocusMark(p, rect());
}

void ReadingLine::keyPressEvent(QKeyEvent* e) {
  if (IsEnterKey(*e)) {
    e->accept();
    if (onEnter && !e->isAutoRepeat()) onEnter();
    return;
  }
  const int step = e->key() == Qt::Key_Down ? 1 : e->key() == Qt::Key_Up ? -1 : 0;
  if (step == 0 || e->modifiers() != Qt::NoModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  e->accept();
  // The lines of this table, as they were made (the class has no meta-object of its own).
  QList<ReadingLine*> lines;
  for (QObject* o : parentWidget()->children())
    if (auto* line = dynamic_cast<ReadingLine*>(o); line && line->isVisibleTo(parentWidget())) lines.push_back(line);
  const qsizetype next = lines.indexOf(this) + step;
  if (next < 0 || next >= lines.size()) return;
  // The keyboard moved the focus: its mark shows.
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  lines[next]->setFocus(Qt::TabFocusReason);
}

void ReadAsDialog(QWidget* window) {
  window->setProperty("readAsDialog", true);
  UseKitAccessible(window);
}

void ReadTitleWithOptions(QGroupBox* box) {
  box->setProperty("titleWithOptions", true);
  UseKitAccessible(box);
  for (QRadioButton* option : box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
    UseKitAccessible(option);
}

void ActAsOneOfGroup(QAbstractButton* box) {
  box->setCheckable(true);
  box->setAutoExclusive(true);
  box->setProperty("oneOfGroup", true);
  UseKitAccessible(box);
}

void ReadAsColumnHead(QLabel* head) {
  head->setProperty("columnHead", true);
  UseKitAccessible(head);
}

Surface* NewBox(QWidget* parent, const char* name, const Bounds& b, const BoxStyle& style) {
  auto* s = new Surface(parent, name);
  s->SetBorderStyle(style.border);
  s->Scaling().SetScaleMode(style.scale);
  s->SetBounds(b.left, b.top, b.width, b.height);
  s->SetBackColor(style.back);
  s->SetForeColor(style.fore);
  if (style.font) {
    s->SetFontName(style.font);
    s->SetFontBold(style.bold);
    s->SetFontSize(style.points);
  } else if (const auto* box = dynamic_cast<const Surface*>(parent)) {
    s->SetFontName(box->FontName());
    s->SetFontBold(box->FontBold());
    s->SetFontSize(box->FontSize());
  }
  s->SetAutoSize(style.autoSize);
  if (!style.shown) s->setVisible(false);
  return s;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  QInputDialog box;
  box.setObjectName("InputBox");
  box.setWindowTitle(Decode1252(title));
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(ShownText(prompt));
  box.setTextValue(Decode1252(defaultText));
  // Its box read whole, as the kit's own text boxes are: a name to edit is heard as it stands.
  if (auto* line = box.findChild<QLineEdit*>()) {
    line->setProperty("kitTextBox", true);
    UseKitAccessible(line);
  }
  if (box.exec() != QDialog::Accepted) return {};
  return Encode1252(box.textValue());
}

}  // namespace platform
