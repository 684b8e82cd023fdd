// The arrows in the program's groups of options, pressed on the focused window as a student presses
// them: each arrow moves to the option that lies that way and chooses it, from the first press,
// whether or not an option was chosen before; the practice types go in their reading order, down a
// column and on to the next, and across between their columns; at the ends the focus stays.
#include "support/DataFolder.h"
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"

#include "platform/Desktop.h"
#include "platform/FormKit.h"
#include "platform/Surface.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/frmDisplay.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/Menus.h"
#include "shell/frmDPIAlert.h"
#include "shell/frmViewpicGalleryImages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace option_groups_test {

namespace {

using kwtest::PressKey;

// A group of options as a student meets it: its window in front, its options in their order, and
// what the window holds as chosen (the option's number, 0 when none is).
struct Group {
  QWidget* window = nullptr;
  std::vector<QAbstractButton*> options;  // option i at i - 1
  std::function<int()> chosen;
  std::shared_ptr<void> kept;  // what the window needs while it is open
};

bool InFront(QWidget* w) {
  w->show();
  w->activateWindow();
  return kwtest::WaitFor([w] { return QApplication::activeWindow() == w; });
}

// The number of the one option checked; 0 when none is, -1 when more than one is.
int Checked(const Group& g) {
  int on = 0;
  for (size_t i = 0; i < g.options.size(); ++i)
    if (g.options[i]->isChecked()) on = on == 0 ? static_cast<int>(i) + 1 : -1;
  return on;
}

int Focused(const Group& g) {
  for (size_t i = 0; i < g.options.size(); ++i)
    if (g.options[i]->hasFocus()) return static_cast<int>(i) + 1;
  return 0;
}

Group PracticeTypes(int clickedBefore) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  Group g{&menu, {}, [&menu] { return std::max(menu.SelectedProblemType, 0); }, nullptr};
  for (int k = 1; k <= records::kProblemTypeCount; ++k) g.options.push_back(menu.chkProblem[static_cast<size_t>(k)]);
  if (InFront(&menu) && clickedBefore) kwtest::ClickAt(g.options[static_cast<size_t>(clickedBefore - 1)]);
  return g;
}

// The screen warning, opened for a system of this version ("NOTA": none of the three).
Group ScreenWarning(const char* version) {
  shell::gWindowsVersion = version;
  auto warning = std::make_shared<shell::FrmDPIAlert>();
  shell::FrmDPIAlert* d = warning.get();
  // The version whose steps the pane shows, and whose introduction is at the top.
  const auto shown = [d] {
    const platform::Surface* sources[] = {d->picWinXP, d->picWinVista, d->picWin7};
    for (int i = 1; i <= 3; ++i)
      if (d->picInstructions->HasPicture() && d->picInstructions->Picture() == sources[i - 1]->Picture() &&
          d->lblTop->text() == platform::ShownText(d->IntroText(i)))
        return i;
    return 0;
  };
  Group g{d, {d->optWinVersion[1], d->optWinVersion[2], d->optWinVersion[3]}, shown, warning};
  InFront(d);
  return g;
}

Group Viewer() {
  auto viewer = std::make_shared<shell::FrmViewpicGalleryImages>();
  shell::FrmViewpicGalleryImages* v = viewer.get();
  Group g{v, {v->optSource[1], v->optSource[2], v->optSource[3]}, [v] { return v->SelectedSource(); }, viewer};
  InFront(v);
  return g;
}

// The records display over records of two students (student -1), or of one, sorted as the options
// say.
Group RecordsDisplay(bool direction, int student = -1) {
  auto folder = std::make_shared<kwtest::DataFolder>();
  folder->Write("records.dat", kwtest::ResultRecordBytes(99, 1, "031524", 99, 13, 10, 9, 4) +
                                   kwtest::ResultRecordBytes(99, 2, "110599", 99, 14, 5, 4, 3));
  records::LoadLessonNames();
  records::gSortType = 1;
  records::gSortDirection = 1;
  records::FillRecordDisplay(student);
  records::FrmDisplay& d = records::frmDisplay();
  Group g{&d, {}, nullptr, std::shared_ptr<void>(folder.get(), [folder](void*) { records::UnloadFrmDisplay(); })};
  if (direction) {
    g.options = {d.optSortDir[1], d.optSortDir[2]};
    g.chosen = [] { return records::gSortDirection; };
  } else {
    g.options = {d.optSort[1], d.optSort[2], d.optSort[3], d.optSort[4]};
    g.chosen = [] { return records::gSortType; };
  }
  InFront(&d);
  return g;
}

