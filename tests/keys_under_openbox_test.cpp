// One press, one action, with a student's real keyboard: under a real X server with openbox, keys
// pressed by xdotool and repeated by the X server itself while held. A held or quickly tapped key
// answers one test problem; Enter in the test-length box starts the test and Esc there goes back;
// the close question over a test problem leaves the problem drawn, and its default is No.
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/UnderOpenbox.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace keys_under_openbox_test {

namespace {

TEST(KeysUnderOpenbox, AHeldOrTappedKeyActsOnceAndTheDialogsTakeEnterAndEsc) {
  kwtest::ExpectPassesOnDesktop(
      {.entry = "keys-under-openbox", .timeoutMs = 240000, .marker = "all cases ran", .usesXdotool = true});
}

}  // namespace

}  // namespace keys_under_openbox_test

// ---- The copy of the program under openbox ------------------------------------------------------

namespace kwtest {

namespace keys_under_openbox_test {

using namespace ::keys_under_openbox_test;

// Keys made by xdotool. Once they are made and a window of the program has the keyboard again, a
// press of Shift follows: once the program has seen Shift go up, it has handled every key before
// it (a key that only changes the case reaches nothing).
class Keyboard : public QObject {
 public:
  explicit Keyboard(XView& x) : x_(x) { qApp->installEventFilter(this); }
  ~Keyboard() override {
    if (xdotool_.state() != QProcess::NotRunning) xdotool_.waitForFinished(10000);
  }
  void Make(const QStringList& args) {
    phase_ = Phase::Keys;
    xdotool_.start("xdotool", args);
  }
  // The keys are made and handled.
  bool Done() {
    if (xdotool_.state() != QProcess::NotRunning) return false;
    if (phase_ == Phase::Keys) {
      QWidget* active = QApplication::activeWindow();
      if (!active || !x_.ActiveIs(active)) return false;
      phase_ = Phase::Shift;
      xdotool_.start("xdotool", {"key", "shift"});
      return false;
    }
    return phase_ == Phase::Done;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (phase_ == Phase::Shift && e->type() == QEvent::KeyRelease && watched->isWindowType() &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift)
      phase_ = Phase::Done;
    return false;
  }

 private:
  enum class Phase { Keys, Shift, Done };
  XView& x_;
  QProcess xdotool_;
  Phase phase_ = Phase::Done;
};

// Keys held down: xdotool holds them for the seconds given; the X server repeats them meanwhile.
QStringList Held(const char* key, const char* seconds) { return {"keydown", key, "sleep", seconds, "keyup", key}; }
// Three taps of key, ms apart from press to press.
QStringList Tapped(const char* key, int ms) { return {"key", "--delay", QString::number(ms), key, key, key}; }

struct KeyCase {
  const char* what;
  QStringList keys;
  int answers;  // how many problems they answer
};

bool Idle(Keyboard& keys) {
  return keys.Done() && !QApplication::activeModalWidget() &&
         (AnswerAwaited() || (shell::FrmCorrect::Current() && shell::FrmCorrect::Current()->isVisible()));
}

// The share of black pixels the screen shows in r, leaving out the part covered by hole.
double BlackShare(XView& x, const QRect& r, const QRect& hole) {
  xcb_get_image_reply_t* img =
      xcb_get_image_reply(x.Connection(),
                          xcb_get_image(x.Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.Root(),
                                        static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                                        static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()), ~0u),
                          nullptr);
  if (!img) return 1;
  const auto* px = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(img));
  long black = 0, counted = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x0 = 0; x0 < r.width(); ++x0) {
      if (hole.contains(r.x() + x0, r.y() + y)) continue;
      ++counted;
      black += (px[y * r.width() + x0] & 0xFFFFFF) == 0;
    }
  std::free(img);
  return counted ? static_cast<double>(black) / counted : 1;
}

