#include "platform/FormKit.h"

#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "platform/WindowManager.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace platform {

namespace {

// A command button whose caption (1252 bytes) wraps onto several lines, centred, as classic
// buttons wrap theirs; the caption is also its accessible name and its "caption" property.
QPushButton* MakeCaptionButton(QWidget* parent, const std::string& caption, const Bounds& b, const char* font,
                               double points, bool bold) {
  auto* button = new QPushButton(parent);
  const QString text = Decode1252(caption);
  button->setAccessibleName(text);
  button->setProperty("caption", text);
  button->setAutoDefault(false);
  SetBounds(button, b);
  // Leading and inner blanks of a caption decide where it wraps, so it is a wrapping label.
  auto* label = new QLabel(text, button);
  label->setObjectName("caption");
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  ApplyFont(label, font, points, bold);
  label->setGeometry(4, 2, std::max(1, button->width() - 8), std::max(1, button->height() - 4));
  return button;
}

// A list that the keyboard enters shows its first row as current but selects nothing; the first
// arrow key then selects the current row, as a classic list box does, instead of moving past it.
class FirstArrowSelects : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* list = static_cast<QListWidget*>(watched);
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        if (list->selectedItems().isEmpty() && list->currentItem()) {
          list->currentItem()->setSelected(true);
          return true;
        }
        return false;
      default: return false;
    }
  }
};

}  // namespace

FixedForm::FixedForm(QWidget* parent) : QDialog(parent) {
  MakeFixedDialog(this, false);
  setModal(true);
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
  auto* l = new QLabel(ShownText(text), parent);
  l->setObjectName(name);
  SetBounds(l, b);
  ApplyFont(l, style.font, style.points, style.bold, style.italic);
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
  if (style.back >= 0 || style.fore >= 0) ApplyColors(c, style.back, style.fore);
  c->setAutoDefault(style.autoDefault);
  if (style.isDefault) c->setDefault(true);
  return c;
}

QListWidget* NewList(QWidget* parent, const char* name, const Bounds& b, const char* font, double points, bool bold) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  SetBounds(l, b);
  ApplyFont(l, font, points, bold);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSortingEnabled(false);
  l->installEventFilter(new FirstArrowSelects(l));
  // A list box shows whole rows only: it takes the height of the rows that fit whole in the
  // height asked for, as the classic list box sizes itself.
  l->addItem(QStringLiteral("Xg"));
  const int row = l->sizeHintForRow(0);
  delete l->takeItem(0);
  const int frame = 2 * l->frameWidth();
  const int rows = std::max(1, (l->height() - frame) / std::max(1, row));
  SetBounds(l, {b.left, b.top, b.width, (frame + rows * row) * ContainerUnitsPerPixel(l)});
  return l;
}

Surface* NewBox(QWidget* parent, const char* name, const Bounds& b, const BoxStyle& style) {
  auto* s = new Surface(parent, name);
  s->SetBorderStyle(style.border);
  s->SetScaleMode(style.scale);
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
  if (box.exec() != QDialog::Accepted) return {};
  return Encode1252(box.textValue());
}

}  // namespace platform
