/*
 * Shared helpers for the tests. Seams routes program end, message boxes, beeps and screen size
 * into the test, and ProblemFormTest gives the problem form fixed geometry and text metrics.
 * FreshRun resets the run state of every module, and other helpers set up a private temporary
 * folder and quiet one toolkit warning. Pixel helpers check images, list helpers fill and measure
 * rows, and clicks, wheel turns and window-system mouse events go to whatever widget actually lies
 * at a point, as a user's input would.
 */
#include "TestSupport.h"

#include "display/RunState.h"
#include "platform/Numbers.h"
#include "platform/RunState.h"
#include "problems/RunState.h"
#include "records/RunState.h"
#include "shell/RunState.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QStringListModel>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kwtest {

Seams::Seams() {
  // Ending the program becomes a ProgramEnded exception that carries closeFiles, which a test can
  // catch.
  platform::SetEndProgramHandler([](bool closeFiles) { throw platform::ProgramEnded{closeFiles}; });
  platform::SetMsgBoxHandler([this](const platform::MessageBoxRequest& r) {
    messages.push_back(r);
    // Each message is recorded and answered with answer as it stands at that moment, so a test may
    // change it between messages.
    return answer;
  });
  platform::SetBeepHandler([] {});
  // A fixed 1024 by 768 screen keeps the layouts the same on any machine.
  platform::SetScreenOverride(platform::ScreenSize{1024, 768});
}

Seams::~Seams() {
  // Clearing each handler lets a later test install its own Seams from scratch.
  platform::SetEndProgramHandler(nullptr);
  platform::SetMsgBoxHandler(nullptr);
  platform::SetBeepHandler(nullptr);
  platform::SetScreenOverride(std::nullopt);
}

void ProblemFormTest::SetUp() {
  using namespace display;
  // Unloading first gives every test a new form.
  UnloadFrmVNK();
  FrmVNK& f = frmVNK();
  f.pnlLesson->SetBounds(1500, 60, 10080, 8835);
  f.pnlLesson->Scaling().SetScaleMode(platform::ScaleMode::Pixels);
  f.pnlLesson->SetBackColor(platform::kBlue);
  gCellWidth = 16;
  gCellHeight = 25;
  gLessonMarginX = 16;
  gLessonMarginY = 5;
  gScreenColumns = 40;
  gInline = 0;
  gExpInline = 0;
  gExpNoErase = 0;
  gWrapWidth = 38;
  gLessonWrapOverride = 0;
  gChoiceCount = 0;
  gAnswerYOffset = 0;
  ResetLessonFont();
  f.pnlLesson->Cls();
  SetTextPos(3, 1);
}

void ProblemFormTest::TearDown() {
  display::UnloadFrmVNK();
  // Clearing the source means no later code draws from a generator the test owned.
  platform::SetRandomSource(nullptr);
}

void ProblemFormTest::ShowExplanationPage(int lines) {
  using namespace display;
  FrmVNK& f = frmVNK();
  f.picExpWindowMain->SetBounds(20, 45, 615, 520);
  // The scrolling page is one line taller than asked for, at 25 pixels a line: 20 lines give 525.
  f.picExpWindowScrolling->SetBounds(0, 0, 615, (lines + 1) * 25);
  for (platform::Surface* s : {f.picExpWindowMain, f.picExpWindowScrolling}) {
    s->SetFontName("Courier New");
    s->SetFontBold(true);
    s->SetFontSize(20);
    s->SetForeColor(platform::kBlack);
    s->setVisible(true);
  }
  f.picExpWindowScrolling->Cls();
  ExpSetTextPos(2, 1);
  gExpTextColor = platform::kBlack;
  gExpCharWidth = 16;
  gExpLineHeight = 25;
  gExpMarginX = 8;
}

void FreshRun() {
  problems::ResetRunState();
  shell::ResetRunState();
  records::ResetRunState();
  display::ResetRunState();
  platform::ResetRunState();
}

namespace {
std::string gPrivateTemporaryFolder;
pid_t gPrivateTemporaryFolderOwner = 0;

void RemovePrivateTemporaryFolder() {
  // Only the process that made the folder removes it; a forked child inherits the atexit handler
  // but has another pid.
  if (gPrivateTemporaryFolderOwner != ::getpid()) return;
  std::error_code ignored;
  std::filesystem::remove_all(gPrivateTemporaryFolder, ignored);
}

QtMessageHandler gToolkitMessages = nullptr;

void WithoutOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Only this exact offscreen warning is dropped; every other message goes on to the previous
  // handler, if there was one.
  if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  if (gToolkitMessages) gToolkitMessages(type, context, message);
}
}  // namespace

void UsePrivateTemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/kwtests-XXXXXX";
  // mkdtemp fills in the X's; when it fails nothing changes and the old TMPDIR stays.
  if (!::mkdtemp(folder.data())) return;
  // Tests that run a child as an ordinary user reach their folders through it.
  ::chmod(folder.c_str(), 0711);
  gPrivateTemporaryFolder = folder;
  gPrivateTemporaryFolderOwner = ::getpid();
  std::atexit(RemovePrivateTemporaryFolder);
  ::setenv("TMPDIR", folder.c_str(), 1);
  // Without a runtime folder of the session the toolkit makes one in the temporary folder, and
  // leaves it there.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) {
    const std::string own = folder + "/runtime";
    // The variable is set only when the folder was really made.
    if (::mkdir(own.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
  }
  // What the programs the tests start keep for later (the window manager's cache, fonts' caches)
  // goes with the folder rather than into the user's home.
  const std::string cache = folder + "/cache";
  if (::mkdir(cache.c_str(), 0700) == 0) ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
}

