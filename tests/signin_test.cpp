// The single-user sign-in and the network sign-in with its password prompt, run through the real
// forms on roster and class files made byte by byte in a temporary data folder.
#include "support/ChildProcess.h"
#include "support/DataFolder.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "records/Files.h"
#include "records/Identity.h"
#include "records/Password.h"
#include "records/SignIn.h"
#include "records/frmStudents.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace signin_test {

namespace {

using kwtest::Pad;
using records::kPasswordShift;

// Reads every row's text in display order, so a test can compare it with the order the form chose,
// for example the sorted Amy, Bob, Zoe after they were added as Zoe, Bob, Amy.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// Exactly one row must carry the text, so a missing name or a duplicate fails here. The click goes
// to the viewport at the centre of that row, so the form sees a real mouse selection and not a
// programmatic one. A failed assertion ends only this helper, and the test goes on.
void ClickItem(QListWidget* list, const std::string& text) {
  const QList<QListWidgetItem*> items = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << text;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
}

// Returns the active modal widget as a T, or null when nothing modal is up or it is another kind
// of form. The scripted steps use it both to wait for a form and to reach it.
template <class T>
T* Showing() {
  return dynamic_cast<T*>(QApplication::activeModalWidget());
}

// Clears the four globals the sign-in writes, so each case in a loop starts from kNobody. Without
// this, a case that skips would still show the identity the case before it set.
void ResetIdentity() {
  records::gClassName.clear();
  records::gStudentName.clear();
  records::gClassNumber = 0;
  records::gStudentNumber = 0;
}

// Groups the four sign-in globals so that one EXPECT_EQ compares them all. The defaulted ==
// compares them member by member.
struct Identity {
  std::string className;
  int classNumber;
  std::string studentName;
  int studentNumber;
  bool operator==(const Identity&) const = default;
};
// Used by gtest in failure messages. The bars and brackets make the trailing blanks of padded
// names visible.
std::ostream& operator<<(std::ostream& os, const Identity& i) {
  return os << "[" << i.className << "|" << i.classNumber << "|" << i.studentName << "|" << i.studentNumber << "]";
}
// Takes the globals as they stand at the moment of the call. It is not tied to them afterwards.
Identity Current() {
  return {records::gClassName, records::gClassNumber, records::gStudentName, records::gStudentNumber};
}
// What ResetIdentity leaves. Skip, Escape, a refused file and a failed login must all end here.
const Identity kNobody{"", 0, "", 0};

// ---------------------------------------------------------------------------------------------
// Single-user sign-in

class SingleUserSignIn : public ::testing::Test {
 protected:
  // Each hook only appends its name to shown, so a test can check which screens came up and in
  // what order.
  records::SignInHooks Hooks() {
    return {[this] { shown.push_back("splash"); }, [this] { shown.push_back("welcome"); }};
  }
  // Its messages list is where these tests read the message boxes shown: their text, title and
  // style.
  kwtest::Seams seams;
  kwtest::DataFolder folder;
  std::vector<std::string> shown;
};

// Adds a student in the open roster editor through its input box.
void AddInEditor(kwtest::ScriptedStudent& student, const QString& name) {
  // Adds two steps to the student's script after any steps already there: press cmdStudent[1] in
  // the editor, then type the name into the input box and accept it. Each call therefore adds one
  // student.
  student
      .When([] { return Showing<records::FrmStudents>() != nullptr; },
            [] { Showing<records::FrmStudents>()->cmdStudent[1]->click(); })
      .When([] { return Showing<QInputDialog>() != nullptr; },
            [name] {
              Showing<QInputDialog>()->setTextValue(name);
              Showing<QInputDialog>()->accept();
            });
}

// No roster is written first, so the sign-in takes the first-run path through the welcome and the
// roster editor before the list comes up.
TEST_F(SingleUserSignIn, AFirstRunGoesThroughTheWelcomeAndTheEditorAndListsTheNewStudents) {
  kwtest::ScriptedStudent student;
  // Added in this order, Amy is the third student and gets number 3, while the list still shows
  // the names sorted.
  for (const char* name : {"Zoe", "Bob", "Amy"}) AddInEditor(student, name);
  std::vector<std::string> listed;
  // This editor step is reached only after the three additions, and it leaves the editor through
  // cmdMenu. That lets the login form come up with the new roster.
  student
      .When([] { return Showing<records::FrmStudents>() != nullptr; },
            [this] {
              shown.push_back("editor");
              Showing<records::FrmStudents>()->cmdMenu->click();
            })
      .When([] { return Showing<records::FrmLogin>() != nullptr; },
            [&] {
              records::FrmLogin* f = Showing<records::FrmLogin>();
              listed = Items(f->lstStudents);
              ClickItem(f->lstStudents, "Amy");
              f->cmdLogin->click();
            });
  records::ShowSingleUserSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(shown, (std::vector<std::string>{"splash", "welcome", "editor"}));
  EXPECT_EQ(listed, (std::vector<std::string>{"Amy", "Bob", "Zoe"}));
  // The name keeps its record width of 21: "Amy" plus 18 blanks. The single-user edition always
  // signs in as class 99, "Non-Network".
  EXPECT_EQ(Current(), (Identity{"Non-Network", 99, "Amy" + std::string(18, ' '), 3}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SingleUserSignIn, LoginByButtonOrEnterSetsTheWholeIdentity) {
  // Each roster record is 25 bytes: a 21-byte name, a 2-byte student number and two more bytes.
  // Ann is number 1 ("1 "), and "  Ben" keeps its leading blanks and is number 12.
  folder.Write("students.dat", Pad("Ann", 21) + "1 99" + Pad("  Ben", 21) + "12" + "99");
  const struct {
    const char* how;
    const char* name;
    Identity identity;
  } cases[] = {
      {"button", "Ann", {"Non-Network", 99, "Ann" + std::string(18, ' '), 1}},
      {"enter", "Ann", {"Non-Network", 99, "Ann" + std::string(18, ' '), 1}},
      {"button", "  Ben", {"Non-Network", 99, "  Ben" + std::string(16, ' '), 12}},
  };
  // The same roster is used for each case. Identity and shown are cleared so that each run must
  // set the whole identity and show one splash again.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.name);
    ResetIdentity();
    shown.clear();
    kwtest::ScriptedStudent student;
    student.When([] { return Showing<records::FrmLogin>() != nullptr; },
                 [&c] {
                   records::FrmLogin* f = Showing<records::FrmLogin>();
                   ClickItem(f->lstStudents, c.name);
                   // Return in the list must act the same as the Login button.
                   if (std::string(c.how) == "enter")
                     QTest::keyClick(f->lstStudents, Qt::Key_Return);
                   else
                     f->cmdLogin->click();
                 });
    records::ShowSingleUserSignIn(Hooks());
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(Current(), c.identity);
    // The roster is not empty, so no welcome is expected.
    EXPECT_EQ(shown, std::vector<std::string>{"splash"});
  }
  // Checked once after the loop: none of the three sign-ins may have shown a message.
  EXPECT_TRUE(seams.messages.empty());
}

// Walks through every way out but the right one. Login with no row selected warns and leaves the
// form open. close() is refused. Only Escape leaves, and it signs nobody in.
TEST_F(SingleUserSignIn, LoginWithNobodySelectedWarnsAndEscSkipsLeavingNobodySignedIn) {
  folder.Write("students.dat", Pad("Ann", 21) + "1 99");
  const auto before = folder.Snapshot();
  bool stayed = false, openAfterClose = false;
  kwtest::ScriptedStudent student;
  student.When([] { return Showing<records::FrmLogin>() != nullptr; },
               [&] {
                 records::FrmLogin* f = Showing<records::FrmLogin>();
                 EXPECT_EQ(f->windowTitle().toStdString(), "Student Login");
                 EXPECT_EQ(f->cmdLogin->text().toStdString(), "&Login");
                 EXPECT_EQ(f->cmdSkip->text().toStdString(), "&Skip Login");
                 f->cmdLogin->click();
                 // Read after the warning has been answered, to show that Login without a
                 // selection keeps the form up.
                 stayed = f->isVisible();
                 // The form refuses to close this way: openAfterClose below must be true.
                 f->close();
                 openAfterClose = f->isVisible();
                 QTest::keyClick(f, Qt::Key_Escape);
               });
  records::ShowSingleUserSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Be sure to select a student before clicking the LOGIN button");
  EXPECT_EQ(seams.messages[0].title, "Login Warning");
  EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(Current(), kNobody);
  // Skipping must not write anything into the data folder.
  EXPECT_EQ(folder.Snapshot(), before);
}

// The emptiness test counts whole records; the list takes the length to the nearest record, and
// lists the first record of each student number 1..99 that has a name, once.
TEST_F(SingleUserSignIn, TheRosterLengthDecidesTheWelcomeAndTheNumberOfEntries) {
  // Its 120 records have numbers n % 100: 1..99, then 0 for n = 100, then 1..20 again. The list
  // expects 99 entries: 0 is not listed, and the later records 101..120 repeat numbers already
  // listed.
  std::string many;
  for (int n = 1; n <= 120; ++n) many += Pad("S" + std::to_string(n), 21) + Pad(std::to_string(n % 100), 2) + "99";
  std::string huge;
  // 100,000 records of 25 bytes, 2,500,000 bytes in all, with numbers running through n % 101. The
  // list must still hold 99 entries.
  for (int n = 0; n < 100'000; ++n) huge += Pad("T" + std::to_string(n), 21) + Pad(std::to_string(n % 101), 2) + "99";
  const struct {
    std::string roster;
    bool welcome;
    int entries;
  } cases[] = {
      {"", true, 0},
      {"Kim" + std::string(9, ' '), true, 0},                              // 12 bytes
      {"Kim" + std::string(10, ' '), true, 0},                             // 13 bytes: a partial record, no number
      {"Kim" + std::string(18, ' ') + "7", true, 1},                       // 22 bytes: a partial record of number 7
      {Pad("Ann", 21) + "1 99" + "Kim  ", false, 1},                       // 30 bytes
      {Pad("Ann", 21) + "1 99" + "Kim" + std::string(10, ' '), false, 1},  // 38 bytes
      {many, false, 99},                                                   // 1..99 once, not 0
      {Pad("", 21) + "5 99" + Pad("Lee\x07", 21) + "6 99" + Pad("Ann", 21) + "5 99" + Pad("Al", 21) + "6 99", false,
       2},  // no name, a control code: the next
      {huge, false, 99},
  };
  // Traced cases. 13 bytes holds no whole record, so the welcome shows, and it rounds to one
  // record whose number slot is blank, so no entry. 22 bytes also rounds to one record, with '7'
  // at byte 21, so one entry. 38 bytes is one whole record, so no welcome, and it rounds to two,
  // the second blank, so one entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roster.size());
    folder.Write("students.dat", c.roster);
    shown.clear();
    // Stays -1 if the sign-in never came up, which tells that failure apart from an empty list.
    int entries = -1;
    bool editor = false;
    kwtest::ScriptedStudent student;
    // The first step matches either form, because the welcome decides whether the editor comes
    // first. When it is the sign-in, the step does nothing and leaves it to the next step.
    student
        .When([] { return Showing<records::FrmStudents>() || Showing<records::FrmLogin>(); },
              [&] {
                if (records::FrmStudents* e = Showing<records::FrmStudents>()) {
                  editor = true;
                  e->cmdMenu->click();
                }
              })
        .When([] { return Showing<records::FrmLogin>() != nullptr; },
              [&] {
                entries = Showing<records::FrmLogin>()->lstStudents->count();
                Showing<records::FrmLogin>()->cmdSkip->click();
              });
    records::ShowSingleUserSignIn(Hooks());
    ASSERT_TRUE(student.Finished());
    EXPECT_EQ(editor, c.welcome);
    EXPECT_EQ(shown, c.welcome ? (std::vector<std::string>{"splash", "welcome"}) : std::vector<std::string>{"splash"});
    EXPECT_EQ(entries, c.entries);
    // No case may change the roster, not even the partial ones or the first-run ones.
    EXPECT_EQ(folder.Read("students.dat"), c.roster);
  }
}

// Leaves the roster editor, should it open (*editor), and skips the sign-in, noting its entries.
void SkipWhereTheSignInComesUp(kwtest::ScriptedStudent& student, bool& editor, int& entries) {
  // One step serves both forms. For the editor it only leaves it and returns. For the sign-in it
  // notes the list's size and presses Skip.
  student.When([] { return Showing<records::FrmStudents>() || Showing<records::FrmLogin>(); },
               [&editor, &entries] {
                 if (records::FrmStudents* e = Showing<records::FrmStudents>()) {
                   editor = true;
                   e->cmdMenu->click();
                   return;
                 }
                 records::FrmLogin* f = Showing<records::FrmLogin>();
                 entries = f->lstStudents->count();
                 kwtest::ClickAt(f->cmdSkip);
               });
}

// A data folder that cannot be found is no first run: no welcome and no roster editor, but a
// message saying where it was looked for; the sign-in list is empty and Skip is the way on. The
// same for a roster far larger than any roster can be (the single-user edition reads it at every
// start): it is refused by name and size and left as it is.
TEST_F(SingleUserSignIn, AMissingDataFolderOrAHugeRosterIsSaidAndOpensNoEditor) {
  // A folder under the temporary one that is never made. The test checks at the end that the
  // sign-in did not create it.
  const std::string gone = folder.Path() + "/gone/";
  // 100,000,000,000 bytes over 25-byte records is the 4,000,000,000 records the message states.
  constexpr long long k100GB = 100'000'000'000;
  const std::string missing = "The data folder, where the student list and the records are kept, cannot be found";
  const struct {
    std::string dataPath;
    bool hugeRoster;
    std::string says;
  } cases[] = {
      // Named as a file manager shows it, without the closing "/".
      {gone, false, missing + ". It was looked for here:\r\n" + gone.substr(0, gone.size() - 1)},
      {"", false, missing + ": the program could not find its own folder"},
      {folder.Path() + "/", true,
       "The file students.dat was not read: it holds 4,000,000,000 records; such a file holds at most 100,000. "
       "It was left as it is. Only deleting all students (\"Erase All Students\" in Managing Student Names) can "
       "bring it under that, and that erases the records of all students in records.dat too: to keep them, first "
       "copy records.dat out of the data folder."},
  };
  const std::string roster = folder.Path() + "/students.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataPath);
    // Set before each run. The huge case points at the real temporary folder so that its roster is
    // the one read.
    records::gDataPath = c.dataPath;
    if (c.hugeRoster) {
      folder.Write("students.dat", "");
      // Extends the empty roster to 100 GB without writing its bytes, so the size check can be
      // exercised without filling a disk.
      ASSERT_EQ(::truncate(roster.c_str(), k100GB), 0);
    }
    shown.clear();
    seams.messages.clear();
    bool editor = false;
    int entries = -1;
    kwtest::ScriptedStudent student;
    SkipWhereTheSignInComesUp(student, editor, entries);
    records::ShowSingleUserSignIn(Hooks());
    ASSERT_TRUE(student.Finished());
    EXPECT_FALSE(editor);
    EXPECT_EQ(shown, std::vector<std::string>{"splash"});
    EXPECT_EQ(entries, 0);
    ASSERT_EQ(seams.messages.size(), 1u);
    // Matched with find, so the message may hold more text around the expected part.
    EXPECT_NE(seams.messages[0].text.find(c.says), std::string::npos) << seams.messages[0].text;
    EXPECT_EQ(Current(), kNobody);
    EXPECT_FALSE(std::filesystem::exists(gone));
    if (c.hugeRoster) {
      // The huge roster must be left at its full size, not cut down to fit.
      EXPECT_EQ(std::filesystem::file_size(roster), static_cast<std::uintmax_t>(k100GB));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Network sign-in

// Lee's stored password: "AB1" shifted, blank-filled to six bytes.
std::string LeePassword() {
  // The bytes are the shifted codes 65, 66 and 49, followed by three blanks that fill the password
  // slot.
  return std::string{static_cast<char>(65 + kPasswordShift), static_cast<char>(66 + kPasswordShift),
                     static_cast<char>(49 + kPasswordShift)} +
         "   ";
}

class NetworkSignIn : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("classes.dat", Pad("Algebra I", 25) + "ABCDE" + "7 " + Pad("Geometry", 25) + "ABCDE" + "8 ");
    // Student records are 31 bytes: a 21-byte name, a 2-byte student number, a 2-byte class number
    // and a 6-byte password. Sam (3) and Lee (5) are in class 7, Kim (4) is in class 8, and only
    // Lee has a password.
    folder.Write("students.dat", Pad("Sam", 21) + "3 7 " + std::string(6, ' ') + Pad("Kim", 21) + "4 8 " +
                                     std::string(6, ' ') + Pad("Lee", 21) + "5 7 " + LeePassword());
  }
  records::SignInHooks Hooks() {
    // Counts splashes. The network edition must never call the welcome hook, so calling it fails
    // the test.
    return {[this] { ++splashes; }, [] { ADD_FAILURE() << "no welcome in the network edition"; }};
  }
  // Picks a class and a student and presses Login.
  void SignInAs(kwtest::ScriptedStudent& student, const std::string& cls, const std::string& name) {
    // Adds one step that picks the class, then the student, and presses Login. Any password prompt
    // is left to a later step.
    student.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
                 [cls, name] {
                   records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
                   ClickItem(f->lstClasses, cls);
                   ClickItem(f->lstStudents, name);
                   f->cmdLogin->click();
                 });
  }
  kwtest::Seams seams;
  kwtest::DataFolder folder;
  int splashes = 0;
};

// Network identities keep the record widths: the class name blank-filled to 25, the student name
// to 21.
const Identity kLee{Pad("Algebra I", 25), 7, Pad("Lee", 21), 5};

// The student list stays empty until a class is picked, and picking one sets gClassNumber at once.
// Lee comes before Sam although Sam is first in the file. Escape must then clear even that class
// number back to kNobody.
TEST_F(NetworkSignIn, AClassListsItsOwnStudentsAndSkipLeavesNobodySignedIn) {
  std::vector<std::string> classes, algebra, geometry;
  kwtest::ScriptedStudent student;
  student.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
               [&] {
                 records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
                 EXPECT_EQ(f->windowTitle().toStdString(), "BRIGHTWELL (tm) - LOGIN");
                 EXPECT_EQ(f->lstStudents->count(), 0);
                 classes = Items(f->lstClasses);
                 ClickItem(f->lstClasses, "Algebra I");
                 algebra = Items(f->lstStudents);
                 EXPECT_EQ(records::gClassNumber, 7);
                 ClickItem(f->lstClasses, "Geometry");
                 geometry = Items(f->lstStudents);
                 QTest::keyClick(f, Qt::Key_Escape);
               });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(splashes, 1);
  EXPECT_EQ(classes, (std::vector<std::string>{"Algebra I", "Geometry"}));
  EXPECT_EQ(algebra, (std::vector<std::string>{"Lee", "Sam"}));
  EXPECT_EQ(geometry, std::vector<std::string>{"Kim"});
  EXPECT_EQ(Current(), kNobody);
}

