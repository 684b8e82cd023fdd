/*
 * Fixture and helpers for the problem-module tests. SetUp loads and shows the problem form, zeroes
 * the shell's attempt and test globals and installs the scripted random source; TearDown removes
 * the dispatcher, unloads the form if it is loaded and removes the random source. QuickAnswerer,
 * on a zero-interval timer, answers the correction dialog through option_ while it is up, and
 * otherwise clicks the box that box_ names once the boxes are shown.
 */
#include "ModuleTestSupport.h"

#include "display/frmVNK.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sstream>

namespace kwtest {

void ModuleTest::SetUp() {
  using namespace shell;
  LoadProblemForm();
  display::frmVNK().show();
  gRetryProblem = 0;
  gProbsAttempted = 0;
  gProbsCorrect = 0;
  gReturnToMainMenu = 0;
  gFeedbackChoice = 0;
  gTestMode = 0;
  gTestLength = 0;
  gTestProblemNumber = 0;
  gTestResultCount = 0;
  gTestAnswers.fill("");
  gTestCorrectAnswers.fill("");
  gTestProblemTypes.fill("");
  gProblemSeed = 0;
  display::gChoiceCount = 0;
  platform::SetRandomSource(&random);
}

void ModuleTest::TearDown() {
  shell::SetDispatcher(nullptr);
  if (display::FrmVNKLoaded()) shell::UnloadProblemForm();
  platform::SetRandomSource(nullptr);
}

std::vector<std::string> Lines(const std::string& transcript) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Newlines become spaces, so "a\nb" becomes "a b".
std::string Joined(const std::string& transcript) {
  std::string s = transcript;
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

QuickAnswerer::QuickAnswerer(std::function<int()> box, std::function<int(const std::string&)> option)
    : box_(std::move(box)), option_(std::move(option)) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(0);
}

// Stopping the timer keeps Tick from running while the answerer is being destroyed.
QuickAnswerer::~QuickAnswerer() { timer_.stop(); }

void QuickAnswerer::Tick() {
  shell::FrmCorrect* d = shell::FrmCorrect::Current();
  if (d != nullptr && d->isVisible()) {
    // Without an option function the dialog is left open, and no box is clicked while it is
    // visible.
    if (!option_) return;
    const std::string verdict = d->lblInfo2->isHidden() ? std::string() : d->lblInfo2->text().toStdString();
    // option_ returns a 1-based option number; the verdict is empty while lblInfo2 is hidden.
    d->cmdOption[static_cast<size_t>(option_(verdict) - 1)]->click();
    return;
  }
  if (!display::FrmVNKLoaded() || shell::gAnswerClickMode == 0 || QApplication::activeModalWidget() != nullptr) return;
  display::FrmVNK& f = display::frmVNK();
  if (!f.picAnswer[1]->Shown()) return;
  QTest::mouseClick(f.picAnswer[static_cast<size_t>(box_())], Qt::LeftButton);
}

}  // namespace kwtest
