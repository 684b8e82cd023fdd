// The focus the desktop gives, for every window: a window the desktop has given the input focus
// takes the keys, even where the toolkit never heard the focus come, as after a dialog it took for
// active before the window manager had focused it; and the watch for that focus ends, also where
// no window manager ever gives the focus. Under a real X server, in a copy of this test program.
#include "support/DataFolder.h"
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"

#include "platform/Form.h"
#include "platform/WindowManager.h"
#include "records/SignIn.h"
#include "shell/Menus.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace desktop_focus_test {

namespace {

TEST(DesktopFocus, EveryWindowTakesTheKeysTheDesktopLeftItBehindADialogTheToolkitTookForActive) {
  kwtest::ExpectPassesOnDesktop(
      {.entry = "desktop-focus-behind-a-dialog", .timeoutMs = 120000, .marker = "every window took the keys"});
}

TEST(DesktopFocus, TheWatchForTheFocusEndsWhereNoWindowManagerGivesIt) {
  kwtest::Desktop bare;
  bare.manager = kwtest::Desktop::Manager::None;
  kwtest::ExpectPassesOnDesktop({.entry = "desktop-focus-without-a-window-manager",
                                 .timeoutMs = 60000,
                                 .desktop = bare,
                                 .marker = "the watch ended"});
}

// ---- The copies on the desktop ------------------------------------------------------------------

// The name the watch for the desktop's focus goes by among a window's children while it watches.
constexpr const char* kWatch = "focusTheDesktopGives";

bool Watched(const QWidget* w) { return w->findChild<QObject*>(kWatch, Qt::FindDirectChildrenOnly) != nullptr; }

// The desktop's input focus, as the X server has it now.
xcb_window_t XFocus(const kwtest::XView& x) {
  xcb_get_input_focus_reply_t* r =
      xcb_get_input_focus_reply(x.Connection(), xcb_get_input_focus(x.Connection()), nullptr);
  const xcb_window_t focus = r ? r->focus : static_cast<xcb_window_t>(XCB_NONE);
  std::free(r);
  return focus;
}

xcb_window_t Id(const QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }

int gFailures = 0;

bool Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++gFailures;
  return ok;
}

struct Case {
  const char* window;
  std::function<std::unique_ptr<QWidget>()> make;
  // Opens a dialog over the window as a student does; back once the dialog has gone.
  std::function<void(QWidget* window, const std::function<void()>& whileOpen)> openDialog;
};

// Clicks button, which opens a dialog; whileOpen runs in the dialog's own loop and closes it.
void ClickOpening(QWidget* button, const std::function<void()>& whileOpen) {
  QTimer::singleShot(0, whileOpen);
  kwtest::ClickAt(button);
}

// Sees the toolkit hear the desktop's focus come to the window behind a dialog, and hand it on to
// the dialog, which the toolkit asks the window manager to activate and takes for active itself.
class FocusHandedOn : public QAbstractNativeEventFilter {
 public:
  FocusHandedOn(kwtest::XView& x, const QWidget* window, const QWidget* dialog)
      : window_(Id(window)), dialog_(Id(dialog)), activate_(x.Atom("_NET_ACTIVE_WINDOW")) {
    qApp->installNativeEventFilter(this);
  }
  ~FocusHandedOn() override { qApp->removeNativeEventFilter(this); }
  bool handedOn = false;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const int kind = e->response_type & ~0x80;
    if (kind == XCB_FOCUS_IN) {
      const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
      if (f->event == window_ && f->detail != XCB_NOTIFY_DETAIL_POINTER) heard_ = true;
    } else if (kind == XCB_CLIENT_MESSAGE && heard_) {
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if (m->type == activate_ && m->window == dialog_) handedOn = true;
    }
    return false;
  }

 private:
  xcb_window_t window_, dialog_;
  xcb_atom_t activate_;
  bool heard_ = false;
};

// The desktop leaves its focus on the window behind the dialog (the window manager, held, acts late
// on an earlier request): the toolkit, asked to keep its modal dialog in front, takes the dialog for
// active. A key to the dialog then closes it, and no news of the focus comes to the window, which
// has had it all along.
void LeaveTheFocusBehind(kwtest::XView& x, QWidget* window, bool* held) {
  QWidget* dialog = nullptr;
  const bool up = kwtest::WaitFor(
      [&] {
        dialog = QApplication::activeModalWidget();
        return dialog != nullptr && dialog != window && x.Up(dialog) && XFocus(x) == Id(dialog) &&
               QApplication::activeWindow() == dialog;
      },
      10000);
  if (!Check(up, "the dialog over it up and active")) {
    if (dialog != nullptr) dialog->hide();
    return;
  }
  *held = kwtest::HoldWindowManager();
  Check(*held, "the window manager held");
  FocusHandedOn news(x, window, dialog);
  xcb_set_input_focus(x.Connection(), XCB_INPUT_FOCUS_POINTER_ROOT, Id(window), XCB_CURRENT_TIME);
  xcb_flush(x.Connection());
  Check(kwtest::WaitFor([&] { return news.handedOn && QApplication::activeWindow() == dialog; }, 10000) &&
            XFocus(x) == Id(window),
        "the desktop's focus on the window behind, the dialog taken for active");
  // Enter, to the window the toolkit hands the keys to.
  if (QWindow* keys = QGuiApplication::focusWindow())
    QTest::keyClick(keys, Qt::Key_Return);
  else
    dialog->hide();
}

