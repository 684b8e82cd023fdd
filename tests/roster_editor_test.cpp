// The roster editor: adding, renaming, deleting and erasing students through the real form, with
// the roster and records files made byte by byte in a temporary data folder.
#include "support/DataFolder.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "records/frmStudents.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace roster_editor_test {

namespace {

using kwtest::Pad;
using records::FrmStudents;

// Builds a roster record laid out like kBob below: the name padded to a 21-byte field, the number
// padded to 2, then "99". The tests here count a whole record as 25 bytes.
std::string Student(const std::string& name, int number) {
  return Pad(name, 21) + Pad(std::to_string(number), 2) + "99";
}

// The records fixture: Bob (1) and Amy (2) on the roster; four records, one of student 7.
const std::string kBob = std::string("Bob") + std::string(18, ' ') + "1 99";
// Spelled out byte by byte rather than built with Student, so the fixture does not depend on Pad.
// The number field is "2 " with its trailing space, and the record is 25 bytes.
const std::string kAmy = std::string("Amy") + std::string(18, ' ') + "2 99";
// The four records are opaque byte strings, only ever compared whole. Deleting Amy is expected to
// remove r2 alone. A rename leaves all four as they were.
const std::string r1 = "O499011201059913010009005";
const std::string r2 = "O499020315999800005002012";
const std::string r3 = "O499010701109903003002001";
const std::string r4 = "O499070101119920004004002";

// What the input box showed at the moment it was answered: its title, its label and the text it
// already held, which tells whether the form prefilled a name.
struct InputBoxSeen {
  std::string title, label, initial;
};

// Answers the next input box with text, or with Cancel when there is none.
void AnswerInputBox(kwtest::ScriptedStudent& student, std::optional<QString> text, InputBoxSeen* seen = nullptr) {
  // The condition looks for a modal QInputDialog, so an answer queued before a button press is
  // given only once the form actually opens its box.
  student.When(
      [] { return dynamic_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr; },
      [text, seen] {
        // The box is looked up again inside the action rather than captured, because it exists
        // only while it is modal. The seen values are taken before setTextValue overwrites the
        // initial text.
        auto* box = dynamic_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (seen)
          *seen = {box->windowTitle().toStdString(), box->labelText().toStdString(), box->textValue().toStdString()};
        // An empty or all-space string still presses OK. Only nullopt presses Cancel, which lets
        // ABlankAnswerOrCancelChangesNothing tell the two apart.
        if (text) {
          box->setTextValue(*text);
          box->accept();
        } else {
          box->reject();
        }
      });
}

// Texts in the list's display order. After LoadFixtureR this gives Amy before Bob, though Bob is
// first in the file.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// Each test gets a fresh temporary data folder and its own seams. The form is optional, so Open
// can destroy it and build it again from the files.
class RosterEditor : public ::testing::Test {
 protected:
  // Upper-case file names, so a later check can show that the form writes back to the same files
  // and creates no lower-case twins.
  void LoadFixtureR() {
    folder.Write("STUDENTS.DAT", kBob + kAmy);
    folder.Write("RECORDS.DAT", r1 + r2 + r3 + r4);
  }
  // The form loaded and shown, as the teacher sees it.
  FrmStudents& Open() {
    // emplace destroys any form already open before building the next one. That is what lets the
    // loop in NamesAreStoredAsTypedInTheCodePageAndCutTo21Bytes reopen the form on each fresh
    // file.
    form.emplace();
    form->Form_Load();
    form->show();
    return *form;
  }
  void Click(const std::string& name) {
    // Exactly one match is required. A name that appears twice, like Aaron after a rename, cannot
    // be clicked this way. Because ASSERT_EQ sits in a void helper, a failure returns only from
    // Click.
    const QList<QListWidgetItem*> items = form->lstStudents->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name;
    // The click goes through the viewport at the item's centre, so selection happens through real
    // mouse handling, as it does for the teacher.
    QTest::mouseClick(form->lstStudents->viewport(), Qt::LeftButton, {},
                      form->lstStudents->visualItemRect(items.front()).center());
  }
  // Reports cmdStudent[1] to [4] in that order: Add, Edit, Delete and Erase All, as the tests
  // below press them. Index 0 is not part of the result.
  std::array<bool, 4> Buttons() const {
    return {form->cmdStudent[1]->isEnabled(), form->cmdStudent[2]->isEnabled(), form->cmdStudent[3]->isEnabled(),
            form->cmdStudent[4]->isEnabled()};
  }
  void Press(int index) { form->cmdStudent[static_cast<std::size_t>(index)]->click(); }

