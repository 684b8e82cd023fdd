#pragma once
// What the sign-in, roster and session forms share: modal forms without a close box, controls
// placed in twips, the input box, and list boxes whose entries keep their key fields out of sight.
#include "platform/Geometry.h"

#include <QDialog>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace records {

// A modal form without a close box and without minimise and maximise buttons. The window
// manager's close does nothing; Esc presses the form's cancel button, or does nothing when the
// form has none.
class FixedForm : public QDialog {
 public:
  explicit FixedForm(QWidget* parent = nullptr);
  // Ends the form's modal run.
  void Unload();
  void SetCancelButton(QPushButton* button) { cancel_ = button; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QPushButton* cancel_ = nullptr;
  bool unloading_ = false;
};

// Gives a form a fixed client area in twips and centres it as CenterForm does: halves of the
// screen and of the outer size in whole twips, the remainder dropped.
void PlaceForm(QDialog* form, double clientWidthTwips, double clientHeightTwips);

// 1252 bytes as the toolkit shows them: a lone CR or a CR LF pair is a line break.
QString ShownText(std::string_view bytes);

QLabel* NewLabel(QWidget* parent, const char* name, const std::string& text, const platform::Bounds& b,
                 const char* font = "MS Sans Serif", double points = 8.25, bool bold = false);
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, const platform::Bounds& b,
                       bool bold = false);
QListWidget* NewList(QWidget* parent, const char* name, const platform::Bounds& b, const char* font = "MS Sans Serif",
                     double points = 8.25, bool bold = false);

// An input box: prompt (CR breaks lines), caption and default text; Cancel gives "".
// The answer comes back as 1252 bytes.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText = {});

// One list entry: the text the list is ordered by (the entry text without any password), the
// text shown (the name only), and the entry's place in its form's array.
struct ListEntry {
  std::string sortKey;
  std::string shown;
  int index = 0;
};
// Replaces a list's entries with these in alphabetical order of their sort keys (letters
// compared without regard to case, then byte by byte, then in file order); none selected.
// Only the shown text reaches the item's visible and accessible text; the place is item data.
void FillSortedList(QListWidget* list, std::vector<ListEntry> entries);
// The place of the selected entry, 0 when none is selected.
int SelectedEntry(const QListWidget* list);
void ClearSelection(QListWidget* list);

// Overwrites a text's bytes before letting it go, so a password leaves no copy behind.
void Wipe(std::string& s);

}  // namespace records