int RunBehindADialog() {
  // The message boxes are the real ones.
  kwtest::FreshRun();
  kwtest::XView x;
  if (!kwtest::CopyIsOnTheDesktop(x)) return 1;
  kwtest::DataFolder folder;
  folder.Write("students.dat", "Ann Lee              5 99Bill Ito             5 99");
  const Case cases[] = {
      // Nothing chosen: a message box says to choose first.
      {"practice menu", [] { return std::make_unique<shell::FrmPracticeMenu>(); },
       [](QWidget* w, const std::function<void()>& whileOpen) {
         ClickOpening(static_cast<shell::FrmPracticeMenu*>(w)->cmdDoProblem, whileOpen);
       }},
      // Alt+H, then T: Technical Support, from the Help menu.
      {"main menu", [] { return std::make_unique<shell::FrmMainMenu>(); },
       [](QWidget* w, const std::function<void()>& whileOpen) {
         auto* m = static_cast<shell::FrmMainMenu*>(w);
         QTest::keyClick(w->windowHandle(), Qt::Key_H, Qt::AltModifier);
         if (!Check(kwtest::WaitFor([m] { return m->mnuHelp->isVisible(); }), "the Help menu open")) return;
         QTimer::singleShot(0, whileOpen);
         QTest::keyClick(m->mnuHelp, Qt::Key_T);
       }},
      // A dialog itself, which the toolkit hands the focus back to as the dialog over it goes. No
      // student chosen: a message box says to choose first.
      {"single-user sign-in",
       [] {
         auto d = std::make_unique<records::FrmLogin>(records::SignInHooks{});
         d->Form_Load();
         return std::unique_ptr<QWidget>(std::move(d));
       },
       [](QWidget* w, const std::function<void()>& whileOpen) {
         ClickOpening(static_cast<records::FrmLogin*>(w)->cmdLogin, whileOpen);
       }},
  };
  for (const Case& c : cases) {
    const std::string name = c.window;
    std::unique_ptr<QWidget> owned = c.make();
    QWidget* w = owned.get();
    w->show();
    if (!Check(kwtest::WaitFor([&] { return x.Up(w); }, 10000), name + " up") ||
        !Check(kwtest::WaitFor([&] { return XFocus(x) == Id(w); }, 10000), name + ": the desktop gives it the focus") ||
        !Check(kwtest::WaitFor([&] { return QApplication::activeWindow() == w; }, 10000), name + " active"))
      continue;
    bool held = false;
    c.openDialog(w, [&] { LeaveTheFocusBehind(x, w, &held); });
    Check(kwtest::WaitFor(
              [&] { return QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == w; }),
          name + ": the dialog gone");
    // The window manager is still held: what comes now is the program's own doing.
    const bool took = kwtest::WaitFor([&] {
      return QApplication::activeWindow() == w && QApplication::focusWidget() != nullptr &&
             QApplication::focusWidget()->window() == w;
    });
    Check(took, name + " takes the keys the desktop left it (the desktop's focus on it: " +
                    (XFocus(x) == Id(w) ? "yes" : "no") + ")");
    Check(kwtest::WaitFor([&] { return !Watched(w); }), name + ": no watch for the focus left once it is active");
    if (held) Check(kwtest::ResumeWindowManager(), name + ": the window manager's hold lasted to the check");
    w->hide();
  }
  if (gFailures == 0) std::printf("every window took the keys\n");
  return gFailures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool behindRegistered =
    kwtest::RegisterChildEntry("desktop-focus-behind-a-dialog", RunBehindADialog);

// On a bare X server nothing gives a window the focus unless the program or the student does: the
// watch looks once and ends, and a focus given later is heard by the toolkit itself.
int RunWithoutAWindowManager() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  kwtest::XView x;
  if (!kwtest::CopyIsOnTheDesktop(x)) return 1;
  platform::Form form;
  form.SetFormBounds(0, 0, 6000, 4000);
  auto* button = new QPushButton("OK", form.Client());
  button->setGeometry(20, 20, 80, 30);
  form.show();
  Check(QTest::qWaitForWindowExposed(&form), "the window up");
  // As the problem form asks after each new problem.
  platform::TakeFocusTheDesktopGives(&form);
  Check(kwtest::WaitFor([&] { return !Watched(&form); }), "no watch left on a window no one gives the focus");
  Check(!form.isActiveWindow() && XFocus(x) != Id(&form), "nothing gave the window the focus meanwhile");
  // The student's or another program's doing, later.
  xcb_set_input_focus(x.Connection(), XCB_INPUT_FOCUS_POINTER_ROOT, Id(&form), XCB_CURRENT_TIME);
  xcb_flush(x.Connection());
  Check(kwtest::WaitFor([&] { return form.isActiveWindow(); }, 10000), "given the focus later, the window is active");
  form.hide();
  if (gFailures == 0) std::printf("the watch ended\n");
  return gFailures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool bareRegistered =
    kwtest::RegisterChildEntry("desktop-focus-without-a-window-manager", RunWithoutAWindowManager);

}  // namespace

}  // namespace desktop_focus_test
