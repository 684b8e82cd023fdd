/*
 * Builds the modal forms and controls the record forms share, working in twips and 1252 bytes.
 * FixedForm lets neither Esc nor the window manager's close end it; both go through the cancel
 * button, and only Unload lets a close through. FillSortedList orders entries with Before and
 * stores each entry's place as item data, which SelectedEntry reads back. Wipe zeroes a string's
 * whole buffer before releasing it.
 */
#include "records/FormKit.h"

#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "platform/WindowManager.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace records {

namespace {

// Only ASCII lower-case letters are folded; bytes above 127 pass through unchanged.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters without regard to case first, then the bytes themselves, so equal keys keep file order.
bool Before(const ListEntry& a, const ListEntry& b) {
  const std::string& x = a.sortKey;
  const std::string& y = b.sortKey;
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<unsigned char>(Fold(x[i]));
    const auto cy = static_cast<unsigned char>(Fold(y[i]));
    if (cx != cy) return cx < cy;
  }
  // With one key a prefix of the other, the shorter comes first: "AB" before "abc".
  if (x.size() != y.size()) return x.size() < y.size();
  // Keys equal after folding fall back to raw bytes, so "Ab" precedes "ab" (65 < 97); identical
  // keys give false, and stable_sort keeps their file order.
  return x < y;
}

}  // namespace

FixedForm::FixedForm(QWidget* parent) : QDialog(parent) {
  platform::MakeFixedDialog(this, false);
  setModal(true);
}

void FixedForm::SetCloseButton(QPushButton* button) {
  cancel_ = button;
  closeBox_ = true;
  platform::MakeFixedDialog(this, true);
}

void FixedForm::Unload() {
  unloading_ = true;
  accept();
}

void FixedForm::reject() {
  // With no cancel button, or one disabled or hidden, Esc does nothing and the dialog stays open.
  if (cancel_ && cancel_->isEnabled() && cancel_->isVisible()) cancel_->click();
}

void FixedForm::closeEvent(QCloseEvent* e) {
  // The close box acts like Esc only after SetCloseButton; until Unload sets unloading_, the event
  // is ignored so the window stays.
  if (!unloading_ && closeBox_) reject();
  if (!unloading_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void PlaceForm(QDialog* form, double clientWidthTwips, double clientHeightTwips) {
  using platform::Form;
  using platform::TwipsPerPixelX;
  using platform::TwipsPerPixelY;
  const int w = static_cast<int>(clientWidthTwips / TwipsPerPixelX);
  const int h = static_cast<int>(clientHeightTwips / TwipsPerPixelY);
  form->setFixedSize(w, h);
  const platform::ScreenSize s = platform::Screen();
  // Example at 15 twips a pixel: a 1024-pixel screen is 15360 twips and an outer width of 6135
  // twips gives (7680 - 3067) / 15 = 307 pixels from the left.
  const long long sw = static_cast<long long>(s.widthPx) * TwipsPerPixelX;
  const long long sh = static_cast<long long>(s.heightPx) * TwipsPerPixelY;
  const long long fw = static_cast<long long>(w + Form::kFrameWidthPx) * TwipsPerPixelX;
  const long long fh = static_cast<long long>(h + Form::kFrameHeightPx) * TwipsPerPixelY;
  form->move(static_cast<int>((sw / 2 - fw / 2) / TwipsPerPixelX), static_cast<int>((sh / 2 - fh / 2) / TwipsPerPixelY));
}

QString ShownText(std::string_view bytes) {
  // CR LF is replaced first, so the pair becomes one break rather than two.
  return platform::Decode1252(platform::Replace(platform::Replace(bytes, "\r\n", "\n"), "\r", "\n"));
}

QLabel* NewLabel(QWidget* parent, const char* name, const std::string& text, const platform::Bounds& b,
                 const LabelStyle& style) {
  auto* l = new QLabel(ShownText(text), parent);
  l->setObjectName(name);
  platform::SetBounds(l, b);
  platform::ApplyFont(l, style.font, style.points, style.bold, style.italic);
  if (style.back >= 0 || style.fore >= 0) platform::ApplyColors(l, style.back, style.fore);
  l->setAlignment(style.align);
  l->setWordWrap(style.wrap);
  return l;
}

QPushButton* NewButton(QWidget* parent, const char* name, const std::string& caption, const platform::Bounds& b,
                       const ButtonStyle& style) {
  QPushButton* c = nullptr;
  if (style.wrap) {
    c = platform::MakeCaptionButton(parent, caption, b, style.font, style.points, style.bold);
  } else {
    c = new QPushButton(platform::Decode1252(caption), parent);
    platform::SetBounds(c, b);
    platform::ApplyFont(c, style.font, style.points, style.bold);
  }
  c->setObjectName(name);
  if (style.back >= 0 || style.fore >= 0) platform::ApplyColors(c, style.back, style.fore);
  c->setAutoDefault(style.autoDefault);
  if (style.isDefault) c->setDefault(true);
  return c;
}

QListWidget* NewList(QWidget* parent, const char* name, const platform::Bounds& b, const char* font, double points,
                     bool bold) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  platform::SetBounds(l, b);
  platform::ApplyFont(l, font, points, bold);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSortingEnabled(false);
  // A list box shows whole rows only: it takes the height of the rows that fit whole in the
  // height asked for, as the classic list box sizes itself.
  l->addItem(QStringLiteral("Xg"));
  // A sample row measures the font's row height; it is removed again so the list starts empty.
  const int row = l->sizeHintForRow(0);
  delete l->takeItem(0);
  const int frame = 2 * l->frameWidth();
  // Example: 100 pixels asked, a 2-pixel frame and 15-pixel rows give (100 - 4) / 15 = 6 rows and
  // a height of 94; the max calls keep at least one row and avoid dividing by zero.
  const int rows = std::max(1, (l->height() - frame) / std::max(1, row));
  platform::SetBounds(l, {b.left, b.top, b.width, (frame + rows * row) * platform::ContainerUnitsPerPixel(l)});
  return l;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  QInputDialog box;
  box.setObjectName("InputBox");
  box.setWindowTitle(platform::Decode1252(title));
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(ShownText(prompt));
  box.setTextValue(platform::Decode1252(defaultText));
  // Cancel and an empty answer both come back as "".
  if (box.exec() != QDialog::Accepted) return {};
  return platform::Encode1252(box.textValue());
}

void FillSortedList(QListWidget* list, std::vector<ListEntry> entries) {
  list->clear();
  std::stable_sort(entries.begin(), entries.end(), Before);
  for (const ListEntry& e : entries) {
    auto* item = new QListWidgetItem(platform::Decode1252(e.shown));
    // SelectedEntry reads the entry's place back from this role.
    item->setData(Qt::UserRole, e.index);
    list->addItem(item);
  }
  ClearSelection(list);
}

int SelectedEntry(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return 0;
  return selected.front()->data(Qt::UserRole).toInt();
}

void ClearSelection(QListWidget* list) {
  list->clearSelection();
  // Clearing the current item as well leaves no focused row that could later be taken as a choice.
  list->setCurrentItem(nullptr);
}

void Wipe(std::string& s) {
  // Growing to the capacity zeroes what an earlier, longer content left past the end.
  s.resize(s.capacity(), '\0');
  // Writing through a volatile pointer keeps the zeroing from being dropped as dead stores before
  // clear.
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
  // Only after zeroing is the buffer released, so a freed block holds no readable copy.
  s.shrink_to_fit();
}

}  // namespace records
