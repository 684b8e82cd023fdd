// The arrows in the program's groups of options, pressed on the focused window as a student presses
// them: each arrow moves to the option that lies that way and chooses it, from the first press,
// whether or not an option was chosen before; the practice types go in their reading order, down a
// column and on to the next, and across between their columns; at the ends the focus stays.
#include "support/DataFolder.h"
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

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
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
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

class OptionGroups : public ::testing::Test {
 protected:
  void TearDown() override { kwtest::FreshRun(); }
  kwtest::Seams seams;
  // Keys come one after another here, faster than a student's.
  kwtest::DoubleClickInterval interval{0};
};

// Every group of options of the program: Tab reaches an option (with none chosen, or another one
// chosen), and one arrow moves to the option that lies that way and chooses it, and the window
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
      {"practice types, none chosen, Right", [] { return PracticeTypes(0); }, 3, Qt::Key_Right, 3 + (count + 1) / 2},
      {"practice types, none chosen, Up at the first", [] { return PracticeTypes(0); }, 1, Qt::Key_Up, 1},
      {"practice types, none chosen, Left at the first", [] { return PracticeTypes(0); }, 1, Qt::Key_Left, 1},
      {"practice types, none chosen, Down at the last", [] { return PracticeTypes(0); }, count, Qt::Key_Down, count},
      {"practice types, another chosen, Up", [] { return PracticeTypes(20); }, 5, Qt::Key_Up, 4},
      {"practice types, another chosen, Left", [count] { return PracticeTypes(5); }, count, Qt::Key_Left,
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
// was chosen, and on the first where none is; the practice types keep each type a Tab stop.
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
      {"practice types, the tenth clicked", [] { return PracticeTypes(0); }, 10, 1, count},
  };
  for (const Case& c : cases) {
    for (const bool back : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (back ? ", Shift+Tab" : ", Tab"));
      {
        const Group g = c.open();
        if (c.clicked) kwtest::ClickAt(g.options[static_cast<size_t>(c.clicked - 1)]);
        // From outside the group, the first option the key reaches in it.
        for (int i = 0; i < 100 && Focused(g) != 0; ++i) PressKey(Qt::Key_Tab);
        int reached = 0;
        for (int i = 0; i < 100 && reached == 0; ++i) {
          PressKey(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
          reached = Focused(g);
        }
        EXPECT_EQ(reached, back ? c.byShiftTab : c.byTab);
      }
      kwtest::FreshRun();
    }
  }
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

// Left and Right go between the two columns to the type level with the one left; a row of the
// longer column without a neighbour goes to the nearest; at the outer edge the focus stays. The
// type an arrow starts from is clicked, as a student may.
TEST_F(OptionGroups, LeftAndRightGoBetweenThePracticeColumns) {
  const int count = records::kProblemTypeCount;
  const int rows = (count + 1) / 2;
  const struct {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {
      {1, Qt::Key_Right, rows + 1},     {rows + 1, Qt::Key_Left, 1},
      {rows - 1, Qt::Key_Right, count}, {rows, Qt::Key_Right, count},
      {count, Qt::Key_Left, rows - 1},  {rows + 1, Qt::Key_Right, rows + 1},
      {count, Qt::Key_Right, count},    {1, Qt::Key_Left, 1},
      {rows, Qt::Key_Left, rows},       {rows, Qt::Key_Down, rows + 1},
      {rows + 1, Qt::Key_Up, rows},     {count, Qt::Key_Down, count},
      {rows + 3, Qt::Key_Left, 3},
  };
  const Group g = PracticeTypes(0);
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
