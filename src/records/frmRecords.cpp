/*
 * Lets the teacher display, print or erase stored records, either for every student or for the one
 * picked in the roster list. The constructor builds the list and two columns of three buttons,
 * then runs Form_Load itself, so ShowRecordsManager only needs to call exec. Picking a student
 * enables the selected-student column, and each handler turns the pick into a roster entry through
 * entries_, which keeps file order while the list shows names sorted. Display goes through
 * FillRecordDisplay and the display dialog; print and erase go to the file layer. Both display
 * paths reset the shared gSortType and gSortDirection first.
 */
#include "records/frmRecords.h"

#include "platform/Geometry.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsReport.h"
#include "records/RosterList.h"
#include "records/frmDisplay.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace records {

using platform::NewButton;
using platform::NewLabel;
using platform::NewList;
using platform::PlaceForm;

void ShowRecordsManager() {
  FrmRecords form;
  form.exec();
}

FrmRecords::FrmRecords(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmRecords");
  setWindowTitle(QStringLiteral("Managing Student Records"));

  lblStudentList = NewLabel(this, "lblStudentList", "Student List", {240, 120, 3855, 255}, {.bold = true});
  lstStudents = NewList(this, "lstStudents", {240, 420, 3855, 4575}, "Courier New", 9.75, true);
  lstStudents->setAccessibleName("Student list");

  const char* allCaptions[4] = {"", "Display Records for All Students", "Print Records for All Students",
                                "Erase Records for All Students"};
  const char* selCaptions[4] = {"", "Display Records for Selected Student", "Print Records for Selected Student",
                                "Erase Records for Selected Student"};
  for (int i = 1; i <= 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string allName = "cmdAll_" + std::to_string(i), selName = "cmdSelected_" + std::to_string(i);
    // Each column steps down 600 units per button: the all-students buttons sit at 420, 1020 and
    // 1620, and the selected-student ones at 2340, 2940 and 3540.
    cmdAll[k] =
        NewButton(this, allName.c_str(), allCaptions[i], {4440, 420.0 + 600 * (i - 1), 3855, 495}, {.bold = true});
    cmdSelected[k] =
        NewButton(this, selName.c_str(), selCaptions[i], {4440, 2340.0 + 600 * (i - 1), 3855, 495}, {.bold = true});
    connect(cmdAll[k], &QPushButton::clicked, this, [this, i] { cmdAll_Click(i); });
    connect(cmdSelected[k], &QPushButton::clicked, this, [this, i] { cmdSelected_Click(i); });
  }
  cmdMenu = NewButton(this, "cmdMenu", "Return to Menu", {4440, 4500, 3855, 495}, {.bold = true});
  SetCancelButton(cmdMenu);  // Esc presses it
  // Tab goes from the list down the buttons as they stand, not in the order they were made.
  QWidget* const order[] = {lstStudents,    cmdAll[1],      cmdAll[2],      cmdAll[3],
                            cmdSelected[1], cmdSelected[2], cmdSelected[3], cmdMenu};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  connect(cmdMenu, &QPushButton::clicked, this, [this] { cmdMenu_Click(); });
  // Only a non-empty selection counts, so clearing the list does not enable the selected-student
  // buttons.
  connect(lstStudents, &QListWidget::itemSelectionChanged, this, [this] {
    if (!lstStudents->selectedItems().isEmpty()) lstStudents_Click();
  });

  Form_Load();
}

void FrmRecords::Form_Load() {
  PlaceForm(this, 8535, 5235);
  // An erase cut short that not every copy may finish keeps every result out: told at each opening.
  const std::string due = RecordsChangeNotice();
  if (!due.empty()) platform::MsgBox(due);
  UpdateStudentList();
  // The selected-student buttons start disabled and wait for a pick. Sort type and direction 1 are
  // Name and Increasing, as the display dialog numbers its options.
  SetButtons(1, 1, 1, 0, 0, 0);
  LoadLessonNames();
  gSortType = 1;
  gSortDirection = 1;
}

void FrmRecords::UpdateStudentList() {
  entries_.clear();
  std::string error, notice;
  const auto roster = ReadStudentRecords(&error, &notice);
  if (!notice.empty()) platform::MsgBox(notice);
  if (!error.empty()) platform::MsgBox(error);
  std::vector<ListEntry> list;
  for (const auto& rec : roster) {
    // Each record passes through the shared gStudentRecordBuf before its entry is made, so the
    // buffer holds the last roster record when the loop ends.
    gStudentRecordBuf = rec;
    entries_.push_back(StudentEntry(gStudentRecordBuf));
    const std::string& entry = entries_.back();
    // The tag is the entry's 1-based position after push_back, so the third record read is tagged
    // 3 and maps back to entries_[2] however the list sorts it.
    list.push_back({entry, platform::RTrim(StudentEntryName(entry)), static_cast<int>(entries_.size())});
  }
  FillSortedList(lstStudents, std::move(list));
}

