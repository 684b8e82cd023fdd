// The recording: for every problem type, a few hundred seeded problems in practice and in tests,
// run through the real windows, with everything a change to the program's inner shape must leave
// as it is: every draw taken, what the question, the boxes, each explanation page and the verdict
// dialog show, renders of the form, the recorded answers and the seeds left behind. A digest per
// type is kept in tests/recording/; the whole log of a run is left among the test artefacts
// (recording/type-NN.log), so two runs can be compared line by line.
//
// A change that is meant to alter what the program shows renews the digests:
//   KW_RENEW_RECORDING=1 build/tests/kwtests --gtest_filter='*Recording*'
#include "support/ModuleTestSupport.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"
#include "shell/frmCorrect.h"
#include "support/AllForms.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace recording_test {

namespace {

using display::frmVNK;

constexpr int kPracticeProblems = 120;
constexpr int kTestProblems = 180;
// The first problems of each run are also rendered; pixels cost more than transcripts.
constexpr int kRenderedProblems = 12;

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

std::string ImageDigest(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(QByteArray::number(img.width()) + "x" + QByteArray::number(img.height()));
  for (int y = 0; y < img.height(); ++y)
    h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4));
  return Hex(h.result());
}

// Every number the generator hands out, and every restart, in order.
class RecordingRandom final : public platform::RandomSource {
 public:
  RecordingRandom(std::uint64_t seed, std::ostringstream& log) : inner_(seed), log_(log) {}
  float Next() override {
    const float r = inner_.Next();
    std::uint32_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    log_ << "draw " << std::hex << bits << std::dec << "\n";
    return r;
  }
  void Restart(double seed) override {
    log_ << "restart " << seed << "\n";
    inner_.Restart(seed);
  }
  void Seed(std::uint64_t seed) override {
    log_ << "seed " << seed << "\n";
    inner_.Seed(seed);
  }

 private:
  platform::DefaultRandom inner_;
  std::ostringstream& log_;
};

std::string Quoted(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("|") : std::string(1, c);
  return out;
}

// A student who answers, retries, asks for explanations, reads every page and moves on in a fixed
// pattern, and writes down what the program shows at each step.
class Recorder : public QObject {
 public:
  Recorder(std::ostringstream& log, int problems, bool practice) : log_(log), problems_(problems), practice_(practice) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(0);
  }
  int problem = 0;  // practice: the problem posed now; test: set by the caller

 private:
  bool Rendered() const { return problem < kRenderedProblems; }

  void Tick() {
    shell::FrmCorrect* d = shell::FrmCorrect::Current();
    if (d != nullptr && d->isVisible()) {
      OnDialog(*d);
      return;
    }
    if (!display::FrmVNKLoaded() || QApplication::activeModalWidget() != nullptr) return;
    display::FrmVNK& f = frmVNK();
    if (kwtest::AnswerAwaited()) {
      OnQuestion(f);
    } else if (f.cmdProceed->isVisible() && shell::gResponse == "0") {
      OnPage(f);
    }
  }

  void OnQuestion(display::FrmVNK& f) {
    log_ << "question " << problem << " try " << tries_ << " mode " << shell::gAnswerClickMode << " boxes "
         << display::gChoiceCount << "\n";
    log_ << "lesson " << Quoted(f.pnlLesson->Transcript().Text()) << "\n";
    for (size_t k = 1; k <= 5; ++k)
      log_ << "box " << k << (f.picAnswer[k]->Shown() ? " shown " : " hidden ")
           << Quoted(f.picAnswer[k]->Transcript().Text()) << "\n";
    log_ << "counter " << f.lblPracticeResults->text().toStdString() << "\n";
    if (Rendered()) log_ << "render " << ImageDigest(f.grab().toImage()) << "\n";
    const int count = display::gChoiceCount >= 4 ? display::gChoiceCount : 5;
    const int box = (problem * 7 + tries_ * 3) % count + 1;
    log_ << "click " << box << "\n";
    kwtest::ClickAt(f.picAnswer[static_cast<size_t>(box)]);
  }

  void OnPage(display::FrmVNK& f) {
    log_ << "page " << problem << " " << pages_++ << "\n";
    log_ << "heading " << Quoted(f.pnlLesson->Transcript().Text()) << "\n";
    log_ << "headbox " << Quoted(f.picExpWindowHeading->Transcript().Text()) << "\n";
    log_ << "text " << Quoted(f.picExpWindowScrolling->Transcript().Text()) << "\n";
    log_ << "scroll " << f.vScrollExpWindow->isVisible() << " " << f.vScrollExpWindow->maximum() << "\n";
    if (Rendered()) {
      log_ << "pageimage " << ImageDigest(f.picExpWindowScrolling->Image()) << "\n";
      log_ << "render " << ImageDigest(f.grab().toImage()) << "\n";
    }
    kwtest::ClickAt(f.cmdProceed);
  }

  void OnDialog(shell::FrmCorrect& d) {
    const bool verdict = !d.lblInfo2->isHidden();
    log_ << "dialog " << (verdict ? d.lblInfo2->text().toStdString() : std::string("-")) << " enabled";
    for (auto* b : d.cmdOption) log_ << " " << b->isEnabled();
    log_ << "\n";
    if (Rendered() && problem == 0) log_ << "render " << ImageDigest(d.grab().toImage()) << "\n";
    int option = 2;
    const bool last = !practice_ || problem + 1 >= problems_;
    if (!verdict) {
      option = last ? (problems_ % 2 ? 4 : 5) : 2;
    } else if (last) {
      option = tries_ == 0 && problem % 2 == 0 ? 3 : (problems_ % 2 ? 4 : 5);
    } else {
      switch (problem % 4) {
        case 0: option = tries_ == 0 ? 1 : 3; break;
        case 1: option = 3; break;
        case 2: option = 2; break;
        default: option = tries_ < 2 ? 1 : 2; break;
      }
    }
    log_ << "option " << option << "\n";
    if (option == 1) {
      ++tries_;
    } else if (option == 2) {
      ++problem;
      tries_ = 0;
      pages_ = 0;
    }
    kwtest::ClickAt(d.cmdOption[static_cast<size_t>(option - 1)]);
  }

  std::ostringstream& log_;
  int problems_;
  bool practice_;
  int tries_ = 0;
  int pages_ = 0;
  QTimer timer_;
};

