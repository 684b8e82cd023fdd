#include "platform/Program.h"

#include "platform/AccessibleNews.h"
#include "platform/PlatformState.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
// The files open now, each with its closer: a fresh run closes them (CloseAllFiles) rather than
// forget them, so they stay out of the run state.
std::map<int, std::function<void()>>& OpenFiles() {
  static std::map<int, std::function<void()>> files;
  return files;
}
int gNextFileId = 1;

void RunEndTasks() {
  auto tasks = std::move(gPlatformState.endTasks);
  gPlatformState.endTasks.clear();
  for (auto& task : tasks)
    if (task.run) task.run();
}
}  // namespace

namespace {
const char* gStartingTitle = "";
QtMessageHandler gToolkitHandler = nullptr;

void SayDesktopNeeded(const char* why) {
  std::fprintf(stderr,
               "%s needs a desktop session to show its windows, and %s.\n"
               "Start it from within a graphical desktop (X11 or Wayland): from its file manager or menu,\n"
               "or from a terminal window there.\n",
               gStartingTitle, why);
  std::fflush(stderr);
}

// The toolkit gives up on a window system it cannot reach with a fatal message and an abort.
void ExplainUnreachableDesktop(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    SayDesktopNeeded("it could not reach one");
    std::_Exit(1);
  }
  if (gToolkitHandler) gToolkitHandler(type, context, message);
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}
}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const char* title) {
  gStartingTitle = title;
  // A window system chosen by name (offscreen, say) is the user's own choice.
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("QT_QPA_PLATFORM")) {
    SayDesktopNeeded("none was found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return nullptr;
  }
  gToolkitHandler = qInstallMessageHandler(ExplainUnreachableDesktop);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(gToolkitHandler);
  return app;
}

std::string ProgramFolder() {
  // The kernel's link names the real file, whatever link or folder name it was started through;
  // the toolkit's reading of it decodes the name and loses one that is not valid text.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  if (path[0] != '/' || slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

void AddEndTask(std::function<void()> task, const std::string& name) {
  auto& tasks = gPlatformState.endTasks;
  if (!name.empty() && std::any_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t.name == name; })) return;
  tasks.push_back({name, std::move(task)});
}

void SetEndProgramHandler(std::function<void(bool)> handler) { gPlatformState.endHandler = std::move(handler); }

void EndProgram(bool closeFiles) {
  gPlatformState.ending = true;
  RunEndTasks();
  if (gPlatformState.endHandler) {
    gPlatformState.endHandler(closeFiles);
    // A handler that returns would let a contract violation run on; stop here instead.
    std::abort();
  }
  if (closeFiles) CloseAllFiles();
  std::exit(0);
}

namespace {
// The two ends of the socket pair through which a signal handler wakes the event loop.
int gSignalSocket[2] = {-1, -1};

void NoteEndSignal(int) {
  const int saved = errno;
  const char b = 1;
  (void)!::write(gSignalSocket[1], &b, 1);
  errno = saved;
}

// The end asked for from outside; one already under way (waiting for a file) finishes as it is.
void EndUnattended() {
  if (gPlatformState.ending) return;
  gPlatformState.unattended = true;
  EndProgram();
}
}  // namespace

void EndOnSignalsAndSessionEnd() {
  if (gSignalSocket[0] >= 0 || !qApp) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalSocket) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalSocket[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char buf[16];
    while (::read(gSignalSocket[0], buf, sizeof buf) > 0) {
    }
    EndUnattended();
  });
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { EndUnattended(); });
#endif
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { EndUnattended(); });
}

int RegisterOpenFile(std::function<void()> closer) {
  const int id = gNextFileId++;
  OpenFiles()[id] = std::move(closer);
  return id;
}

void UnregisterOpenFile(int id) { OpenFiles().erase(id); }

void CloseAllFiles() {
  auto files = std::move(OpenFiles());
  OpenFiles().clear();
  for (auto& [id, closer] : files)
    if (closer) closer();
}

void SetMsgBoxHandler(std::function<int(const MessageBoxRequest&)> handler) {
  gPlatformState.msgBoxHandler = std::move(handler);
}

namespace {

// Tab in a message box with one button leaves the focus where it is, so a screen reader would say
// nothing: the button is told again, so the student hears what Tab is on.
class TabSaysTheOnlyButton : public QObject {
 public:
  explicit TabSaysTheOnlyButton(QMessageBox* box) : QObject(box), box_(box) {
    for (QAbstractButton* b : box->buttons()) b->installEventFilter(this);
  }
  ~TabSaysTheOnlyButton() override { DropNews(news_, false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) ||
        (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    auto* button = static_cast<QWidget*>(watched);
    for (QWidget* w : box_->findChildren<QWidget*>())
      if (w != button && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return false;
    DropNews(news_, true);
    const QString name = button->accessibleName().isEmpty()
                             ? QString(static_cast<QAbstractButton*>(button)->text()).remove(u'&')
                             : button->accessibleName();
    news_ = TellNews(button, name + QStringLiteral(" button"));
    return true;
  }

 private:
  QMessageBox* box_;
  unsigned news_ = 0;
};

}  // namespace

int MsgBox(const std::string& text, int style, std::optional<std::string> title) {
  MessageBoxRequest req{text, style, title ? *title : std::string(kShortTitle)};
  if (gPlatformState.msgBoxHandler) return gPlatformState.msgBoxHandler(req);
  if (gPlatformState.unattended) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    return style == vbOKOnly ? vbOK : vbCancel;
  }
  // CR LF (and a lone CR) become line breaks for the toolkit.
  QString body = Decode1252(Replace(Replace(text, "\r\n", "\n"), "\r", "\n"));
  QMessageBox box;
  // An empty title would make the window system show the executable's name instead: a blank
  // shows none.
  box.setWindowTitle(req.title.empty() ? QStringLiteral(" ") : Decode1252(req.title));
  box.setText(body);
  const int buttons = style & ~vbDefaultButton2;
  switch (buttons) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  if (style & vbDefaultButton2) box.setDefaultButton(buttons == vbOKCancel ? QMessageBox::Cancel : QMessageBox::No);
  // Esc (and the close box) answers No where there is no Cancel.
  if (buttons == vbYesNo) box.setEscapeButton(QMessageBox::No);
  new TabSaysTheOnlyButton(&box);
  const int r = box.exec();
  switch (r) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return buttons == vbOKOnly ? vbOK : vbCancel;
  }
}

