// Every step by keyboard: keys on the problem form, Enter on the focused button, the focus mark
// that only the keyboard brings up, and the guard against a held or hurried key.
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "platform/Desktop.h"
#include "platform/FormKit.h"
#include "platform/Program.h"
#include "records/ProblemTypes.h"
#include "records/SignIn.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"
#include "support/DataFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace keyboard_test {

using namespace display;

namespace {

// The rows of a grab whose whole inner span (margin px in from both sides) is the focus mark's colour.
int MarkRows(const QImage& img, int margin) {
  int rows = 0;
  for (int y = 0; y < img.height(); ++y)
    if (kwtest::AllPixels(img, margin, y, img.width() - 1 - margin, y, platform::kFocusMark)) ++rows;
  return rows;
}

QImage Grab(QWidget* w) { return w->grab().toImage(); }

// ---- The answer boxes ---------------------------------------------------------------------------

class AnswerBoxKeys : public kwtest::ProblemFormTest {
 protected:
  // Boxes 1..shown up, as a problem shows them, the form in front; chosen notes what a key chose.
  void ShowBoxes(int shown) {
    gChoiceCount = shown;
    picAnswerSetParameters(2, 14.5, 1, 21, 0, 19, 80, 8);
    ShowAnswerBoxes();
    for (int i = shown + 1; i <= 5; ++i) form().picAnswer[static_cast<size_t>(i)]->setVisible(false);
    form().onAnswerClick = [this](int i) { chosen.push_back(i); };
    form().show();
    form().activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([this] { return QApplication::activeWindow() == &form(); }));
  }
  platform::Surface& box(int i) { return *form().picAnswer[static_cast<size_t>(i)]; }
  std::vector<int> chosen;
};

TEST_F(AnswerBoxKeys, LettersAndNumbersChooseTheirShownBoxOnly) {
  ShowBoxes(4);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, {1}},
      {Qt::Key_C, Qt::ShiftModifier, {3}},
      {Qt::Key_4, Qt::NoModifier, {4}},
      {Qt::Key_2, Qt::KeypadModifier, {2}},
      // Box E is not shown: a key for it does what a click there would, nothing.
      {Qt::Key_E, Qt::NoModifier, {}},
      {Qt::Key_5, Qt::NoModifier, {}},
      {Qt::Key_F, Qt::NoModifier, {}},
      {Qt::Key_B, Qt::ControlModifier, {}},
      {Qt::Key_B, Qt::AltModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
    chosen.clear();
    kwtest::PressKey(c.key, c.mods);
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(AnswerBoxKeys, TabAndArrowsMoveAMarkThatEnterAndSpaceChoose) {
  ShowBoxes(5);
  // The window may come up with a box focused unseen: Enter chooses nothing, and the first Tab
  // starts at the first box.
  box(4).setFocus(Qt::ActiveWindowFocusReason);
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_TRUE(chosen.empty());
  kwtest::PressKey(Qt::Key_Tab);
  EXPECT_EQ(form().FocusedAnswerBox(), 1);
  kwtest::PressKey(Qt::Key_Down);
  EXPECT_EQ(form().FocusedAnswerBox(), 3);
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{3});
  // Tab keeps the reading order.
  kwtest::PressKey(Qt::Key_Tab);
  kwtest::PressKey(Qt::Key_Space);
  EXPECT_EQ(chosen, (std::vector<int>{3, 4}));
  kwtest::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form().FocusedAnswerBox(), 3);
  // Unseen again (the window came up anew): the first Left starts at the last shown box.
  box(5).setVisible(false);
  form().setAttribute(Qt::WA_KeyboardFocusChange, false);
  box(2).setFocus(Qt::ActiveWindowFocusReason);
  kwtest::PressKey(Qt::Key_Left);
  EXPECT_EQ(form().FocusedAnswerBox(), 4);
  EXPECT_TRUE(platform::ShowsKeyboardFocus(box(4)));
}

