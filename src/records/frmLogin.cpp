// The single-user sign-in: the roster, Login and Skip.
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RosterList.h"
#include "records/SignIn.h"
#include "records/frmStudents.h"

#include <QListWidget>
#include <QPushButton>

#include <string_view>

namespace records {

using platform::NewButton;
using platform::NewList;
using platform::PlaceForm;

FrmLogin::FrmLogin(SignInHooks hooks) : hooks_(std::move(hooks)) {
  setObjectName("frmLogin");
  setWindowTitle("Student Login");
  lstStudents = NewList(this, "lstStudents", {240, 240, 4200, 3615});
  lstStudents->setAccessibleName("Students");
  cmdLogin = NewButton(this, "cmdLogin", "&Login", {240, 4035, 1935, 495}, {.isDefault = true});
  cmdSkip = NewButton(this, "cmdSkip", "&Skip Login", {2505, 4035, 1935, 495});
  SetCancelButton(cmdSkip);
  QObject::connect(cmdLogin, &QPushButton::clicked, this, [this] { cmdLogin_Click(); });
  QObject::connect(cmdSkip, &QPushButton::clicked, this, [this] { cmdSkip_Click(); });
}

void FrmLogin::Form_Load() {
  PlaceForm(this, 4680, 4770);
  if (hooks_.showSplash) hooks_.showSplash();
  // A first run with an empty roster: the welcome, then the roster editor. A roster that cannot
  // be read is not empty: the teacher is told why, and nothing is written over it.
  std::string error;
  if (ReadStudentBytes(&error).size() < static_cast<std::size_t>(kStudentRecordLength) && error.empty()) {
    if (hooks_.showWelcome) hooks_.showWelcome();
    ShowRosterEditor();
  }
  if (error.empty()) {
    ReadStudents();
  } else {
    gStudentList.assign(1, std::string());
    studentCount = 0;
    platform::MsgBox(error);
  }
  FillStudentList();
}

void FrmLogin::ReadStudents() {
  gStudentList.assign(1, std::string());
  // One entry per student number, as the class sign-in lists them: the records know a student by
  // number alone, so the first record of each number 1..99 with a name is the student.
  std::string error, notice;
  // A trailing partial record the rounded count takes in is blank-filled.
  bool taken[kMaxStudents + 1] = {};
  const std::string roster = ReadStudentBytes(&error, &notice);
  constexpr std::size_t len = kStudentRecordLength;
  const auto count = static_cast<std::size_t>(RoundedRecordCount(static_cast<long long>(roster.size()), kStudentRecordLength));
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view rec = std::string_view(roster).substr(i * len, len);
    std::string last;
    if (rec.size() < len) rec = last = PadField(rec, kStudentRecordLength);
    const std::string_view number = rec.substr(kNameWidth, 2);  // after the name
    if (!IsListName(rec.substr(0, kNameWidth)) || !IsListNumber(number) ||
        taken[FieldValue(number)])
      continue;
    taken[FieldValue(number)] = true;
    gStudentList.push_back(StudentEntry(rec));
  }
  studentCount = static_cast<int>(gStudentList.size()) - 1;
  if (!notice.empty()) platform::MsgBox(notice);
  if (!error.empty()) platform::MsgBox(error);
}

void FrmLogin::FillStudentList() {
  std::vector<ListEntry> entries;
  for (int i = 1; i <= studentCount; ++i) {
    const std::string& entry = gStudentList[static_cast<std::size_t>(i)];
    entries.push_back({entry, platform::RTrim(StudentEntryName(entry)), i});
  }
  FillSortedList(lstStudents, std::move(entries));
}

void FrmLogin::cmdLogin_Click() {
  const int selected = SelectedEntry(lstStudents);
  if (selected == 0) {
    platform::MsgBox("Be sure to select a student before clicking the LOGIN button", platform::vbOKOnly,
                     "Login Warning");
    return;
  }
  const std::string& entry = gStudentList[static_cast<std::size_t>(selected)];
  gClassName = "Non-Network";
  gClassNumber = 99;
  gStudentName = StudentEntryName(entry);
  gStudentNumber = StudentEntryNumber(entry);
  Unload();
}

// Nobody is signed in, so no record of this run reaches the records file.
void FrmLogin::cmdSkip_Click() { Unload(); }

void ShowSingleUserSignIn(const SignInHooks& hooks) {
  FrmLogin f(hooks);
  f.Form_Load();
  f.exec();
}

}  // namespace records
