#pragma once
// The program's main windows: the main menu, the practice menu and the test runner, and the
// test-length dialog.
#include "platform/Form.h"
#include "platform/FormKit.h"
#include "records/TypeBasics.h"

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace shell {

class FrmMainMenu : public platform::Form {
 public:
  FrmMainMenu();
  QLabel* lblSeries;
  QLabel* lblTitle;
  QLabel* lblMainMenu;
  QPushButton* cmdPractice;
  QPushButton* cmdTest;
  QPushButton* cmdExit;
  QMenu* mnuFile;
  QAction* mnuFileExit;
  QMenu* mnuRecords;
  QAction* mnuRecordsStudents;
  QAction* mnuRecordsRecords;
  QAction* mnuRecordsSessionSee;
  QAction* mnuRecordsSessionClear;
  QMenu* mnuHelp;
  QAction* mnuHelpContents;
  QAction* mnuHelpTechSupport;
  QAction* mnuHelpAbout;

  void Form_Load();
  void Form_Activate();
  void cmdPractice_Click();
  void cmdTest_Click();
  void mnuRecordsSessionSee_Click();
  void mnuRecordsSessionClear_Click();
  // Returns true when the key was swallowed.
  bool Form_KeyPress(int keyAscii);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool activationQueued_ = false;
};

// Where the practice menu's check boxes lie, in twips of the form: the frame around them, the left
// edges of its two columns, the first row's top and the step between rows, whose 18th is the lowest.
struct PracticeBoxes {
  platform::Bounds frame;
  double columnLeft[2];
  double firstTop, rowStep;
};
// The menu's own, and the closer one of its layout for small screens.
inline constexpr PracticeBoxes kPracticeBoxes{{2400, 1080, 12720 - 2400, 9480 - 1080}, {2750, 7940}, 1440, 440};
inline constexpr PracticeBoxes kSmallScreenPracticeBoxes{{2400, 720, 9360, 5880}, {2520, 7140}, 960, 300};
inline constexpr platform::Bounds kPracticeBoxFrame = kPracticeBoxes.frame;
// Where the practice menu puts the check box of type k of count: two columns in the frame, the
// first taking the larger half; rows close up as the table grows, so the last stays inside.
platform::Bounds PracticeBoxBounds(int k, int count, const PracticeBoxes& in = kPracticeBoxes);
// Whether the rows of count boxes, closed up, still stand apart.
bool PracticeBoxesHold(int count, const PracticeBoxes& in);

class FrmPracticeMenu : public platform::Form {
 public:
  FrmPracticeMenu();
  QLabel* lblHeading;
  QLabel* lblInstructions;
  std::array<QCheckBox*, records::kTypeListSize> chkProblem{};  // 1..count, the rest null
  QPushButton* cmdDoProblem;
  QPushButton* cmdMainMenu;
  int SelectedProblemType = -1;
  int SettingCheckBoxes = 0;

  void chkProblem_Click(int index);
  void cmdDoProblem_Click();
  void cmdMainMenu_Click();
  void ReturnToMainMenu();

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class FrmTestMenu : public platform::Form {
 public:
  FrmTestMenu();
  QTimer* Timer1;
  void Timer1_Timer();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool unloading_ = false;
};

// No close box: only its two buttons leave it.
class FrmTestMnu2 : public platform::FixedForm {
 public:
  FrmTestMnu2();
  std::array<QLineEdit*, 2> txtNumProbs{};  // index 1
  QPushButton* cmdStart;
  QPushButton* cmdMenu;
  void cmdStart_Click();
  void cmdMenu_Click();
};

// The windows, created on first use.
FrmMainMenu& frmMainMenu();
FrmPracticeMenu& frmPracticeMenu();
bool MainMenuLoaded();
// Starts the program: loads the main menu (its start-up sequence) and shows it.
void StartProgram();
// Ends the program's windows without ending the process (tests).
void UnloadAllForms();

}  // namespace shell