// An arrow moves the mark to the box that lies that way on the screen, in every arrangement of
// the boxes the modules use: the nearest beyond the box's own row (or column), one straight that
// way before one aside; where none lies that way the mark stays.
TEST_F(AnswerBoxKeys, ArrowsMoveTheMarkTheWayTheyPoint) {
  struct Arrangement {
    const char* name;
    int layout;
    double row1, col1, col2, col3, width, height, gap;
  };
  const Arrangement oneColumn{"one column", 1, 11, 3, 0, 0, 35, 50, 15};
  const Arrangement twoColumns{"two columns", 2, 16.5, 1, 21, 0, 16, 50, 27};
  // E lies below, between the columns but nearer the right one.
  const Arrangement fifthCentred{"two columns, E centred", 3, 16.5, 1, 21, 0, 16, 50, 27};
  const Arrangement threeAndTwo{"three over two", 4, 16.5, 3, 16, 29, 10, 90, 20};
  struct Case {
    const Arrangement& at;
    int shown;
    int from;
    Qt::Key key;
    int to;
  };
  // clang-format off
  const Case cases[] = {
      {oneColumn, 5, 1, Qt::Key_Down, 2},     {oneColumn, 5, 3, Qt::Key_Up, 2},
      {oneColumn, 5, 1, Qt::Key_Right, 1},    {oneColumn, 5, 5, Qt::Key_Down, 5},
      {oneColumn, 4, 4, Qt::Key_Down, 4},
      {twoColumns, 5, 1, Qt::Key_Down, 3},    {twoColumns, 5, 1, Qt::Key_Right, 2},
      {twoColumns, 5, 2, Qt::Key_Down, 4},    {twoColumns, 5, 4, Qt::Key_Left, 3},
      {twoColumns, 5, 3, Qt::Key_Up, 1},      {twoColumns, 5, 4, Qt::Key_Down, 5},
      {twoColumns, 5, 5, Qt::Key_Up, 3},      {twoColumns, 5, 2, Qt::Key_Right, 2},
      {twoColumns, 5, 5, Qt::Key_Right, 4},   {twoColumns, 4, 3, Qt::Key_Down, 3},
      {fifthCentred, 5, 3, Qt::Key_Down, 5},  {fifthCentred, 5, 4, Qt::Key_Down, 5},
      {fifthCentred, 5, 5, Qt::Key_Up, 4},    {fifthCentred, 5, 5, Qt::Key_Left, 3},
      {threeAndTwo, 5, 1, Qt::Key_Right, 2},  {threeAndTwo, 5, 2, Qt::Key_Right, 3},
      {threeAndTwo, 5, 1, Qt::Key_Down, 4},   {threeAndTwo, 5, 2, Qt::Key_Down, 5},
      {threeAndTwo, 5, 3, Qt::Key_Down, 5},   {threeAndTwo, 5, 5, Qt::Key_Up, 2},
      {threeAndTwo, 5, 4, Qt::Key_Right, 5},  {threeAndTwo, 5, 3, Qt::Key_Up, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at.name) + ", " + std::to_string(c.shown) + " shown, from box " +
                 std::to_string(c.from) + " " + QKeySequence(c.key).toString().toStdString());
    gChoiceCount = c.shown;
    picAnswerSetParameters(c.at.layout, c.at.row1, c.at.col1, c.at.col2, c.at.col3, c.at.width, c.at.height, c.at.gap);
    ShowAnswerBoxes();
    for (int i = 1; i <= 5; ++i) box(i).setVisible(i <= c.shown);
    form().show();
    form().activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([this] { return QApplication::activeWindow() == &form(); }));
    form().FocusAnswerBox(c.from);
    kwtest::PressKey(c.key);
    EXPECT_EQ(form().FocusedAnswerBox(), c.to);
    EXPECT_TRUE(platform::ShowsKeyboardFocus(box(c.to)));
  }
}

TEST_F(AnswerBoxKeys, OnlyTheKeyboardBringsUpTheFocusMark) {
  ShowBoxes(5);
  std::array<QImage, 6> before;
  for (int i = 1; i <= 5; ++i) before[static_cast<size_t>(i)] = Grab(&box(i));
  const int inner = platform::Surface::kBorderPx;
  EXPECT_EQ(MarkRows(before[2], inner + 2), 0);
  // A click chooses the box and leaves it as it was drawn.
  kwtest::ClickAt(&box(2));
  EXPECT_EQ(chosen, std::vector<int>{2});
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Grab(&box(i)), before[static_cast<size_t>(i)]) << "box " << i;

  kwtest::PressKey(Qt::Key_Tab);
  ASSERT_EQ(form().FocusedAnswerBox(), 1);
  const QImage marked = Grab(&box(1));
  marked.save(QString::fromStdString(kwtest::ArtefactPath("answer-box-focus-mark.png")));
  // A bold frame just inside the border: its top and bottom rows run the whole width.
  EXPECT_EQ(MarkRows(marked, inner), 2 * platform::kFocusMarkPx);
  for (int x : {inner, marked.width() - 1 - inner})
    EXPECT_TRUE(kwtest::AllPixels(marked, x, inner, x, marked.height() - 1 - inner, platform::kFocusMark));
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(Grab(&box(i)), before[static_cast<size_t>(i)]) << "box " << i;
  // The mark goes with the focus.
  kwtest::PressKey(Qt::Key_Right);
  EXPECT_EQ(Grab(&box(1)), before[1]);
  EXPECT_EQ(MarkRows(Grab(&box(2)), inner), 2 * platform::kFocusMarkPx);
}

