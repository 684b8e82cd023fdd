// The network edition's sign-in: a class, then a name; the password prompt for a student who has
// a password.
#include "platform/MathSpeech.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/Password.h"
#include "records/RosterList.h"
#include "records/SignIn.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstring>

namespace records {

using platform::NewButton;
using platform::NewLabel;
using platform::NewList;
using platform::PlaceForm;
using platform::ShownText;

namespace {

// Overwrites the character a key event carries, in the buffer it shares with every copy the
// toolkit made of it, so no typed character of a password outlives the event.
void WipeKeyText(const QKeyEvent* e) {
  QString text = e->text();
  if (text.isEmpty() || !text.data_ptr().isMutable()) return;
  auto* p = const_cast<QChar*>(text.constData());
  for (qsizetype i = 0; i < text.size(); ++i) p[i] = QChar(u'*');
}

// Every list entry with its password field overwritten, then the list emptied.
void WipeStudentList() {
  for (std::string& entry : gStudentList) Wipe(entry);
  gStudentList.assign(1, std::string());
}

}  // namespace

// ---- PasswordBox ----

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxLength);
  // Nothing reaches the box but the key filter: no paste, drop, input method or context menu.
  setAcceptDrops(false);
  setDragEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // A password field to assistive technology too, so no screen reader echoes a typed key. The
  // style masks with "*", so the box shows what it showed.
  setEchoMode(QLineEdit::Password);
}

PasswordBox::~PasswordBox() {
  volatile char* p = buffer_.data();
  for (std::size_t i = 0; i < buffer_.size(); ++i) p[i] = '\0';
}

// The box shows a star for each character held and changes by the one star a key adds or takes,
// so a screen reader hears that star alone, never the whole row of them again.
void PasswordBox::AddStar(int caret) {
  setCursorPosition(caret);
  insert(QStringLiteral("*"));
}

void PasswordBox::TakeStar(int caret) {
  setCursorPosition(caret);
  del();
}

void PasswordBox::KeyPress(int keyAscii) {
  if (keyAscii == 8) {
    // The last character goes, wherever the caret stands; the caret moves to the end.
    if (length_ > 0) {
      buffer_[static_cast<std::size_t>(--length_)] = '\0';
      TakeStar(length_);
    }
    setCursorPosition(length_);
    return;
  }
  char c = static_cast<char>(keyAscii);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
  if (!allowed || keyAscii > 127 || length_ >= kMaxLength) return;
  const int caret = std::clamp(cursorPosition(), 0, length_);
  std::memmove(buffer_.data() + caret + 1, buffer_.data() + caret, static_cast<std::size_t>(length_ - caret));
  buffer_[static_cast<std::size_t>(caret)] = c;
  ++length_;
  AddStar(caret);
}

bool PasswordBox::Holds(const std::string& text) const {
  // The box cannot hold blanks, so trimming it changes nothing.
  if (text.size() != static_cast<std::size_t>(length_)) return false;
  return std::equal(text.begin(), text.end(), buffer_.begin());
}

void PasswordBox::Wipe() {
  volatile char* p = buffer_.data();
  for (std::size_t i = 0; i < buffer_.size(); ++i) p[i] = '\0';
  length_ = 0;
  clear();
}

void PasswordBox::keyPressEvent(QKeyEvent* e) {
  e->accept();
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  switch (e->key()) {
    // The caret may move; it decides where the next character goes.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (plain) QLineEdit::keyPressEvent(e);
      return;
    case Qt::Key_Delete:
      if (plain && cursorPosition() < length_) {
        const int caret = std::max(0, cursorPosition());
        std::memmove(buffer_.data() + caret, buffer_.data() + caret + 1, static_cast<std::size_t>(length_ - caret - 1));
        buffer_[static_cast<std::size_t>(--length_)] = '\0';
        TakeStar(caret);
      }
      return;
    case Qt::Key_Backspace: KeyPress(8); return;
    // Return acts as OK does; a held key acts once.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!e->isAutoRepeat()) Q_EMIT returnPressed();
      return;
    default: break;
  }
  // Only a plain typed character goes through the filter; shortcuts (paste, undo) do nothing.
  const QString text = e->text();
  if (text.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    WipeKeyText(e);
    return;
  }
  const char16_t u = text.at(0).unicode();
  WipeKeyText(e);
  if (u < 128) KeyPress(u);
}