// A key pressed on the focused window, as the window system hands it on.
void Press(Qt::Key key) { PressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier); }

// Presses key (Tab or Shift+Tab) until the focus is out of g's group, then until it is back in it:
// the option it comes back to, 0 when it never does.
int OutAndBackIn(const Group& g, Qt::Key key, const std::function<void(Qt::Key)>& press = Press) {
  for (int i = 0; i < 100 && Focused(g) != 0; ++i) press(key);
  int reached = 0;
  for (int i = 0; i < 100 && reached == 0; ++i) {
    press(key);
    reached = Focused(g);
  }
  return reached;
}

class OptionGroups : public ::testing::Test {
 protected:
  void TearDown() override { kwtest::FreshRun(); }
  kwtest::Seams seams;
  // Keys come one after another here, faster than a student's.
  kwtest::DoubleClickInterval interval{0};
};

// Every group of options of the program: Tab reaches an option (the chosen one, or the first with
// none chosen), and one arrow moves to the option that lies that way and chooses it, and the window
// shows that choice; where no option lies that way, the focus stays and the option it is on is
// chosen.
TEST_F(OptionGroups, TheFirstArrowChoosesInEveryGroup) {
  struct Case {
    const char* name;
    std::function<Group()> open;
    int from;  // the option Tab reaches
    Qt::Key key;
    int to;
    int presses = 1;
  };
  const int count = records::kProblemTypeCount;
  const Case cases[] = {
      {"practice types, none chosen, Down", [] { return PracticeTypes(0); }, 1, Qt::Key_Down, 2},
      {"practice types, none chosen, Right", [] { return PracticeTypes(0); }, 1, Qt::Key_Right, 1 + (count + 1) / 2},
      {"practice types, none chosen, Up at the first", [] { return PracticeTypes(0); }, 1, Qt::Key_Up, 1},
      {"practice types, none chosen, Left at the first", [] { return PracticeTypes(0); }, 1, Qt::Key_Left, 1},
      {"practice types, (20) chosen, Up", [] { return PracticeTypes(20); }, 20, Qt::Key_Up, 19},
      {"practice types, the last chosen, Down at the last", [count] { return PracticeTypes(count); }, count,
       Qt::Key_Down, count},
      {"practice types, the last chosen, Left", [count] { return PracticeTypes(count); }, count, Qt::Key_Left,
       count - (count + 1) / 2},
      {"screen warning, no version chosen, Down", [] { return ScreenWarning("NOTA"); }, 1, Qt::Key_Down, 2},
      {"screen warning, no version chosen, Right", [] { return ScreenWarning("NOTA"); }, 1, Qt::Key_Right, 2},
      {"screen warning, no version chosen, Up at the first", [] { return ScreenWarning("NOTA"); }, 1, Qt::Key_Up, 1},
      {"screen warning, XP chosen, Left at the first", [] { return ScreenWarning("XP"); }, 1, Qt::Key_Left, 1},
      {"screen warning, Vista chosen, Down", [] { return ScreenWarning("VISTA"); }, 2, Qt::Key_Down, 3},
      {"screen warning, Windows 7 chosen, Left", [] { return ScreenWarning("7"); }, 3, Qt::Key_Left, 2},
      {"records sort, Right", [] { return RecordsDisplay(false); }, 1, Qt::Key_Right, 2},
      {"records sort, Down", [] { return RecordsDisplay(false); }, 1, Qt::Key_Down, 2},
      {"records sort direction, Down", [] { return RecordsDisplay(true); }, 1, Qt::Key_Down, 2},
      // One student's records open by date, with Name disabled: the arrows pass it by.
      {"records sort, one student, Left twice", [] { return RecordsDisplay(false, 1); }, 3, Qt::Key_Left, 2, 2},
      {"viewer source, Down", [] { return Viewer(); }, 1, Qt::Key_Down, 2},
      {"viewer source, Right", [] { return Viewer(); }, 1, Qt::Key_Right, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + QKeySequence(c.key).toString().toStdString());
    {
      const Group g = c.open();
      ASSERT_TRUE(QApplication::activeWindow() == g.window);
      QAbstractButton* from = g.options[static_cast<size_t>(c.from - 1)];
      ASSERT_TRUE(kwtest::TabTo(from));
      const int before = Checked(g);
      for (int i = 0; i < c.presses; ++i) PressKey(c.key);
      EXPECT_EQ(Focused(g), c.to);
      EXPECT_EQ(Checked(g), c.to) << "chosen before: " << before;
      EXPECT_EQ(g.chosen(), c.to);
      // The keyboard moved: the mark shows on the option reached.
      EXPECT_TRUE(platform::ShowsKeyboardFocus(*g.options[static_cast<size_t>(c.to - 1)]));
      EXPECT_TRUE(seams.messages.empty());
    }
    kwtest::FreshRun();
  }
}

