#pragma once
// The one kit of the program's forms and dialogs, for every layer: fixed modal forms, placed in
// twips; labels, buttons, list boxes and picture boxes in classic fonts and colours; the input box.
#include "platform/Geometry.h"
#include "platform/Palette.h"
#include "platform/Surface.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListView;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform {

// A modal form without minimise and maximise buttons (MakeFixedDialog), as a rule without
// a close box, left only through its own buttons. The window manager's close does nothing; Esc
// presses the form's cancel button, or does nothing when the form has none, so nothing half-done
// is left behind. A form given a close button has a close box that presses it, as Esc does.
class FixedForm : public QDialog {
 public:
  explicit FixedForm(QWidget* parent = nullptr);
  // Ends the form's modal run.
  void Unload();
  void SetCancelButton(QPushButton* button) { cancel_ = button; }
  QPushButton* CancelButton() const { return cancel_; }
  // Gives the form a close box; it and Esc act as a click on button. Before the form is shown.
  void SetCloseButton(QPushButton* button);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QPushButton* cancel_ = nullptr;
  bool closeBox_ = false;
  bool unloading_ = false;
};

// Gives a form a fixed client area in twips and centres it as CenterForm does: halves of the
// screen and of the outer size in whole twips, the remainder dropped.
void PlaceForm(QDialog* form, double clientWidthTwips, double clientHeightTwips);

// 1252 bytes as the toolkit shows them: a lone CR or a CR LF pair is a line break.
QString ShownText(std::string_view bytes);

// How a label looks. Classic labels are left-top aligned and wrap at their width.
struct LabelStyle {
  const char* font = "MS Sans Serif";
  double points = 8.25;
  bool bold = false;
  bool italic = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  bool wrap = true;
  // A single line round the label.
  bool border = false;
  // The label takes the size of its text: a wrapping label the height its lines need at its
  // width, any other one line as wide as its text.
  bool autoSize = false;
  long back = -1;  // &HBBGGRR; -1 keeps the container's
  long fore = -1;
};
// A label of 1252 bytes (CR breaks lines). A wrapping label's runs of blanks, padding that broke
// a classic caption into lines, are not shown: the parts between them become its lines, each a
// line when they all fit (" Test     Prob. " shows "Test" over "Prob."). For example
// NewLabel(form, "lblTitle", text, {240, 120, 3600, 255}, {.points = 9.75, .bold = true, .align = Qt::AlignCenter}).
QLabel* NewLabel(QWidget* parent, const char* name, const std::string& text, const Bounds& b,
                 const LabelStyle& style = {});

// How a command button looks and takes Enter.
struct ButtonStyle {
  const char* font = "MS Sans Serif";
  double points = 8.25;
  bool bold = false;
  // The caption wraps at the button's width, centred. Runs of blanks that padded a classic
  // caption to break where wanted become those line breaks (see NewLabel).
  bool wrap = false;
  // Enter presses the button while it has the focus (a dialog's buttons otherwise ignore Enter).
  bool autoDefault = false;
  // Enter presses the button wherever the focus is in its dialog.
  bool isDefault = false;
  long back = -1;  // &HBBGGRR; -1 keeps the container's
  long fore = -1;
};
// A button is read by its caption without the padding blanks: "        Return to          MAIN MENU"
// is "Return to MAIN MENU".
QPushButton* NewButton(QWidget* parent, const char* name, const std::string& caption, const Bounds& b,
                       const ButtonStyle& style = {});
// A caption as a screen reader says it: runs of blanks, padding that broke it into lines, are one.
QString SpokenCaption(const QString& caption);

// A one-line text box. A screen reader reads its whole text wherever the caret stands, as it
// reads every text box that shows what is typed.
QLineEdit* NewTextBox(QWidget* parent, const char* name, const Bounds& b);

// A list box, read by a screen reader by the name it is given (what it holds): when the list takes
// the focus from the keyboard, its selected row is spoken, or "nothing selected" when none is; the
// first arrow then selects the marked row (the first when none is) and has it spoken alone. A row is
// read as its text, or as the words SetSpokenRow or FillSpokenRows gave it.
QListWidget* NewList(QWidget* parent, const char* name, const Bounds& b, const char* font = "MS Sans Serif",
                     double points = 8.25, bool bold = false);
void SetSpokenRow(QListWidgetItem* row, const QString& spoken);
// The same list box as a view of a model the caller sets, for a list too long for an item a row:
// its rows are made when they are drawn or read (a row read as the model's AccessibleTextRole).
QListView* NewListView(QWidget* parent, const char* name, const Bounds& b, const char* font = "MS Sans Serif",
                       double points = 8.25, bool bold = false);

// A line of a table drawn on a picture box, as a screen reader reaches it: it draws nothing but the
// keyboard's focus mark, lies over its line, lets the mouse through, and is read as its words.
// Up and Down move between the lines of one table; Enter acts as onEnter says.
class ReadingLine : public QWidget {
 public:
  ReadingLine(QWidget* parent, const char* name, const Bounds& b);
  void SetWords(const QString& words);
  std::function<void()> onEnter;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

// A window that a screen reader presents as a dialog when it opens: its name, then the text of its
// labels (a heading, an instruction), as it reads every dialog of the program.
void ReadAsDialog(QWidget* window);

// A group box whose title is the caption of the options in it: a screen reader says the title once,
// with the option the focus enters on ("Sort By: Name radio button"), not again with each option an
// arrow reaches, nor as a panel around them.
void ReadTitleWithOptions(QGroupBox* box);
// A check box of a set of them that acts as one group of options: checking one clears the one
// checked before, and the checked one stays checked when pressed again, so no key makes a state
// heard twice. A screen reader hears it as one of a group (a radio button); the arrows move and
// choose within the set, and Tab and Shift+Tab enter it on the chosen box, as in any group of options.
// It keeps the look of a check box.
void ActAsOneOfGroup(QAbstractButton* box);
// A label that is the head of a column whose rows are each read with it: a column head to a screen
// reader, not loose text read with the window as it opens.
void ReadAsColumnHead(QLabel* head);

// How a picture box looks. A box given no font (points and bold go with it) takes the font of the
// picture box it sits in, or keeps its own (MS Sans Serif, 8.25 points) elsewhere.
struct BoxStyle {
  int border = 1;  // 1: a single sunken line round the drawing area; 0: none
  ScaleMode scale = ScaleMode::Pixels;
  long back = kWhite;
  long fore = kBlack;
  const char* font = nullptr;
  double points = 8.25;
  bool bold = false;
  // The box takes the size of the picture it is given.
  bool autoSize = false;
  bool shown = true;
};
// A picture box placed in its container's units, e.g.
// NewBox(form, "picGraph", {720, 720, 735, 615}, {.scale = ScaleMode::Twips, .font = "Arial", .points = 12}).
Surface* NewBox(QWidget* parent, const char* name, const Bounds& b, const BoxStyle& style = {});

// An input box: prompt (CR breaks lines), caption and default text; Cancel gives "".
// The answer comes back as 1252 bytes.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText = {});

}  // namespace platform