// Each argument is 1 to enable and 0 to disable; any other value leaves that button as it is.
// Index 0 of both arrays is unused, so the buttons keep their 1..3 numbering.
void FrmRecords::SetButtons(int all1, int all2, int all3, int sel1, int sel2, int sel3) {
  const int all[4] = {0, all1, all2, all3};
  const int sel[4] = {0, sel1, sel2, sel3};
  for (std::size_t i = 1; i <= 3; ++i) {
    if (all[i] == 0 || all[i] == 1) cmdAll[i]->setEnabled(all[i] == 1);
    if (sel[i] == 0 || sel[i] == 1) cmdSelected[i]->setEnabled(sel[i] == 1);
  }
}

std::string FrmRecords::SelectedStudentEntry() const {
  const int k = SelectedEntry(lstStudents);
  // A pick of 0, or one past the end of entries_, yields an empty string, which callers read as no
  // selection.
  return k >= 1 && static_cast<std::size_t>(k) <= entries_.size() ? entries_[static_cast<std::size_t>(k) - 1]
                                                                  : std::string();
}

int FrmRecords::SelectedNumber() const {
  const std::string entry = SelectedStudentEntry();
  return entry.empty() ? 0 : StudentEntryNumber(entry);
}

std::string FrmRecords::SelectedName() const {
  const std::string entry = SelectedStudentEntry();
  return entry.empty() ? std::string() : platform::RTrim(StudentEntryName(entry));
}

void FrmRecords::lstStudents_Click() { SetButtons(1, 1, 1, 1, 1, 1); }

void FrmRecords::cmdAll_Click(int index) {
  if (index == 1) DisplayAll();
  if (index == 2) PrintAll();
  if (index == 3) EraseAll();
}

void FrmRecords::cmdSelected_Click(int index) {
  // Only a selected student: the buttons are disabled until one is clicked.
  if (SelectedStudentEntry().empty()) return;
  if (index == 1) DisplayRecords();
  if (index == 2) PrintRecords();
  if (index == 3) EraseRecords();
}

void FrmRecords::DisplayAll() {
  // FillRecordDisplay sorts with these globals, so they are reset before the fill. This path shows
  // the dialog without checking gRecordCount.
  gSortType = 1;
  gSortDirection = 1;
  FillRecordDisplay(-1);
  frmDisplay().SetCaption("STUDENT RECORDS: All Students");
  ShowFrmDisplay();
}

void FrmRecords::DisplayRecords() {
  gSortType = 1;
  gSortDirection = 1;
  FillRecordDisplay(SelectedNumber());
  // With no records FillRecordDisplay has already said so, and the dialog is not shown.
  if (gRecordCount == 0) return;
  frmDisplay().SetCaption("STUDENT RECORDS: " + SelectedName());
  ShowFrmDisplay();
}

void FrmRecords::PrintAll() { PrintStudentRecords(-1); }

void FrmRecords::PrintRecords() { PrintStudentRecords(SelectedNumber()); }

void FrmRecords::EraseAll() {
  // Only Yes goes on; No and Cancel both leave the records untouched.
  if (platform::MsgBox("Are you sure you want to erase the records for ALL students?", platform::vbYesNoCancel, "") !=
      platform::vbYes)
    return;
  // Student number 0 with mode 2 is the all-students erase, the same call the roster editor makes
  // when it deletes everyone.
  const FileResult r = FileEraseRecords(0, 2);
  if (!r.message.empty()) platform::MsgBox(r.message);
}

void FrmRecords::EraseRecords() {
  if (platform::MsgBox("Are you sure you want to erase this student's records?\r\r" + SelectedName(),
                       platform::vbYesNoCancel, "") != platform::vbYes)
    return;
  // Mode 1 erases one student's records by number. Whatever message the file layer returns is
  // shown.
  const FileResult r = FileEraseRecords(SelectedNumber(), 1);
  if (!r.message.empty()) platform::MsgBox(r.message);
}

void FrmRecords::cmdMenu_Click() { Unload(); }

}  // namespace records