// Random bytes without a digit: no slot of them holds a class or student number.
std::string Garbage(std::size_t size, unsigned seed) {
  // A fixed seed makes the bytes the same on every run. The low byte of each draw is kept unless
  // it is a digit, so a slot can never form a number. NULs, blanks and control codes can all
  // occur.
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    unsigned b;
    do b = gen() & 0xffu;
    while (b >= '0' && b <= '9');
    c = static_cast<char>(b);
  }
  return bytes;
}

// Both files are exactly kMaxListRecords records long, the largest size that is still read.
// Garbage slots are skipped without a message.
TEST_F(NetworkSignIn, SlotsThatAreNoEntryAreSkippedAndAListTooLargeIsRefusedByNameAndSize) {
  // Both lists as large as may be read, garbage but for two classes and two of class 7's students,
  // and a later class and student that take numbers already taken (the records could not tell them
  // apart).
  std::string classes = Garbage(static_cast<std::size_t>(records::kMaxListRecords) * 32, 1);
  classes.replace(32 * 1000, 32, Pad("Geometry", 25) + "ABCDE" + "8 ");
  classes.replace(32 * 77777, 32, Pad("Algebra I", 25) + "ABCDE" + "7 ");
  // " 7" is class 7 again, after Algebra I. This later record must be dropped: the expected list
  // has no Algebra II.
  classes.replace(32 * 88888, 32, Pad("Algebra II", 25) + "ABCDE" + " 7");
  std::string students = Garbage(static_cast<std::size_t>(records::kMaxListRecords) * 31, 2);
  students.replace(31 * 5, 31, Pad("Sam", 21) + "3 7 " + std::string(6, ' '));
  // "3  7" means student "3 " in class " 7", the same pair as Sam at record 5, so this later entry
  // is dropped as well.
  students.replace(31 * 500, 31, Pad("Sam Again", 21) + "3  7" + std::string(6, ' '));
  students.replace(31 * 99999, 31, Pad("Lee", 21) + "5 7 " + LeePassword());
  folder.Write("classes.dat", classes);
  folder.Write("students.dat", students);
  std::vector<std::string> listed, algebra;
  kwtest::ScriptedStudent student;
  student.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
               [&] {
                 records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
                 listed = Items(f->lstClasses);
                 ClickItem(f->lstClasses, "Algebra I");
                 algebra = Items(f->lstStudents);
                 ClickItem(f->lstStudents, "Sam");
                 f->cmdLogin->click();
               });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(listed, (std::vector<std::string>{"Algebra I", "Geometry"}));
  EXPECT_EQ(algebra, (std::vector<std::string>{"Lee", "Sam"}));
  EXPECT_EQ(Current(), (Identity{Pad("Algebra I", 25), 7, Pad("Sam", 21), 3}));
  EXPECT_TRUE(seams.messages.empty());

  // Ten megabytes of it: refused with the file's name and size, and the form is there to skip.
  ResetIdentity();
  // 10,000,000 bytes over 32-byte records gives the 312,500 records named in the message.
  folder.Write("classes.dat", Garbage(10'000'000, 3));
  kwtest::ScriptedStudent skipper;
  skipper.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
               [&] {
                 // A refused class file leaves the list empty, and Escape is still the way out.
                 EXPECT_EQ(Showing<records::FrmNetworkLogin>()->lstClasses->count(), 0);
                 QTest::keyClick(Showing<records::FrmNetworkLogin>(), Qt::Key_Escape);
               });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(skipper.Finished());
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text,
            "The file classes.dat was not read: it holds 312,500 records; such a file holds at most 100,000. "
            "It was left as it is. This program only reads it: the teacher can bring it under that with the "
            "teacher tool that writes the class and student lists.");
  EXPECT_EQ(Current(), kNobody);
}