// Tab and Shift+Tab enter a group of options on its chosen option, whichever it is and however it
// was chosen, and on the first where none is.
TEST_F(OptionGroups, TabEntersAGroupOnItsChosenOption) {
  struct Case {
    const char* name;
    std::function<Group()> open;
    int clicked;  // an option clicked before, 0 none
    int byTab, byShiftTab;
  };
  const int count = records::kProblemTypeCount;
  const Case cases[] = {
      {"screen warning, no version chosen", [] { return ScreenWarning("NOTA"); }, 0, 1, 1},
      {"screen warning, Vista chosen", [] { return ScreenWarning("VISTA"); }, 0, 2, 2},
      {"screen warning, Windows 7 chosen", [] { return ScreenWarning("7"); }, 0, 3, 3},
      {"screen warning, Windows 7 clicked", [] { return ScreenWarning("NOTA"); }, 3, 3, 3},
      {"records sort", [] { return RecordsDisplay(false); }, 0, 1, 1},
      {"records sort, Lesson clicked", [] { return RecordsDisplay(false); }, 4, 4, 4},
      {"records sort, one student, by date", [] { return RecordsDisplay(false, 1); }, 0, 3, 3},
      {"records sort direction, Decreasing clicked", [] { return RecordsDisplay(true); }, 2, 2, 2},
      {"viewer source, the third clicked", [] { return Viewer(); }, 3, 3, 3},
      {"practice types, none chosen", [] { return PracticeTypes(0); }, 0, 1, 1},
      {"practice types, the tenth clicked", [] { return PracticeTypes(0); }, 10, 10, 10},
      {"practice types, the last clicked", [] { return PracticeTypes(0); }, count, count, count},
  };
  for (const Case& c : cases) {
    for (const bool back : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (back ? ", Shift+Tab" : ", Tab"));
      {
        const Group g = c.open();
        if (c.clicked) kwtest::ClickAt(g.options[static_cast<size_t>(c.clicked - 1)]);
        EXPECT_EQ(OutAndBackIn(g, back ? Qt::Key_Backtab : Qt::Key_Tab), back ? c.byShiftTab : c.byTab);
      }
      kwtest::FreshRun();
    }
  }
}

