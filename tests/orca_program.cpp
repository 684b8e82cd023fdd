// The whole program from its main menu, as the screen reader check (tests/orca/) drives it with
// keys: the single-user edition with a student signed in, records in a temporary folder, a fixed
// clock and a generator seeded alike every run, so that the problems it asks are known.
#include "support/ChildProcess.h"
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "platform/Form.h"
#include "platform/Random.h"
#include "records/Identity.h"
#include "records/SignIn.h"
#include "shell/Dialogs.h"
#include "shell/Menus.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdint>

namespace kwtest {

namespace orca_program {

// The generator of a fixed seed: the program's own seeding from the clock leaves it as it is.
class FixedSeed final : public platform::RandomSource {
 public:
  explicit FixedSeed(std::uint64_t seed) : inner_(seed) {}
  float Next() override { return inner_.Next(); }
  void Restart(double seed) override { inner_.Restart(seed); }
  void Seed(std::uint64_t) override {}

 private:
  platform::DefaultRandom inner_;
};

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
  FixedSeed rng(qEnvironmentVariableIntValue("KW_SEED"));
  platform::SetRandomSource(&rng);
  QApplication::setQuitOnLastWindowClosed(false);
  ShowMainMenu();
  // The harness ends the run: End Program, or the end of the process.
  const int code = QApplication::exec();
  platform::SetRandomSource(nullptr);
  return code;
}

[[maybe_unused]] const bool orcaStudentRegistered = RegisterChildEntry("orca-student", RunOrcaStudent);
[[maybe_unused]] const bool orcaPasswordRegistered = RegisterChildEntry("orca-password", RunOrcaPassword);

}  // namespace orca_program

}  // namespace kwtest