// Sam's password slot is blank, so Login signs him in with no prompt and no message.
TEST_F(NetworkSignIn, AStudentWithoutAPasswordSignsInAtOnce) {
  kwtest::ScriptedStudent student;
  SignInAs(student, "Algebra I", "Sam");
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(Current(), (Identity{Pad("Algebra I", 25), 7, Pad("Sam", 21), 3}));
  EXPECT_TRUE(seams.messages.empty());
}

// Cases, each ending in the right answer. "ab1" is accepted because the box raises lower case. One
// or two wrong answers are shown and may be retried. In the last case the right answer comes third
// and still signs in.
TEST_F(NetworkSignIn, APasswordIsAskedForAndWrongAnswersBeforeTheThirdMayBeRetried) {
  const struct {
    std::vector<const char*> attempts;
    int wrong;
  } cases[] = {{{"AB1"}, 0}, {{"ab1"}, 0}, {{"AB2", "AB1"}, 1}, {{"", "BA1", "aB1"}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attempts.back());
    ResetIdentity();
    seams.messages.clear();
    std::string label;
    std::vector<bool> emptyAndFocused;
    kwtest::ScriptedStudent student;
    SignInAs(student, "Algebra I", "Lee");
    student.When([] { return Showing<records::FrmPassword>() != nullptr; },
                 [&] {
                   records::FrmPassword* p = Showing<records::FrmPassword>();
                   label = p->Label1->text().toStdString();
                   for (const char* typed : c.attempts) {
                     QTest::keyClicks(p->txtPassword, typed);
                     p->cmdOK->click();
                     // If the prompt is still the active modal after OK, the answer was refused.
                     // The box must then be empty and hold the focus for the next try.
                     if (Showing<records::FrmPassword>() == p)
                       emptyAndFocused.push_back(p->txtPassword->Length() == 0 && p->txtPassword->text().isEmpty() &&
                                                 QApplication::focusWidget() == p->txtPassword);
                   }
                 });
    records::ShowNetworkSignIn(Hooks());
    ASSERT_TRUE(student.Finished());
    // The label puts the student name, still padded to 21, on a second line.
    EXPECT_EQ(label, "Enter Password For:\nLee" + std::string(18, ' '));
    EXPECT_EQ(Current(), kLee);
    ASSERT_EQ(seams.messages.size(), static_cast<std::size_t>(c.wrong));
    for (const auto& m : seams.messages) {
      EXPECT_EQ(m.text, "Password is incorrect.");
      EXPECT_EQ(m.title, "Password");
    }
    EXPECT_EQ(emptyAndFocused, std::vector<bool>(static_cast<std::size_t>(c.wrong), true));
    // Nothing of the password stays behind once it has been checked.
    EXPECT_TRUE(records::gStudentPassword.empty());
    EXPECT_EQ(records::gStudentList.size(), 1u);
  }
}

