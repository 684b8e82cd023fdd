/*
 * Edits the class roster: add a student, rename or delete one, or erase them all. Each action
 * makes a file call whose result Report shows, and then the list is reread. entries_ keeps a blank
 * slot 0, so each list item's tag indexes it directly, and the handlers read the selected entry's
 * name and number from it. UpdateStudentList decides whether a roster refused for its size is
 * replaced on screen by lblRefused, and sets which buttons are live. Edit and Delete stay disabled
 * until a student is picked. Deleting erases a student's records before the roster entry.
 */
#include "records/frmStudents.h"

#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/RosterList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace records {

using platform::InputBox;
using platform::NewButton;
using platform::NewLabel;
using platform::NewList;
using platform::PlaceForm;

namespace {

// Breaks lines in the prompt texts below, as the other message boxes do.
const std::string kCR = "\r";

// A failed file operation tells the teacher why; nothing was half-done. One the disk did not
// confirm was done, and says so.
bool Report(const FileResult& r) {
  // Returns r.ok so that a caller can chain a second step only after the first succeeded.
  if (!r.message.empty()) platform::MsgBox(r.message);
  return r.ok;
}

}  // namespace

FrmStudents::FrmStudents() {
  setObjectName("frmStudents");
  setWindowTitle("Managing Student Names");
  lblStudentList = NewLabel(this, "lblStudentList", "Student List", {240, 120, 3735, 255}, {.bold = true});
  lstStudents = NewList(this, "lstStudents", {240, 420, 3735, 4380}, "Courier New", 9.75);
  lstStudents->setAccessibleName("Student list");
  // The label has the list's exact bounds and starts hidden; ShowRefusal shows one of the two at a
  // time.
  lblRefused = NewLabel(this, "lblRefused", "", {240, 420, 3735, 4380}, {.border = true});
  lblRefused->setMargin(4);
  lblRefused->hide();
  const char* const captions[5] = {"", "Add a Student", "Edit Student Name", "Delete a Student", "Erase All Students"};
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "cmdStudent_" + std::to_string(i);
    QPushButton* b = NewButton(this, name.c_str(), captions[i], {4215, 420.0 + 615.0 * (i - 1), 2265, 495});
    cmdStudent[static_cast<std::size_t>(i)] = b;
    QObject::connect(b, &QPushButton::clicked, this, [this, i] { cmdStudent_Click(i); });
  }
  cmdMenu = NewButton(this, "cmdMenu", "Return to Menu", {4215, 4305, 2265, 495});
  SetCancelButton(cmdMenu);
  QObject::connect(cmdMenu, &QPushButton::clicked, this, [this] { cmdMenu_Click(); });
  QObject::connect(lstStudents, &QListWidget::itemSelectionChanged, this, [this] {
    if (SelectedEntry(lstStudents) != 0) lstStudents_Click();
  });
}

void FrmStudents::Form_Load() {
  PlaceForm(this, 6720, 5040);
  UpdateStudentList();
}

void FrmStudents::SetButtons(int add, int edit, int del, int eraseAll) {
  const int values[5] = {0, add, edit, del, eraseAll};
  for (int i = 1; i <= 4; ++i) {
    // Values other than 0 or 1 leave a button unchanged.
    if (values[i] == 0) cmdStudent[static_cast<std::size_t>(i)]->setEnabled(false);
    if (values[i] == 1) cmdStudent[static_cast<std::size_t>(i)]->setEnabled(true);
  }
}

void FrmStudents::ShowRefusal(const std::string& refusal) {
  lblRefused->setText(platform::ShownText(refusal));
  // An empty refusal brings the list back and clears the Erase All button's description.
  lblRefused->setVisible(!refusal.empty());
  lstStudents->setVisible(refusal.empty());
  // Heard with the one button that can mend it.
  cmdStudent[4]->setAccessibleDescription(platform::ShownText(refusal));
}

