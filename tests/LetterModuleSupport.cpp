/*
 * Helpers for the letter-module tests: draw scripts built with platform::DrawFor so that the
 * scripted random source yields chosen values, transcript splitting, a QuickStudent that clicks
 * answer boxes from a zero-interval timer, and the AppRunTest fixture. The fixture sets the shell
 * and record globals and the test overrides in SetUp and removes the overrides in TearDown.
 * StartTest and LeaveTestResults queue ScriptedStudent steps keyed on which modal form is active,
 * and RunUntilDone pumps events until those steps are used up.
 */
#include "LetterModuleSupport.h"

#include "ScriptedStudent.h"

#include "display/frmVNK.h"
#include "platform/Clock.h"
#include "problems/Dispatch.h"
#include "records/Identity.h"
#include "shell/App.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/frmTestResults.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "shell/Contract.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <sstream>

namespace kwtest {

// All drawn values first, each over h, then the coins, each over 2.
std::vector<float> NumbersDraws(const std::vector<int>& drawn, int h, const std::array<int, 3>& coins) {
  std::vector<float> out;
  for (int v : drawn) out.push_back(platform::DrawFor(v, h));
  for (int c : coins) out.push_back(platform::DrawFor(c, 2));
  return out;
}

// Each draw picks an index into what is left of the pool, so it depends on the values already
// removed. For n = 4 and first {3, 1}: 3 is index 2 of 4, then 1 is index 0 of {1, 2, 4}, then 2
// and 4 are index 0 of 2 and of 1.
std::vector<float> PermutationDraws(const std::vector<int>& first, int n) {
  std::vector<int> pool;
  for (int i = 1; i <= n; ++i) pool.push_back(i);
  std::vector<float> out;
  for (int v : first) {
    const auto at = std::find(pool.begin(), pool.end(), v);
    out.push_back(platform::DrawFor(static_cast<int>(at - pool.begin()), static_cast<int>(pool.size())));
    pool.erase(at);
  }
  while (!pool.empty()) {
    out.push_back(platform::DrawFor(0, static_cast<int>(pool.size())));
    pool.erase(pool.begin());
  }
  return out;
}

// Concatenates the parts in order into one draw script.
std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> TranscriptLines(const platform::Surface& s) {
  std::vector<std::string> lines;
  std::istringstream in(s.TranscriptText());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line is always dropped as the heading; an empty lesson gives no lines.
std::vector<std::string> QuestionLines(const std::string& lesson) {
  std::vector<std::string> lines;
  std::istringstream in(lesson);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Box 1 gives "A" and box 5 gives "E".
std::string BoxLetter(int box) { return std::string(1, static_cast<char>('A' + box - 1)); }

QuickStudent::QuickStudent(std::function<int()> pick) : pick_(std::move(pick)) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(0);
}

void QuickStudent::Tick() {
  // pending_ keeps a problem from being answered twice while its queued click has not yet run.
  if (pending_ || !display::FrmVNKLoaded() || shell::gAnswerClickMode == 0 || shell::gResponse != "0") return;
  if (QApplication::activeModalWidget() != nullptr) return;
  display::FrmVNK& f = display::frmVNK();
  if (!f.picAnswer[1]->Shown()) return;
  // The boxes and lesson are noted before the click, and pick_ is called once per problem.
  Seen s{{}, f.pnlLesson->TranscriptText(), pick_()};
  for (size_t i = 1; i <= 5; ++i) s.boxes[i] = f.picAnswer[i]->TranscriptText();
  seen.push_back(s);
  pending_ = true;
  // Queued, so that the click never runs inside this timer's slot.
  QMetaObject::invokeMethod(
      this,
      [this, k = s.clicked] {
        pending_ = false;
        QTest::mouseClick(display::frmVNK().picAnswer[static_cast<size_t>(k)], Qt::LeftButton);
      },
      Qt::QueuedConnection);
}

void AppRunTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // records.dat in this temporary folder is what RecordsFile reads.
  records::gDataPath = dir.path().toStdString() + "/";
  records::gClassName = "Non-Network";
  records::gStudentName = "Ann Lee              ";
  records::gClassNumber = 99;
  records::gStudentNumber = 5;
  shell::gEdition = 2;
  shell::gSessionRecords.assign(1, std::string());
  shell::gSessionRecordCount = 0;
  shell::gProblemSeed = 0;
  shell::gReturnToMainMenu = 0;
  shell::gTestMode = 0;
  shell::gTestLength = 0;
  shell::LoadProblemCatalog();
  platform::SetDateOverride([] { return std::string("030311"); });
  // The lambda reads clock on every call, so a test can move the time between steps.
  platform::SetClockOverride([this] { return clock; });
  platform::SetRandomSource(&random);
  shell::SetDispatcher(problems::DispatchProblemType);
}

// Clears the overrides that SetUp installed and sets the edition back to 1.
void AppRunTest::TearDown() {
  shell::SetDispatcher(nullptr);
  shell::UnloadAllForms();
  platform::SetDateOverride(nullptr);
  platform::SetClockOverride(nullptr);
  platform::SetRandomSource(nullptr);
  shell::gEdition = 1;
}

QByteArray AppRunTest::RecordsFile() const {
  QFile f(dir.path() + "/records.dat");
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<none>");
  return f.readAll();
}

void AppRunTest::RunUntilDone(ScriptedStudent& s, int ms) {
  QElapsedTimer t;
  t.start();
  while (!s.Finished() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(s.Finished()) << s.Pending() << " steps left";
}

bool AppRunTest::ModalIs(const char* name) {
  QWidget* w = QApplication::activeModalWidget();
  return w && w->objectName() == name;
}

void AppRunTest::StartTest(ScriptedStudent& s, int length) {
  auto* runner = new shell::FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  // The step sets the first problem-count box to the length and starts the test.
  s.When([] { return ModalIs("frmTestMnu2"); },
         [length] {
           auto* d = static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget());
           d->txtNumProbs[1]->setText(QString::number(length));
           d->cmdStart->click();
         });
}

void AppRunTest::LeaveTestResults(ScriptedStudent& s) {
  // Both steps wait for the results form; Proceed is pressed on the first, then Main Menu.
  s.When([] { return ModalIs("frmTestResults"); },
         [] { static_cast<shell::FrmTestResults*>(QApplication::activeModalWidget())->cmdProceed->click(); })
      .When([] { return ModalIs("frmTestResults"); },
            [] { static_cast<shell::FrmTestResults*>(QApplication::activeModalWidget())->cmdMainMenu->click(); });
}

}  // namespace kwtest