// Each paint a widget gets, with the region it paints.
class PaintedRegions : public QObject {
 public:
  explicit PaintedRegions(const std::vector<QWidget*>& watched) {
    for (QWidget* w : watched) w->installEventFilter(this);
  }
  std::map<QObject*, QRegion> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted[watched] += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// Where the focus mark of a box is drawn: a frame of its width just inside the border.
QRegion MarkRing(const platform::Surface& s) {
  const int b = s.BorderPx();
  const QRect r = s.rect().adjusted(b, b, -b, -b);
  return QRegion(r).subtracted(QRegion(
      r.adjusted(platform::kFocusMarkPx, platform::kFocusMarkPx, -platform::kFocusMarkPx, -platform::kFocusMarkPx)));
}

// A focus that comes or goes changes only the mark: where the keyboard moved it, the box repaints the
// ring of its mark alone, and the screen shows the mark where the focus is and nowhere else; moved by
// the program alone (the question taking the focus as it is posed), it repaints nothing. A question
// panel painted and handed to the window system whole each time its window loses the focus to the
// verdict would keep the program waiting on the window system just as a screen reader reads it.
TEST_F(AnswerBoxKeys, AFocusThatComesOrGoesRepaintsOnlyTheMark) {
  ShowBoxes(5);
  QWidget other;
  other.resize(100, 50);
  // What the screen shows of a box: the mark's rows across its inner width.
  const auto shownMarkRows = [this](int i) {
    platform::Surface& b = box(i);
    const QPoint at = b.mapTo(&form(), QPoint(0, 0));
    const QImage shown = form().screen()->grabWindow(form().winId(), at.x(), at.y(), b.width(), b.height()).toImage();
    return MarkRows(shown, platform::Surface::kBorderPx);
  };
  const auto toWindow = [](QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([&w] { return QApplication::activeWindow() == &w; }));
    QApplication::processEvents();
  };
  {
    // Given by the program, before any key: nothing changes on the screen, nothing is repainted.
    PaintedRegions paints({&box(1), &box(2), form().pnlLesson});
    box(2).setFocus(Qt::OtherFocusReason);
    toWindow(other);
    toWindow(form());
    EXPECT_TRUE(paints.painted.empty());
    EXPECT_EQ(shownMarkRows(2), 0);
  }
  kwtest::PressKey(Qt::Key_Tab);
  ASSERT_EQ(form().FocusedAnswerBox(), 1);
  QApplication::processEvents();
  EXPECT_EQ(shownMarkRows(1), 2 * platform::kFocusMarkPx);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> ringed;  // the boxes whose ring is repainted
    int marked;               // the box that shows the mark (0: none)
  };
  const std::vector<Step> steps = {
      {"the window loses the focus to another", [&] { toWindow(other); }, {1}, 0},
      {"the window gets it back", [&] { toWindow(form()); }, {1}, 1},
      {"Tab moves it on", [] { kwtest::PressKey(Qt::Key_Tab); }, {1, 2}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    PaintedRegions paints({&box(1), &box(2), &box(3), form().pnlLesson});
    step.act();
    QApplication::processEvents();
    for (int i = 1; i <= 3; ++i) {
      const bool ringed = std::find(step.ringed.begin(), step.ringed.end(), i) != step.ringed.end();
      const QRegion painted = paints.painted[&box(i)];
      EXPECT_EQ(painted.isEmpty(), !ringed) << "box " << i;
      EXPECT_TRUE(MarkRing(box(i)).subtracted(painted).isEmpty() || !ringed) << "box " << i << ": the ring whole";
      EXPECT_TRUE(painted.subtracted(MarkRing(box(i))).isEmpty()) << "box " << i << ": nothing but the ring";
      EXPECT_EQ(shownMarkRows(i), i == step.marked ? 2 * platform::kFocusMarkPx : 0) << "box " << i;
    }
    EXPECT_TRUE(paints.painted[form().pnlLesson].isEmpty());
  }
}

// Where the problem form does not fit its screen and scrolls, the arrows still move the mark from
// the question through every box, and the marked box is scrolled into view; Page Up and Page Down
// still scroll the view.
struct SmallScreen {
  const char* name;
  platform::ScreenSize size;
};

class AnswerBoxKeysOnASmallScreen : public AnswerBoxKeys, public ::testing::WithParamInterface<SmallScreen> {};

TEST_P(AnswerBoxKeysOnASmallScreen, TheArrowsMoveThroughEveryBoxAndShowIt) {
  platform::SetScreenOverride(GetParam().size);
  ShowBoxes(5);
  auto* area = form().findChild<QScrollArea*>("screenFitArea", Qt::FindDirectChildrenOnly);
  ASSERT_NE(area, nullptr) << "the form fits this screen";
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const auto inView = [area](QWidget* w) {
    const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(shown);
  };
  // The problem opens with the question focused, as it does for a screen reader, at the form's top.
  lesson().setFocus(Qt::ActiveWindowFocusReason);
  ASSERT_EQ(bar->value(), 0);
  const struct {
    Qt::Key key;
    int box;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 4}, {Qt::Key_Left, 3},
               {Qt::Key_Down, 5}, {Qt::Key_Up, 3},    {Qt::Key_Up, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString() + " to box " + std::to_string(step.box));
    kwtest::PressKey(step.key);
    EXPECT_EQ(form().FocusedAnswerBox(), step.box);
    EXPECT_TRUE(platform::ShowsKeyboardFocus(box(step.box)));
    EXPECT_TRUE(inView(&box(step.box)));
  }
  // Return chooses the marked box, as where the form fits.
  kwtest::PressKey(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>{1});
  // The view's own keys still scroll it, and leave the mark where it was.
  bar->setValue(bar->maximum());
  kwtest::PressKey(Qt::Key_PageUp);
  EXPECT_LT(bar->value(), bar->maximum());
  kwtest::PressKey(Qt::Key_PageDown);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(form().FocusedAnswerBox(), 1);
}

void PrintTo(const SmallScreen& s, std::ostream* os) { *os << s.name; }

