// The scripted student takes one turn at a time, as a student does: what the flow tests script must
// happen in the order scripted, however the event loop's passes fall on a busy machine.
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace scripted_student_test {

namespace {

// Lets the event loop take many passes, as a step that sends keys one by one does, until a timer of
// a few milliseconds has fired often enough for the student's own timer to have fired too.
void ManyPasses() {
  int fired = 0;
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&fired] { ++fired; });
  beat.start(5);
  ASSERT_TRUE(kwtest::WaitFor([&fired] { return fired >= 10; }, 5000));
}

TEST(ScriptedStudent, AStepReadyWhileAnotherRunsWaitsForItsEnd) {
  bool firstRunning = false, secondReady = false, secondRanInsideFirst = true;
  kwtest::ScriptedStudent student;
  student
      .When([] { return true; },
            [&] {
              firstRunning = true;
              secondReady = true;
              ManyPasses();
              firstRunning = false;
            })
      .When([&secondReady] { return secondReady; }, [&] { secondRanInsideFirst = firstRunning; });
  ASSERT_TRUE(kwtest::WaitFor([&student] { return student.Finished(); }, 10000));
  EXPECT_FALSE(secondRanInsideFirst);
}

// What the program shows may change between the student's look and its turn: a step acts only on
// what still holds when it acts.
TEST(ScriptedStudent, AStepNoLongerReadyWhenItsTurnComesWaitsUntilItIsAgain) {
  bool open = true, closedOnce = false, openWhenActed = false;
  kwtest::ScriptedStudent student;
  student.When(
      [&] {
        if (open && !closedOnce) {
          // Closed before the turn comes, and open again later.
          closedOnce = true;
          QMetaObject::invokeMethod(
              qApp,
              [&open] {
                open = false;
                QMetaObject::invokeMethod(
                    qApp, [&open] { open = true; }, Qt::QueuedConnection);
              },
              Qt::QueuedConnection);
        }
        return open;
      },
      [&] { openWhenActed = open; });
  ASSERT_TRUE(kwtest::WaitFor([&student] { return student.Finished(); }, 10000));
  EXPECT_TRUE(closedOnce);
  EXPECT_TRUE(openWhenActed);
}

// The nested loop the queuing is for: a step whose click opens a modal dialog waits in it, and the
// next step acts in that dialog.
TEST(ScriptedStudent, AStepActsInAModalDialogTheRunningStepOpened) {
  QPointer<QDialog> shown;
  int result = -1;
  kwtest::ScriptedStudent student;
  student
      .When([] { return true; },
            [&] {
              QDialog dialog;
              shown = &dialog;
              result = dialog.exec();
            })
      .When([&shown] { return shown && shown->isVisible(); }, [&shown] { shown->accept(); });
  ASSERT_TRUE(kwtest::WaitFor([&student] { return student.Finished(); }, 10000));
  EXPECT_EQ(result, QDialog::Accepted);
}

}  // namespace

}  // namespace scripted_student_test