void State(std::ostringstream& log, const char* when) {
  using namespace shell;
  log << when << " seed " << gProblemSeed << " main " << gReturnToMainMenu << " attempted " << gProbsAttempted
      << " correct " << gProbsCorrect << " count " << gTestResultCount << " list " << gTestListIndex << " feedback "
      << static_cast<int>(gFeedbackChoice) << "\n";
}

std::string RecordingPath(const std::string& name) { return std::string(KW_RECORDING_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares a run's digests with the ones kept, or keeps them anew; the whole log goes to the
// artefacts either way.
void CheckAgainstKept(const std::string& name, const std::string& digests, const std::string& log) {
  QDir().mkpath(QString::fromStdString(kwtest::ArtefactPath("recording")));
  std::ofstream(kwtest::ArtefactPath("recording/" + name + ".log")) << log;
  const std::string kept = RecordingPath(name + ".txt");
  if (std::getenv("KW_RENEW_RECORDING")) {
    std::ofstream(kept) << digests;
    return;
  }
  EXPECT_EQ(ReadFile(kept), digests) << "what the program shows for " << name << " changed; the log of this run is "
                                     << kwtest::ArtefactPath("recording/" + name + ".log");
}

std::string Digest(const std::string& log) {
  return Hex(QCryptographicHash::hash(QByteArray::fromStdString(log), QCryptographicHash::Sha1));
}

class Recording : public kwtest::ModuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(Recording, EveryProblemTypeShowsWhatItShowed) {
  const int type = GetParam();
  platform::RandomSource& before = platform::CurrentRandomSource();
  std::ostringstream practice, test;

  {
    RecordingRandom rng(20261213 + type, practice);
    platform::SetRandomSource(&rng);
    shell::gTestLength = 0;
    shell::gProblemSeed = 0;
    // A second run of the same type starts from what the first left behind.
    for (const int problems : {kPracticeProblems, 3}) {
      shell::gReturnToMainMenu = 0;
      shell::gRetryProblem = 0;
      shell::gProbsAttempted = 0;
      shell::gProbsCorrect = 0;
      display::gChoiceCount = 0;
      Recorder student(practice, problems, true);
      problems::DispatchProblemType(type);
      State(practice, "left");
    }
  }
  {
    RecordingRandom rng(91 * type + 7, test);
    platform::SetRandomSource(&rng);
    shell::gTestLength = 3;
    shell::gProblemSeed = 0;
    Recorder student(test, 0, false);
    for (int n = 0; n < kTestProblems; ++n) {
      student.problem = n;
      shell::gTestProblemNumber = n % 3 + 1;
      if (n % 3 == 0) shell::gTestResultCount = 0;
      shell::gRetryProblem = 0;
      shell::gProbsAttempted = 0;
      shell::gProbsCorrect = 0;
      problems::DispatchProblemType(type);
      const auto i = static_cast<size_t>(shell::gTestResultCount);
      test << "recorded " << shell::gTestAnswers[i] << " " << shell::gTestCorrectAnswers[i] << " "
           << shell::gTestProblemTypes[i] << "\n";
      State(test, "after");
    }
    shell::gTestLength = 0;
  }
  platform::SetRandomSource(&before);

  char name[16];
  std::snprintf(name, sizeof name, "type-%02d", type);
  CheckAgainstKept(name, "practice " + Digest(practice.str()) + "\ntest " + Digest(test.str()) + "\n",
                   practice.str() + test.str());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, Recording, ::testing::Range(1, records::kProblemTypeCount + 1),
                         [](const auto& test) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Type%02d", test.param);
                           return std::string(name);
                         });

TEST(RecordingForms, EveryFormLooksAsItLooked) {
  kwtest::Seams seams;
  std::ostringstream log;
  {
    kwtest::AllForms all;
    for (QWidget* f : all.forms)
      log << f->objectName().toStdString() << " " << ImageDigest(f->grab().toImage()) << "\n";
  }
  kwtest::FreshRun();
  CheckAgainstKept("forms", Digest(log.str()) + "\n", log.str());
}

}  // namespace

}  // namespace recording_test