INSTANTIATE_TEST_SUITE_P(Screens, AnswerBoxKeysOnASmallScreen,
                         ::testing::Values(SmallScreen{"Netbook1024x600", {1024, 600}},
                                           // 1280 x 720 at 150 %, in the logical pixels the program lays out in.
                                           SmallScreen{"Laptop1280x720At150", {853, 480}}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Enter and the mark on buttons ---------------------------------------------------------------

class ButtonKeys : public ::testing::Test {
 protected:
  void TearDown() override { kwtest::FreshRun(); }
  kwtest::Seams seams;
  // Keys come one after another here, faster than a student's; only the guard's own tests wait.
  kwtest::DoubleClickInterval interval{0};
};

// Enter after typing the number starts the test ("Start Test" is the default button); Esc does
// what "Return to Main Menu" does.
TEST_F(ButtonKeys, EnterAndEscInTheTestLengthDialog) {
  struct Case {
    const char* name;
    const char* typed;
    QPushButton* shell::FrmTestMnu2::*focused;  // null: the focus stays in the box
    Qt::Key key;
    bool closes;
    int length;
    int toMenu;
  };
  const Case cases[] = {
      {"Enter in the box", "7", nullptr, Qt::Key_Return, true, 7, 0},
      {"Enter of the keypad in the box", "12", nullptr, Qt::Key_Enter, true, 12, 0},
      {"Esc in the box", "7", nullptr, Qt::Key_Escape, true, 0, 1},
      {"Esc on Start Test", "7", &shell::FrmTestMnu2::cmdStart, Qt::Key_Escape, true, 0, 1},
      {"Enter on Return to Main Menu", "7", &shell::FrmTestMnu2::cmdMenu, Qt::Key_Return, true, 0, 1},
      {"Enter on Start Test", "3", &shell::FrmTestMnu2::cmdStart, Qt::Key_Return, true, 3, 0},
      // Refused as a click on "Start Test" refuses it: the dialog stays.
      {"Enter with too many problems", "99", nullptr, Qt::Key_Return, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seams.messages.clear();
    shell::FrmTestMnu2 dlg;
    dlg.show();
    ASSERT_TRUE(kwtest::WaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));
    ASSERT_TRUE(kwtest::TabTo(dlg.txtNumProbs[1]));
    kwtest::TypeKeys(c.typed);
    if (c.focused) {
      ASSERT_TRUE(kwtest::TabTo(dlg.*c.focused));
    }
    kwtest::PressKey(c.key);
    EXPECT_EQ(dlg.isVisible(), !c.closes);
    EXPECT_EQ(seams.messages.size(), c.closes ? 0u : 1u);
    EXPECT_EQ(shell::gRequestedTestLength, c.length);
    EXPECT_EQ(shell::gReturnToMainMenu, c.toMenu);
  }
}

TEST_F(ButtonKeys, EnterPressesTheFocusedButtonOfAWindowAndAHeldEnterPressesOnce) {
  shell::FrmMainMenu& menu = shell::frmMainMenu();
  menu.show();
  ASSERT_TRUE(kwtest::WaitFor([&menu] { return QApplication::activeWindow() == &menu; }));
  ASSERT_TRUE(kwtest::TabTo(menu.cmdPractice));
  int pressed = 0;
  QObject::connect(menu.cmdPractice, &QPushButton::pressed, [&pressed] { ++pressed; });
  // The repeats reach the practice menu, whose focused "Do Problem" they must not press either.
  kwtest::HoldKey(Qt::Key_Return, 3);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(seams.messages.empty());
  EXPECT_TRUE(shell::frmPracticeMenu().isVisible());
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(ButtonKeys, TheFocusedButtonShowsABoldMarkOnlyOnceTheKeyboardMovedTheFocus) {
  shell::FrmTestMnu2 dlg;
  dlg.show();
  ASSERT_TRUE(kwtest::WaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));
  const QImage plain = Grab(dlg.cmdMenu);
  // Focused by a click: no mark.
  dlg.cmdMenu->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(Grab(dlg.cmdMenu), plain);
  kwtest::PressKey(Qt::Key_Tab);
  ASSERT_TRUE(kwtest::TabTo(dlg.cmdMenu));
  const QImage marked = Grab(dlg.cmdMenu);
  marked.save(QString::fromStdString(kwtest::ArtefactPath("button-focus-mark.png")));
  EXPECT_GE(MarkRows(marked, 8), 2 * platform::kFocusMarkPx);
  EXPECT_EQ(MarkRows(plain, 8), 0);
  EXPECT_TRUE(platform::ShowsKeyboardFocus(*dlg.cmdMenu));

  // The verdict's options carry their captions on a label of their own: the mark shows round it.
  shell::FrmCorrect verdict;
  verdict.show();
  ASSERT_TRUE(kwtest::WaitFor([&verdict] { return QApplication::activeWindow() == &verdict; }));
  ASSERT_TRUE(kwtest::TabTo(verdict.cmdOption[3]));
  verdict.grab().save(QString::fromStdString(kwtest::ArtefactPath("verdict-focus-mark.png")));
  EXPECT_GE(MarkRows(Grab(verdict.cmdOption[3]), 8), 2 * platform::kFocusMarkPx);
  EXPECT_EQ(MarkRows(Grab(verdict.cmdOption[2]), 8), 0);
}

// The control drawn at a pixel ratio, with the window's keyboard use as given.
QImage Rendered(QWidget* w, qreal ratio, bool keyboard) {
  QWidget* window = w->window();
  const bool before = window->testAttribute(Qt::WA_KeyboardFocusChange);
  window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
  QPixmap pixmap(w->size() * ratio);
  pixmap.setDevicePixelRatio(ratio);
  w->render(&pixmap);
  window->setAttribute(Qt::WA_KeyboardFocusChange, before);
  return pixmap.toImage();
}

struct OptionMark {
  int mark = 0;            // pixels the mark added
  int besideInk = 0;       // of them, those next to a pixel of the caption or box
  bool bothSides = false;  // whole columns of the mark left and right of the caption
};

// What the focus mark adds to a check box or option button that the keyboard gave the focus, at a
// pixel ratio, against the control drawn without the focus (plain): every pixel of it that is not
// the ground is ink (the box and its caption).
OptionMark MarkOnOption(QWidget* w, const QImage& plain, qreal ratio, const char* artefact) {
  const QImage marked = Rendered(w, ratio, true);
  marked.save(QString::fromStdString(kwtest::ArtefactPath(artefact)));
  const long ground = kwtest::ColorAt(plain, plain.width() - 1, plain.height() / 2);
  const auto ink = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (plain.rect().contains(x + dx, y + dy) && kwtest::ColorAt(plain, x + dx, y + dy) != ground) return true;
    return false;
  };
  OptionMark seen;
  int inkLeft = plain.width(), inkRight = -1;
  // The caption's ink: right of the box's gap, where a column of ground parts them.
  int x0 = 0;
  while (x0 < plain.width() && kwtest::AllPixels(plain, x0, 0, x0, plain.height() - 1, ground)) ++x0;
  while (x0 < plain.width() && !kwtest::AllPixels(plain, x0, 0, x0, plain.height() - 1, ground)) ++x0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = x0; x < plain.width(); ++x)
      if (kwtest::ColorAt(plain, x, y) != ground) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
  int wholeLeft = 0, wholeRight = 0;
  for (int x = 0; x < marked.width(); ++x) {
    const bool whole = kwtest::AllPixels(marked, x, 0, x, marked.height() - 1, platform::kFocusMark) &&
                       !kwtest::AllPixels(plain, x, 0, x, plain.height() - 1, platform::kFocusMark);
    if (whole && x < inkLeft) ++wholeLeft;
    if (whole && x > inkRight) ++wholeRight;
  }
  seen.bothSides = wholeLeft >= platform::kFocusMarkPx * ratio && wholeRight >= platform::kFocusMarkPx * ratio;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x) {
      // The box itself may show the focus its own way; the mark is what comes in the mark's colour.
      if (kwtest::ColorAt(marked, x, y) != platform::kFocusMark || kwtest::ColorAt(plain, x, y) == platform::kFocusMark)
        continue;
      ++seen.mark;
      if (ink(x, y)) ++seen.besideInk;
    }
  return seen;
}