int RunKeysUnderOpenbox() {
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  // The X server repeats held keys (its default; said here so the cases mean what they say).
  const std::uint32_t repeatOn = XCB_AUTO_REPEAT_MODE_ON;
  xcb_change_keyboard_control(x.Connection(), XCB_KB_AUTO_REPEAT_MODE, &repeatOn);
  xcb_flush(x.Connection());
  int failures = 0;
  auto check = [&failures](bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
  };
  QTemporaryDir dir;
  UseRealDrivers(dir);
  platform::Randomize(20261213);
  Keyboard keys(x);
  ScriptedStudent student(200);
  auto activeIs = [&x](QWidget* w) { return w && x.Up(w) && x.ActiveIs(w); };
  // Asked only while a problem's form is loaded: asking for the form loads it.
  auto formActive = [&activeIs] { return display::FrmVNKLoaded() && activeIs(&display::frmVNK()); };
  auto testLengthBox = [] { return static_cast<shell::FrmTestMnu2*>(QApplication::activeModalWidget()); };

  // The test-length box: Esc goes back to the main menu, Enter after the number starts the test.
  QPointer<shell::FrmTestMenu> runner = new shell::FrmTestMenu();
  runner->show();
  runner->Timer1->start();
  student
      .When([&] { return ModalIs("frmTestMnu2") && activeIs(testLengthBox()); },
            [&] {
              keys.Make({"key", "3", "Escape"});
            })
      .When([&] { return keys.Done() && !ModalIs("frmTestMnu2"); },
            [&] {
              check(shell::frmMainMenu().isVisible() && !display::FrmVNKLoaded(),
                    "test-length box: Esc goes back to the main menu");
              runner = new shell::FrmTestMenu();
              runner->show();
              runner->Timer1->start();
            });
  const std::vector<KeyCase> inATest = {
      {"Tab held 1.2 s", Held("Tab", "1.2"), 0},
      {"b held 0.8 s", Held("b", "0.8"), 1},
      {"b held 1.5 s", Held("b", "1.5"), 1},
      {"2 held 3 s", Held("2", "3"), 1},
      {"c tapped three times 30 ms apart", Tapped("c", 30), 1},
      {"c tapped three times 100 ms apart", Tapped("c", 100), 1},
      {"d tapped three times 150 ms apart", Tapped("d", 150), 1},
      {"a tapped three times 200 ms apart", Tapped("a", 200), 1},
      {"a, and a again 1 s later", {"key", "a", "sleep", "1", "key", "a"}, 2},
  };
  int length = 0;
  for (const KeyCase& c : inATest) length += c.answers;
  student.When([&] { return ModalIs("frmTestMnu2") && activeIs(testLengthBox()); },
               [&] {
                 QStringList typed{"key"};
                 for (const QChar digit : QString::number(length)) typed << digit;
                 keys.Make(typed << "Return");
               });
  student.When([&] { return Idle(keys) && shell::gTestProblemNumber == 1 && formActive(); },
               [&] { check(shell::gTestLength == length, "test-length box: Enter after the number starts the test"); });

  // The close question over a test problem: the problem stays drawn; Enter and Esc keep the run.
  for (const char* key : {"first", "second"}) {
    student
        .When([&] { return Idle(keys) && formActive(); },
              [&] {
                constexpr std::uint32_t kFromApplication = 1;
                xcb_client_message_event_t e{};
                e.response_type = XCB_CLIENT_MESSAGE;
                e.format = 32;
                e.window = static_cast<xcb_window_t>(display::frmVNK().winId());
                e.type = x.Atom("_NET_CLOSE_WINDOW");
                e.data.data32[1] = kFromApplication;
                xcb_send_event(x.Connection(), 0, x.Root(),
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                               reinterpret_cast<const char*>(&e));
                xcb_flush(x.Connection());
              })
        .When([&] { return activeIs(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
              [&, key] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                display::FrmVNK& f = display::frmVNK();
                const QRect form(f.mapToGlobal(QPoint(0, 0)), f.size());
                const QRect hole = box->frameGeometry().adjusted(-8, -8, 8, 8);
                double share = 1;
                const bool drawn = WaitFor([&] { return (share = BlackShare(x, form, hole)) < 0.2; }, 5000);
                char line[160];
                std::snprintf(line, sizeof line,
                              "close question, %s time: the problem under it is drawn (%.1f %% black)", key,
                              100 * share);
                check(drawn, line);
                if (!drawn) {
                  // What lies on top, for the one who reads the failure.
                  for (xcb_window_t w : x.TopFirst()) {
                    std::string name = "?";
                    for (QWidget* t : QApplication::topLevelWidgets())
                      if (t->internalWinId() == w)
                        name = t->objectName().toStdString() + "/" + t->metaObject()->className();
                    std::printf("  stacked: %s\n", name.c_str());
                  }
                }
                check(box->defaultButton() == box->button(QMessageBox::No), "close question: No is the default");
                // Enter and Esc press No; the student answers No with a click.
                check(box->escapeButton() == box->button(QMessageBox::No), "close question: Esc presses No");
                ClickAt(box->button(QMessageBox::No));
              })
        .When([&] { return Idle(keys); },
              [&, key] {
                check(shell::gTestProblemNumber == 1 && shell::gTestResultCount == 0 && display::frmVNK().isVisible(),
                      std::string("close question, ") + key + " time: No keeps the run");
              });
  }

  // Held and tapped keys on the test's problems.
  int answered = 0;
  for (const KeyCase& c : inATest) {
    student
        .When([&, n = answered + 1] { return Idle(keys) && shell::gTestProblemNumber == n && formActive(); },
              [&] {
                // A pause past the double-click time since the keys before, as a student reads.
                keys.Make(QStringList{"sleep", "0.6"} << c.keys);
              })
        .When([&] { return keys.Done() && (Idle(keys) || ModalIs("frmTestResults")); },
              [&, expected = answered + c.answers] {
                check(shell::gTestResultCount == expected,
                      std::string("in a test: ") + c.what + ": answers " + std::to_string(c.answers) + " (answered " +
                          std::to_string(shell::gTestResultCount - (expected - c.answers)) + ")");
              });
    answered += c.answers;
  }
  LeaveTestResults(student);

  const bool done = WaitFor([&student] { return student.Finished(); }, 220000);
  check(done, "every step was taken (" + std::to_string(student.Pending()) + " left)");
  if (done) std::printf("all cases ran\n");
  return failures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool registered = RegisterChildEntry("keys-under-openbox", RunKeysUnderOpenbox);

}  // namespace keys_under_openbox_test

}  // namespace kwtest