// Every group of options, an option other than the first chosen as a student chooses it: Tab out of
// the group and back in, then Shift+Tab out and back in, each come back to the chosen option, which a
// screen reader meets as that option, chosen; an arrow then moves on from it, not from the first.
TEST_F(OptionGroups, TabAndShiftTabComeBackToTheChosenOptionAndTheArrowsGoOnFromIt) {
  struct Case {
    const char* name;
    std::function<Group()> open;
    int chosen;
    bool byClick;  // else by Down from where Tab enters the group
    Qt::Key key;   // pressed once back in
    int then;
  };
  const int count = records::kProblemTypeCount;
  const Case cases[] = {
      {"practice types, (7) by Down", [] { return PracticeTypes(0); }, 7, false, Qt::Key_Down, 8},
      {"practice types on a 1024 x 600 screen, (7) by Down",
       [] {
         platform::SetScreenOverride(platform::ScreenSize{1024, 600});
         return PracticeTypes(0);
       },
       7, false, Qt::Key_Down, 8},
      {"practice types, (20) clicked", [] { return PracticeTypes(0); }, 20, true, Qt::Key_Up, 19},
      {"practice types, the last clicked", [] { return PracticeTypes(0); }, count, true, Qt::Key_Up, count - 1},
      {"screen warning, the second version by Down", [] { return ScreenWarning("NOTA"); }, 2, false, Qt::Key_Down, 3},
      {"records sort, Date by Down", [] { return RecordsDisplay(false); }, 3, false, Qt::Key_Down, 4},
      {"records sort direction, Decreasing by Down", [] { return RecordsDisplay(true); }, 2, false, Qt::Key_Up, 1},
      {"viewer source, the second by Down", [] { return Viewer(); }, 2, false, Qt::Key_Down, 3},
      {"viewer source, the third clicked", [] { return Viewer(); }, 3, true, Qt::Key_Up, 2},
  };
  std::string figures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const Group g = c.open();
      ASSERT_TRUE(QApplication::activeWindow() == g.window);
      QAbstractButton* chosen = g.options[static_cast<size_t>(c.chosen - 1)];
      if (c.byClick) {
        kwtest::ClickAt(chosen);
      } else {
        const int entered = OutAndBackIn(g, Qt::Key_Tab);
        ASSERT_GE(entered, 1);
        for (int i = entered; i < c.chosen; ++i) PressKey(Qt::Key_Down);
      }
      ASSERT_EQ(Focused(g), c.chosen);
      ASSERT_EQ(g.chosen(), c.chosen);
      int landed[2] = {};
      for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        landed[back] = OutAndBackIn(g, back ? Qt::Key_Backtab : Qt::Key_Tab);
        EXPECT_EQ(landed[back], c.chosen);
        // What a screen reader is told of the focus: the chosen option, chosen.
        QAccessibleInterface* met = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(met, nullptr);
        EXPECT_EQ(met->text(QAccessible::Name), chosen->text().remove(u'&'));
        EXPECT_EQ(met->role(), QAccessible::RadioButton);
        EXPECT_TRUE(met->state().checked);
        EXPECT_TRUE(met->state().focused);
        EXPECT_TRUE(platform::ShowsKeyboardFocus(*chosen));
      }
      EXPECT_EQ(Checked(g), c.chosen);
      PressKey(c.key);
      EXPECT_EQ(Focused(g), c.then);
      EXPECT_EQ(Checked(g), c.then);
      EXPECT_EQ(g.chosen(), c.then);
      figures += std::string(c.name) + ": Tab back in on " + std::to_string(landed[0]) + ", Shift+Tab on " +
                 std::to_string(landed[1]) + ", then " + QKeySequence(c.key).toString().toStdString() + " to " +
                 std::to_string(Focused(g)) + "\n";
    }
    kwtest::FreshRun();
  }
  std::printf("%s", figures.c_str());
}

// Tab held down on the practice menu goes round its stops, passing through the types once each time,
// on the chosen one; a held Down goes on from there, choosing each type it reaches.
TEST_F(OptionGroups, AHeldTabPassesThroughThePracticeTypesOnTheChosenOne) {
  const Group g = PracticeTypes(12);
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  ASSERT_EQ(Focused(g), 12);
  std::vector<QWidget*> visited;
  const QMetaObject::Connection noted = QObject::connect(
      qApp, &QApplication::focusChanged, qApp, [&visited](QWidget*, QWidget* now) { visited.push_back(now); });
  kwtest::HoldKey(Qt::Key_Tab, 5);
  QObject::disconnect(noted);
  const std::vector<QWidget*> round = {menu.cmdDoProblem, menu.cmdMainMenu, g.options[11]};
  std::vector<QWidget*> twice = round;
  twice.insert(twice.end(), round.begin(), round.end());
  EXPECT_EQ(visited, twice);
  kwtest::HoldKey(Qt::Key_Down, 2);
  EXPECT_EQ(Focused(g), 15);
  EXPECT_EQ(g.chosen(), 15);
}