// The mark of a check box or option button with the keyboard's focus lies around its caption, the
// control's whole height on both sides of it, and never on a pixel of the caption or next to one,
// at a ratio of 1 and 2: brackets and descenders stay clear.
TEST_F(ButtonKeys, AnOptionsFocusMarkLiesAroundItsCaptionNeverOnIt) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  // An option of a group of its own, on the menu's ground.
  auto* group = new QWidget(menu.Client());
  group->setGeometry(20, 600, 200, 16);
  auto* option = new QRadioButton(QStringLiteral("(g) Quantity, jump"), group);
  option->setGeometry(0, 0, 200, 16);
  platform::ApplyFont(option, "MS Sans Serif", 8.25, false);
  menu.show();
  ASSERT_TRUE(kwtest::WaitFor([&menu] { return QApplication::activeWindow() == &menu; }));
  const struct {
    QWidget* control;
    const char* name;
  } cases[] = {{menu.chkProblem[2], "check-box"}, {menu.chkProblem[35], "check-box-35"}, {option, "option"}};
  for (const auto& c : cases) {
    menu.cmdDoProblem->setFocus(Qt::TabFocusReason);
    const QImage plain[2] = {Rendered(c.control, 1, false), Rendered(c.control, 2, false)};
    c.control->setFocus(Qt::TabFocusReason);
    for (const int ratio : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
      const std::string artefact = std::string(c.name) + "-focus-mark-" + std::to_string(ratio) + "x.png";
      const OptionMark seen = MarkOnOption(c.control, plain[ratio - 1], ratio, artefact.c_str());
      EXPECT_TRUE(seen.bothSides);
      EXPECT_GE(seen.mark, 2 * platform::kFocusMarkPx * ratio * c.control->height() * ratio);
      EXPECT_EQ(seen.besideInk, 0);
    }
  }
  // Space checks the box that shows it, as a click does: the first, where Tab enters the types with
  // none chosen.
  ASSERT_TRUE(kwtest::TabTo(menu.chkProblem[1]));
  kwtest::PressKey(Qt::Key_Space);
  EXPECT_TRUE(menu.chkProblem[1]->isChecked());
  EXPECT_EQ(menu.SelectedProblemType, 1);
}

// The practice types act as one group of options, and are one to a screen reader: each a radio
// button; Space on the chosen one changes nothing, so nothing is heard again; the arrows move to
// the type that lies that way and choose it, as in any group of options.
TEST_F(ButtonKeys, ThePracticeTypesAreOneGroupOfOptions) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  ASSERT_TRUE(kwtest::WaitFor([&menu] { return QApplication::activeWindow() == &menu; }));
  const auto box = [&menu](int k) { return menu.chkProblem[static_cast<size_t>(k)]; };
  const auto read = [&box](int k) { return QAccessible::queryAccessibleInterface(box(k)); };
  for (int k = 1; k <= records::kProblemTypeCount; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(read(k), nullptr);
    EXPECT_EQ(read(k)->role(), QAccessible::RadioButton);
    EXPECT_EQ(read(k)->text(QAccessible::Name), box(k)->text());
    EXPECT_TRUE(read(k)->state().checkable);
    EXPECT_FALSE(read(k)->state().checked);
  }
  // Tab enters the types on the first with none chosen; Space chooses it.
  ASSERT_TRUE(kwtest::TabTo(box(1)));
  kwtest::PressKey(Qt::Key_Space);
  EXPECT_TRUE(read(1)->state().checked);
  EXPECT_EQ(menu.SelectedProblemType, 1);
  // Pressed again by key or click, the chosen type stays chosen without a change on the way.
  std::vector<std::unique_ptr<QSignalSpy>> changes;
  for (int k = 1; k <= records::kProblemTypeCount; ++k)
    changes.push_back(std::make_unique<QSignalSpy>(box(k), &QAbstractButton::toggled));
  kwtest::PressKey(Qt::Key_Space);
  kwtest::ClickAt(box(1));
  for (int k = 1; k <= records::kProblemTypeCount; ++k)
    EXPECT_EQ(changes[static_cast<size_t>(k - 1)]->count(), 0) << "type " << k;
  EXPECT_TRUE(box(1)->isChecked());
  EXPECT_EQ(menu.SelectedProblemType, 1);
  // The arrows move and choose; the one chosen before is cleared.
  const int rows = (records::kProblemTypeCount + 1) / 2;
  const struct {
    Qt::Key key;
    int type;
  } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Right, 1 + rows}, {Qt::Key_Left, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
    kwtest::PressKey(step.key);
    EXPECT_TRUE(box(step.type)->hasFocus());
    EXPECT_EQ(menu.SelectedProblemType, step.type);
    int checked = 0;
    for (int k = 1; k <= records::kProblemTypeCount; ++k) checked += box(k)->isChecked();
    EXPECT_EQ(checked, 1);
  }
}

