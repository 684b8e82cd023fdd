// Each edition end to end through the real windows: start, sign in, practise one problem, leave;
// the record lands in records.dat (single-user and network) or nowhere (standard edition).
#include "support/ScriptedRandom.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "records/Identity.h"
#include "records/SignIn.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace editions_flow_test {

using namespace shell;

namespace {

// Pads with spaces or cuts to exactly n characters. For example, Pad("Ann Lee", 21) is the 7
// letters plus 14 spaces, as the fixed-width roster files need.
std::string Pad(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

class EditionFlow : public ::testing::TestWithParam<int> {
 protected:
  // A fixed date, clock and screen DPI, and a program folder inside the temporary folder, make the
  // record text and the file locations the same on every run.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("program");
    SetProgramFolderOverride(dir.path().toStdString() + "/program");
    SetScreenDpiSource([] { return 96L; });
    platform::SetDateOverride([] { return std::string("030311"); });
    platform::SetClockOverride([] { return 36000.0; });
    platform::SetRandomSource(&random);
    SetDispatcher([](int type) {
      // Only type 2 gets the real module; any other type goes to the no-module handler.
      if (type != 2) return kwtest::NoModule(type);
      kwtest::IndexTestModule m;
      m.Run();
    });
  }
  void TearDown() override { kwtest::FreshRun(); }
  void Write(const char* name, const std::string& bytes) {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  QByteArray Records(const QString& folder) const {
    QFile f(folder + "/records.dat");
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<none>");
    return f.readAll();
  }
  // The splash, then the edition's sign-in, then one practice problem of type 2 answered right
  // (key 1 shown in box 2), back to the practice menu.
  void Practise(kwtest::ScriptedStudent& student) {
    // Steps are only registered here; each one fires when its condition holds while the program
    // runs.
    student.When([] { return kwtest::ModalIs("frmLogo"); },
                 [] { static_cast<FrmLogo*>(QApplication::activeModalWidget())->Command1->click(); });
    if (GetParam() == 2)
      student.When([] { return kwtest::ModalIs("frmLogin"); },
                   [] {
                     auto* f = static_cast<records::FrmLogin*>(QApplication::activeModalWidget());
                     f->lstStudents->setCurrentRow(0);
                     f->cmdLogin->click();
                   });
    // setCurrentRow does not emit a click, so the class list's click handler is called by hand
    // before a student row is chosen.
    if (GetParam() == 3)
      student.When([] { return kwtest::ModalIs("frmNetworkLogin"); },
                   [] {
                     auto* f = static_cast<records::FrmNetworkLogin*>(QApplication::activeModalWidget());
                     f->lstClasses->setCurrentRow(0);
                     f->lstClasses_Click();
                     f->lstStudents->setCurrentRow(0);
                     f->cmdLogin->click();
                   });
    // The main menu counts only when no modal dialog is up, so the splash and sign-in must be
    // finished.
    student
        .When([] { return MainMenuLoaded() && frmMainMenu().isVisible() && !QApplication::activeModalWidget(); },
              [] { frmMainMenu().cmdPractice->click(); })
        .When([] { return frmPracticeMenu().isVisible(); },
              [] {
                frmPracticeMenu().chkProblem[2]->click();
                frmPracticeMenu().cmdDoProblem->click();
              })
        .AnswerBox(2)
        .Choose(4);
  }

  // The edition's files: the single-user roster in the program folder; the teacher tool's files in
  // its parent.
  void WriteRoster() {
    // Edition 2 reads its roster from the program folder; edition 3 reads class and student files
    // from the parent folder.
    if (GetParam() == 2) Write("program/students.dat", Pad("Ann Lee", 21) + "5 " + "99");
    if (GetParam() == 3) {
      Write("classes.dat", Pad("Algebra 1", 25) + "xxxxx" + "12");
      Write("students.dat", Pad("Bo Ray", 21) + " 7" + "12" + std::string(6, ' '));
    }
  }
  // The program from its start, through Practise, until the student has taken every step.
  void PractiseThroughTheProgram() {
    // The module's draws for one problem, queued before the program starts.
    random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
    kwtest::ScriptedStudent student;
    Practise(student);
    // The student's steps are set up before the program starts, so none is missed once its window
    // appears.
    StartProgram();
    QElapsedTimer t;
    t.start();
    while (!student.Finished() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(student.Finished()) << student.Pending() << " steps left";
  }

  QTemporaryDir dir;
  kwtest::Seams seams;
  kwtest::ScriptedRandom random;
};

TEST_P(EditionFlow, SignInPractiseAndLeave) {
  gEdition = GetParam();
  const QString programFolder = dir.path() + "/program";
  WriteRoster();
  ASSERT_NO_FATAL_FAILURE(PractiseThroughTheProgram());

  // Every edition keeps the run in the session list. The folders checked show where, if anywhere,
  // each edition writes the file.
  ASSERT_EQ(gSessionRecordCount, 1);
  switch (GetParam()) {
    case 1:
      EXPECT_EQ(gSessionRecords[1].Format(), "O400000303119902001001001");
      EXPECT_EQ(Records(programFolder), QByteArray("<none>"));
      EXPECT_EQ(Records(dir.path()), QByteArray("<none>"));
      break;
    case 2:
      EXPECT_EQ(records::gClassName, "Non-Network");
      EXPECT_EQ(Records(programFolder), QByteArray("O499050303119902001001001"));
      break;
    case 3:
      // The signed-in student number comes from the roster's fixed-width field.
      EXPECT_EQ(records::gStudentNumber, 7);
      EXPECT_EQ(Records(dir.path()), QByteArray("O412070303119902001001001"));
      EXPECT_EQ(Records(programFolder), QByteArray("<none>"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionFlow, ::testing::Values(1, 2, 3));

// A records file that is full refuses the result, and the message tells the teacher what can be done
// in this edition: the single-user version's records window, or (the network edition has none) moving
// the file out of the data folder.
using FullRecordsFile = EditionFlow;

TEST_P(FullRecordsFile, TheRefusalAdvisesWhatTheEditionOffers) {
  gEdition = GetParam();
  // The full file sits in the folder where that edition writes records: the program folder for
  // edition 2, the parent folder for edition 3.
  const QString folder = GetParam() == 2 ? dir.path() + "/program" : dir.path();
  WriteRoster();
  std::string full;
  // One million 25-byte records, 25,000,000 bytes, is the count the message reports as the most a
  // file may hold.
  for (int i = 0; i < 1'000'000; ++i) full += "O499050303119902001001001";
  Write(GetParam() == 2 ? "program/records.dat" : "records.dat", full);
  ASSERT_NO_FATAL_FAILURE(PractiseThroughTheProgram());

  // A refused result must leave the full file exactly its old size.
  EXPECT_EQ(Records(folder).size(), static_cast<qsizetype>(full.size()));
  const std::string advice = GetParam() == 2
                                 ? "The teacher can make room by erasing old records (in Managing Student Records)."
                                 : "The teacher can make room by moving records.dat out of the data folder " +
                                       platform::PathText(records::gDataPath) +
                                       " and keeping it elsewhere: the next result starts a new one.";
  std::string said;
  // All messages are joined, so the refusal text is found whatever else was said before or after
  // it.
  for (const auto& m : seams.messages) said += m.text + "\n";
  EXPECT_NE(said.find("Your result could not be saved in the records file (records.dat holds 1,000,000 records; such "
                      "a file holds at most 1,000,000). " +
                      advice + " The program tries again"),
            std::string::npos)
      << said;
}

// Only editions 2 and 3 take part, because the standard edition writes no records file.
INSTANTIATE_TEST_SUITE_P(Editions, FullRecordsFile, ::testing::Values(2, 3));

}  // namespace

}  // namespace editions_flow_test