  kwtest::Seams seams;
  kwtest::DataFolder folder;
  std::optional<FrmStudents> form;
};

using Enabled = std::array<bool, 4>;

// On an empty roster only Add is enabled. Once a student exists, Erase All is enabled too. Edit
// and Delete wait for a selection.
TEST_F(RosterEditor, TheFirstStudentGetsNumberOneAndTheButtonsFollowTheList) {
  FrmStudents& f = Open();
  EXPECT_EQ(f.windowTitle().toStdString(), "Managing Student Names");
  EXPECT_EQ(Buttons(), (Enabled{true, false, false, false}));

  kwtest::ScriptedStudent student;
  InputBoxSeen seen;
  AnswerInputBox(student, QString("Bob"), &seen);
  Press(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(seen.title, "Add Student");
  EXPECT_EQ(seen.label, "Type the name of the student you would like to add");
  EXPECT_EQ(seen.initial, "");
  EXPECT_EQ(folder.Read("students.dat"), std::string("Bob") + std::string(18, ' ') + "1 99");
  EXPECT_EQ(Items(f.lstStudents), std::vector<std::string>{"Bob"});
  EXPECT_TRUE(f.lstStudents->selectedItems().isEmpty());
  EXPECT_EQ(Buttons(), (Enabled{true, false, false, true}));

  Click("Bob");
  EXPECT_EQ(Buttons(), (Enabled{true, true, true, true}));
}

// The numbers go Bob 1, Amy 2, then Carl gets 3. Deleting Amy leaves {1, 3} in use, and Dan then
// gets the freed 2 rather than 4.
TEST_F(RosterEditor, AddDeleteAndAddAgainReuseTheFreedNumberAndTakeTheRecordsAlong) {
  LoadFixtureR();
  FrmStudents& f = Open();
  EXPECT_EQ(Items(f.lstStudents), (std::vector<std::string>{"Amy", "Bob"}));

  kwtest::ScriptedStudent student;
  AnswerInputBox(student, QString("Carl"));
  Press(1);
  EXPECT_EQ(folder.Read("STUDENTS.DAT"), kBob + kAmy + "Carl" + std::string(17, ' ') + "3 99");

  Click("Amy");
  seams.answer = platform::vbYes;
  Press(3);
  ASSERT_EQ(seams.messages.size(), 1u);
  // The question quotes the stored 21-byte name field, trailing spaces included, after two
  // carriage returns.
  EXPECT_EQ(seams.messages[0].text, "Are you sure you want to delete this student?\r\rAmy" + std::string(18, ' '));
  EXPECT_EQ(seams.messages[0].style, platform::vbYesNoCancel);
  EXPECT_EQ(seams.messages[0].title, "");
  EXPECT_EQ(folder.Read("STUDENTS.DAT"), kBob + "Carl" + std::string(17, ' ') + "3 99");
  EXPECT_EQ(folder.Read("RECORDS.DAT"), r1 + r3 + r4);
  EXPECT_EQ(Items(f.lstStudents), (std::vector<std::string>{"Bob", "Carl"}));

  AnswerInputBox(student, QString("Dan"));
  Press(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(folder.Read("STUDENTS.DAT"),
            kBob + "Carl" + std::string(17, ' ') + "3 99" + "Dan" + std::string(18, ' ') + "2 99");
  // Still one roster and one records file, in the case they were found in.
  const auto files = folder.Snapshot();
  // Neither lower-case name shows up in the snapshot, so the add, delete and re-add wrote no
  // second roster or records file beside the upper-case ones.
  EXPECT_EQ(files.count("students.dat") + files.count("records.dat"), 0u);
}

// Three cases. Leading spaces are kept. The 22-character name loses its last letter to fit 21
// bytes. ë and € take one byte each, so 5 bytes plus 16 spaces fill the field.
TEST_F(RosterEditor, NamesAreStoredAsTypedInTheCodePageAndCutTo21Bytes) {
  const struct {
    QString typed;
    std::string stored;
  } cases[] = {
      {"  Ann", "  Ann" + std::string(16, ' ')},
      {"Bartholomew Fitzgerald", "Bartholomew Fitzgeral"},
      {QString::fromUtf8("Zo\u00EB \u20AC"), "Zo\xEB \x80" + std::string(16, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // An empty roster per case means every name is stored as student 1, so the expected bytes are
    // the name field plus "1 99".
    folder.Write("students.dat", "");
    Open();
    kwtest::ScriptedStudent student;
    AnswerInputBox(student, c.typed);
    Press(1);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(folder.Read("students.dat"), c.stored + "1 99");
  }
}

// Each answer is tried for both Add and Edit. The snapshot equals the one taken before the form
// opened, and no message is shown for any of them.
TEST_F(RosterEditor, ABlankAnswerOrCancelChangesNothing) {
  LoadFixtureR();
  const auto before = folder.Snapshot();
  FrmStudents& f = Open();
  const std::optional<QString> answers[] = {std::nullopt, QString(""), QString("    ")};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer ? answer->toStdString() : "Cancel");
    kwtest::ScriptedStudent student;
    AnswerInputBox(student, answer);
    Press(1);
    Click("Amy");
    AnswerInputBox(student, answer);
    Press(2);
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(folder.Snapshot(), before);
    // An edit that does nothing keeps the student selected.
    ASSERT_EQ(f.lstStudents->selectedItems().size(), 1);
    EXPECT_EQ(f.lstStudents->selectedItems().front()->text().toStdString(), "Amy");
  }
  EXPECT_TRUE(seams.messages.empty());
}

// Both roster records carrying number 2 take the new name, not only the one clicked. The records
// file is left byte for byte as it was.
TEST_F(RosterEditor, ARenameKeepsTheNumberAndRenamesEveryRecordOfIt) {
  // Two roster records share number 2; the records file names nobody.
  const std::string amy2 = std::string("Amy Two") + std::string(14, ' ') + "2 99";
  folder.Write("STUDENTS.DAT", kBob + kAmy + amy2);
  folder.Write("RECORDS.DAT", r1 + r2);
  FrmStudents& f = Open();
  Click("Amy");
  kwtest::ScriptedStudent student;
  InputBoxSeen seen;
  AnswerInputBox(student, QString("Aaron"), &seen);
  Press(2);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(seen.title, "Edit Student");
  // The edit box uses "\n\n" before the padded name, while the delete question uses "\r\r".
  EXPECT_EQ(seen.label, "Type the new name for the following student:\n\nAmy" + std::string(18, ' '));
  const std::string aaron = std::string("Aaron") + std::string(16, ' ') + "2 99";
  EXPECT_EQ(folder.Read("STUDENTS.DAT"), kBob + aaron + aaron);
  EXPECT_EQ(folder.Read("RECORDS.DAT"), r1 + r2);
  EXPECT_EQ(Items(f.lstStudents), (std::vector<std::string>{"Aaron", "Aaron", "Bob"}));
}

// Neither No nor Cancel touches the files. The selection is dropped, so only Add and Erase All
// stay enabled, the same as after a fresh load.
TEST_F(RosterEditor, NoOrCancelToTheDeleteQuestionOnlyClearsTheSelection) {
  LoadFixtureR();
  const auto before = folder.Snapshot();
  FrmStudents& f = Open();
  for (int answer : {platform::vbNo, platform::vbCancel}) {
    SCOPED_TRACE(answer);
    Click("Bob");
    seams.answer = answer;
    Press(3);
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_TRUE(f.lstStudents->selectedItems().isEmpty());
    EXPECT_EQ(Buttons(), (Enabled{true, false, false, true}));
  }
}

// No and Cancel each ask once before Yes does, so the third recorded message is the one answered
// Yes. Both files end at zero bytes.
TEST_F(RosterEditor, EraseAllEmptiesRosterAndRecordsOnlyOnYes) {
  LoadFixtureR();
  const auto before = folder.Snapshot();
  FrmStudents& f = Open();
  for (int answer : {platform::vbNo, platform::vbCancel}) {
    seams.answer = answer;
    Press(4);
    EXPECT_EQ(folder.Snapshot(), before);
  }
  seams.answer = platform::vbYes;
  Press(4);
  ASSERT_EQ(seams.messages.size(), 3u);
  EXPECT_EQ(seams.messages[2].text, "Are you sure you want to delete ALL students?");
  EXPECT_EQ(seams.messages[2].style, platform::vbYesNoCancel);
  EXPECT_EQ(seams.messages[2].title, "");
  EXPECT_EQ(folder.Read("STUDENTS.DAT"), "");
  EXPECT_EQ(folder.Read("RECORDS.DAT"), "");
  EXPECT_EQ(f.lstStudents->count(), 0);
  EXPECT_EQ(Buttons(), (Enabled{true, false, false, false}));
}

// Calling the methods directly reaches the no-selection messages even though their buttons are
// disabled. Both messages are OK-only under the program's title.
TEST_F(RosterEditor, EditOrDeleteWithNobodySelectedSaysSo) {
  LoadFixtureR();
  const auto before = folder.Snapshot();
  FrmStudents& f = Open();
  f.EditStudent();
  f.DeleteStudent();
  ASSERT_EQ(seams.messages.size(), 2u);
  EXPECT_EQ(seams.messages[0].text, "You must select a student from the class roster.");
  EXPECT_EQ(seams.messages[1].text, "You must select a student to delete from the class roster.");
  for (const auto& m : seams.messages) {
    EXPECT_EQ(m.title, "Kestrel-OS");
    EXPECT_EQ(m.style, platform::vbOKOnly);
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

// Numbers have two characters: a 100th student would be cut to "10" and merge with student 10.
TEST_F(RosterEditor, AHundredthStudentIsRefusedWithAMessage) {
  // Students 1 to 99 use up every two-character number. The refused add leaves the file byte for
  // byte as it was, and the message names the limit 99.
  std::string roster;
  for (int n = 1; n <= 99; ++n) roster += Student("S" + std::to_string(n), n);
  folder.Write("students.dat", roster);
  FrmStudents& f = Open();
  ASSERT_EQ(f.lstStudents->count(), 99);
  kwtest::ScriptedStudent student;
  AnswerInputBox(student, QString("Extra"));
  Press(1);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(folder.Read("students.dat"), roster);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_NE(seams.messages[0].text.find("99"), std::string::npos) << seams.messages[0].text;
  EXPECT_EQ(f.lstStudents->count(), 99);
}

// The count is the file size divided by 25, rounded down: 30 bytes give one record, and the 5
// trailing bytes add no entry.
TEST_F(RosterEditor, TheListShowsNamesOnlyAndCountsWholeRecords) {
  // One whole record and five bytes of a second.
  folder.Write("students.dat", Student("Ann", 1) + "Kim  ");
  FrmStudents& f = Open();
  ASSERT_EQ(f.lstStudents->count(), 1);
  const QListWidgetItem* item = f.lstStudents->item(0);
  EXPECT_EQ(item->text().toStdString(), "Ann");
}

// ShowRosterEditor runs the form modally, so the check runs inside it. close() leaves it visible
// and Escape ends it. The close box counts as present if its hint is set or the default
// decorations were not customised.
TEST_F(RosterEditor, EscLeavesTheFormAndTheWindowCloseDoesNot) {
  bool openAfterClose = false, hasCloseBox = true;
  kwtest::ScriptedStudent student;
  auto current = [] { return dynamic_cast<FrmStudents*>(QApplication::activeModalWidget()); };
  student.When([&] { return current() != nullptr; },
               [&] {
                 FrmStudents* f = current();
                 hasCloseBox = f->windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                               !f->windowFlags().testFlag(Qt::CustomizeWindowHint);
                 f->close();
                 openAfterClose = f->isVisible();
                 QTest::keyClick(f, Qt::Key_Escape);
               });
  records::ShowRosterEditor();
  ASSERT_TRUE(student.Finished());
  EXPECT_TRUE(openAfterClose);
  EXPECT_FALSE(hasCloseBox);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A roster refused for its size lists nobody; the refusal stands in the list's place, and "Erase All
// Students", clicked and confirmed in the real message box, empties it and the records without
// reading them. The roster then takes students again.
TEST_F(RosterEditor, ARosterTooLargeToListIsEmptiedByEraseAllStudents) {
  // Shared tail of both refusals. It tells the teacher the way out and warns that it also erases
  // records.dat.
  const std::string advice =
      " It was left as it is. Only deleting all students (\"Erase All Students\" in Managing Student Names) can "
      "bring it under that, and that erases the records of all students in records.dat too: to keep them, first "
      "copy records.dat out of the data folder.";
  const struct {
    const char* what;
    long long records;  // 0: a sparse file of 100 GB
    std::string refusal;
  } cases[] = {
      {"one record past the limit", 100'001,
       "The file students.dat was not read: it holds 100,001 records; such a file holds at most 100,000." + advice},
      {"sparse 100 GB", 0,
       "The file students.dat was not read: it holds 4,000,000,000 records; such a file holds at most 100,000." +
           advice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seams.messages.clear();
    // While the form loads, the handler records the refusal and answers OK, so no real box blocks
    // Open.
    platform::SetMsgBoxHandler([this](const platform::MessageBoxRequest& r) {
      seams.messages.push_back(r);
      return platform::vbOK;
    });
    folder.Write("RECORDS.DAT", r1 + r2 + r3 + r4);
    const std::string roster = folder.Path() + "/STUDENTS.DAT";
    if (c.records > 0) {
      std::string bytes;
      // Numbers cycle 1 to 99, so 100,001 records make 2,500,025 bytes, one record past the limit.
      for (long long i = 0; i < c.records; ++i) bytes += Student("Ann", static_cast<int>(i % 99) + 1);
      folder.Write("STUDENTS.DAT", bytes);
    } else {
      folder.Write("STUDENTS.DAT", "");
      // truncate extends the empty file sparsely to 100,000,000,000 bytes. Divided by 25, that is
      // the 4,000,000,000 records the refusal names.
      ASSERT_EQ(::truncate(roster.c_str(), 100'000'000'000), 0);
    }
    FrmStudents& f = Open();
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text, c.refusal);
    // The refusal label takes the list's place, and its text is repeated in Erase All's accessible
    // description.
    EXPECT_FALSE(f.lstStudents->isVisible());
    EXPECT_TRUE(f.lblRefused->isVisible());
    EXPECT_EQ(f.lblRefused->text().toStdString(), c.refusal);
    // A screen reader hears it with the button that mends it.
    EXPECT_EQ(f.cmdStudent[4]->accessibleDescription().toStdString(), c.refusal);
    EXPECT_EQ(Buttons(), (Enabled{true, false, false, true}));
    if (c.records > 0) f.grab().save(QString::fromStdString(kwtest::ArtefactPath("roster-editor-refused.png")));

    // The confirmation is the real box, answered Yes with a click on its button.
    platform::SetMsgBoxHandler(nullptr);
    std::string asked;
    kwtest::ScriptedStudent teacher;
    teacher.When(
        [] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return box && box->isVisible();
        },
        [&asked] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          asked = box->text().toStdString();
          kwtest::ClickAt(box->button(QMessageBox::Yes));
        });
    // ClickAt's result is compared with the button itself, confirming the click landed on Erase
    // All.
    EXPECT_EQ(kwtest::ClickAt(f.cmdStudent[4]), f.cmdStudent[4]);
    ASSERT_TRUE(kwtest::WaitFor([&] { return teacher.Finished(); }));
    EXPECT_EQ(asked, "Are you sure you want to delete ALL students?");
    // The size is checked on disk, since the sparse case had made the file 100 GB long.
    EXPECT_EQ(std::filesystem::file_size(roster), 0u);
    EXPECT_EQ(folder.Read("RECORDS.DAT"), "");
    EXPECT_TRUE(f.lstStudents->isVisible());
    EXPECT_FALSE(f.lblRefused->isVisible());
    EXPECT_EQ(f.cmdStudent[4]->accessibleDescription().toStdString(), "");
    EXPECT_EQ(Buttons(), (Enabled{true, false, false, false}));

    // The recording handler is back, so any message raised while adding Bob would push the count
    // past the one refusal.
    platform::SetMsgBoxHandler([this](const platform::MessageBoxRequest& r) {
      seams.messages.push_back(r);
      return platform::vbOK;
    });
    AnswerInputBox(teacher, QString("Bob"));
    kwtest::ClickAt(f.cmdStudent[1]);
    ASSERT_TRUE(kwtest::WaitFor([&] { return teacher.Finished(); }));
    // In the emptied roster Bob is student 1 again, the file holding exactly his 25-byte record.
    EXPECT_EQ(folder.Read("STUDENTS.DAT"), Student("Bob", 1));
    EXPECT_EQ(Items(f.lstStudents), std::vector<std::string>{"Bob"});
    EXPECT_EQ(seams.messages.size(), 1u);
  }
}

}  // namespace

}  // namespace roster_editor_test
