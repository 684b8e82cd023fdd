#pragma once
// The records display dialog: the sorted rows of the last load, with sort and direction options.
// Modal, no minimise or maximise button; "Done", its close box and Esc leave it.
#include "platform/FormKit.h"

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;

namespace records {

class RecordRows;

class FrmDisplay : public platform::FixedForm {
 public:
  explicit FrmDisplay(QWidget* parent = nullptr);

  QLabel* lblName;
  QLabel* lblDate;
  QLabel* lblTopic;
  QLabel* lblAttempted;
  QLabel* lblCorrect;
  QLabel* lblPercent;
  QLabel* lblGrade;
  QLabel* lblMinutes;
  QListView* lstRecords;
  QGroupBox* fraSort;
  QGroupBox* fraSortDir;
  std::array<QRadioButton*, 5> optSort{};     // 1 Name, 2 Percent, 3 Date, 4 Lesson
  std::array<QRadioButton*, 3> optSortDir{};  // 1 Increasing, 2 Decreasing
  QPushButton* cmdOK;

  void SetCaption(const std::string& caption);
  // Replaces the list by rows 1..count of the last load (RecordLineAt), each made when it is drawn
  // or read.
  void ShowRecords(int count);
  // The list's rows as bytes, for whoever reads what the dialog shows.
  std::vector<std::string> Rows() const;

  void Form_Load();
  void optSort_Click(int index);
  void optSortDir_Click(int index);
  void cmdOK_Click();

 private:
  RecordRows* rows_;
};

// The loaded dialog, loaded (not shown) on first use.
FrmDisplay& frmDisplay();
bool FrmDisplayLoaded();
void UnloadFrmDisplay();
// Shows the loaded dialog modally; it is unloaded when it closes.
void ShowFrmDisplay();

// Loads, keys and sorts the selected records (student -1 all, -99 the previous call's, else one
// student), sets gRecordCount and lastStudent, and fills the display's list (loading the dialog
// when needed); "No records found." when none. For one student the display sorts by Date and
// the Name option is disabled.
void FillRecordDisplay(int student);

}  // namespace records
