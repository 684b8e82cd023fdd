// Whole practice runs and tests through the real windows, ending in the bytes of records.dat.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "records/Identity.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace app_flow_test {

using namespace shell;

namespace {

// The whole-run fixture with the test modules in place of the real ones, in the standard edition
// with nobody signed in unless a test signs in.
class AppFlow : public kwtest::AppRunTest {
 protected:
  void SetUp() override {
    kwtest::AppRunTest::SetUp();
    gEdition = 1;
    records::gClassName.clear();
    records::gStudentName.clear();
    records::gClassNumber = 0;
    records::gStudentNumber = 0;
    // Types 2 and 5 run the test modules; every other type has no module.
    SetDispatcher([](int type) {
      if (type == 2) {
        kwtest::IndexTestModule m;
        m.Run();
      } else if (type == 5) {
        kwtest::LetterTestModuleA m;
        m.Run();
      } else {
        kwtest::NoModule(type);
      }
    });
  }
};

using kwtest::ModalIs;

TEST_F(AppFlow, PracticeRunInTheSingleUserVersionAppendsItsRecord) {
  gEdition = 2;
  records::gClassName = "Non-Network";
  records::gStudentName = "Ann Lee              ";
  records::gClassNumber = 99;
  records::gStudentNumber = 5;
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  // Key 1 at box 2 (the boxes are shuffled to 3, 1, 4, 2).
  random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
  kwtest::ScriptedStudent student;
  student.When([] { return true; }, [&menu] { menu.chkProblem[2]->click(); })
      .When([] { return true; }, [&menu] { menu.cmdDoProblem->click(); })
      .AnswerBox(2)
      .When([] { return shell::FrmCorrect::Current() != nullptr; }, [this] { clock += 100; })
      .Choose(4);
  RunUntilDone(student);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format(), "O499050303119902001001002");
  EXPECT_EQ(RecordsFile(), QByteArray("O499050303119902001001002"));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_FALSE(display::FrmVNKLoaded());
}

TEST_F(AppFlow, StandardEditionKeepsTheRecordInTheSessionListOnly) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.show();
  random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
  kwtest::ScriptedStudent student;
  student.When([] { return true; }, [&menu] { menu.chkProblem[2]->click(); })
      .When([] { return true; }, [&menu] { menu.cmdDoProblem->click(); })
      .AnswerBox(1)
      .Choose(5);
  RunUntilDone(student);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format().substr(12, 10), "9902001000");
  EXPECT_EQ(RecordsFile(), QByteArray("<none>"));
  // Option 5 leads back to the main menu.
  EXPECT_TRUE(MainMenuLoaded() && frmMainMenu().isVisible());
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(AppFlow, DoProblemWithNothingCheckedSaysSo) {
  FrmPracticeMenu& menu = frmPracticeMenu();
  menu.cmdDoProblem_Click();
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "You must select a problem");
  EXPECT_EQ(seams.messages[0].title, "");
  EXPECT_FALSE(display::FrmVNKLoaded());
}

TEST_F(AppFlow, WholeTestInTheNetworkEditionAppendsATestRecord) {
  gEdition = 3;
  records::gClassName = "Algebra 1                ";
  records::gStudentName = "Bo Ray               ";
  records::gClassNumber = 12;
  records::gStudentNumber = 7;
  // The test draws type 5, then type 2.
  random.Push(kwtest::TestTypeDraws({5, 2}));
  // Type 5 (generation A) starts with a seed of 0, which draws nothing; its key word "ALL"
  // needs no box order; the module draws two numbers.
  random.Push({0.3f, 0.3f});
  // Type 2: key 1, boxes 3, 1, 4, 2.
  random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});
  auto* runner = new FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  kwtest::ScriptedStudent student;
  student
      .When([] { return ModalIs("frmTestMnu2"); },
            [] {
              auto* d = static_cast<FrmTestMnu2*>(QApplication::activeModalWidget());
              d->txtNumProbs[1]->setText(" 2 ");
              d->cmdStart->click();
            })
      .AnswerBox(3)  // type 5: "C" is the key (key index 3, key word "ALL")
      .AnswerBox(4)  // type 2: box 4 shows choice 2, wrong
      .When([] { return ModalIs("frmTestResults"); },
            [] { static_cast<FrmTestResults*>(QApplication::activeModalWidget())->cmdProceed->click(); })
      .When([] { return ModalIs("frmTestResults"); },
            [] { static_cast<FrmTestResults*>(QApplication::activeModalWidget())->cmdMainMenu->click(); });
  RunUntilDone(student);
  ASSERT_EQ(gSessionRecordCount, 1);
  EXPECT_EQ(gSessionRecords[1].Format(), "O412070303119800002001001");
  EXPECT_EQ(RecordsFile(), QByteArray("O412070303119800002001001"));
  EXPECT_EQ(gTestAnswers[1], "C");
  EXPECT_EQ(gTestCorrectAnswers[1], "C");
  EXPECT_EQ(gTestAnswers[2], "4");
  EXPECT_EQ(gTestCorrectAnswers[2], "2");
  EXPECT_EQ(gTestLength, 0);
}

}  // namespace

}  // namespace app_flow_test