TEST_F(NetworkSignIn, ThePasswordIsNeverInTheListsTextNorShownInTheBox) {
  // Only the three shifted bytes. The three blanks that follow would match any padded text.
  const std::string stored = LeePassword().substr(0, 3);
  std::vector<std::string> texts;
  QString shownInBox;
  kwtest::ScriptedStudent student;
  student
      .When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
            [&] {
              records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
              ClickItem(f->lstClasses, "Algebra I");
              // Every text role of every row is collected, so neither the stored nor the plain
              // password may show up in any of them.
              for (int i = 0; i < f->lstStudents->count(); ++i)
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::StatusTipRole, Qt::WhatsThisRole,
                                 Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole})
                  texts.push_back(f->lstStudents->item(i)->data(role).toString().toStdString());
              ClickItem(f->lstStudents, "Lee");
              f->cmdLogin->click();
            })
      .When([] { return Showing<records::FrmPassword>() != nullptr; },
            [&] {
              records::FrmPassword* p = Showing<records::FrmPassword>();
              // '-' is refused and the letters are raised, so the box holds AB1: three characters,
              // three stars.
              QTest::keyClicks(p->txtPassword, "ab1-");
              shownInBox = p->txtPassword->displayText();
              // Even text() returns only stars, so the typed characters cannot be read out of the
              // widget's text.
              EXPECT_EQ(p->txtPassword->text(), "***");
              p->cmdOK->click();
            });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find(stored), std::string::npos) << t;
    EXPECT_EQ(t.find("AB1"), std::string::npos) << t;
  }
  EXPECT_EQ(shownInBox.toStdString(), "***");
  EXPECT_EQ(Current(), kLee);
}