// The practice types stand in two columns: Down goes through them in their reading order, from the
// foot of the first column to the head of the second, and no further than the last; Up goes back
// the same way; held, each arrow repeats, choosing as it goes.
TEST_F(OptionGroups, UpAndDownGoThroughThePracticeTypesInTheirReadingOrder) {
  const Group g = PracticeTypes(0);
  const int count = records::kProblemTypeCount;
  ASSERT_TRUE(kwtest::TabTo(g.options[0]));
  for (int k = 2; k <= count + 1; ++k) {
    PressKey(Qt::Key_Down);
    const int at = std::min(k, count);
    ASSERT_EQ(Focused(g), at) << "Down to " << k;
    ASSERT_EQ(Checked(g), at);
    ASSERT_EQ(g.chosen(), at);
  }
  for (int k = count - 1; k >= 0; --k) {
    PressKey(Qt::Key_Up);
    const int at = std::max(k, 1);
    ASSERT_EQ(Focused(g), at) << "Up to " << k;
    ASSERT_EQ(Checked(g), at);
  }
  // A held arrow acts at once and on every repeat.
  kwtest::HoldKey(Qt::Key_Down, 5);
  EXPECT_EQ(Focused(g), 7);
  EXPECT_EQ(g.chosen(), 7);
  kwtest::HoldKey(Qt::Key_Up, 2);
  EXPECT_EQ(Focused(g), 4);
  EXPECT_EQ(g.chosen(), 4);
}

// The practice types in the columns the menu lays them out in, read from where they stand: left to
// right, each from the top (their numbers).
std::vector<std::vector<int>> PracticeColumns(const Group& g) {
  std::vector<std::vector<int>> columns;
  std::vector<int> lefts;
  for (size_t i = 0; i < g.options.size(); ++i) {
    const int left = g.options[i]->mapToGlobal(QPoint(0, 0)).x();
    const auto at = std::find(lefts.begin(), lefts.end(), left);
    if (at == lefts.end()) {
      lefts.push_back(left);
      columns.push_back({static_cast<int>(i) + 1});
    } else {
      columns[static_cast<size_t>(at - lefts.begin())].push_back(static_cast<int>(i) + 1);
    }
  }
  std::vector<size_t> order(columns.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&lefts](size_t a, size_t b) { return lefts[a] < lefts[b]; });
  std::vector<std::vector<int>> sorted;
  for (const size_t i : order) {
    std::vector<int> column = columns[i];
    std::sort(column.begin(), column.end(), [&g](int a, int b) {
      return g.options[static_cast<size_t>(a - 1)]->mapToGlobal(QPoint(0, 0)).y() <
             g.options[static_cast<size_t>(b - 1)]->mapToGlobal(QPoint(0, 0)).y();
    });
    sorted.push_back(column);
  }
  return sorted;
}

