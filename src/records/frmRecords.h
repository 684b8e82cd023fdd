#pragma once
// The records management form: the roster, and for all students or the selected one, display,
// print or erase their stored records. Modal, no close box; "Return to Menu" (or Esc) leaves it.
#include "platform/FormKit.h"

#include <array>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace records {

// Opens the records management form modally (the main menu's "Manage Student Records").
void ShowRecordsManager();

class FrmRecords : public platform::FixedForm {
 public:
  explicit FrmRecords(QWidget* parent = nullptr);

  QLabel* lblStudentList;
  QListWidget* lstStudents;
  std::array<QPushButton*, 4> cmdAll{};       // 1 display, 2 print, 3 erase
  std::array<QPushButton*, 4> cmdSelected{};  // 1 display, 2 print, 3 erase
  QPushButton* cmdMenu;

  void UpdateStudentList();
  void DisplayAll();
  void DisplayRecords();
  void PrintAll();
  void PrintRecords();
  void EraseAll();
  void EraseRecords();

  void Form_Load();
  void lstStudents_Click();
  void cmdAll_Click(int index);
  void cmdSelected_Click(int index);
  void cmdMenu_Click();

  // The selected entry's student number (its last two bytes) and name (its first 21 bytes
  // without trailing blanks); 0 and "" when none is selected.
  int SelectedNumber() const;
  std::string SelectedName() const;

 private:
  void SetButtons(int all1, int all2, int all3, int sel1, int sel2, int sel3);
  std::string SelectedStudentEntry() const;
  std::vector<std::string> entries_;  // the StudentEntry of each roster record, in file order
};

}  // namespace records