// Where needle lies in the process's writable memory that is not a stack (the heap and other
// anonymous memory, freed blocks included); empty when nowhere. Read through /proc/self/mem, so
// memory another thread lets go of meanwhile reads as an error, not a crash.
std::vector<std::string> FoundInMemory(const std::string& needle) {
  // Each line of /proc/self/maps is an address range, its permissions, three skipped fields and an
  // optional path. A line with no path gives sscanf 3 fields and is anonymous memory. Only
  // writable ranges that are anonymous or "[heap]" are searched, so stacks and mapped files are
  // left out.
  std::vector<std::string> where;
  std::ifstream maps("/proc/self/maps");
  const int mem = ::open("/proc/self/mem", O_RDONLY);
  if (mem < 0) return {"/proc/self/mem cannot be read"};
  std::string chunk;
  for (std::string line; std::getline(maps, line);) {
    unsigned long from = 0, to = 0;
    char perms[8] = {};
    char path[512] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %511s", &from, &to, perms, path) < 3) continue;
    const std::string name = path;
    if (std::string(perms).substr(0, 2) != "rw" || !(name.empty() || name == "[heap]")) continue;
    // A gigabyte or more is the address sanitizer's shadow, which mirrors the heap's state in
    // terabytes of mostly untouched pages and holds no bytes of it.
    if (to - from >= (1ul << 30)) continue;
    // In pieces that overlap by the needle's length, so none is missed at a seam.
    constexpr unsigned long kPiece = 1 << 20;
    // Each 1 MiB piece is read with the needle's length more. A match that straddles a boundary
    // therefore lies whole in one read. pread may return fewer bytes, or -1 for a range that went
    // away, and then only what came back is searched.
    for (unsigned long at = from; at < to; at += kPiece) {
      const unsigned long n = std::min(to - at, kPiece + needle.size());
      chunk.resize(n);
      const ssize_t got = ::pread(mem, chunk.data(), n, static_cast<off_t>(at));
      if (got > 0 &&
          std::string_view(chunk.data(), static_cast<std::size_t>(got)).find(needle) != std::string_view::npos) {
        where.push_back(line);
        // One hit is enough to report the range, so the rest of it is not read.
        break;
      }
    }
  }
  ::close(mem);
  // The piece just read holds the needle itself.
  std::fill(chunk.begin(), chunk.end(), '\0');
  // Each returned entry is the maps line of a range that holds the needle. An empty result means
  // no copy was found.
  return where;
}