// Left and Right go between the two columns to the type level with the one left; a row of the
// longer column without a neighbour goes to the nearest; at the outer edge the focus stays. Up and
// Down go on from the foot of one column to the head of the other. The type an arrow starts from is
// clicked, as a student may. The rows come from the columns as the menu lays them out, however many
// types there are.
TEST_F(OptionGroups, LeftAndRightGoBetweenThePracticeColumns) {
  const Group g = PracticeTypes(0);
  const std::vector<std::vector<int>> columns = PracticeColumns(g);
  ASSERT_EQ(columns.size(), 2u);
  const std::vector<int>& left = columns[0];
  const std::vector<int>& right = columns[1];
  ASSERT_GE(left.size(), 3u);
  ASSERT_GE(right.size(), 3u);
  // Rows stand level across the columns: the n-th of each at one height.
  const auto top = [&g](int k) { return g.options[static_cast<size_t>(k - 1)]->mapToGlobal(QPoint(0, 0)).y(); };
  for (size_t row = 0; row < std::min(left.size(), right.size()); ++row)
    ASSERT_EQ(top(left[row]), top(right[row])) << "row " << row + 1;
  // The type across from row `row` of a column: level with it, or the foot of the other column
  // where that is shorter.
  const auto across = [](const std::vector<int>& to, size_t row) { return to[std::min(row, to.size() - 1)]; };
  const size_t leftFoot = left.size() - 1, rightFoot = right.size() - 1;
  const struct {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {
      {left[0], Qt::Key_Right, right[0]},
      {right[0], Qt::Key_Left, left[0]},
      {left[2], Qt::Key_Right, right[2]},
      {right[2], Qt::Key_Left, left[2]},
      {left[leftFoot - 1], Qt::Key_Right, across(right, leftFoot - 1)},
      {left[leftFoot], Qt::Key_Right, across(right, leftFoot)},
      {right[rightFoot - 1], Qt::Key_Left, across(left, rightFoot - 1)},
      {right[rightFoot], Qt::Key_Left, across(left, rightFoot)},
      // The outer edges.
      {left[0], Qt::Key_Left, left[0]},
      {left[leftFoot], Qt::Key_Left, left[leftFoot]},
      {right[0], Qt::Key_Right, right[0]},
      {right[rightFoot], Qt::Key_Right, right[rightFoot]},
      // From the foot of the first column on to the head of the second, and back; the last stays.
      {left[leftFoot], Qt::Key_Down, right[0]},
      {right[0], Qt::Key_Up, left[leftFoot]},
      {right[rightFoot], Qt::Key_Down, right[rightFoot]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + QKeySequence(c.key).toString().toStdString());
    kwtest::ClickAt(g.options[static_cast<size_t>(c.from - 1)]);
    ASSERT_EQ(Focused(g), c.from);
    PressKey(c.key);
    EXPECT_EQ(Focused(g), c.to);
    EXPECT_EQ(Checked(g), c.to);
    EXPECT_EQ(g.chosen(), c.to);
  }
}

// The fewest arrow presses that take the focus from the first type, with nothing chosen, to each
// type and choose it: by Down alone, and with Left and Right as well. Breadth-first over the keys as
// the menu answers them.
TEST_F(OptionGroups, EveryPracticeTypeIsAFewArrowsFromTheFirst) {
  const Group g = PracticeTypes(0);
  const int count = records::kProblemTypeCount;
  const int rows = (count + 1) / 2;
  const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
  // Where each key goes from each type, as the menu answers it.
  std::vector<std::vector<int>> next(static_cast<size_t>(count + 1));
  for (int k = 1; k <= count; ++k) {
    for (const Qt::Key key : keys) {
      kwtest::ClickAt(g.options[static_cast<size_t>(k - 1)]);
      PressKey(key);
      next[static_cast<size_t>(k)].push_back(Focused(g));
    }
  }
  std::vector<int> fewest(static_cast<size_t>(count + 1), -1);
  std::vector<int> queue{1};
  fewest[1] = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const int at = queue[i];
    for (const int to : next[static_cast<size_t>(at)])
      if (to >= 1 && fewest[static_cast<size_t>(to)] < 0) {
        fewest[static_cast<size_t>(to)] = fewest[static_cast<size_t>(at)] + 1;
        queue.push_back(to);
      }
  }
  // The first type, where the focus starts with nothing chosen, is chosen by Up or Left there: one
  // press; Down alone never comes back to it.
  fewest[1] = 1;
  std::string figures;
  int farthest = 0;
  for (int k = 1; k <= count; ++k) {
    const int byDown = k - 1;
    // Every type is in reach, no farther than by Down alone; across the columns, the farthest takes
    // about half a column's presses.
    EXPECT_GE(fewest[static_cast<size_t>(k)], 1) << "type " << k;
    if (k > 1) {
      EXPECT_LE(fewest[static_cast<size_t>(k)], byDown) << "type " << k;
    }
    farthest = std::max(farthest, fewest[static_cast<size_t>(k)]);
    figures += "(" + std::to_string(k) + ") " + (k == 1 ? std::string("-") : std::to_string(byDown)) + "/" +
               std::to_string(fewest[static_cast<size_t>(k)]) + (k < count ? ", " : "\n");
  }
  EXPECT_LE(farthest, rows / 2 + 1);
  std::printf("presses from the first type, by Down alone / fewest with Left and Right:\n%s", figures.c_str());
}