void FrmStudents::UpdateStudentList() {
  entries_.assign(1, std::string());
  std::vector<ListEntry> list;
  std::string error, notice;
  bool tooLarge = false;
  for (const std::string& rec : ReadStudentRecords(&error, &notice, &tooLarge)) {
    entries_.push_back(StudentEntry(rec));
    const std::string& entry = entries_.back();
    // The tag is the entry's own index: the first record goes in slot 1 and is tagged 1, because
    // slot 0 holds the blank.
    list.push_back({entry, platform::RTrim(StudentEntryName(entry)), static_cast<int>(entries_.size()) - 1});
  }
  FillSortedList(lstStudents, std::move(list));
  // This is read before ShowRefusal changes the label, so a refusal already on screen with the
  // same text counts as standing.
  const bool wasRefused = lblRefused->isVisibleTo(this) && lblRefused->text() == platform::ShownText(error);
  ShowRefusal(tooLarge ? error : std::string());
  // A roster refused for its size lists nobody, but can still be emptied: that reads nothing.
  SetButtons(1, 0, 0, lstStudents->count() >= 1 || tooLarge ? 1 : 0);
  // Told once while the window is open, not again at each refresh after a change.
  if (!notice.empty() && notice != toldNotice_) platform::MsgBox(notice);
  // Stored even when empty, so a notice that goes away and later comes back is told again.
  toldNotice_ = notice;
  // A refusal already standing in the list's place is not told again.
  if (!error.empty() && !wasRefused) platform::MsgBox(error);
}

void FrmStudents::lstStudents_Click() { SetButtons(1, 1, 1, 1); }

void FrmStudents::cmdStudent_Click(int index) {
  switch (index) {
    case 1: AddStudent(); break;
    case 2: EditStudent(); break;
    case 3: DeleteStudent(); break;
    case 4: EraseAllStudents(); break;
    default: break;
  }
}

void FrmStudents::AddStudent() {
  const std::string name = InputBox("Type the name of the student you would like to add", "Add Student");
  // A name that is empty or all blanks cancels the add.
  if (platform::LTrim(name).empty()) return;
  Report(FileAddStudent(name));
  UpdateStudentList();
  // Whatever the reread showed, Edit and Delete wait for a new pick and Erase All is enabled.
  SetButtons(1, 0, 0, 1);
}

void FrmStudents::EditStudent() {
  const int selected = SelectedEntry(lstStudents);
  if (selected == 0) {
    platform::MsgBox("You must select a student from the class roster.", platform::vbOKOnly, platform::kShortTitle);
    return;
  }
  // The list tag indexes entries_ directly because of its blank slot 0.
  const std::string& entry = entries_[static_cast<std::size_t>(selected)];
  const std::string name =
      InputBox("Type the new name for the following student:" + kCR + kCR + StudentEntryName(entry), "Edit Student");
  if (platform::LTrim(name).empty()) return;
  // The outcome is not checked: the list is reread either way and shows the roster as it now
  // stands.
  Report(FileEditStudent(StudentEntryNumber(entry), name));
  UpdateStudentList();
}

void FrmStudents::DeleteStudent() {
  const int selected = SelectedEntry(lstStudents);
  if (selected == 0) {
    platform::MsgBox("You must select a student to delete from the class roster.", platform::vbOKOnly,
                     platform::kShortTitle);
    return;
  }
  const std::string entry = entries_[static_cast<std::size_t>(selected)];
  const int answer =
      platform::MsgBox("Are you sure you want to delete this student?" + kCR + kCR + StudentEntryName(entry),
                       platform::vbYesNoCancel, std::string());
  if (answer == platform::vbYes) {
    const int number = StudentEntryNumber(entry);
    // The student stays on the roster unless the records went first: a freed number must not
    // pass a former student's records on to the next student added.
    if (Report(FileEraseRecords(number, 1))) Report(FileDeleteStudent(number, 1));
    UpdateStudentList();
  } else {
    // Any answer but Yes drops the pick, so Edit and Delete go back to disabled.
    ClearSelection(lstStudents);
    SetButtons(1, 0, 0, 1);
  }
}

void FrmStudents::EraseAllStudents() {
  const int answer =
      platform::MsgBox("Are you sure you want to delete ALL students?", platform::vbYesNoCancel, std::string());
  if (answer != platform::vbYes) return;
  // Records first, then the roster, as with one student.
  if (Report(FileEraseRecords(0, 2)) && Report(FileDeleteStudent(0, 2))) {
    // The && skips the roster delete when the records erase fails. With both steps done the list
    // is emptied here without a reread; if either failed, the reread below shows what is left.
    entries_.assign(1, std::string());
    lstStudents->clear();
    ShowRefusal(std::string());
    SetButtons(1, 0, 0, 0);
  } else {
    UpdateStudentList();
  }
}

void FrmStudents::cmdMenu_Click() { Unload(); }

// Form_Load must run before exec here, because this constructor, unlike the records form's, does
// not call it.
void ShowRosterEditor() {
  FrmStudents f;
  f.Form_Load();
  f.exec();
}

}  // namespace records