TEST_F(NetworkSignIn, NoCopyOfAStoredOrTypedPasswordStaysInMemoryAfterSignIn) {
  // Passwords of six characters that nothing else in the tests uses, so any copy found is ours.
  const auto shifted = [](const char* plain) {
    // Adds kPasswordShift to each byte, giving the form the password has in the roster file.
    std::string s;
    for (const char* c = plain; *c; ++c) s += static_cast<char>(*c + kPasswordShift);
    return s;
  };
  // Built in place: a string that grows as it is built would leave copies of its start behind.
  std::string roster;
  // The three 31-byte records, 93 bytes, fit in 128, so the string never moves while it grows.
  roster.reserve(128);
  for (const std::string& part :
       {Pad("Lee", 21), std::string("5 7 "), shifted("Q7ZK3X"), Pad("Mo", 21), std::string("6 7 "), shifted("W4RT9B"),
        Pad("Sam", 21), std::string("3 7 "), std::string(6, ' ')})
    roster += part;
  // Written without a stream buffer, which would keep a copy of its own.
  const int fd = ::open((folder.Path() + "/students.dat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, roster.data(), roster.size()), static_cast<ssize_t>(roster.size()));
  ::close(fd);
  // The roster's bytes are erased once they are on disk, so the only copies left are the sign-in's
  // own.
  records::Wipe(roster);
  kwtest::ScriptedStudent student;
  SignInAs(student, "Algebra I", "Lee");
  student.When([] { return Showing<records::FrmPassword>() != nullptr; },
               [&] {
                 records::FrmPassword* p = Showing<records::FrmPassword>();
                 // Typed key by key, as a student types: no text of the whole password exists.
                 for (const char c : {'q', '7', 'z', 'k', '3', 'x'}) QTest::keyClick(p->txtPassword, c);
                 p->cmdOK->click();
               });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  // Confirms the password was accepted before memory is searched.
  ASSERT_EQ(Current().studentName, Pad("Lee", 21));
  // The stored fields, the typed password and their wide-character forms.
  const auto wide = [](const std::string& s) {
    // Puts a NUL after each byte. This is the UTF-16 form that ASCII text takes inside a QString.
    std::string w;
    for (const char c : s) w += std::string{c, '\0'};
    return w;
  };
  // Mo's password is never typed, but reading the roster loads it as well, so it must not be left
  // behind either.
  const std::string stored = shifted("Q7ZK3X"), classmate = shifted("W4RT9B");
  for (const std::string& needle :
       {stored, classmate, std::string("Q7ZK3X"), wide(stored), wide("Q7ZK3X"), wide(classmate)})
    EXPECT_EQ(FoundInMemory(needle), std::vector<std::string>{}) << "a copy of [" << needle << "] stays";
}

TEST_F(NetworkSignIn, LoginAfterSwitchingClassWithoutPickingANameSaysSo) {
  bool stayed = false;
  std::string nameAfterSwitch = "unset";
  kwtest::ScriptedStudent student;
  student.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
               [&] {
                 // Picking Sam and then switching class must clear gStudentName. Login therefore
                 // warns instead of signing Sam into Geometry.
                 records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
                 ClickItem(f->lstClasses, "Algebra I");
                 ClickItem(f->lstStudents, "Sam");
                 ClickItem(f->lstClasses, "Geometry");
                 nameAfterSwitch = records::gStudentName;
                 f->cmdLogin->click();
                 stayed = f->isVisible();
                 f->cmdSkip->click();
               });
  records::ShowNetworkSignIn(Hooks());
  ASSERT_TRUE(student.Finished());
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "You must first select a class and then\rselect your name");
  // The network form titles this warning differently from the single-user one.
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(nameAfterSwitch, "");
  EXPECT_EQ(Current(), kNobody);
}

TEST_F(NetworkSignIn, MissingFilesInAReadOnlyFolderAreEmptyListsAndNothingIsCreated) {
  std::filesystem::remove(folder.Path() + "/classes.dat");
  std::filesystem::remove(folder.Path() + "/students.dat");
  // The folder becomes readable but not writable, so any attempt to create a missing file would
  // fail.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  int classes = -1;
  kwtest::ScriptedStudent student;
  student.When([] { return Showing<records::FrmNetworkLogin>() != nullptr; },
               [&] {
                 records::FrmNetworkLogin* f = Showing<records::FrmNetworkLogin>();
                 classes = f->lstClasses->count();
                 f->cmdLogin->click();
                 f->cmdSkip->click();
               });
  records::ShowNetworkSignIn(Hooks());
  // Permissions are restored before any ASSERT can return, so the temporary folder can still be
  // removed.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  ASSERT_TRUE(student.Finished());
  EXPECT_EQ(classes, 0);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "You must first select a class and then\rselect your name");
  EXPECT_TRUE(folder.Snapshot().empty());
  EXPECT_EQ(Current(), kNobody);
}

