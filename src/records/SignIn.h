#pragma once
// The sign-in forms: the single-user roster sign-in, and the network edition's class and student
// sign-in with its password prompt. They write the identity of records/Identity.h.
#include "platform/FormKit.h"
#include "records/RecordsState.h"

#include <QLineEdit>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace records {

// What the shell shows on the sign-in's behalf: the splash form and the first-run welcome.
struct SignInHooks {
  std::function<void()> showSplash;
  std::function<void()> showWelcome;
};

// The list entries of the sign-in forms, in file order (entry 0 unused): StudentEntry texts of
// the edition (the network ones carry the stored password field) and ClassEntry texts.
inline std::vector<std::string>& gStudentList = gRecordsState.studentList;
inline std::vector<std::string>& gClassList = gRecordsState.classList;
// The chosen student's password while it is checked; "" when none. Wiped after the check.
inline std::string& gStudentPassword = gRecordsState.studentPassword;

// ---- Single-user sign-in ----

class FrmLogin : public platform::FixedForm {
 public:
  explicit FrmLogin(SignInHooks hooks);
  QListWidget* lstStudents;
  QPushButton* cmdLogin;
  QPushButton* cmdSkip;
  int studentCount = 0;

  void Form_Load();
  void ReadStudents();
  void FillStudentList();
  void cmdLogin_Click();
  void cmdSkip_Click();

 private:
  SignInHooks hooks_;
};

// Shows the single-user sign-in modally and returns once Login or Skip has unloaded it.
void ShowSingleUserSignIn(const SignInHooks& hooks);

// ---- Network sign-in ----

// The password box: shows one "*" per character and takes only what the key filter lets
// through. The characters live in a buffer of its own, never in the toolkit's text, and are
// wiped when the box is emptied.
class PasswordBox : public QLineEdit {
 public:
  static constexpr int kMaxLength = 6;
  explicit PasswordBox(QWidget* parent = nullptr);
  ~PasswordBox() override;
  // The key filter for one typed character code: Backspace (8) removes the last character
  // wherever the caret stands; only 0-9, A-Z and a-z pass, a-z raised to A-Z.
  void KeyPress(int keyAscii);
  // Whether the box, trimmed of blanks, holds exactly this text (case counted).
  bool Holds(const std::string& text) const;
  int Length() const { return length_; }
  void Wipe();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void AddStar(int caret);
  void TakeStar(int caret);
  std::array<char, kMaxLength> buffer_{};
  int length_ = 0;
};

class FrmPassword : public platform::FixedForm {
 public:
  FrmPassword();
  QLabel* Label1;
  QLabel* Label2;
  PasswordBox* txtPassword;
  QPushButton* cmdOK;
  int attempts = 0;

  void Form_Load();
  // Right: unloads. Wrong: "Password is incorrect." and an empty box with the focus; the third
  // wrong answer shows "3 Password attempts have failed." and ends the program.
  void cmdOK_Click();
};

class FrmNetworkLogin : public platform::FixedForm {
 public:
  explicit FrmNetworkLogin(SignInHooks hooks);
  ~FrmNetworkLogin() override;
  QLabel* lblClasses;
  QLabel* lblStudents;
  QLabel* lblSelectClass;
  QLabel* lblSelectName;
  QListWidget* lstClasses;
  QListWidget* lstStudents;
  QPushButton* cmdLogin;
  QPushButton* cmdSkip;
  int classCount = 0;
  int studentCount = 0;

  void Form_Load();
  void ReadClasses();
  void ReadStudents(int cid);
  void FillClassList();
  void FillStudentList();
  void lstClasses_Click();
  void cmdLogin_Click();
  void cmdSkip_Click();

 private:
  SignInHooks hooks_;
};

// Shows the network sign-in modally and returns once Login (after a right password, when the
// student has one) or Skip has unloaded it. Three wrong passwords end the program.
void ShowNetworkSignIn(const SignInHooks& hooks);

}  // namespace records