void PasswordBox::keyReleaseEvent(QKeyEvent* e) {
  WipeKeyText(e);
  e->accept();
}

void PasswordBox::inputMethodEvent(QInputMethodEvent* e) { e->ignore(); }
// The mouse may place the caret but neither selects nor pastes.
void PasswordBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) QLineEdit::mousePressEvent(e);
}
void PasswordBox::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void PasswordBox::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void PasswordBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void PasswordBox::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }
void PasswordBox::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void PasswordBox::dropEvent(QDropEvent* e) { e->ignore(); }

// ---- frmPassword ----

FrmPassword::FrmPassword() {
  setObjectName("frmPassword");
  setWindowTitle("Password");
  Label1 = NewLabel(this, "Label1", "", {240, 180, 3615, 495});
  Label2 =
      NewLabel(this, "Label2", " Allowable    password    characters:   A - Z and    0 - 9", {240, 780, 3615, 435});
  // Heard as the letters and digits it allows: each dash a range, the letter A by its name.
  Label2->setAccessibleName(QString::fromStdString(
      platform::SpokenMath(platform::Replace(platform::SpokenCaption(Label2->text()).toStdString(), " - ", " to "))));
  txtPassword = new PasswordBox(this);
  txtPassword->setObjectName("txtPassword");
  platform::SetBounds(txtPassword, {240, 1380, 2175, 375});
  platform::ApplyFont(txtPassword, "MS Sans Serif", 9.75, false);
  // Neither the default nor the cancel button: Esc does nothing, and there is no way out but a
  // right password or the end of the program. Return in the box acts as OK.
  cmdOK = NewButton(this, "cmdOK", "OK", {2655, 1380, 1200, 375});
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  QObject::connect(txtPassword, &QLineEdit::returnPressed, cmdOK, &QPushButton::click);
}

void FrmPassword::Form_Load() {
  PlaceForm(this, 4095, 2325);
  Label1->setText(ShownText("Enter Password For:\r" + gStudentName));
  // The box is named by its prompt.
  txtPassword->setAccessibleName(platform::SpokenCaption(Label1->text()));
  txtPassword->setFocus();
}

void FrmPassword::cmdOK_Click() {
  ++attempts;
  const bool right = txtPassword->Holds(gStudentPassword);
  txtPassword->Wipe();
  if (right) {
    records::Wipe(gStudentPassword);
    Unload();
    return;
  }
  if (attempts < 3) {
    platform::MsgBox("Password is incorrect.", platform::vbOKOnly, "Password");
    txtPassword->setFocus();
    return;
  }
  platform::MsgBox("3 Password attempts have failed.", platform::vbOKOnly, "Password");
  records::Wipe(gStudentPassword);
  WipeStudentList();
  platform::EndProgram();
}

// ---- frmNetworkLogin ----

FrmNetworkLogin::FrmNetworkLogin(SignInHooks hooks) : hooks_(std::move(hooks)) {
  setObjectName("frmNetworkLogin");
  setWindowTitle("BRIGHTWELL (tm) - LOGIN");
  lblClasses = NewLabel(this, "lblClasses", "CLASSES", {240, 120, 3600, 255}, {.bold = true});
  lstClasses = NewList(this, "lstClasses", {240, 420, 3600, 2940});
  lstClasses->setAccessibleName("Classes");
  lblSelectClass =
      NewLabel(this, "lblSelectClass", "First Select Your Class From The List Above", {240, 3420, 3600, 450});
  lblStudents = NewLabel(this, "lblStudents", "STUDENTS", {4080, 120, 3600, 255}, {.bold = true});
  lstStudents = NewList(this, "lstStudents", {4080, 420, 3600, 2940});
  lstStudents->setAccessibleName("Students");
  lblSelectName =
      NewLabel(this, "lblSelectName", "Then Select Your Name in the Student List Above", {4080, 3420, 3600, 450});
  cmdLogin = NewButton(this, "cmdLogin", "&Login", {2040, 4065, 1695, 495}, {.isDefault = true});
  cmdSkip = NewButton(this, "cmdSkip", "&Skip Login", {4185, 4065, 1695, 495});
  SetCancelButton(cmdSkip);
  QObject::connect(cmdLogin, &QPushButton::clicked, this, [this] { cmdLogin_Click(); });
  QObject::connect(cmdSkip, &QPushButton::clicked, this, [this] { cmdSkip_Click(); });
  QObject::connect(lstClasses, &QListWidget::itemSelectionChanged, this, [this] {
    if (SelectedEntry(lstClasses) != 0) lstClasses_Click();
  });
}