// The same with the keys of a real keyboard, under openbox on a 1024 x 600 screen, where the practice
// menu closes up its rows: the keys of the report first (Practice Mode; Tab, Tab, Down six times;
// Shift+Tab eight times; Tab, Tab; Down), then in every group an option other than the first chosen
// by Down, Tab and Shift+Tab out and back in, and Down on from it.
TEST(OptionGroupsUnderOpenbox, TabAndShiftTabComeBackToTheChosenOptionOnASmallScreen) {
  kwtest::ExpectPassesOnDesktop({.entry = "option-groups-under-openbox",
                                 .timeoutMs = 120000,
                                 .desktop = {.screen = "1024x600"},
                                 .marker = "every group came back to its chosen option",
                                 .usesXdotool = true});
}

class PracticeByArrows : public kwtest::AppRunTest {
 protected:
  kwtest::DoubleClickInterval interval{0};
};

// Tab, Tab and six Downs on the practice menu choose type 7, and Do Problem starts it.
TEST_F(PracticeByArrows, DoProblemStartsTheTypeTheArrowsChose) {
  std::vector<int> started;
  shell::SetDispatcher([&started](int type) { started.push_back(type); });
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  ASSERT_TRUE(InFront(&menu));
  ASSERT_TRUE(menu.cmdDoProblem->hasFocus());
  PressKey(Qt::Key_Tab);
  PressKey(Qt::Key_Tab);
  ASSERT_TRUE(menu.chkProblem[1]->hasFocus());
  for (int i = 0; i < 6; ++i) PressKey(Qt::Key_Down);
  EXPECT_TRUE(menu.chkProblem[7]->hasFocus());
  EXPECT_TRUE(menu.chkProblem[7]->isChecked());
  menu.grab().save(QString::fromStdString(kwtest::ArtefactPath("practice-menu-chosen-by-arrows.png")));
  ASSERT_TRUE(kwtest::TabTo(menu.cmdDoProblem));
  PressKey(Qt::Key_Space);
  EXPECT_TRUE(kwtest::WaitFor([&started] { return !started.empty(); }));
  EXPECT_EQ(started, std::vector<int>{7});
  EXPECT_TRUE(seams.messages.empty());
}

}  // namespace

}  // namespace option_groups_test

// ---- The copy under openbox ----------------------------------------------------------------------

namespace kwtest {

namespace option_groups_test {

using namespace ::option_groups_test;

// Keys of the X server, made by xdotool for the window that has its focus; each press waits until
// the program has had it (a modifier pressed with it is not counted).
class XKeys : public QObject {
 public:
  XKeys() { qApp->installEventFilter(this); }
  ~XKeys() override { qApp->removeEventFilter(this); }
  bool Press(const QString& key) {
    const int before = presses_;
    if (QProcess::execute("xdotool", {"key", key}) != 0) return false;
    return WaitFor([&] { return presses_ > before; });
  }
  void Press(Qt::Key key) {
    Press(QString(key == Qt::Key_Backtab ? "shift+Tab" : key == Qt::Key_Tab ? "Tab" : "Down"));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && watched->isWindowType()) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) ++presses_;
    }
    return false;
  }

 private:
  int presses_ = 0;
};

int gFailures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++gFailures;
}