// A group of options in one column answers Left and Right as Up and Down, one in a row Up and Down
// as Left and Right; every arrow moves within it, and stops at its ends.
TEST_F(ButtonKeys, EveryArrowMovesWithinAGroupOfOptionsInALine) {
  platform::FixedForm form;
  form.setFixedSize(400, 300);
  std::vector<QRadioButton*> column, row;
  auto* down = new QWidget(&form);
  down->setGeometry(0, 0, 200, 120);
  for (int i = 0; i < 3; ++i) {
    column.push_back(new QRadioButton(QStringLiteral("Down %1").arg(i), down));
    column.back()->setGeometry(20, 20 + 30 * i, 100, 20);
  }
  auto* across = new QWidget(&form);
  across->setGeometry(20, 200, 360, 40);
  for (int i = 0; i < 3; ++i) {
    row.push_back(new QRadioButton(QStringLiteral("Across %1").arg(i), across));
    row.back()->setGeometry(10 + 110 * i, 10, 100, 20);
  }
  column[0]->setChecked(true);
  row[0]->setChecked(true);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(kwtest::WaitFor([&form] { return QApplication::activeWindow() == &form; }));
  const struct {
    std::vector<QRadioButton*>& group;
    std::vector<std::pair<Qt::Key, int>> steps;
  } cases[] = {
      {column,
       {{Qt::Key_Right, 1},
        {Qt::Key_Down, 2},
        {Qt::Key_Right, 2},
        {Qt::Key_Left, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Left, 0}}},
      {row,
       {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Left, 0}, {Qt::Key_Up, 0}}},
  };
  for (const auto& c : cases) {
    c.group[0]->setFocus(Qt::TabFocusReason);
    for (const auto& [key, to] : c.steps) {
      SCOPED_TRACE(c.group[0]->text().toStdString() + ": " + QKeySequence(key).toString().toStdString());
      kwtest::PressKey(key);
      EXPECT_TRUE(c.group[static_cast<size_t>(to)]->hasFocus());
      EXPECT_TRUE(c.group[static_cast<size_t>(to)]->isChecked());
    }
  }
}

// ---- Tab order ----------------------------------------------------------------------------------

class TabOrder : public ButtonKeys {
 protected:
  // Shows window in front and walks it with Tab from its last control: the names met in turn.
  static std::vector<std::string> TabWalk(QWidget& window, const std::vector<QWidget*>& controls) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    controls.back()->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> met;
    for (size_t i = 0; i < controls.size(); ++i) {
      kwtest::PressKey(Qt::Key_Tab);
      QWidget* f = QApplication::focusWidget();
      met.push_back(f ? f->objectName().toStdString() : "-");
    }
    return met;
  }
  static std::vector<std::string> Names(const std::vector<QWidget*>& controls) {
    std::vector<std::string> names;
    for (QWidget* w : controls) names.push_back(w->objectName().toStdString());
    return names;
  }
};

