#pragma once
// The teacher's roster editor: add, rename and delete students of the single-user roster, and
// erase them all; deleting a student erases that student's records first. A roster too large to
// be read lists nobody, and erasing all students, which reads nothing, brings it back.
#include "platform/FormKit.h"

#include <array>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace records {

class FrmStudents : public platform::FixedForm {
 public:
  FrmStudents();
  QLabel* lblStudentList;
  QListWidget* lstStudents;
  // In the list's place while the roster is refused for its size: why, beside "Erase All Students",
  // the one way to empty it.
  QLabel* lblRefused;
  std::array<QPushButton*, 5> cmdStudent{};  // 1..4
  QPushButton* cmdMenu;

  void Form_Load();
  void AddStudent();
  void EditStudent();
  void DeleteStudent();
  void EraseAllStudents();
  void UpdateStudentList();
  void lstStudents_Click();
  void cmdStudent_Click(int index);
  void cmdMenu_Click();

 private:
  // One value per button of cmdStudent[1..4]: 0 disables, 1 enables, other values leave it.
  void SetButtons(int add, int edit, int del, int eraseAll);
  // Shows why the roster was not listed in the list's place; empty: the list again.
  void ShowRefusal(const std::string& refusal);
  // The roster entries listed (entry 0 unused), in file order.
  std::vector<std::string> entries_{std::string()};
  // What the roster's reading last told of a change of it left unapplied.
  std::string toldNotice_;
};

// Shows the roster editor modally and returns once "Return to Menu" has unloaded it.
void ShowRosterEditor();

}  // namespace records