void LeaveOutOffscreenNotes() { gToolkitMessages = qInstallMessageHandler(WithoutOffscreenNotes); }

bool WaitFor(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Checked once more, so a condition that came true at the deadline still counts.
  return cond();
}

long ColorAt(const QImage& img, int x, int y) { return platform::ToBgr(QColor(img.pixel(x, y))); }

// Bounds are inclusive: (0, 0, 1, 1) checks four pixels; a range with x2 < x1 checks none and
// yields true.
bool AllPixels(const QImage& img, int x1, int y1, int x2, int y2, long color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (ColorAt(img, x, y) != color) return false;
  return true;
}

int CountPixels(const QImage& img, int x1, int y1, int x2, int y2, long color) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (ColorAt(img, x, y) == color) ++n;
  return n;
}

int Ink(const QImage& picture) {
  // After the conversion pixel() compares colours in a single format; the top-left pixel is taken
  // as the background.
  const QImage img = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb ground = img.pixel(0, 0);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != ground;
  return n;
}

std::string ArtefactPath(const std::string& name) {
  // mkpath also succeeds when the folder already exists, so every call may make it.
  QDir().mkpath(KW_ARTEFACT_DIR);
  return std::string(KW_ARTEFACT_DIR) + "/" + name;
}

int RowsShownWhole(const QListView& list) {
  const QRect shown = list.viewport()->rect();
  int whole = 0;
  const int count = list.model() ? list.model()->rowCount() : 0;
  for (int i = 0; i < count; ++i) {
    const QRect row = list.visualRect(list.model()->index(i, 0));
    // Rows wholly out of view are skipped; a row that is only partly in view fails the
    // expectation, and its 1-based number is reported.
    if (!row.intersects(shown)) continue;
    EXPECT_TRUE(shown.contains(row)) << "row " << i + 1 << " is cut: " << row.top() << ".." << row.bottom() << " of 0.."
                                     << shown.bottom();
    ++whole;
  }
  return whole;
}

void FillRows(QListView& list, const QStringList& rows) {
  // A QListWidget keeps its own model, so its items are replaced; any other view gets a new model
  // owned by the list.
  if (auto* items = qobject_cast<QListWidget*>(&list)) {
    items->clear();
    items->addItems(rows);
    return;
  }
  list.setModel(new QStringListModel(rows, &list));
}

bool ModalIs(const char* name) {
  QWidget* w = QApplication::activeModalWidget();
  return w && w->objectName() == name;
}

namespace {
QPoint InWindow(QWidget* target, QPoint at) {
  // The point (-1, -1) stands for the target's centre; the result is in the window's coordinates.
  return target->mapTo(target->window(), at == QPoint(-1, -1) ? target->rect().center() : at);
}
}  // namespace

QWidget* WidgetAt(QWidget* target, QPoint at) {
  QWidget* window = target->window();
  QWidget* hit = window->childAt(InWindow(target, at));
  // childAt finds nothing over the window's own background, and then the window is the hit.
  return hit ? hit : window;
}

bool ReachesAt(QWidget* target, QPoint at) {
  // The target is reached when the widget on top there is the target itself or one of its
  // children.
  for (QWidget* w = WidgetAt(target, at); w; w = w->parentWidget())
    if (w == target) return true;
  return false;
}

QWidget* ClickAt(QWidget* target, QPoint at) {
  QWidget* window = target->window();
  const QPoint p = InWindow(target, at);
  QWidget* hit = WidgetAt(target, at);
  // Each click is moved one double-click interval later, so two clicks in a row are never taken as
  // a double click.
  QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // The click goes to whatever widget is on top at the point, not necessarily the target, and that
  // widget is returned.
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, p));
  return hit;
}

void WheelAt(QWidget* target, QPoint at, int angle) {
  QWidget* hit = WidgetAt(target, at);
  const QPoint global = target->window()->mapToGlobal(InWindow(target, at));
  // As the toolkit hands on the window system's: a turn the widget there leaves goes on to the
  // widgets around it, up to its window.
  for (QWidget* w = hit; w; w = w->parentWidget()) {
    QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Propagation stops at the first widget that takes the turn, or at the window.
    if (QApplication::sendEvent(w, &wheel) && wheel.isAccepted()) return;
    if (w->isWindow()) return;
  }
}

namespace {
QWidget* TopWindowAt(QPoint global) {
  auto covers = [global](QWidget* w) { return w && w->isVisible() && w->geometry().contains(global); };
  // The search tries the modal dialog first, then the active window, then the first visible
  // top-level window that covers the point.
  if (QWidget* modal = QApplication::activeModalWidget(); covers(modal)) return modal;
  if (QWidget* active = QApplication::activeWindow(); covers(active)) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (covers(w)) return w;
  return nullptr;
}
}  // namespace

void WindowSystemMouse(QEvent::Type type, QPoint global, int time) {
  QWidget* top = TopWindowAt(global);
  ASSERT_NE(top, nullptr) << "no window at " << global.x() << ", " << global.y();
  QWindow* window = top->windowHandle();
  const bool press = type == QEvent::MouseButtonPress;
  // A press sends the left button down; any other type sends no buttons, with the left button as
  // the one that changed.
  qt_handleMouseEvent(window, window->mapFromGlobal(global), global, press ? Qt::LeftButton : Qt::NoButton,
                      Qt::LeftButton, type, Qt::NoModifier, time);
  // The clicks QTest makes afterwards come later still.
  QTest::lastMouseTimestamp = std::max(QTest::lastMouseTimestamp, time + 1);
}

int FreshMouseTime() {
  // Ten double-click intervals after the last click: with an interval of 400 ms and a last time of
  // 1000, this gives 5000.
  return QTest::lastMouseTimestamp + 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

}  // namespace kwtest