TEST_F(TabOrder, FollowsTheOrderOnTheScreenInEveryWindow) {
  kwtest::DataFolder folder;
  folder.Write("students.dat", "Ann Lee              5 99");
  struct Case {
    const char* window;
    std::function<std::unique_ptr<QWidget>(std::vector<QWidget*>&)> make;
  };
  const Case cases[] = {
      {"main menu",
       [](std::vector<QWidget*>& order) {
         shell::FrmMainMenu& m = shell::frmMainMenu();
         m.cmdPractice->setObjectName("cmdPractice");
         m.cmdTest->setObjectName("cmdTest");
         m.cmdExit->setObjectName("cmdExit");
         order = {m.cmdPractice, m.cmdTest, m.cmdExit};
         return std::unique_ptr<QWidget>();
       }},
      {"test length",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmTestMnu2>();
         d->cmdStart->setObjectName("cmdStart");
         d->cmdMenu->setObjectName("cmdMenu");
         order = {d->txtNumProbs[1], d->cmdStart, d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"verdict",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmCorrect>();
         order.assign(d->cmdOption.begin(), d->cmdOption.end());
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"test results",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<shell::FrmTestResults>();
         order = {d->List1, d->SummaryLine, d->cmdProceed};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"single-user sign-in",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmLogin>(records::SignInHooks{});
         order = {d->lstStudents, d->cmdLogin, d->cmdSkip};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"network sign-in",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmNetworkLogin>(records::SignInHooks{});
         order = {d->lstClasses, d->lstStudents, d->cmdLogin, d->cmdSkip};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"roster editor",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmStudents>();
         d->Form_Load();
         order = {d->lstStudents, d->cmdStudent[1], d->cmdStudent[2], d->cmdStudent[3], d->cmdStudent[4], d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"records management",
       [](std::vector<QWidget*>& order) {
         auto d = std::make_unique<records::FrmRecords>();
         order = {d->lstStudents,    d->cmdAll[1],      d->cmdAll[2],      d->cmdAll[3],
                  d->cmdSelected[1], d->cmdSelected[2], d->cmdSelected[3], d->cmdMenu};
         return std::unique_ptr<QWidget>(std::move(d));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::vector<QWidget*> order;
    std::unique_ptr<QWidget> owned = c.make(order);
    QWidget& window = *order.front()->window();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    // A student picked by keys from a list enables the buttons that need one.
    if (auto* list = qobject_cast<QListWidget*>(order.front()); list && list->count() > 0) {
      ASSERT_TRUE(kwtest::TabTo(list));
      kwtest::PressKey(Qt::Key_Down);
      EXPECT_EQ(list->currentRow(), 0);
    }
    EXPECT_EQ(TabWalk(window, order), Names(order));
    window.hide();
  }
}

// ---- The guard against a held or hurried key -------------------------------------------------

class KeyGuard : public kwtest::AppRunTest {};

// What test problem n records for box: its letter, or its number in a type answered by number.
std::string AnswerOfBox(size_t n, int box) {
  const bool byLetter = records::TypeRow(shell::gTestProblemTypes[n]).answerBy == records::AnswerBy::Letter;
  return byLetter ? std::string(1, static_cast<char>('A' + box - 1)) : std::to_string(box);
}

void KeyDown(Qt::Key key, const QString& text, bool repeat = false) {
  qt_handleKeyEvent(kwtest::KeyWindow(), QEvent::KeyPress, key, {}, text, repeat);
}
void KeyUp(Qt::Key key, const QString& text, bool repeat = false) {
  qt_handleKeyEvent(kwtest::KeyWindow(), QEvent::KeyRelease, key, {}, text, repeat);
}
// A held key's repeats: pairs of a release and a press, both marked so, then its release.
void RepeatThenRelease(Qt::Key key, const QString& text, int repeats) {
  for (int i = 0; i < repeats; ++i) {
    KeyUp(key, text, true);
    KeyDown(key, text, true);
  }
  KeyUp(key, text);
}

// A key that answers a test problem moves on to the next one, which comes up while the key is
// still held or the student's next tap is on its way: the first keys answer problem n, the rest
// come once problem n + 1 is up (within the double-click interval of the first) and must leave
// it unanswered. Each next problem is then answered by a deliberate press, past the interval.
TEST_F(KeyGuard, AHeldOrTappedKeyAnswersOneTestProblemOnly) {
  struct Case {
    const char* name;
    std::function<void()> first;  // on problem n
    std::function<void()> rest;   // once problem n + 1 is up
    int box;                      // the box the first keys chose
  };
  const Case cases[] = {
      {"b held", [] { KeyDown(Qt::Key_B, "b"); }, [] { RepeatThenRelease(Qt::Key_B, "b", 3); }, 2},
      {"2 held long", [] { KeyDown(Qt::Key_2, "2"); }, [] { RepeatThenRelease(Qt::Key_2, "2", 40); }, 2},
      {"b, then c at once", [] { kwtest::PressKey(Qt::Key_B); }, [] { kwtest::PressKey(Qt::Key_C); }, 2},
      {"d tapped three times", [] { kwtest::PressKey(Qt::Key_D); },
       [] {
         kwtest::PressKey(Qt::Key_D);
         kwtest::PressKey(Qt::Key_D);
       },
       4},
      {"a, Enter and Space on the marked box at once", [] { kwtest::PressKey(Qt::Key_A); },
       [] {
         // A key that only moves the mark passes, repeats too; the keys that choose do not.
         kwtest::HoldKey(Qt::Key_Right, 2);
         kwtest::PressKey(Qt::Key_Return);
         kwtest::PressKey(Qt::Key_Space);
       },
       1},
  };
  const int length = static_cast<int>(std::size(cases)) + 1;
  platform::DefaultRandom rng(2811);
  platform::SetRandomSource(&rng);
  kwtest::ScriptedStudent student(120);
  StartTest(student, length);
  auto awaiting = [](int number) {
    return [number] {
      return kwtest::AnswerAwaited() && shell::gTestProblemNumber == number && !QApplication::activeModalWidget();
    };
  };
  std::vector<std::string> unanswered;
  std::vector<bool> marked;
  // The hurried keys of problem n are judged once all of them are in; the deliberate press on the
  // next problem waits for that, however long sending them took (each key lets the event loop run,
  // where the student's next step could otherwise start).
  int judged = 0;
  auto afterJudged = [&judged, awaiting](int number) {
    return [&judged, number, ready = awaiting(number)] { return judged == number - 1 && ready(); };
  };
  for (int n = 1; n <= length - 1; ++n) {
    const Case& c = cases[n - 1];
    student
        .When(afterJudged(n),
              [&c] {
                kwtest::DoubleClickInterval deliberate(0);
                c.first();
              })
        .When(awaiting(n + 1), [&c, &unanswered, &marked, &judged, n] {
          // Long enough for the next problem to come up on a busy machine.
          kwtest::DoubleClickInterval hurried(60000);
          c.rest();
          QApplication::processEvents();
          if (!(kwtest::AnswerAwaited() && shell::gTestProblemNumber == n + 1 && shell::gTestResultCount == n))
            unanswered.push_back(c.name);
          marked.push_back(display::frmVNK().FocusedAnswerBox() != 0);
          judged = n;
        });
  }
  student.When(afterJudged(length), [] {
    kwtest::DoubleClickInterval deliberate(0);
    kwtest::PressKey(Qt::Key_C);
  });
  LeaveTestResults(student);
  RunUntilDone(student, 60000);
  EXPECT_TRUE(unanswered.empty()) << "answered unseen after: " << (unanswered.empty() ? "" : unanswered.front());
  EXPECT_EQ(shell::gTestResultCount, length);
  for (int n = 1; n < length; ++n) {
    SCOPED_TRACE(cases[n - 1].name);
    EXPECT_EQ(shell::gTestAnswers[static_cast<size_t>(n)], AnswerOfBox(static_cast<size_t>(n), cases[n - 1].box));
  }
  EXPECT_EQ(shell::gTestAnswers[static_cast<size_t>(length)], AnswerOfBox(static_cast<size_t>(length), 3));
  ASSERT_EQ(marked.size(), std::size(cases));
  EXPECT_TRUE(marked.back()) << "the arrow moved the mark";
}

// In practice: a held answer key opens one verdict, and the verdict's option pressed by a held
// Enter brings up one new problem, which the repeats leave unanswered; a held Enter on "Click to
// Proceed" turns one page of type 14's explanation, and a later press the next.
TEST_F(KeyGuard, InPracticeAHeldKeyAnswersOnceAndAHeldEnterTurnsOnePage) {
  platform::DefaultRandom rng(2811);
  platform::SetRandomSource(&rng);
  kwtest::DoubleClickInterval hurried(60000);
  auto dialogOpen = [] { return shell::FrmCorrect::Current() && shell::FrmCorrect::Current()->isVisible(); };
  auto atProceed = [] {
    return display::FrmVNKLoaded() && display::frmVNK().cmdProceed->isVisible() && shell::gResponse == "0";
  };
  auto page = [] { return display::frmVNK().picExpWindowScrolling->Transcript().Text(); };
  bool verdictStayed = false;
  bool newProblemAwaited = false;
  std::vector<std::string> pages;
  bool turnedByRepeats = true;
  kwtest::ScriptedStudent student(120);
  student.When([] { return kwtest::AnswerAwaited(); }, [] { KeyDown(Qt::Key_B, "b"); })
      .When(dialogOpen,
            [&] {
              RepeatThenRelease(Qt::Key_B, "b", 5);
              verdictStayed = shell::FrmCorrect::Current() && shell::gProbsAttempted == 1;
              // "Try a Different Problem", by keys: Tab to it, Enter held.
              ASSERT_TRUE(kwtest::TabTo(shell::FrmCorrect::Current()->cmdOption[1]));
              kwtest::DoubleClickInterval deliberate(0);
              KeyDown(Qt::Key_Return, "\r");
            })
      .When([] { return kwtest::AnswerAwaited(); },
            [&] {
              RepeatThenRelease(Qt::Key_Return, "\r", 5);
              kwtest::HoldKey(Qt::Key_Down, 3);
              RepeatThenRelease(Qt::Key_Return, "\r", 2);
              QApplication::processEvents();
              newProblemAwaited = kwtest::AnswerAwaited() && !shell::FrmCorrect::Current();
              kwtest::DoubleClickInterval deliberate(0);
              kwtest::PressKey(Qt::Key_A);
            })
      .Choose(3)
      .When(atProceed,
            [&] {
              pages.push_back(page());
              kwtest::DoubleClickInterval deliberate(0);
              KeyDown(Qt::Key_Return, "\r");
            })
      .When(atProceed,
            [&] {
              pages.push_back(page());
              RepeatThenRelease(Qt::Key_Return, "\r", 8);
              QApplication::processEvents();
              turnedByRepeats = shell::gResponse != "0";
              kwtest::DoubleClickInterval deliberate(0);
              kwtest::PressKey(Qt::Key_Return);
            })
      .When(atProceed, [&] { pages.push_back(page()); });
  std::function<void()> leave = [&] {
    student.When([&] { return dialogOpen() || atProceed(); },
                 [&] {
                   if (dialogOpen()) {
                     kwtest::ClickAt(shell::FrmCorrect::Current()->cmdOption[3]);
                     return;
                   }
                   kwtest::ClickAt(display::frmVNK().cmdProceed);
                   leave();
                 });
  };
  leave();
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  kwtest::ClickAt(menu.chkProblem[14]);
  QTimer::singleShot(0, [&menu] { kwtest::ClickAt(menu.cmdDoProblem); });
  RunUntilDone(student, 60000);
  EXPECT_TRUE(verdictStayed);
  EXPECT_TRUE(newProblemAwaited) << "the repeats of Enter answered the new problem";
  EXPECT_FALSE(turnedByRepeats);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[1], pages[0]);
  EXPECT_NE(pages[2], pages[1]) << "the later press turned the next page";
  ASSERT_EQ(shell::gSessionRecordCount, 1);
  EXPECT_EQ(shell::gSessionRecords[1].Format().substr(12, 4), "9914");
  EXPECT_EQ(shell::gSessionRecords[1].Format().substr(16, 3), "002") << "two problems attempted";
}

}  // namespace

}  // namespace keyboard_test