void SetBeepHandler(std::function<void()> handler) { gPlatformState.beepHandler = std::move(handler); }

void Beep() {
  if (gPlatformState.beepHandler) {
    gPlatformState.beepHandler();
    return;
  }
  QApplication::beep();
}

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {
// The region a window system's expose event asks to be shown again. Qt 6 deprecates region()
// (a window is meant to repaint whole on expose), but the hold hands back only what was asked for
// and no other public call tells it: the warning is silenced here alone.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QRegion ExposedRegion(const QExposeEvent& e) { return e.region(); }
QT_WARNING_POP

// Keeps a window's paints back while it is held: the toolkit's requests to paint what changed,
// and the window system's requests to show parts again. Let go, it asks for both once more, so
// that what changed meanwhile is painted once, together.
class PaintHold : public QObject {
 public:
  explicit PaintHold(QWidget& window) : window_(window), handle_(window.windowHandle()) {
    window_.installEventFilter(this);
    if (handle_) handle_->installEventFilter(this);
  }
  ~PaintHold() override {
    window_.removeEventFilter(this);
    if (handle_) handle_->removeEventFilter(this);
    if (!exposed_.isEmpty()) window_.update(exposed_);
    if (held_) QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &window_ && e->type() == QEvent::UpdateRequest) {
      held_ = true;
      return true;
    }
    if (handle_ && o == handle_.data() && e->type() == QEvent::Expose && handle_->isExposed()) {
      exposed_ += ExposedRegion(*static_cast<QExposeEvent*>(e));
      return true;
    }
    return false;
  }

 private:
  QWidget& window_;
  QPointer<QWindow> handle_;
  QRegion exposed_;
  bool held_ = false;
};
}  // namespace

void DoEventsHoldingPaint(QWidget& window) {
  PaintHold hold(window);
  DoEvents();
}

void WaitForEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

void ShowPainted(QWidget& window) {
  window.show();
  window.activateWindow();
  QDeadlineTimer deadline(2000);
  while (!deadline.hasExpired() && !(window.windowHandle() && window.windowHandle()->isExposed()))
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  // Paints and hands the picture to the window system at once, not at the next pass of the loop.
  window.repaint();
}

namespace {
class IdleSteps : public QObject {
 public:
  IdleSteps(QObject* owner, Steps steps) : steps_(std::move(steps)) {
    // Not a child of the owner: the owner may go in the middle of a step.
    QObject::connect(owner, &QObject::destroyed, this, [this] { Stop(); });
    qApp->installEventFilter(this);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { RunNext(); });
    timer_.start();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::TouchBegin: Stop(); break;
      default: break;
    }
    return false;
  }

 private:
  void RunNext() {
    if (stopped_ || next_ >= steps_.size()) {
      Stop();
      return;
    }
    const auto step = std::move(steps_[next_++]);
    step();
  }
  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    timer_.stop();
    qApp->removeEventFilter(this);
    deleteLater();
  }

  Steps steps_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  QTimer timer_;
};

// Controls that draw something of their own: a bare container only fills its background, which
// nothing makes ready, and a large fill would be a long step.
bool DrawsItsOwn(const QWidget* w) { return w->metaObject() != &QWidget::staticMetaObject; }
}  // namespace

void RunWhileIdle(QObject* owner, Steps steps) {
  if (!steps.empty()) new IdleSteps(owner, std::move(steps));
}

Steps PaintOffScreenSteps(QWidget& window) {
  const QPointer<QWidget> top(&window);
  Steps steps{[top] {
    if (!top) return;
    (void)top->winId();
    top->ensurePolished();
  }};
  // One control to a step, without its children.
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (!DrawsItsOwn(child)) continue;
    steps.push_back([top, w = QPointer<QWidget>(child)] {
      if (!top || !w || !w->isVisibleTo(top)) return;
      // A pixmap takes the screen's own pixel format, so the glyphs drawn now are the ones the
      // window draws later.
      const qreal ratio = top->devicePixelRatioF();
      QPixmap canvas(w->size() * ratio);
      canvas.setDevicePixelRatio(ratio);
      w->render(&canvas, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    });
  }
  return steps;
}

ScreenSize Screen() {
  if (const auto& o = gPlatformState.screenOverride) return {o->first, o->second};
  if (auto* s = QGuiApplication::primaryScreen()) {
    const QSize size = s->size();
    return {size.width(), size.height()};
  }
  return {1024, 768};
}

void SetScreenOverride(std::optional<ScreenSize> size) {
  gPlatformState.screenOverride.reset();
  if (size) gPlatformState.screenOverride = std::pair(size->widthPx, size->heightPx);
}

void SetPixelRatioOverride(std::optional<double> ratio) { gPlatformState.pixelRatioOverride = ratio; }

std::vector<double> ScreenRatios() {
  if (gPlatformState.pixelRatioOverride) return {*gPlatformState.pixelRatioOverride};
  std::vector<double> out;
  for (const QScreen* s : QGuiApplication::screens()) out.push_back(s->devicePixelRatio());
  return out;
}

}  // namespace platform
