// A type that runs no module, met in a test through the real windows.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"

#include "display/frmVNK.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace missing_module_test {

namespace {

class MissingModule : public kwtest::AppRunTest {};

// What the screen shows of the problem form while the box is up, and the box's text.
struct SeenBehindBox {
  QString text;
  QImage form;
  QPoint besidePanel, onPanel;  // in the form's window
};

// The message comes while the problem form is up: the form must already be painted on screen,
// whatever the message box's own loop does afterwards.
TEST_F(MissingModule, InATestTheProblemFormIsPaintedBehindTheMessage) {
  SeenBehindBox seen;
  platform::SetMsgBoxHandler([&seen](const platform::MessageBoxRequest& r) {
    seen.text = QString::fromStdString(r.text);
    display::FrmVNK& f = display::frmVNK();
    seen.form = f.screen()->grabWindow(f.winId()).toImage();
    seen.form.save(QString::fromStdString(kwtest::ArtefactPath("missing-module-behind-box.png")));
    seen.besidePanel = f.pnlLesson->mapTo(&f, QPoint(-20, 100));
    seen.onPanel = f.pnlLesson->mapTo(&f, QPoint(200, 100));
    return platform::vbOK;
  });
  // Type 1 as a type without its module.
  shell::SetDispatcher(kwtest::NoModule);
  random.Push(kwtest::TestTypeDraws({1}));  // a one-problem test of type 1
  kwtest::ScriptedStudent student;
  StartTest(student, 1);
  LeaveTestResults(student);
  RunUntilDone(student);
  EXPECT_EQ(seen.text.toStdString(), "Problem type 1 has no module here.");
  ASSERT_FALSE(seen.form.isNull());
  // The form's grey beside the lesson panel, and the panel's blue.
  EXPECT_EQ(kwtest::ColorAt(seen.form, seen.besidePanel.x(), seen.besidePanel.y()), platform::kLightGray);
  EXPECT_EQ(kwtest::ColorAt(seen.form, seen.onPanel.x(), seen.onPanel.y()), platform::kBlue);
}

}  // namespace

}  // namespace missing_module_test