FrmNetworkLogin::~FrmNetworkLogin() {
  WipeStudentList();
  records::Wipe(gStudentPassword);
}

void FrmNetworkLogin::Form_Load() {
  PlaceForm(this, 7920, 4800);
  if (hooks_.showSplash) hooks_.showSplash();
  ReadClasses();
  FillClassList();
  lstStudents->clear();
}

void FrmNetworkLogin::ReadClasses() {
  gClassName.clear();
  gClassNumber = 0;
  gClassList.assign(1, std::string());
  // A missing or unreadable classes.dat is an empty list; every class is listed, past 99 too.
  std::string error;
  for (const ClassInfo& c : records::ReadClasses(&error)) gClassList.push_back(ClassEntry(c));
  classCount = static_cast<int>(gClassList.size()) - 1;
  if (!error.empty()) platform::MsgBox(error);
}

void FrmNetworkLogin::ReadStudents(int cid) {
  gStudentName.clear();
  gStudentNumber = 0;
  WipeStudentList();
  std::string error;
  for (NetworkStudent& s : ReadNetworkStudents(cid, &error)) {
    gStudentList.push_back(NetworkStudentEntry(s));
    records::Wipe(s.password);
  }
  studentCount = static_cast<int>(gStudentList.size()) - 1;
  if (!error.empty()) platform::MsgBox(error);
}

void FrmNetworkLogin::FillClassList() {
  std::vector<ListEntry> entries;
  for (int i = 1; i <= classCount; ++i) {
    const std::string& entry = gClassList[static_cast<std::size_t>(i)];
    entries.push_back({entry, platform::RTrim(ClassEntryName(entry)), i});
  }
  FillSortedList(lstClasses, std::move(entries));
}

void FrmNetworkLogin::FillStudentList() {
  std::vector<ListEntry> entries;
  constexpr int kKeyedPart = kNameWidth + kEntryGap + 2;  // the entry without its password field
  for (int i = 1; i <= studentCount; ++i) {
    const std::string& entry = gStudentList[static_cast<std::size_t>(i)];
    entries.push_back({platform::Left(entry, kKeyedPart), platform::RTrim(StudentEntryName(entry)), i});
  }
  FillSortedList(lstStudents, std::move(entries));
}

void FrmNetworkLogin::lstClasses_Click() {
  const int selected = SelectedEntry(lstClasses);
  if (selected == 0) return;
  gClassNumber = ClassEntryNumber(gClassList[static_cast<std::size_t>(selected)]);
  ReadStudents(gClassNumber);
  FillStudentList();
}

void FrmNetworkLogin::cmdLogin_Click() {
  const int cls = SelectedEntry(lstClasses);
  const int student = SelectedEntry(lstStudents);
  if (cls == 0 || student == 0) {
    platform::MsgBox("You must first select a class and then\rselect your name", platform::vbOKOnly,
                     platform::kShortTitle);
    return;
  }
  const std::string& classEntry = gClassList[static_cast<std::size_t>(cls)];
  const std::string& studentEntry = gStudentList[static_cast<std::size_t>(student)];
  gClassName = ClassEntryName(classEntry);
  gClassNumber = ClassEntryNumber(classEntry);
  gStudentName = StudentEntryName(studentEntry);
  gStudentNumber = NetworkStudentEntryNumber(studentEntry);
  std::string stored = platform::Right(studentEntry, kPasswordWidth);
  gStudentPassword = UnscramblePassword(stored);
  records::Wipe(stored);
  WipeStudentList();
  if (!gStudentPassword.empty()) {
    FrmPassword prompt;
    prompt.Form_Load();
    prompt.exec();  // returns only after a right password
  }
  records::Wipe(gStudentPassword);
  Unload();
}

void FrmNetworkLogin::cmdSkip_Click() {
  gClassName.clear();
  gStudentName.clear();
  gClassNumber = 0;
  gStudentNumber = 0;
  WipeStudentList();
  Unload();
}

void ShowNetworkSignIn(const SignInHooks& hooks) {
  FrmNetworkLogin f(hooks);
  f.Form_Load();
  f.exec();
}

}  // namespace records
