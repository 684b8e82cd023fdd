// The problem form's handlers and the services of the problem cycle: answer clicks, the waits,
// clearing and headings, the explanation layouts and the verdict dialog.
#include "support/ChildProcess.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace cycle_services_test {

using namespace shell;
using display::FrmVNK;
using platform::Surface;

namespace {

class CycleServices : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProblemForm();
    display::frmVNK().show();
  }
  void TearDown() override { UnloadProblemForm(); }
  FrmVNK& f() { return display::frmVNK(); }
  kwtest::Seams seams;
};

// A font's size in pixels at 96 dpi: the platform keeps point sizes that the font has (20 pt
// reads back as 20.25), so sizes are compared as the pixels they draw.
long Px(double points) { return std::lround(points * 96 / 72); }

// Every box, graph and picture that ClearProblemWindow must hide.
std::vector<QWidget*> Figures(FrmVNK& f) {
  std::vector<QWidget*> all;
  for (size_t i = 1; i <= 5; ++i) {
    all.push_back(f.picAnswer[i]);
    all.push_back(f.picGraph2D[i]);
  }
  all.push_back(f.picGalleryImage[1]);
  all.push_back(f.picGalleryImage[2]);
  all.push_back(f.picGraph);
  all.push_back(f.PicGraph2);
  all.push_back(f.picGraphExp);
  return all;
}

TEST_F(CycleServices, AnswerBoxClickAnswersByTheClickMode) {
  struct Case {
    int mode;
    std::string before, after;
  };
  // Mode 0 comes after an answer was taken: the click must leave that answer alone.
  const Case cases[] = {{1, "0", "C"}, {2, "0", "3"}, {0, "C", "C"}};
  f().picAnswer[3]->setVisible(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gResponse = c.before;
    gAnswerClickMode = c.mode;
    QTest::mouseClick(f().picAnswer[3], Qt::LeftButton);
    EXPECT_EQ(gResponse, c.after);
    EXPECT_EQ(gAnswerClickMode, 0);
  }
}

