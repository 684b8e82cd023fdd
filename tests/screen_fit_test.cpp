// On a screen too small for a window's layout (a laptop at 125 %, a 1024 x 600 netbook, a large
// screen at 300 %) every window lies within the screen, and the controls of the problem form, its
// explanation and the verdict dialog are reached and pressed as a student does: the window scrolled
// with the real wheel until the control shows, then a real click on it. Offscreen, with the screen
// fixed: where a window fits nothing changes; where it does not, it scrolls and follows the focus.
#include "support/AllForms.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/UnderOpenbox.h"

#include "display/frmVNK.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/ScreenFit.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Dpi.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"
#include "shell/frmDPIAlert.h"
#include "shell/frmTestResults.h"
#include "support/Keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace screen_fit_test {

namespace {

// ---- Offscreen, the screen fixed ----------------------------------------------------------------

QScrollArea* FitArea(QWidget* window) {
  return window->findChild<QScrollArea*>("screenFitArea", Qt::FindDirectChildrenOnly);
}

TEST(ScreenFit, WhereTheWindowFitsNothingChanges) {
  kwtest::Seams seams;
  platform::Form f;
  f.SetFormBounds(0, 0, 13380, 10635);
  QWidget* button = new QPushButton("b", f.Client());
  button->setGeometry(800, 600, 50, 20);
  const QSize before = f.size();
  f.show();
  EXPECT_EQ(f.size(), before);
  EXPECT_EQ(FitArea(&f), nullptr);
  EXPECT_EQ(button->parentWidget(), f.Client());
  EXPECT_EQ(f.Client()->parentWidget(), &f);
}

TEST(ScreenFit, WhereItDoesNotItScrollsWithinTheScreenAndFollowsTheFocus) {
  kwtest::Seams seams;
  platform::SetScreenOverride(platform::ScreenSize{1024, 600});
  platform::Form f;
  f.MenuBar()->addMenu("&File");
  f.SetFormBounds(0, 0, 13380, 10635);
  const QSize layout = f.size();
  auto* top = new QPushButton("top", f.Client());
  top->setGeometry(10, 10, 80, 20);
  auto* bottom = new QPushButton("bottom", f.Client());
  bottom->setGeometry(780, 640, 80, 20);
  f.show();
  QApplication::setActiveWindow(&f);
  QScrollArea* area = FitArea(&f);
  ASSERT_NE(area, nullptr);
  // Within the screen, frame included; as wide as before, the height cut to what the screen has.
  EXPECT_LE(f.height() + platform::Form::kFrameHeightPx, 600);
  EXPECT_EQ(f.width(), layout.width() + area->verticalScrollBar()->sizeHint().width());
  // Placed with room for the classic frame: its title bar above, its edge below.
  constexpr int edge = platform::Form::kFrameWidthPx / 2;
  EXPECT_GE(f.geometry().top(), platform::Form::kFrameHeightPx - edge);
  EXPECT_LE(f.geometry().bottom() + 1 + edge, 600);
  // The menu bar stays above the scrolled controls, which keep their layout.
  EXPECT_EQ(area->y(), f.MenuBar()->height());
  EXPECT_EQ(f.Client()->size(), QSize(layout.width(), layout.height() - f.MenuBar()->height()));
  EXPECT_TRUE(area->isAncestorOf(bottom));
  // The focus moved to a control out of sight scrolls it into sight, and back.
  bottom->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(area->viewport()->rect().contains(bottom->mapTo(area->viewport(), bottom->rect().bottomRight())));
  top->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(area->viewport()->rect().contains(top->mapTo(area->viewport(), top->rect().topLeft())));
  // Given a screen where it fits, the window has its own size and controls back.
  platform::SetScreenOverride(platform::ScreenSize{1024, 768});
  f.hide();
  f.show();
  EXPECT_EQ(FitArea(&f), nullptr);
  EXPECT_EQ(f.size(), layout);
  EXPECT_EQ(f.Client()->parentWidget(), &f);
  EXPECT_EQ(bottom->parentWidget(), f.Client());
}

// Where a window scrolls it opens at its top, though the program put the focus on a control below
// the view; the view follows the focus as the student moves it with Tab, and opens at the top again.
TEST(ScreenFit, AScrolledWindowOpensAtItsTopAndFollowsOnlyTheStudentsMoves) {
  kwtest::Seams seams;
  platform::SetScreenOverride(platform::ScreenSize{1024, 600});
  platform::Form f;
  f.SetFormBounds(0, 0, 13380, 10635);
  auto* top = new QPushButton("top", f.Client());
  top->setGeometry(10, 10, 80, 20);
  auto* bottom = new QPushButton("bottom", f.Client());
  bottom->setGeometry(780, 640, 80, 20);
  bottom->setFocus();
  f.show();
  QApplication::setActiveWindow(&f);
  QScrollArea* area = FitArea(&f);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(kwtest::WaitFor([&f] { return QApplication::activeWindow() == &f; }));
  bottom->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(area->viewport()->rect().contains(top->mapTo(area->viewport(), top->rect().topLeft())));
  // The student's Tab to the control below brings it into view.
  ASSERT_TRUE(kwtest::TabTo(top));
  ASSERT_TRUE(kwtest::TabTo(bottom));
  EXPECT_TRUE(area->viewport()->rect().contains(bottom->mapTo(area->viewport(), bottom->rect().bottomRight())));
  EXPECT_GT(area->verticalScrollBar()->value(), 0);
  // Shown again, it starts at its top once more.
  f.hide();
  f.show();
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

// The share of w (of a part of it) that shows in its window, in percent: what lies inside every
// scrolled area and container around it and the window (0 when it is hidden).
int PercentInView(const QWidget* w, QRect part = {}) {
  if (part.isNull()) part = w->rect();
  if (!w->isVisible() || part.width() <= 0 || part.height() <= 0) return 0;
  QRect in = part;
  const QWidget* from = w;
  for (const QWidget* p = w->parentWidget(); p && !from->isWindow(); from = p, p = p->parentWidget()) {
    in = QRect(from->mapTo(p, in.topLeft()), in.size()).intersected(p->rect());
    if (in.isEmpty()) return 0;
  }
  return static_cast<int>(100LL * in.width() * in.height() / (static_cast<long long>(part.width()) * part.height()));
}

// Whether w shows whole in its window: inside every scrolled area around it and the window.
bool ShownWhole(const QWidget* w) { return PercentInView(w) == 100; }

// A control as a message names it: its window and name, and its caption.
std::string What(const QWidget* w) {
  QString caption;
  if (const auto* b = qobject_cast<const QAbstractButton*>(w))
    caption = b->property("caption").isValid() ? b->property("caption").toString() : b->text();
  return kwtest::NameOf(w) + " \"" + caption.simplified().toStdString() + "\"";
}

// The screens of today as the program sees them: the area a desktop scaled as said leaves, in its
// logical pixels.
struct TodaysScreen {
  const char* name;
  platform::ScreenSize logical;
};
const TodaysScreen kTodaysScreens[] = {
    {"1024x600", {1024, 600}},          {"800x600", {800, 600}},
    {"1366x768 at 125 %", {1093, 614}}, {"1280x720 at 150 %", {853, 480}},
    {"2560x1600 at 300 %", {853, 533}},
};

std::string SizeName(platform::ScreenSize s) { return std::to_string(s.widthPx) + "x" + std::to_string(s.heightPx); }

// For the eye: a window as it opens on a screen, among the test artefacts.
void SaveAsShown(QWidget* window, platform::ScreenSize screen, const std::string& what = {}) {
  window->grab().save(QString::fromStdString(kwtest::ArtefactPath("screen-fit-" + SizeName(screen) + "-" +
                                                                  window->objectName().toStdString() + what + ".png")));
}

// The screen warning comes up first on a screen too small for the lessons: wherever it opens, its
// buttons show whole without scrolling, and Return closes it.
TEST(ScreenWarning, ReturnClosesItAndItsButtonsShowOnEverySmallScreen) {
  struct Case {
    const char* screen;
    platform::ScreenSize logical;
  };
  const Case cases[] = {
      {"800x600", {800, 600}},           {"1024x600", {1024, 600}},          {"1366x768 at 125 %", {1093, 614}},
      {"1280x720 at 150 %", {853, 480}}, {"1920x1080 at 200 %", {960, 540}}, {"1024x768", {1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    kwtest::Seams seams;
    platform::SetScreenOverride(c.logical);
    shell::FrmDPIAlert f;
    bool closed = false;
    QObject::connect(&f, &QDialog::accepted, [&closed] { closed = true; });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([&f] { return QApplication::activeWindow() == &f; }));
    EXPECT_LE(f.height(), c.logical.heightPx);
    EXPECT_TRUE(ShownWhole(f.cmdClose));
    EXPECT_TRUE(ShownWhole(f.cmdPrint));
    // What a student reads first is in view: the warning's opening.
    EXPECT_TRUE(ShownWhole(f.picAlert));
    f.grab().save(
        QString::fromStdString(kwtest::ArtefactPath(std::string("screen-warning-") + std::to_string(c.logical.widthPx) +
                                                    "x" + std::to_string(c.logical.heightPx) + ".png")));
    kwtest::PressKey(Qt::Key_Return);
    EXPECT_TRUE(kwtest::WaitFor([&closed] { return closed; }, 2000));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(seams.messages.empty()) << "Return asked " << seams.messages.front().text;
  }
}

// The way on of every window is in view as the window opens, without scrolling, on each screen of
// today: every button of every window (Practice Mode, Test Mode and End Program; Do Problem and the
// way back; every dialog's buttons, the default one among them) and every choice beside them (the
// practice types, the screen warning's versions). Where a window's own layout does not fit, its
// layout for small screens does, or its buttons stay in a strip below what scrolls. The results
// open at their heading with the score in view, though the score has the focus; Proceed, pressed
// where it shows, brings the analysis with its two ways on.
TEST(ScreenFit, EveryWindowsWayOnIsInViewAsItOpens) {
  for (const TodaysScreen& c : kTodaysScreens) {
    SCOPED_TRACE(c.name);
    kwtest::Seams seams;
    platform::SetScreenOverride(c.logical);
    // The screen warning is due on these screens: it has its own test above.
    shell::gMainMenuActivated = -1;
    kwtest::AllForms all;
    std::set<const QWidget*> seen;
    for (QWidget* f : all.forms) {
      SaveAsShown(f, c.logical);
      for (QAbstractButton* b : kwtest::ShownChildren<QAbstractButton>(f)) {
        seen.insert(b);
        EXPECT_EQ(PercentInView(b), 100) << What(b);
      }
      if (auto* results = dynamic_cast<shell::FrmTestResults*>(f)) {
        EXPECT_TRUE(ShownWhole(results->Label2));
        // The summary's last line, "Percent correct", above what stays in view below.
        EXPECT_EQ(PercentInView(results->picSummary), 100);
        ASSERT_TRUE(kwtest::ReachesAt(results->cmdProceed));
        kwtest::ClickAt(results->cmdProceed);
        ASSERT_TRUE(results->picSkillResults->isVisible());
        SaveAsShown(f, c.logical, "-analysis");
        for (QWidget* w : std::initializer_list<QWidget*>{results->Label3, results->picSkillSummary,
                                                          results->cmdMainMenu, results->cmdShowAgain})
          EXPECT_EQ(PercentInView(w), 100) << What(w);
      }
    }
    // The ways on that were cut before were among them.
    const shell::FrmMainMenu& m = shell::frmMainMenu();
    const shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
    for (const QWidget* w : {static_cast<const QWidget*>(m.cmdPractice), static_cast<const QWidget*>(m.cmdTest),
                             static_cast<const QWidget*>(m.cmdExit), static_cast<const QWidget*>(p.cmdDoProblem),
                             static_cast<const QWidget*>(p.cmdMainMenu),
                             static_cast<const QWidget*>(p.chkProblem[records::kProblemTypeCount])})
      EXPECT_EQ(seen.count(w), 1u) << What(w);
  }
}

// The layout for small screens is the window's only where its own does not fit: shown again where
// it fits, every control has its own place back, and on either screen the Tab key goes through the
// controls in the order it always did, the ones held in view below what scrolls among them.
TEST(ScreenFit, WhereTheWindowFitsAgainEveryControlHasItsOwnPlaceAndTabOrder) {
  kwtest::Seams seams;
  const platform::ScreenSize large{1920, 1080}, small{853, 480};
  platform::SetScreenOverride(large);
  shell::gMainMenuActivated = -1;
  kwtest::AllForms all;
  const auto places = [](QWidget* window) {
    std::vector<std::pair<std::string, QRect>> out;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (!w->objectName().startsWith("screenFit") && !w->isWindow())
        out.emplace_back(What(w), QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return std::make_tuple(a.first, a.second.x(), a.second.y()) <
             std::make_tuple(b.first, b.second.x(), b.second.y());
    });
    return out;
  };
  const auto tabOrder = [](QWidget* window) {
    std::vector<std::string> out;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) out.push_back(What(w));
    return out;
  };
  // The explanation's way on held in view below the page while it waits.
  display::frmVNK().cmdProceed->setVisible(true);
  for (QWidget* f : all.forms) {
    SCOPED_TRACE(f->objectName().toStdString());
    const QSize own = f->size();
    const auto ownPlaces = places(f);
    const auto ownOrder = tabOrder(f);
    platform::SetScreenOverride(small);
    f->hide();
    f->show();
    EXPECT_EQ(tabOrder(f), ownOrder);
    // These lay themselves out anew there (the rest scroll, or fit as they are).
    const std::set<std::string> laidAnew = {"frmMainMenu", "frmPracticeMenu", "frmTestResults", "frmDPIAlert",
                                            "frmVNK"};
    if (laidAnew.count(f->objectName().toStdString()) == 1) {
      EXPECT_NE(places(f), ownPlaces);
    }
    platform::SetScreenOverride(large);
    f->hide();
    f->show();
    EXPECT_EQ(f->size(), own);
    EXPECT_EQ(places(f), ownPlaces);
    EXPECT_EQ(tabOrder(f), ownOrder);
  }
}

// On each screen of today an explanation opens at its first line with "Click to Proceed" whole in
// view below the page, where a click at its point or Return goes on; once the explanation is over
// the room the button took goes back to the problem.
using ExplanationOnTodaysScreens = kwtest::WithRealDrivers<kwtest::ModuleTest>;

TEST_F(ExplanationOnTodaysScreens, ClickToProceedIsInViewAsThePageOpens) {
  for (const TodaysScreen& c : kTodaysScreens) {
    SCOPED_TRACE(c.name);
    platform::SetScreenOverride(c.logical);
    // Each screen a run of its own: the last one's keys are long gone.
    platform::ForgetInputMovedOn();
    platform::DefaultRandom draws(20261213u);
    platform::SetRandomSource(&draws);
    int pages = 0, questions = 0;
    kwtest::ExplanationTour tour(
        2,
        [&] {
          display::FrmVNK& f = display::frmVNK();
          if (pages++ == 0) SaveAsShown(&f, c.logical, "-explanation");
          EXPECT_EQ(PercentInView(f.cmdProceed), 100) << "page " << pages;
          if (!kwtest::ReachesAt(f.cmdProceed)) {
            // No click of the student's reaches it: the run is ended here rather than left waiting.
            ADD_FAILURE() << "Click to Proceed is out of reach on page " << pages;
            f.cmdProceed->click();
            return;
          }
          // The page from its first line, the heading above it.
          EXPECT_EQ(PercentInView(f.pnlLesson, QRect(0, 0, f.pnlLesson->width(), 45)), 100);
          EXPECT_EQ(PercentInView(f.picExpWindowScrolling, QRect(0, 0, 400, 54)), 100);
          EXPECT_LE(f.height() + platform::Form::kFrameHeightPx, c.logical.heightPx);
          if (pages == 1) {
            // Return, to the window, presses it as well.
            f.activateWindow();
            ASSERT_TRUE(kwtest::WaitFor([&f] { return QApplication::activeWindow() == &f; }));
            kwtest::PressKey(Qt::Key_Return);
            EXPECT_EQ(shell::gResponse, "1");
          }
        },
        [&] {
          // A question has the whole window below the menu bar, the strip gone with the button.
          ++questions;
          display::FrmVNK& f = display::frmVNK();
          EXPECT_EQ(FitArea(&f)->geometry().bottom() + 1, f.height()) << "question " << questions;
        });
    shell::RunPractice(2);
    platform::SetRandomSource(&random);
    EXPECT_GT(pages, 0);
    EXPECT_EQ(questions, 2);
  }
}

// Whether a part of the explanation page shows whole: inside the viewport's border and in the
// window's view.
bool ShownWholeOnThePage(const display::FrmVNK& f, const QRect& part) {
  const platform::Surface* viewport = f.picExpWindowMain;
  const int b = viewport->BorderPx();
  const QRect inViewport(f.picExpWindowScrolling->mapTo(viewport, part.topLeft()), part.size());
  return viewport->rect().adjusted(b, b, -b, -b).contains(inViewport) && PercentInView(viewport, inViewport) == 100;
}

// The text rows of the explanation page (each a line high, from its first row, as wide as the
// viewport shows it) that show whole, by their tops; and how many rows the page has.
std::set<int> RowsShownWhole(const display::FrmVNK& f) {
  std::set<int> rows;
  const int width = f.picExpWindowMain->InnerWidthPx();
  for (int y = 4; y + 25 <= f.picExpWindowScrolling->height(); y += 25)
    if (ShownWholeOnThePage(f, QRect(0, y, width, 25))) rows.insert(y);
  return rows;
}
int RowsOfThePage(const display::FrmVNK& f) {
  // The viewport's border covers the page's last pixels wherever it is scrolled.
  return (f.picExpWindowScrolling->height() - 2 * f.picExpWindowMain->BorderPx() - 4) / 25;
}

int OuterScroll(QWidget* window) { return FitArea(window) ? FitArea(window)->verticalScrollBar()->value() : 0; }

// The vertical scroll bars that show in a window: its own view's and any control's.
int VerticalBarsShown(QWidget* window) {
  int shown = 0;
  for (const QScrollBar* b : window->findChildren<QScrollBar*>())
    if (b->orientation() == Qt::Vertical && PercentInView(b) > 0) ++shown;
  return shown;
}

// Whether the explanation's top shows whole: the lesson's heading and the viewport's top edge.
bool ExplanationTopShown(const display::FrmVNK& f) {
  const platform::Surface* viewport = f.picExpWindowMain;
  return PercentInView(f.pnlLesson, QRect(0, 0, f.pnlLesson->width(), 45)) == 100 &&
         PercentInView(viewport, QRect(0, 0, viewport->width(), viewport->BorderPx() + 1)) == 100;
}

// The points of the explanation's window that are not the page, in the window's coordinates: where
// a student may turn the wheel and mean the page.
std::vector<std::pair<std::string, QPoint>> BesideThePage(display::FrmVNK& f) {
  const auto in = [&f](const QWidget* w, QPoint at) { return w->mapTo(&f, at); };
  std::vector<std::pair<std::string, QPoint>> points = {
      {"the heading", in(f.pnlLesson, QPoint(f.pnlLesson->width() / 2, 20))},
      {"the lesson's ground left of the page", in(f.pnlLesson, QPoint(8, f.picExpWindowMain->y() + 30))},
      {"the window's right edge", QPoint(f.width() - 6, FitArea(&f)->y() + FitArea(&f)->height() / 2)},
      {"the ground beside Click to Proceed", QPoint(10, in(f.cmdProceed, f.cmdProceed->rect().center()).y())},
      {"the menu bar", QPoint(f.width() - 40, f.MenuBar()->height() / 2)}};
  if (f.picExpWindowHeading->isVisible())
    points.emplace_back("the box above the page", in(f.picExpWindowHeading, f.picExpWindowHeading->rect().center()));
  return points;
}

// Where the screen is too low for the explanation, its viewport ends where the window's view does,
// above "Click to Proceed", and the page scrolls within it by its own bar, keys and wheel, the window
// unscrolled: every line of it comes wholly into view, in every layout. A page written a part at a
// time (type 14) shows each part as it comes.
TEST_F(ExplanationOnTodaysScreens, EveryLineOfThePageComesIntoViewWithinTheWindowsView) {
  struct Layout {
    int type;
    const char* layout;
  };
  const Layout layouts[] = {{2, "scrolling page"},
                            {5, "heading and scrolling page"},
                            {7, "heading and scrolling page, a figure"},
                            {9, "heading, long page"},
                            {14, "page in parts"},
                            {24, "heading and page"}};
  for (const TodaysScreen& c : kTodaysScreens) {
    platform::SetScreenOverride(c.logical);
    for (const Layout& l : layouts) {
      SCOPED_TRACE(std::string(c.name) + ", type " + std::to_string(l.type) + ", " + l.layout);
      platform::ForgetInputMovedOn();
      platform::DefaultRandom draws(20261213u + static_cast<unsigned>(l.type));
      platform::SetRandomSource(&draws);
      int part = 0, explanations = 0;
      kwtest::ExplanationTour tour(
          2,
          [&] {
            display::FrmVNK& f = display::frmVNK();
            QScrollBar& bar = *f.vScrollExpWindow;
            ++part;
            // The viewport, all it shows, and its bar lie whole in the window's view, above the way on.
            EXPECT_EQ(PercentInView(f.picExpWindowMain), 100) << "part " << part;
            EXPECT_LT(f.picExpWindowMain->mapTo(&f, QPoint(0, f.picExpWindowMain->height())).y(),
                      f.cmdProceed->mapTo(&f, QPoint(0, 0)).y());
            EXPECT_EQ(PercentInView(&bar), 100) << "part " << part;
            if (part > 1) {
              // The lines of a later part, written below those read, are shown as they come.
              const QRect last(0, display::gExpY - 25, 100, 25);
              EXPECT_TRUE(ShownWholeOnThePage(f, last)) << "part " << part << ": the line at " << last.y();
              if (explanations == 1)
                SaveAsShown(&f, c.logical, "-explanation-" + std::to_string(l.type) + "-last-part");
              return;
            }
            if (explanations == 1) SaveAsShown(&f, c.logical, "-explanation-" + std::to_string(l.type));
            f.activateWindow();
            ASSERT_TRUE(kwtest::WaitFor([&f] { return QApplication::activeWindow() == &f; }));
            // One scroll: the page's own bar is the only one, and the wheel turned anywhere over the
            // window turns the page, never the window's view.
            EXPECT_TRUE(bar.isVisible());
            EXPECT_EQ(VerticalBarsShown(&f), 1);
            for (const auto& [where, at] : BesideThePage(f)) {
              SCOPED_TRACE("the wheel over " + where);
              const int start = bar.value();
              for (int notch = 1; notch <= 8; ++notch) {
                kwtest::WheelAt(&f, at, -120);
                EXPECT_EQ(bar.value(), std::min(start + notch * 25, bar.maximum()));
                EXPECT_EQ(OuterScroll(&f), 0);
                EXPECT_TRUE(ExplanationTopShown(f));
              }
              kwtest::WheelAt(&f, at, 120);
              EXPECT_EQ(bar.value(), std::min(start + 8 * 25, bar.maximum()) - 25);
            }
            kwtest::PressKey(Qt::Key_Home);
            // Page Down, pressed until the page stops, brings every row of it into view on the way.
            std::set<int> seen;
            for (int presses = 0; presses < 60; ++presses) {
              seen.merge(RowsShownWhole(f));
              const int before = bar.value();
              kwtest::PressKey(Qt::Key_PageDown);
              if (bar.value() == before) break;
            }
            EXPECT_EQ(bar.value(), bar.maximum());
            if (explanations == 1) SaveAsShown(&f, c.logical, "-explanation-" + std::to_string(l.type) + "-end");
            EXPECT_EQ(static_cast<int>(seen.size()), RowsOfThePage(f));
            // The wheel over the page takes it from its top to its end as well; a click in the bar's
            // trough a page step.
            kwtest::PressKey(Qt::Key_Home);
            EXPECT_EQ(bar.value(), 0);
            for (int notches = 0; notches < 200 && bar.value() < bar.maximum(); ++notches)
              kwtest::WheelAt(f.picExpWindowMain, f.picExpWindowMain->rect().center(), -120);
            EXPECT_EQ(bar.value(), bar.maximum());
            kwtest::PressKey(Qt::Key_Home);
            kwtest::ClickAt(&bar, QPoint(bar.width() / 2, bar.height() - bar.width() - 4));
            EXPECT_EQ(bar.value(), bar.pageStep());
            kwtest::PressKey(Qt::Key_Home);
            // The window itself never scrolled.
            EXPECT_EQ(OuterScroll(&f), 0);
          },
          [&] {
            // Where the first box lies below the view, the student's Tab brings it in for the click.
            display::FrmVNK& f = display::frmVNK();
            f.activateWindow();
            ASSERT_TRUE(kwtest::WaitFor([&f] { return QApplication::activeWindow() == &f; }));
            // Once an explanation is over, the window's view scrolls again to what lies below it.
            if (explanations > 0) {
              EXPECT_GT(FitArea(&f)->verticalScrollBar()->maximum(), 0);
              EXPECT_EQ(VerticalBarsShown(&f), 1);
            }
            if (!ShownWhole(f.picAnswer[1])) {
              ASSERT_TRUE(kwtest::TabTo(f.picAnswer[1]));
            }
            part = 0;
            ++explanations;
          });
      shell::RunPractice(l.type);
      platform::SetRandomSource(&random);
      EXPECT_GT(explanations, 0);
    }
  }
}

// Where the form fits, the explanation keeps its own layout: the viewport as high as designed, a
// page that does not scroll without a bar.
TEST_F(ExplanationOnTodaysScreens, WhereTheFormFitsThePageKeepsItsLayout) {
  struct Case {
    int type;
    int viewportHeight;  // the viewport's designed height, less the heading above it
    bool bar;
  };
  const Case cases[] = {{2, 520, true}, {5, 520 - 108, true}, {14, 520, false}, {24, 520 - 108, false}};
  for (const platform::ScreenSize screen : {platform::ScreenSize{1024, 768}, platform::ScreenSize{1920, 1080}}) {
    platform::SetScreenOverride(screen);
    for (const Case& k : cases) {
      SCOPED_TRACE(SizeName(screen) + ", type " + std::to_string(k.type));
      platform::ForgetInputMovedOn();
      platform::DefaultRandom draws(20261213u);
      platform::SetRandomSource(&draws);
      int pages = 0;
      kwtest::ExplanationTour tour(1, [&] {
        display::FrmVNK& f = display::frmVNK();
        ++pages;
        EXPECT_EQ(FitArea(&f), nullptr);
        EXPECT_EQ(f.picExpWindowMain->Height(), k.viewportHeight);
        EXPECT_EQ(f.vScrollExpWindow->isVisible(), k.bar);
        if (pages == 1 && screen.heightPx == 768) SaveAsShown(&f, screen, "-explanation-" + std::to_string(k.type));
      });
      shell::RunPractice(k.type);
      platform::SetRandomSource(&random);
      EXPECT_GT(pages, 0);
    }
  }
}

// ---- Under openbox on the screens of today -----------------------------------------------------

struct SmallScreen {
  const char* name;
  const char* size;
  const char* scale;  // empty: none
};

void PrintTo(const SmallScreen& s, std::ostream* os) { *os << s.name; }

class OnASmallScreen : public ::testing::TestWithParam<SmallScreen> {};

TEST_P(OnASmallScreen, EveryWindowLiesWithinItAndEveryControlIsPressed) {
  kwtest::Desktop desktop;
  desktop.screen = GetParam().size;
  if (*GetParam().scale) desktop.env["QT_SCALE_FACTOR"] = GetParam().scale;
  kwtest::ExpectPassesOnDesktop({.entry = "small-screen",
                                 .timeoutMs = 120000,
                                 .desktop = desktop,
                                 .marker = "End Program ended the program",
                                 .usesXdotool = true});
}

INSTANTIATE_TEST_SUITE_P(Today, OnASmallScreen,
                         ::testing::Values(SmallScreen{"Laptop125", "1366x768", "1.25"},
                                           SmallScreen{"Netbook", "1024x600", ""},
                                           SmallScreen{"Large300", "2560x1600", "3"},
                                           SmallScreen{"Laptop150", "1280x720", "1.5"},
                                           SmallScreen{"Svga", "800x600", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

// A window first lies where the program put it, and comes back there, however often: the main and
// practice menus, left and returned to by real clicks again and again, under each window manager on
// small screens (mutter gives a window it lets go the place of its frame; as a window is framed, the
// toolkit's idea of its place passes the screen's corner) and on a screen where they fit.
struct Returns {
  const char* name;
  kwtest::Desktop::Manager manager;
  const char* size;
  bool fitted;  // the screen is too small for the menus' own size: the program centres them
};

constexpr const char* kCentredVariable = "KW_MENUS_CENTRED";

void PrintTo(const Returns& r, std::ostream* os) { *os << r.name; }

class MenusComingBack : public ::testing::TestWithParam<Returns> {};

TEST_P(MenusComingBack, LieWhereTheyWereEachTime) {
  kwtest::Desktop desktop;
  desktop.manager = GetParam().manager;
  desktop.screen = GetParam().size;
  if (GetParam().fitted) desktop.env[kCentredVariable] = "1";
  kwtest::ExpectPassesOnDesktop({.entry = "menus-come-back",
                                 .timeoutMs = 120000,
                                 .desktop = desktop,
                                 .marker = "End Program ended the program",
                                 .usesXdotool = true});
}

INSTANTIATE_TEST_SUITE_P(UnderTheirWindowManagers, MenusComingBack,
                         ::testing::Values(Returns{"MutterNetbook", kwtest::Desktop::Manager::Mutter, "1024x600", true},
                                           Returns{"MutterSvga", kwtest::Desktop::Manager::Mutter, "800x600", true},
                                           Returns{"MutterLarge", kwtest::Desktop::Manager::Mutter, "1280x1024", false},
                                           Returns{"OpenboxNetbook", kwtest::Desktop::Manager::Openbox, "1024x600",
                                                   true},
                                           Returns{"OpenboxSvga", kwtest::Desktop::Manager::Openbox, "800x600", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

}  // namespace screen_fit_test

// ---- The copy of the program on the small screen -------------------------------------------------

namespace kwtest {

namespace screen_fit_test {

using namespace ::screen_fit_test;

using shell::FrmCorrect;

int gFailures = 0;

QElapsedTimer gClock;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s (%lld ms)\n", ok ? "ok" : "FAILED", what.c_str(), gClock.elapsed());
  if (!ok) ++gFailures;
}

// The point of the screen in the X server's pixels.
QPoint Physical(const QWidget* w, QPoint at) { return XView().OnScreen(w, at); }

bool Xdotool(const QStringList& args) { return QProcess::execute("xdotool", args) == 0; }

void MoveTo(QPoint g) { Xdotool({"mousemove", "--sync", QString::number(g.x()), QString::number(g.y())}); }

// The area the window manager leaves to windows and the frame it put around w, both in the X
// server's pixels as the server has them: the toolkit's frame margins can lag a reparenting.
QRect WorkArea(QWidget* w) {
  XView x;
  const std::vector<std::uint32_t> a = x.Property(x.Root(), "_NET_WORKAREA");
  if (a.size() >= 4)
    return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
  return QRect(QPoint(0, 0), w->screen()->geometry().size() * w->devicePixelRatio());
}

bool WithinScreen(QWidget* w) {
  const QRect frame = XView().Frame(w);
  return frame.isValid() && WorkArea(w).contains(frame);
}

// Where the window lies, frame and all, for the messages.
std::string Where(const QWidget* w) {
  const QRect g = XView().Frame(w);
  return " (" + std::to_string(g.width()) + " x " + std::to_string(g.height()) + " at " + std::to_string(g.x()) + ", " +
         std::to_string(g.y()) + " px)";
}

// Waits for cond, then says where the window lies: once the wait is over, not before it.
void CheckWhere(const std::function<bool()>& cond, const std::string& what, const QWidget* window) {
  const bool ok = WaitFor(cond);
  Check(ok, what + Where(window));
}

// Whether w's centre shows in its window: inside every scrolled area around it.
bool Shown(QWidget* w) {
  const QPoint c = w->rect().center();
  for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (!p->rect().contains(w->mapTo(p, c))) return false;
  return w->window()->rect().contains(w->mapTo(w->window(), c));
}

// Whether the top left corner of w (its first line) shows in its window.
bool TopShown(QWidget* w) {
  const QPoint corner(2, 2);
  for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (!p->rect().contains(w->mapTo(p, corner))) return false;
  return w->window()->rect().contains(w->mapTo(w->window(), corner));
}

// As a student would: the real wheel over the window's scroll bars until w shows, then a real
// click at its centre.
void Reach(QWidget* w) {
  // Once the window manager has put the window up where it stays.
  XView x;
  QWidget* window = w->window();
  const bool up = WaitFor([&] { return x.Up(window) && WithinScreen(window); });
  Check(up, "up within the screen" + Where(window) + (up || x.Up(window) ? "" : ", not put up by the window manager"));
  auto* area = w->window()->findChild<QScrollArea*>("screenFitArea", Qt::FindDirectChildrenOnly);
  for (int turn = 0; area && turn < 60 && !Shown(w); ++turn) {
    const QPoint c = w->mapTo(area->viewport(), w->rect().center());
    const QRect view = area->viewport()->rect();
    QScrollBar* bar = c.y() < 0 || c.y() > view.height() ? area->verticalScrollBar() : area->horizontalScrollBar();
    const bool back = bar == area->verticalScrollBar() ? c.y() < 0 : c.x() < 0;
    MoveTo(Physical(bar, bar->rect().center()));
    Xdotool({"click", "--repeat", "4", "--delay", "5", back ? "4" : "5"});
    WaitFor([] { return false; }, 30);
  }
  Check(Shown(w), "reached " + NameOf(w));
  MoveTo(Physical(w, w->rect().center()));
  // A student clicks what shows: a window just closed can linger over it on the X server.
  Check(WaitFor([&] { return x.UnderPointer(window); }), NameOf(w) + " shows under the pointer");
  Xdotool({"click", "1"});
}

// The screen as the X server shows it, for the eye: among the test artefacts, named after the
// screen's size in its own pixels.
void SaveScreen(QWidget* window, const std::string& what) {
  const QSize screen = window->screen()->geometry().size() * window->devicePixelRatio();
  window->screen()->grabWindow(0).save(QString::fromStdString(ArtefactPath(
      "small-screen-" + what + "-" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + ".png")));
}

// The ways on of a window whole in view as it opens, before anything is scrolled.
void CheckInViewAsItOpens(const std::vector<QWidget*>& ways) {
  for (QWidget* w : ways)
    Check(ShownWhole(w), What(w) + " in view as its window opens (" + std::to_string(PercentInView(w)) + " %)");
}

bool DialogOpen() { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); }
bool ProceedShown() {
  return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden() &&
         QApplication::activeModalWidget() == nullptr;
}

// Every window of the program, shown at once: each within the screen once the window manager has
// framed it.
void EveryWindowWithinTheScreen() {
  XView x;
  AllForms all;
  for (QWidget* f : all.forms) {
    const bool up = WaitFor([&] { return x.Up(f) && WithinScreen(f); }, 5000);
    Check(up, f->objectName().toStdString() + " lies within the screen" + Where(f));
  }
}

int RunSmallScreen() {
  gClock.start();
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  // The screen warning is due here; what follows is the windows themselves.
  Check(!shell::LessonsFitScreen(), "the screen warning is due on this screen");
  shell::gMainMenuActivated = 1;
  EveryWindowWithinTheScreen();
  QTemporaryDir dir;
  UseRealDrivers(dir);
  platform::Randomize(20261213);
  shell::FrmMainMenu& m = shell::frmMainMenu();
  shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
  ScriptedStudent student(60);
  auto when = [&student](std::function<bool()> ready, std::function<void()> act) {
    student.When(std::move(ready), std::move(act));
  };
  when([&m, &x] { return m.isVisible() && x.Up(&m); },
       [&m] {
         CheckWhere([&m] { return WithinScreen(&m); }, "the main menu lies within the screen", &m);
         CheckInViewAsItOpens({m.cmdPractice, m.cmdTest, m.cmdExit});
         SaveScreen(&m, "main-menu");
         Reach(m.cmdPractice);
       });
  when([&p] { return p.isVisible(); },
       [&p] {
         CheckInViewAsItOpens(
             {p.cmdDoProblem, p.cmdMainMenu, p.chkProblem[1], p.chkProblem[records::kProblemTypeCount]});
         SaveScreen(&p, "practice-menu");
         Reach(p.chkProblem[1]);
       });
  when([&p] { return p.chkProblem[1]->isChecked(); }, [&p] { Reach(p.cmdDoProblem); });
  // Each answer box, then "Try problem again"; the last box, then the explanation.
  for (int box = 1; box <= 5; ++box) {
    when(AnswerAwaited, [box] {
      display::FrmVNK& f = display::frmVNK();
      if (box == 1) {
        CheckWhere([&f] { return WithinScreen(&f); }, "the problem form lies within the screen", &f);
        Check(TopShown(f.pnlLesson), "the problem form opens at its heading");
        SaveScreen(&f, "problem");
      }
      Reach(f.picAnswer[static_cast<size_t>(box)]);
    });
    when(DialogOpen, [box] {
      CheckWhere([] { return WithinScreen(FrmCorrect::Current()); }, "the verdict dialog lies within the screen",
                 FrmCorrect::Current());
      if (box == 1) SaveScreen(FrmCorrect::Current(), "verdict");
      Reach(FrmCorrect::Current()->cmdOption[box < 5 ? 0 : 2]);
    });
  }
  when(ProceedShown, [] {
    display::FrmVNK& f = display::frmVNK();
    Check(TopShown(f.pnlLesson), "the explanation opens at its first line");
    CheckInViewAsItOpens({f.cmdProceed});
    SaveScreen(&f, "explanation");
    // One scroll: the page's own bar is the only one, and the real wheel turned over the heading,
    // where the window's own bar stood, beside the way on or over the menu bar turns the page, its
    // top staying in the window's view.
    const int bars = VerticalBarsShown(&f);
    Check(bars == 1, "one vertical scroll bar around the explanation (" + std::to_string(bars) + ")");
    QScrollBar& bar = *f.vScrollExpWindow;
    for (const auto& [where, at] : BesideThePage(f)) {
      const int start = bar.value(), want = std::min(start + 8 * 25, bar.maximum());
      MoveTo(Physical(&f, at));
      Xdotool({"click", "--repeat", "8", "--delay", "5", "5"});
      const bool turned = WaitFor([&] { return bar.value() == want; }, 5000);
      Check(turned, "8 notches of the wheel over " + where + " turn the page from " + std::to_string(start) + " to " +
                        std::to_string(want) + " (" + std::to_string(bar.value()) + ")");
      Check(OuterScroll(&f) == 0 && ExplanationTopShown(f),
            "the explanation's top stays in view under the wheel over " + where + " (the window's view scrolled " +
                std::to_string(OuterScroll(&f)) + " px)");
      if (bar.value() == bar.maximum()) {
        // Back to the top, for the next place.
        Xdotool({"click", "--repeat", std::to_string(bar.maximum() / 25 + 1).c_str(), "--delay", "5", "4"});
        WaitFor([&] { return bar.value() == 0; }, 5000);
      }
    }
    SaveScreen(&f, "explanation-after-the-wheel");
    Reach(f.cmdProceed);
  });
  when(DialogOpen, [] { Reach(FrmCorrect::Current()->cmdOption[4]); });
  when([&m] { return m.isVisible() && !display::FrmVNKLoaded(); },
       [&m] {
         CheckInViewAsItOpens({m.cmdExit});
         Reach(m.cmdExit);
       });
  return RunProgramToItsEnd(student, gFailures, "End Program ended the program");
}

[[maybe_unused]] const bool registered = RegisterChildEntry("small-screen", RunSmallScreen);

// Where a window lies on the screen: its own top left corner, in the X server's pixels.
std::string At(QPoint p) { return std::to_string(p.x()) + ", " + std::to_string(p.y()); }

int RunMenusComeBack() {
  gClock.start();
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  QTemporaryDir dir;
  UseRealDrivers(dir);
  shell::FrmMainMenu& m = shell::frmMainMenu();
  shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
  constexpr int kReturns = 5;
  // Where each menu lay as it first came up, and each time since.
  std::vector<QPoint> mainAt, practiceAt;
  const auto lies = [&x](QWidget* w, std::vector<QPoint>& at, const char* name) {
    CheckWhere([&] { return x.Up(w) && WithinScreen(w); }, std::string(name) + " up within the screen", w);
    const auto here = [&x, w] { return x.OnScreen(w, QPoint(0, 0)); };
    if (at.empty()) {
      at.push_back(here());
      // Fitted to the screen, it first lies where the program put it, and stays there: centred, not
      // in the corner its frame passed on the way.
      if (std::getenv(kCentredVariable) != nullptr) {
        const QPoint off = XView().Frame(w).center() - WorkArea(w).center();
        Check(std::abs(off.x()) <= 12 && std::abs(off.y()) <= 12,
              std::string(name) + " first up centred on the screen (" + At(off) + " px from the centre)");
      }
      return;
    }
    // The window manager puts it where it puts it at once; a wait lets a late move show.
    const bool same = WaitFor([&] { return here() == at.front(); }, 1500);
    at.push_back(here());
    std::string was;
    for (const QPoint& a : at) was += (was.empty() ? "" : "; ") + At(a);
    Check(same,
          std::string(name) + " came back where it was, return " + std::to_string(at.size() - 1) + " (" + was + ")");
  };
  ScriptedStudent student(90);
  for (int i = 0; i <= kReturns; ++i) {
    student.When([&m, &x] { return m.isVisible() && x.Up(&m); },
                 [&, i] {
                   lies(&m, mainAt, "the main menu");
                   Reach(i < kReturns ? m.cmdPractice : m.cmdExit);
                 });
    if (i == kReturns) break;
    student.When([&p, &x] { return p.isVisible() && x.Up(&p); },
                 [&] {
                   lies(&p, practiceAt, "the practice menu");
                   Reach(p.cmdMainMenu);
                 });
  }
  return RunProgramToItsEnd(student, gFailures, "End Program ended the program");
}

[[maybe_unused]] const bool registeredReturns = RegisterChildEntry("menus-come-back", RunMenusComeBack);

}  // namespace screen_fit_test

}  // namespace kwtest
