// The whole program from its main menu, as the screen reader check (tests/orca/) drives it with
// keys: the single-user edition with a student signed in, records in a temporary folder, a fixed
// clock and a generator seeded alike every run, so that the problems it asks are known; a test asks
// the types the harness names.
#include "support/ChildProcess.h"
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "platform/Form.h"
#include "platform/Random.h"
#include "records/Identity.h"
#include "records/SignIn.h"
#include "shell/App.h"
#include "shell/Dialogs.h"
#include "shell/Menus.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace kwtest {

namespace orca_program {

// The generator of a fixed seed: the program's own seeding from the clock leaves it as it is. Draws
// handed to Serve stand in for the next ones, which are still drawn, so what follows draws as it
// would have.
class FixedSeed final : public platform::RandomSource {
 public:
  explicit FixedSeed(std::uint64_t seed) : inner_(seed) {}
  float Next() override {
    const float own = inner_.Next();
    if (served_.empty()) return own;
    const float r = served_.front();
    served_.pop_front();
    return r;
  }
  void Restart(double seed) override { inner_.Restart(seed); }
  void Seed(std::uint64_t) override {}
  void Serve(const std::vector<float>& draws) { served_.assign(draws.begin(), draws.end()); }

 private:
  platform::DefaultRandom inner_;
  std::deque<float> served_;
};

// A test asks the types the harness names in KW_TEST_TYPES ("15,26,24"), however many types there
// are: their draws are served as the test-length dialog closes on a length, the test's next draws.
class TestTypes final : public QObject {
 public:
  TestTypes(FixedSeed& rng, std::vector<int> types) : rng_(rng), types_(std::move(types)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && dynamic_cast<shell::FrmTestMnu2*>(watched) != nullptr &&
        shell::gRequestedTestLength >= 1) {
      const auto n = std::min(types_.size(), static_cast<size_t>(shell::gRequestedTestLength));
      rng_.Serve(TestTypeDraws({types_.begin(), types_.begin() + static_cast<std::ptrdiff_t>(n)}));
    }
    return false;
  }

 private:
  FixedSeed& rng_;
  std::vector<int> types_;
};

// The types of the list, or nullopt when one is no type or comes twice (a test asks each once).
std::optional<std::vector<int>> TypesNamed(const QString& list) {
  std::vector<int> types;
  for (const QString& t : list.split(',', Qt::SkipEmptyParts)) {
    const int type = t.trimmed().toInt();
    if (type < 1 || type > shell::gProblemTypeCount || std::find(types.begin(), types.end(), type) != types.end())
      return std::nullopt;
    types.push_back(type);
  }
  return types;
}

void ShowMainMenu() {
  // The main menu as its load places it (its sign-in and screen check are not this run's business).
  shell::FrmMainMenu& menu = shell::frmMainMenu();
  menu.SetFormBounds(0, 0, 13005, 10395);
  platform::CenterForm(menu);
  menu.show();
}

// The splash, then the network edition's password prompt for a student whose password is AB12;
// the right password brings the main menu.
int RunOrcaPassword() {
  FreshRun();
  QTemporaryDir dir;
  if (!dir.isValid()) return 2;
  UseSingleUserRun(dir, [] { return 36000.0; });
  QApplication::setQuitOnLastWindowClosed(false);
  records::gStudentName = "Ann Lee";
  records::gStudentPassword = "AB12";
  // The splash first, as the sign-in shows it.
  shell::ShowLogo();
  {
    records::FrmPassword prompt;
    prompt.Form_Load();
    prompt.exec();
  }
  ShowMainMenu();
  return QApplication::exec();
}

int RunOrcaStudent() {
  FreshRun();
  QTemporaryDir dir;
  if (!dir.isValid()) return 2;
  UseSingleUserRun(dir, [] { return 36000.0; });
  const std::optional<std::vector<int>> types = TypesNamed(qEnvironmentVariable("KW_TEST_TYPES"));
  if (!types) {
    std::fprintf(stderr, "KW_TEST_TYPES names a type twice or one that is not in the table\n");
    return 2;
  }
  FixedSeed rng(qEnvironmentVariableIntValue("KW_SEED"));
  platform::SetRandomSource(&rng);
  TestTypes testTypes(rng, *types);
  qApp->installEventFilter(&testTypes);
  QApplication::setQuitOnLastWindowClosed(false);
  ShowMainMenu();
  // The harness ends the run: End Program, or the end of the process.
  const int code = QApplication::exec();
  qApp->removeEventFilter(&testTypes);
  platform::SetRandomSource(nullptr);
  return code;
}

[[maybe_unused]] const bool orcaStudentRegistered = RegisterChildEntry("orca-student", RunOrcaStudent);
[[maybe_unused]] const bool orcaPasswordRegistered = RegisterChildEntry("orca-password", RunOrcaPassword);

}  // namespace orca_program

}  // namespace kwtest