int RunOptionGroupsUnderOpenbox() {
  XView x;
  if (!CopyIsOnTheDesktop(x)) return 1;
  DoubleClickInterval interval{0};
  XKeys keys;
  const auto press = [&keys](Qt::Key key) { keys.Press(key); };
  // Up and active on the desktop, and (where given) with the focus on focused: the toolkit hears of the
  // focus after the desktop gives it, so each is waited for.
  const auto upAndActive = [&x](QWidget* w, QWidget* focused = nullptr) {
    return WaitFor([&] { return x.Up(w) && x.ActiveIs(w) && (!focused || focused->hasFocus()); }, 20000);
  };
  {
    // The keys of the report, from the main menu.
    shell::gMainMenuActivated = 1;
    shell::FrmMainMenu& m = shell::frmMainMenu();
    m.show();
    Check(upAndActive(&m, m.cmdPractice), "the main menu is up, on Practice Mode");
    keys.Press("space");
    shell::FrmPracticeMenu& p = shell::frmPracticeMenu();
    Check(upAndActive(&p, p.cmdDoProblem), "the practice menu is up, on Do Problem");
    Group g{&p, {}, [&p] { return std::max(p.SelectedProblemType, 0); }, nullptr};
    for (int k = 1; k <= records::kProblemTypeCount; ++k) g.options.push_back(p.chkProblem[static_cast<size_t>(k)]);
    for (const char* key : {"Tab", "Tab", "Down", "Down", "Down", "Down", "Down", "Down"}) keys.Press(key);
    Check(Focused(g) == 7 && g.chosen() == 7, "Tab, Tab and six Downs choose (7): on " + std::to_string(Focused(g)));
    for (int i = 0; i < 8; ++i) keys.Press("shift+Tab");
    Check(p.cmdDoProblem->hasFocus(), "eight Shift+Tabs go round to Do Problem");
    keys.Press("Tab");
    keys.Press("Tab");
    std::printf("the report's keys: Tab, Tab onto (%d)\n", Focused(g));
    Check(Focused(g) == 7, "Tab, Tab come back onto the chosen (7): on " + std::to_string(Focused(g)));
    keys.Press("Down");
    Check(Focused(g) == 8 && g.chosen() == 8, "Down goes on from (7) to (8) and chooses it: on " +
                                                  std::to_string(Focused(g)) + ", chosen " +
                                                  std::to_string(g.chosen()));
  }
  FreshRun();
  // Every group: an option other than the first chosen by Down from where Tab enters it. Enter there
  // then presses the window's default button where it has one (the screen warning's Close), and
  // changes nothing on the practice menu.
  enum class Enter { Untried, ChangesNothing, Closes };
  const struct {
    const char* name;
    std::function<Group()> open;
    int chosen;
    Enter enter = Enter::Untried;
  } groups[] = {
      {"practice types", [] { return PracticeTypes(0); }, 7, Enter::ChangesNothing},
      {"screen warning versions", [] { return ScreenWarning("NOTA"); }, 2, Enter::Closes},
      {"records sort options", [] { return RecordsDisplay(false); }, 3},
      {"records sort direction", [] { return RecordsDisplay(true); }, 2},
      {"viewer source", [] { return Viewer(); }, 2},
  };
  for (const auto& c : groups) {
    {
      const Group g = c.open();
      Check(upAndActive(g.window), std::string(c.name) + ": the window is up");
      const int entered = OutAndBackIn(g, Qt::Key_Tab, press);
      for (int i = entered; i < c.chosen; ++i) keys.Press("Down");
      Check(entered >= 1 && Focused(g) == c.chosen && g.chosen() == c.chosen,
            std::string(c.name) + ": " + std::to_string(c.chosen) + " chosen by Down");
      const int byTab = OutAndBackIn(g, Qt::Key_Tab, press);
      const int byShiftTab = OutAndBackIn(g, Qt::Key_Backtab, press);
      std::printf("%s: chosen %d; Tab back in on %d, Shift+Tab back in on %d\n", c.name, c.chosen, byTab, byShiftTab);
      Check(byTab == c.chosen && byShiftTab == c.chosen, std::string(c.name) + ": Tab and Shift+Tab come back to it");
      const int next = static_cast<int>(g.options.size()) > c.chosen ? c.chosen + 1 : c.chosen;
      keys.Press("Down");
      Check(Focused(g) == next && g.chosen() == next, std::string(c.name) + ": Down goes on from it to " +
                                                          std::to_string(next) + ": on " + std::to_string(Focused(g)));
      if (c.enter != Enter::Untried) keys.Press("Return");
      if (c.enter == Enter::Closes)
        Check(WaitFor([&g] { return !g.window->isVisible(); }), std::string(c.name) + ": Enter presses Close");
      if (c.enter == Enter::ChangesNothing)
        Check(g.window->isVisible() && Focused(g) == next && g.chosen() == next,
              std::string(c.name) + ": Enter changes nothing");
    }
    FreshRun();
  }
  if (gFailures == 0) std::printf("every group came back to its chosen option\n");
  return gFailures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool registered = RegisterChildEntry("option-groups-under-openbox", RunOptionGroupsUnderOpenbox);

}  // namespace option_groups_test

}  // namespace kwtest