TEST_F(CycleServices, SecondClickInTheSameYieldIsIgnored) {
  for (size_t i = 1; i <= 5; ++i) f().picAnswer[i]->setVisible(true);
  gAnswerClickMode = 1;
  for (size_t box : {3u, 5u}) {
    Surface* s = f().picAnswer[box];
    const QPointF at(5, 5);
    QApplication::postEvent(s, new QMouseEvent(QEvent::MouseButtonPress, at, s->mapToGlobal(at), Qt::LeftButton,
                                               Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(s, new QMouseEvent(QEvent::MouseButtonRelease, at, s->mapToGlobal(at), Qt::LeftButton,
                                               Qt::NoButton, Qt::NoModifier));
  }
  WaitForAnswer();
  EXPECT_EQ(gResponse, "C");
  EXPECT_EQ(gAnswerClickMode, 0);
  QApplication::processEvents();
  EXPECT_EQ(gResponse, "C");
}

// Showing the loaded form clears the lesson panel once; coming back to the window later must
// not wipe the question.
TEST(ProblemFormActivate, ClearsOnTheFirstShowOnly) {
  kwtest::Seams seams;
  LoadProblemForm();
  FrmVNK& f = display::frmVNK();
  display::SetTextPos(3, 1);
  display::PrintRichText("left from before");
  f.show();
  EXPECT_EQ(f.pnlLesson->Transcript().Text(), "");
  display::PrintRichText("the question");
  f.hide();
  f.show();
  f.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(f.pnlLesson->Transcript().Text(), "the question");
  UnloadProblemForm();
}

TEST_F(CycleServices, ProceedButtonShowsOnlyDuringTheWait) {
  QPushButton* proceed = f().cmdProceed;
  EXPECT_TRUE(proceed->isHidden());
  int ticks = 0;
  bool shownDuringWait = false;
  // An unrelated event first: the wait must go on until the button itself is clicked.
  QTimer::singleShot(0, [&] { ++ticks; });
  QTimer::singleShot(20, [&] {
    shownDuringWait = !proceed->isHidden();
    QTest::mouseClick(proceed, Qt::LeftButton);
  });
  WaitForProceed();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(shownDuringWait);
  EXPECT_EQ(gResponse, "1");
  EXPECT_TRUE(proceed->isHidden());
}

TEST_F(CycleServices, ScrollBarSlidesThePageUp) {
  SetUpExplanationWindow(ExplanationWindow::Scrolling, 26, 4);
  Surface& page = *f().picExpWindowScrolling;
  const int y0 = page.geometry().y();
  f().vScrollExpWindow->setValue(50);
  EXPECT_DOUBLE_EQ(page.Top(), -50);
  EXPECT_EQ(page.geometry().y(), y0 - 50);
  f().vScrollExpWindow->setValue(0);
  EXPECT_EQ(page.geometry().y(), y0);
}

TEST_F(CycleServices, ClearHidesFiguresAndPutsTheCursorUnderTheHeading) {
  SetUpExplanationWindow(ExplanationWindow::HeadedScrolling, 20, 4);
  for (QWidget* w : Figures(f())) w->setVisible(true);
  display::SetLessonFont("Arial", false, 12);
  display::SetTextPos(10, 7);
  display::PrintRichText("old question");
  display::ExpPrintRichText("old explanation");
  f().picExpWindowHeading->TextOutPx(8, 4, "old heading");

  ClearProblemWindow();

  for (QWidget* w : Figures(f())) EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_EQ(f().pnlLesson->Transcript().Text(), "");
  for (Surface* s : {f().picExpWindowMain, f().picExpWindowHeading, f().picExpWindowScrolling}) {
    EXPECT_EQ(s->Transcript().Text(), "") << s->Name();
    // Clearing leaves the window's visibility to HideExplanationWindow.
    EXPECT_TRUE(s->Shown()) << s->Name();
  }
  EXPECT_EQ(f().pnlLesson->FontName(), "Courier New");
  EXPECT_EQ(Px(f().pnlLesson->FontSize()), Px(20));
  EXPECT_TRUE(f().pnlLesson->FontBold());
  EXPECT_EQ(f().pnlLesson->ForeColor(), platform::kWhite);

  display::PrintRichText("next");
  const auto& printed = f().pnlLesson->Transcript().Printed();
  ASSERT_EQ(printed.size(), 1u);
  // Row 3, column 1: x = 16, y = 5 + 25.
  EXPECT_EQ(printed[0].x, 16);
  EXPECT_EQ(printed[0].y, 30);
}

TEST_F(CycleServices, HeadingsReadAsTheStudentSeesThem) {
  struct Case {
    int mode;  // -1: the explanation heading
    std::string text;
  };
  const Case cases[] = {{1, "TEST PROBLEM NUMBER 3"},
                        {0, "PROBLEM TYPE 12"},
                        {2, "PROBLEM TYPE 12"},
                        {-1, "EXPLANATION: PROBLEM TYPE 12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearProblemWindow();
    if (c.mode < 0)
      PrintExplanationHeading(12);
    else
      PrintProblemHeading(c.mode, 12, 3);
    Surface& lesson = *f().pnlLesson;
    ASSERT_EQ(lesson.Transcript().Printed().size(), 1u);
    EXPECT_EQ(lesson.Transcript().Printed()[0].text, c.text);
    // Row 2, in cyan, centred across the panel.
    EXPECT_EQ(lesson.Transcript().Printed()[0].y, 5);
    const QImage& img = lesson.Image();
    int first = img.width(), last = -1;
    for (int y = 5; y < 45; ++y)
      for (int x = 0; x < img.width(); ++x)
        if (kwtest::ColorAt(img, x, y) == platform::kCyan) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    ASSERT_GE(last, first);
    EXPECT_NEAR(first, img.width() - 1 - last, 4);
    // The lesson font is back for the question.
    EXPECT_EQ(lesson.FontName(), "Courier New");
    EXPECT_EQ(Px(lesson.FontSize()), Px(20));
  }
}

TEST_F(CycleServices, ProblemFormLoadSetsMetricsAndAnswerBoxFonts) {
  gReturnToMainMenu = 1;
  display::gCellWidth = 9;
  InitProblemWindow();
  EXPECT_EQ(gReturnToMainMenu, 0);
  EXPECT_EQ(display::gCellWidth, 16);
  EXPECT_EQ(display::gCellHeight, 25);
  EXPECT_EQ(display::gLessonMarginX, 16);
  EXPECT_EQ(display::gLessonMarginY, 5);
  struct Case {
    int reduction;  // -1: as InitProblemWindow leaves them
    double size;
  };
  for (const Case& c : {Case{-1, 18}, Case{0, 20}, Case{3, 17}}) {
    if (c.reduction >= 0) SetAnswerBoxFontSize(c.reduction);
    for (size_t i = 1; i <= 5; ++i) {
      const Surface& box = *f().picAnswerBox[i];
      EXPECT_EQ(box.FontName(), "Courier New");
      EXPECT_TRUE(box.FontBold());
      EXPECT_EQ(Px(box.FontSize()), Px(c.size)) << "reduction " << c.reduction << ", box " << i;
      EXPECT_TRUE(box.isHidden());
    }
  }
}

TEST_F(CycleServices, HideExplanationWindowHidesEveryPartAndWhitensTheFigure) {
  SetUpExplanationWindow(ExplanationWindow::HeadedScrolling, 20, 4);
  f().picGraphExp->SetBackColor(platform::kGreen);
  f().picGraphExp->setVisible(true);
  HideExplanationWindow();
  for (QWidget* w : std::initializer_list<QWidget*>{f().picExpWindowMain, f().picExpWindowScrolling,
                                                    f().picExpWindowHeading, f().vScrollExpWindow, f().picGraphExp})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_EQ(f().picGraphExp->BackColor(), platform::kWhite);
}

// ---- Explanation layouts ------------------------------------------------------------------

struct Rect {
  double left, top, width, height;
};

struct LayoutCase {
  ExplanationWindow layout;
  int lines, headingLines;
  bool heading;
  Rect headingBox;
  Rect viewport;
  double pageWidth, pageHeight;
  bool bar;
  Rect barBox;
  int barMax;
};

void ExpectRect(const Rect& want, double left, double top, double width, double height) {
  EXPECT_DOUBLE_EQ(left, want.left);
  EXPECT_DOUBLE_EQ(top, want.top);
  EXPECT_DOUBLE_EQ(width, want.width);
  EXPECT_DOUBLE_EQ(height, want.height);
}

TEST_F(CycleServices, ExplanationLayoutsPlaceWindowPageAndScrollBar) {
  const LayoutCase cases[] = {
      {ExplanationWindow::Scrolling, 26, 4, false, {}, {20, 45, 615, 520}, 615, 675, true, {635, 45, 17, 520}, 155},
      {ExplanationWindow::HeadedScrolling,
       20,
       4,
       true,
       {20, 45, 632, 108},
       {20, 153, 615, 412},
       615,
       525,
       true,
       {635, 153, 17, 412},
       113},
      {ExplanationWindow::HeadedPage, 20, 4, true, {20, 45, 632, 108}, {20, 153, 632, 412}, 632, 412, false, {}, 0},
      {ExplanationWindow::Page, 26, 4, false, {}, {20, 45, 632, 520}, 632, 520, false, {}, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(static_cast<int>(c.layout)));
    // Start each layout from a hidden window, as every explanation does.
    HideExplanationWindow();
    f().vScrollExpWindow->setValue(f().vScrollExpWindow->maximum());
    display::gExpX = display::gExpY = 0;
    display::gExpCharWidth = display::gExpLineHeight = display::gExpMarginX = 0;
    display::gExpTextColor = platform::kWhite;

    SetUpExplanationWindow(c.layout, c.lines, c.headingLines);

    Surface& heading = *f().picExpWindowHeading;
    Surface& viewport = *f().picExpWindowMain;
    Surface& page = *f().picExpWindowScrolling;
    QScrollBar& bar = *f().vScrollExpWindow;
    EXPECT_EQ(heading.Shown(), c.heading);
    if (c.heading) ExpectRect(c.headingBox, heading.Left(), heading.Top(), heading.Width(), heading.Height());
    EXPECT_TRUE(viewport.Shown());
    ExpectRect(c.viewport, viewport.Left(), viewport.Top(), viewport.Width(), viewport.Height());
    EXPECT_TRUE(page.Shown());
    ExpectRect({0, 0, c.pageWidth, c.pageHeight}, page.Left(), page.Top(), page.Width(), page.Height());
    EXPECT_EQ(!bar.isHidden(), c.bar);
    if (c.bar) {
      const platform::Bounds b = platform::GetBounds(&bar);
      ExpectRect(c.barBox, b.left, b.top, b.width, b.height);
      EXPECT_EQ(bar.minimum(), 0);
      EXPECT_EQ(bar.maximum(), c.barMax);
      EXPECT_EQ(bar.value(), 0);
      EXPECT_EQ(bar.pageStep(), 22);
      EXPECT_EQ(bar.singleStep(), 1);
    }
    for (Surface* s : {&viewport, &page}) {
      EXPECT_EQ(s->FontName(), "Courier New");
      EXPECT_TRUE(s->FontBold());
      EXPECT_EQ(Px(s->FontSize()), Px(20));
      EXPECT_EQ(s->ForeColor(), platform::kBlack);
    }
    EXPECT_FALSE(page.FontItalic());
    // The next explanation print starts on the page's second line, in black.
    EXPECT_EQ(display::gExpX, 8);
    EXPECT_EQ(display::gExpY, 29);
    EXPECT_EQ(display::gExpTextColor, platform::kBlack);
    EXPECT_EQ(display::gExpCharWidth, 16);
    EXPECT_EQ(display::gExpLineHeight, 25);
    EXPECT_EQ(display::gExpMarginX, 8);
  }
}

TEST_F(CycleServices, ScrollingPageGrowsToTheLastLineWrittenAndTheBarReachesIt) {
  struct Case {
    ExplanationWindow layout;
    int lines, headingLines;
    double row;         // the row the module writes last
    double pageHeight;  // the page then
  };
  constexpr ExplanationWindow kScrolling = ExplanationWindow::Scrolling, kHeaded = ExplanationWindow::HeadedScrolling;
  // A page holds the lines it was set up for; a line written further down adds a line of page
  // under it, one written further still as many as it needs.
  const Case cases[] = {
      {kScrolling, 26, 4, 26, 675}, {kScrolling, 26, 4, 27, 700}, {kScrolling, 26, 4, 30, 775},
      {kHeaded, 20, 4, 20, 525},    {kHeaded, 20, 4, 24, 625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(static_cast<int>(c.layout)) + ", row " + std::to_string(c.row));
    ClearProblemWindow();
    SetUpExplanationWindow(c.layout, c.lines, c.headingLines);
    Surface& page = *f().picExpWindowScrolling;
    const Surface& viewport = *f().picExpWindowMain;
    QScrollBar& bar = *f().vScrollExpWindow;
    bar.setValue(30);
    display::ExpSetTextPos(c.row, 1);
    display::ExpPrintLine("Mg = 12");
    EXPECT_EQ(page.Height(), c.pageHeight);
    // The student's place on the page is kept; the bar's range runs to the page's new end.
    EXPECT_EQ(bar.value(), 30);
    EXPECT_EQ(page.Top(), -30);
    EXPECT_EQ(bar.maximum(), c.pageHeight - viewport.Height());
    // At the end of the range the line stands whole inside the viewport.
    bar.setValue(bar.maximum());
    const int rowTop = 4 + 25 * (static_cast<int>(c.row) - 1);
    const QImage& img = page.Image();
    int ink = 0;
    for (int y = rowTop; y < img.height(); ++y)
      if (kwtest::CountPixels(img, 0, y, img.width() - 1, y, platform::kBlack) > 0) ink = y + 1;
    EXPECT_GT(ink, rowTop + 20);
    EXPECT_LE(ink + page.Top(), viewport.InnerHeightPx());
  }
}

TEST_F(CycleServices, ViewportAloneLayoutLeavesPageAndCursor) {
  HideExplanationWindow();
  display::ExpSetTextPos(7, 3);
  const int x = display::gExpX, y = display::gExpY;
  SetUpExplanationWindow(ExplanationWindow::Viewport, 0, 0);
  const Surface& viewport = *f().picExpWindowMain;
  EXPECT_TRUE(viewport.Shown());
  ExpectRect({20, 45, 632, 520}, viewport.Left(), viewport.Top(), viewport.Width(), viewport.Height());
  EXPECT_FALSE(f().picExpWindowScrolling->Shown());
  EXPECT_TRUE(f().vScrollExpWindow->isHidden());
  EXPECT_EQ(display::gExpX, x);
  EXPECT_EQ(display::gExpY, y);
}

// ---- The verdict dialog -------------------------------------------------------------------

TEST(VerdictDialog, CaptionsAndPlacesOfTheOptions) {
  FrmCorrect d;
  const char* captions[5] = {"Try problem again", "Try a Different   Problem", "See Explanation of Problem",
                             "Return to PRACTICE MODE MENU", "        Return to          MAIN MENU"};
  // The padding that broke two captions on the classic font becomes their line breaks.
  const char* shown[5] = {"Try problem again", "Try a Different\nProblem", "See Explanation of Problem",
                          "Return to PRACTICE MODE MENU", "Return to\nMAIN MENU"};
  const double tops[5] = {400, 1347, 2309, 3255, 4200};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = d.cmdOption[i];
    const QLabel* text = b->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(b->property("caption").toString().toStdString(), captions[i]);
    EXPECT_EQ(text->text().toStdString(), shown[i]);
    const platform::Bounds bb = platform::GetBounds(b);
    EXPECT_DOUBLE_EQ(bb.left, 3000);
    EXPECT_DOUBLE_EQ(bb.top, tops[i]);
    EXPECT_DOUBLE_EQ(bb.width, 2175);
    EXPECT_DOUBLE_EQ(bb.height, 615);
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_EQ(d.windowTitle().toStdString(), " ");
  EXPECT_EQ(d.size(), QSize(364, 343));
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(d.lblInfo1->text().toStdString(), "Your answer is:");
  EXPECT_EQ(d.lblInfo3->text().toStdString(), "Please select one of the choices to the right");
}

TEST_F(CycleServices, EachOptionComesBackInFeedbackChoice) {
  for (int option = 1; option <= 5; ++option) {
    SCOPED_TRACE(option);
    gRetryProblem = option == 1 ? 0 : 1;
    kwtest::ScriptedStudent student(10);
    student.Choose(option);
    ShowAnswerResult(0, 2);
    EXPECT_TRUE(student.Finished());
    EXPECT_EQ(gFeedbackChoice, static_cast<Option>(option));
    EXPECT_EQ(gRetryProblem, option == 1 ? 1 : 0);
  }
}

TEST_F(CycleServices, VerdictShowsPictureWordAndCounters) {
  struct Case {
    int isCorrect;
    int retry;
    const char* verdict;
    long color;
    kwtest::ScriptedStudent::Picture picture;
    int attempted, correct;
  };
  using P = kwtest::ScriptedStudent::Picture;
  // Each case starts from 4 attempted, 2 correct.
  const Case cases[] = {
      {-1, 0, "Correct", platform::kBlue, P::Correct, 5, 3},
      {0, 0, "Incorrect", platform::kRed, P::Incorrect, 5, 2},
      {-1, 1, "Correct", platform::kBlue, P::Correct, 4, 2},
      {0, 1, "Incorrect", platform::kRed, P::Incorrect, 4, 2},
      // Only -1 means right.
      {1, 0, "Incorrect", platform::kRed, P::Incorrect, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.isCorrect) + " retry " + std::to_string(c.retry));
    gProbsAttempted = 4;
    gProbsCorrect = 2;
    gRetryProblem = c.retry;
    f().lblSelectBest->setVisible(true);
    kwtest::ScriptedStudent student(10);
    student.Choose(2);
    ShowAnswerResult(c.isCorrect, 2);
    ASSERT_EQ(student.dialogs.size(), 1u);
    const auto& seen = student.dialogs[0];
    EXPECT_TRUE(seen.verdictShown);
    EXPECT_EQ(seen.verdict, c.verdict);
    EXPECT_EQ(seen.verdictColor, c.color);
    EXPECT_EQ(seen.picture, c.picture);
    EXPECT_EQ(seen.enabled, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(gProbsAttempted, c.attempted);
    EXPECT_EQ(gProbsCorrect, c.correct);
    EXPECT_EQ(
        f().lblPracticeResults->text().toStdString(),
        " Practice Probs Attempted: " + std::to_string(c.attempted) + "  Correct: " + std::to_string(c.correct) + " ");
    EXPECT_TRUE(f().lblSelectBest->isHidden());
  }
}

// The counter line is wider than its label: it must break onto a second line, not be cut off.
// Counts up to two digits keep the counter on one line; wider ones break at a blank and still
// fit the label's two lines.
TEST_F(CycleServices, CounterLineFitsItsLabel) {
  QLabel& label = *f().lblPracticeResults;
  EXPECT_TRUE(label.isVisible());
  const QRect inner = label.contentsRect();
  const QFontMetrics fm(label.font());
  const struct {
    const char* text;
    bool oneLine;
  } cases[] = {{" Practice Probs Attempted: 12  Correct: 10 ", true},
               {" Practice Probs Attempted: 99  Correct: 99 ", true},
               {" Practice Probs Attempted: 120  Correct: 100 ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    label.setText(c.text);
    EXPECT_EQ(fm.horizontalAdvance(label.text()) <= inner.width(), c.oneLine);
    EXPECT_LE(fm.boundingRect(inner, Qt::TextWordWrap | int(label.alignment()), label.text()).height(), inner.height());
  }
}

TEST_F(CycleServices, OptionsAfterExplanationOfferTwoFourAndFive) {
  kwtest::ScriptedStudent student(10);
  student.Choose(4);
  ShowOptionsAfterExplanation(2);
  ASSERT_EQ(student.dialogs.size(), 1u);
  EXPECT_FALSE(student.dialogs[0].verdictShown);
  EXPECT_EQ(student.dialogs[0].picture, kwtest::ScriptedStudent::Picture::None);
  EXPECT_EQ(student.dialogs[0].enabled, (std::array<bool, 5>{false, true, false, true, true}));
  EXPECT_EQ(gFeedbackChoice, Option::PracticeMenu);
}

TEST_F(CycleServices, EscapeAndCloseLeaveTheDialogOpen) {
  gFeedbackChoice = Option::Explain;
  bool openAfterEscape = false, openAfterClose = false;
  kwtest::ScriptedStudent student(10);
  auto shown = [] { return FrmCorrect::Current() != nullptr && FrmCorrect::Current()->isVisible(); };
  student.When(shown, [] { QTest::keyClick(FrmCorrect::Current(), Qt::Key_Escape); })
      .When(shown,
            [&] {
              openAfterEscape = true;
              FrmCorrect::Current()->close();
            })
      .When(shown, [&] { openAfterClose = true; })
      .Choose(4);
  ShowAnswerResult(-1, 2);
  EXPECT_TRUE(student.Finished());
  EXPECT_TRUE(openAfterEscape);
  EXPECT_TRUE(openAfterClose);
  // Only the option clicked at the end came back.
  EXPECT_EQ(gFeedbackChoice, Option::PracticeMenu);
}

// ---- Waiting costs no CPU -----------------------------------------------------------------

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wait in a fresh copy of the test program, where nothing but the wait runs: work earlier tests
// left in this process (a timer) is no part of what the wait costs. It says its share of one
// processor and exits with 0 when the share is within the bound.
int RunWaitForProceed() {
  kwtest::FreshRun();
  kwtest::Seams seams;
  LoadProblemForm();
  FrmVNK& f = display::frmVNK();
  f.show();
  QApplication::processEvents();
  QTimer::singleShot(2000, Qt::PreciseTimer, [&f] { kwtest::ClickAt(f.cmdProceed); });
  const double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds();
  WaitForProceed();
  const double cpu = ProcessCpuSeconds() - cpu0, wall = WallSeconds() - wall0;
  UnloadProblemForm();
  std::printf("waiting %.3f s used %.3f s of processor time\n", wall, cpu);
  // Well under 2 % on a quiet machine; the bound leaves room for a noisy one.
  return wall >= 1.9 && cpu / wall < 0.10 ? 0 : 1;
}

[[maybe_unused]] const bool waitRegistered = kwtest::RegisterChildEntry("wait-for-proceed", RunWaitForProceed);

TEST_F(CycleServices, WaitingForProceedUsesAlmostNoCpu) {
  const kwtest::ProgramOutcome run = kwtest::RunChildEntryProcess("wait-for-proceed");
  EXPECT_TRUE(run.exited && run.code == 0) << run.out << run.err;
}

}  // namespace

namespace {

// A verdict dialog deleted while it is on screen (a form torn down with its window) must not stay
// the current one: the next look at the current dialog would read a deleted window.
TEST(VerdictDialog, ADialogDeletedWhileShownIsNoLongerCurrent) {
  auto* d = new FrmCorrect;
  d->show();
  ASSERT_EQ(FrmCorrect::Current(), d);
  delete d;
  EXPECT_EQ(FrmCorrect::Current(), nullptr);
}

}  // namespace

}  // namespace cycle_services_test