// The third wrong password ends the program: the real end, in a child process.
TEST_F(NetworkSignIn, TheThirdWrongPasswordEndsTheProgramAndNoRecordIsWritten) {
  // The child's message boxes cannot reach this process's seams, so the child appends each one to
  // this file instead.
  const std::string log = folder.Path() + "/messages.log";
  const kwtest::ChildOutcome child = kwtest::RunInChild([this, &log] {
    platform::SetMsgBoxHandler([&log](const platform::MessageBoxRequest& r) {
      std::ofstream(log, std::ios::app) << r.title << ": " << r.text << "\n";
      return platform::vbOK;
    });
    kwtest::ScriptedStudent student(20);
    SignInAs(student, "Algebra I", "Lee");
    student.When([] { return Showing<records::FrmPassword>() != nullptr; },
                 [] {
                   records::FrmPassword* p = Showing<records::FrmPassword>();
                   // Three wrong answers: too short, one character too many, and the right
                   // characters in the wrong order.
                   for (const char* typed : {"AB", "AB12", "1BA"}) {
                     QTest::keyClicks(p->txtPassword, typed);
                     p->cmdOK->click();
                   }
                 });
    records::ShowNetworkSignIn(Hooks());
  });
  ASSERT_TRUE(child.ended) << "the child did not end";
  ASSERT_TRUE(child.exited) << "signal " << child.code;
  EXPECT_EQ(child.code, 0) << "3: the sign-in returned; 4: it threw";
  std::ifstream in(log);
  const std::string messages(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(messages,
            "Password: Password is incorrect.\n"
            "Password: Password is incorrect.\n"
            "Password: 3 Password attempts have failed.\n");
  // Ending on the third wrong password must not write any record.
  EXPECT_FALSE(folder.Exists("records.dat"));
}

// ---------------------------------------------------------------------------------------------
// The password prompt on its own

class PasswordPrompt : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

// Each case runs on a fresh prompt. Holds and Length are used because the box's text is only
// stars.
TEST_F(PasswordPrompt, TheKeyFilterTakesLettersAndDigitsOnlyUpToSix) {
  const struct {
    const char* name;
    std::function<void(records::PasswordBox*)> keys;
    std::string held;
  } cases[] = {
      {"lower case raised, other characters refused", [](auto* b) { QTest::keyClicks(b, "ab1-"); }, "AB1"},
      {"blanks and punctuation refused", [](auto* b) { QTest::keyClicks(b, " A.b!c_9"); }, "ABC9"},
      {"six at most", [](auto* b) { QTest::keyClicks(b, "1234567"); }, "123456"},
      {"a letter with an accent refused",
       [](auto* b) {
         QTest::keyClicks(b, "A");
         QKeyEvent e(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\u00E9"));
         QApplication::sendEvent(b, &e);
         QTest::keyClicks(b, "B");
       },
       "AB"},
      {"backspace takes the last character wherever the caret is",
       [](auto* b) {
         QTest::keyClicks(b, "AB1");
         QTest::keyClick(b, Qt::Key_Home);
         QTest::keyClick(b, Qt::Key_Backspace);
       },
       "AB"},
      {"a character goes in at the caret",
       [](auto* b) {
         QTest::keyClicks(b, "AC");
         QTest::keyClick(b, Qt::Key_Left);
         QTest::keyClicks(b, "b");
       },
       "ABC"},
      {"esc types nothing",
       [](auto* b) {
         QTest::keyClicks(b, "AB");
         QTest::keyClick(b, Qt::Key_Escape);
       },
       "AB"},
      {"no paste by keys",
       [](auto* b) {
         QApplication::clipboard()->setText("XYZ");
         QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
         QTest::mouseClick(b, Qt::MiddleButton);
       },
       ""},
      {"no input method text",
       [](auto* b) {
         QInputMethodEvent e;
         e.setCommitString("XYZ");
         QApplication::sendEvent(b, &e);
       },
       ""},
      {"no undo of a backspace",
       [](auto* b) {
         QTest::keyClicks(b, "AB");
         QTest::keyClick(b, Qt::Key_Backspace);
         QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
       },
       "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    records::FrmPassword p;
    p.Form_Load();
    p.show();
    c.keys(p.txtPassword);
    EXPECT_TRUE(p.txtPassword->Holds(c.held)) << "it holds " << p.txtPassword->Length() << " characters";
    EXPECT_EQ(p.txtPassword->displayText().toStdString(), std::string(c.held.size(), '*'));
    // No key, Escape included, may close the prompt.
    EXPECT_TRUE(p.isVisible());
  }
}

TEST_F(PasswordPrompt, NothingCanBeDroppedIntoTheBox) {
  records::FrmPassword p;
  p.Form_Load();
  p.show();
  QMimeData data;
  data.setText("XYZ");
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(p.txtPassword, &drop);
  EXPECT_FALSE(p.txtPassword->acceptDrops());
  EXPECT_EQ(p.txtPassword->Length(), 0);
  // With no context menu there is no Paste entry to reach with the mouse either.
  EXPECT_EQ(p.txtPassword->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(PasswordPrompt, TheFormHasNoWayOutButTheRightPassword) {
  records::gStudentName = Pad("Lee", 21);
  records::FrmPassword p;
  p.Form_Load();
  EXPECT_EQ(p.windowTitle().toStdString(), "Password");
  EXPECT_EQ(p.Label2->text().toStdString(), "Allowable password characters: A - Z and 0 - 9");
  // Heard as ranges, the letter A by its name: never "uh - Z".
  EXPECT_EQ(QAccessible::queryAccessibleInterface(p.Label2)->text(QAccessible::Name).toStdString(),
            "Allowable password characters: eh to Z and 0 to 9");
  // Return is not routed through a default button. The box handles it itself, as the accessibility
  // test below shows.
  EXPECT_FALSE(p.cmdOK->isDefault());
  EXPECT_FALSE(p.cmdOK->autoDefault());
  // With no cancel button, no close button hint and CustomizeWindowHint set so that the flags take
  // effect, the title bar offers no way to close the form.
  EXPECT_EQ(p.CancelButton(), nullptr);
  EXPECT_FALSE(p.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(p.windowFlags().testFlag(Qt::CustomizeWindowHint));
}

// Called outside any event loop, so the end of the program can be caught here.
TEST_F(PasswordPrompt, EachWrongAnswerCountsAndTheThirdEndsTheProgram) {
  // The stored password is set directly and cmdOK_Click is called directly, so the prompt runs
  // without the network form.
  records::gStudentPassword = "AB1";
  records::FrmPassword p;
  p.Form_Load();
  for (const char* typed : {"AB", "A1B"}) {
    QTest::keyClicks(p.txtPassword, typed);
    p.cmdOK_Click();
    // The box is emptied after each wrong answer.
    EXPECT_EQ(p.txtPassword->Length(), 0);
  }
  EXPECT_EQ(p.attempts, 2);
  QTest::keyClicks(p.txtPassword, "AB1X");
  // The third wrong answer, right characters with one too many, raises ProgramEnded after its
  // message.
  EXPECT_THROW(p.cmdOK_Click(), platform::ProgramEnded);
  ASSERT_EQ(seams.messages.size(), 3u);
  EXPECT_EQ(seams.messages[0].text, "Password is incorrect.");
  EXPECT_EQ(seams.messages[1].text, "Password is incorrect.");
  EXPECT_EQ(seams.messages[2].text, "3 Password attempts have failed.");
  for (const auto& m : seams.messages) EXPECT_EQ(m.title, "Password");
  // The stored password is cleared even on the way out through the third failure.
  EXPECT_TRUE(records::gStudentPassword.empty());
}

// To a screen reader the box is a password field named by its prompt, so none echoes a typed key;
// what it can read of the box is the stars. Return in the box acts as OK, a held Return once.
TEST_F(PasswordPrompt, TheBoxIsAPasswordFieldNamedByItsPromptAndReturnActsAsOK) {
  records::gStudentName = Pad("Lee", 21);
  records::gStudentPassword = "AB1";
  records::FrmPassword p;
  p.Form_Load();
  p.show();
  // The prompt is made the active window and the test waits for it, so focusWidget is the box the
  // form focused on load.
  QApplication::setActiveWindow(&p);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  QWidget* box = QApplication::focusWidget();
  ASSERT_EQ(box, p.txtPassword);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface->state().passwordEdit);
  EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Enter Password For: Lee");
  QTest::keyClicks(box, "ab2");
  EXPECT_EQ(iface->text(QAccessible::Value).toStdString(), "***");
  // Its text, to a reader, is at most the stars.
  if (QAccessibleTextInterface* text = iface->textInterface()) {
    const QString read = text->text(0, text->characterCount());
    EXPECT_TRUE(read.isEmpty() || read == "***") << read.toStdString();
  }
  // Drawn as before: one "*" a character.
  EXPECT_EQ(p.txtPassword->displayText().toStdString(), "***");
  // The first two Returns each count as a wrong answer. The held one, an auto-repeat event, must
  // not count a third: attempts stays 2.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  QApplication::sendEvent(box, &held);
  EXPECT_EQ(p.attempts, 2);
  ASSERT_EQ(seams.messages.size(), 2u);
  EXPECT_EQ(seams.messages[0].text, "Password is incorrect.");
  QTest::keyClicks(box, "ab1");
  // The keypad Enter with the right answer also acts as OK. The prompt hides with no new message,
  // and the password is cleared.
  QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(seams.messages.size(), 2u);
  EXPECT_TRUE(records::gStudentPassword.empty());
}

// A stored character below the shift unscrambles to nothing that can be typed.
TEST_F(PasswordPrompt, APasswordThatCannotBeTypedNeverMatches) {
  // Per the expected values traced below, the byte below the shift unscrambles to a NUL, which no
  // key can type.
  const std::string stored =
      std::string{static_cast<char>(kPasswordShift - 1), static_cast<char>(66 + kPasswordShift)} + std::string(4, ' ');
  // Each try, even "B" or "AB", which have the same visible characters, must fail with exactly one
  // message.
  for (const char* typed : {"", "B", "0B", "AB"}) {
    SCOPED_TRACE(typed);
    seams.messages.clear();
    records::gStudentPassword = records::UnscramblePassword(stored);
    // Ensures an empty stored password is not what makes these attempts fail.
    ASSERT_FALSE(records::gStudentPassword.empty());
    records::FrmPassword p;
    p.Form_Load();
    QTest::keyClicks(p.txtPassword, typed);
    p.cmdOK_Click();
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text, "Password is incorrect.");
  }
}

TEST(UnscramblePassword, ShiftsEachStoredCharacterBack) {
  const auto s = [](std::initializer_list<int> codes) {
    std::string out;
    for (int c : codes) out.push_back(static_cast<char>(c));
    return out;
  };
  // Cases: an all-blank slot gives an empty password. Inner characters are kept and only the outer
  // blanks go. Lower case and out-of-range bytes stay as they unscramble: K - 1 gives a NUL, 0
  // gives a NUL, and 255 gives 255 - K.
  const int K = kPasswordShift;
  const struct {
    std::string stored;
    std::string password;
  } cases[] = {
      {"      ", ""},
      {s({65 + K, 66 + K, 49 + K}) + "   ", "AB1"},
      {s({48 + K, 57 + K, 90 + K, 65 + K, 77 + K, 55 + K}), "09ZAM7"},
      // Blanks are trimmed at both ends only.
      {"  " + s({72 + K, 73 + K}) + "  ", "HI"},
      // What the box cannot hold is kept as it is, so it can never match.
      {s({97 + K, 98 + K}) + "    ", "ab"},
      {s({K - 1, 66 + K}) + "    ", std::string("\0B", 2)},
      {s({0, 255}) + "    ", std::string(1, '\0') + s({255 - K})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(records::UnscramblePassword(c.stored), c.password);
  }
}

}  // namespace

}  // namespace signin_test
