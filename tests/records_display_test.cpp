// The records display: rows, grades, lesson names, the sort keys and the exchange sort, the
// display of all students and of one student in each order, and the records management form.
#include "platform/Printer.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsFile.h"
#include "records/frmDisplay.h"
#include "records/frmRecords.h"
#include "support/ChildProcess.h"
#include "support/FailingSync.h"
#include "support/Keys.h"
#include "support/RecordFixtures.h"
#include "support/RecordKeys.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace records_display_test {

namespace {

using kwtest::ReadAll;
using kwtest::SortKey;
using kwtest::SortParallelArrays;
using kwtest::Stu;
using kwtest::Two;
using kwtest::WriteAll;

using namespace records;

// A result record from its fields, byte by byte.
std::string Rec(int student, const std::string& mmddyy, int mode, int type, int att, int cor, int mins,
                const std::string& title = "O4") {
  return kwtest::ResultRecordBytes(99, student, mmddyy, mode, type, att, cor, mins, title);
}

// The fixture's records and the row each one shows.
const std::map<int, std::string> kRecords = {
    {1, Rec(1, "031524", 99, 13, 10, 9, 4)},   {2, Rec(2, "110599", 99, 14, 5, 4, 3)},
    {3, Rec(1, "010205", 98, 0, 10, 7, 12)},   {4, Rec(3, "061023", 99, 5, 3, 3, 2)},
    {5, Rec(2, "022824", 99, 1, 100, 29, 30)}, {6, Rec(9, "070120", 99, 35, 0, 0, 1)},
    {7, Rec(1, "120224", 99, 10, 3, 2, 5)},
};
const std::map<int, std::string> kRows = {
    {1, "Ann Lee           031524 D = R x T              10   9    90   A  4    "},
    {2, "Bo Diaz           110599 Word problems: Additio 5    4    80   B  3    "},
    {3, "Ann Lee           010205 Test...various prob ty 10   7    70   C  12   "},
    {4, "Cyrus Montgomery-W061023 Arithmetic comparisons 3    3    100     2    "},
    {5, "Bo Diaz           022824 Area between two figur 100  29   29   D  30   "},
    {6, "                  070120 Word problems: Absolut 0    0    100     1    "},
    {7, "Ann Lee           120224 Averages: Carpenter's  3    2    67      5    "},
};

std::vector<std::string> RowsOf(const std::vector<int>& ids) {
  std::vector<std::string> rows;
  for (int id : ids) rows.push_back(kRows.at(id));
  return rows;
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    folder_ = tmp_.path().toStdString();
    gDataPath = folder_ + "/";
    WriteAll(In("students.dat"), Stu("Bo Diaz", "2 ") + Stu("Ann Lee", "1 ") + Stu("Cyrus Montgomery-Williams", "3 "));
    std::string file;
    for (const auto& [id, rec] : kRecords) file += rec;
    WriteAll(In("records.dat"), file);
    LoadLessonNames();
    gSortType = 1;
    gSortDirection = 1;
  }
  void TearDown() override { UnloadFrmDisplay(); }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  kwtest::Seams seams;
  QTemporaryDir tmp_;
  std::string folder_;
};

// ---- Rows, grades, lessons, keys --------------------------------------------------------------

// A RecordLine from its fields.
std::string Line(const std::string& name, const std::string& yy, const std::string& mmdd, const std::string& code,
                 const std::string& p1, const std::string& p2, const std::string& att, const std::string& cor,
                 const std::string& mins) {
  std::string n = name;
  n.resize(21, ' ');
  return n + yy + mmdd + code + p1 + p2 + att + cor + mins;
}

TEST(RecordRows, PercentGradeAndColumns) {
  LoadLessonNames();
  struct Case {
    std::string att, cor;
    std::string pct;  // as the row shows it
    char grade;
  };
  for (const Case& c : std::vector<Case>{{"000", "000", "100", ' '},
                                         {"004", "004", "100", ' '},
                                         {"005", "004", "80", 'B'},
                                         {"010", "007", "70", 'C'},
                                         {"010", "009", "90", 'A'},
                                         {"010", "006", "60", 'D'},
                                         {"003", "002", "67", ' '},
                                         {"100", "029", "29", 'D'},
                                         {"200", "179", "90", 'A'},  // 89.5 rounds up
                                         {"200", "159", "80", 'B'},  // 79.5 rounds up
                                         {"006", "005", "83", 'B'},
                                         {"1X0", "ZZZ", "0", ' '}}) {
    const std::string row = FormatRecordLine(Line("Al", "24", "0315", "V7", "99", "01", c.att, c.cor, "007"));
    ASSERT_EQ(row.size(), 71u);
    std::string pct = c.pct;
    pct.resize(5, ' ');
    EXPECT_EQ(row.substr(58, 5), pct) << c.att << "/" << c.cor;
    EXPECT_EQ(row[63], c.grade) << c.att << "/" << c.cor;
    EXPECT_EQ(row.substr(64), "  7    ");
  }
  // A name longer than 18 is cut in the row; the date is month, day, year.
  EXPECT_EQ(FormatRecordLine(Line("Maximilian Bartholom", "99", "1231", "V7", "99", "02", "005", "005", "010")),
            "Maximilian Barthol123199 Decimals, fractions, p 5    5    100  A  10   ");
}

TEST(RecordRows, LessonNames) {
  LoadLessonNames();
  LoadLessonNames();  // again: nothing changes
  struct Case {
    std::string code, p1, p2, want;
  };
  for (const Case& c : std::vector<Case>{{"V7", "99", "13", "D = R x T"},
                                         {"V7", "99", "14", "Word problems: Addition/Sub"},
                                         {"V7", "99", "10", "Averages: Carpenter's salary"},
                                         {"V7", "99", "01", "Area between two figures"},
                                         {"V7", "99", "35", "Word problems: Absolute value"},
                                         {"V7", "98", "00", "Test...various prob types"},
                                         {"V3", "98", "07", "Test...various prob types"},
                                         {"V7", "99", std::to_string(kProblemTypeCount + 1), ""},
                                         {"V7", "99", "00", ""},
                                         {"V7", "99", "99", ""},
                                         {"V9", "99", "05", ""},
                                         {"VX", "99", "05", ""},
                                         {"V3", "99", "05", ""},
                                         {"C7", "98", "01", ""},
                                         {"C7", "99", "99", ""},
                                         {"V7", "99", "X1", ""}})
    EXPECT_EQ(GetLessonName(c.code, c.p1, c.p2), c.want) << c.code << c.p1 << c.p2;
}

TEST(RecordRows, RecordLineTurnsO4IntoV7AndNamesFromTheRoster) {
  std::vector<std::string> names(100, std::string(21, ' '));
  names[5] = "Eve" + std::string(18, ' ');
  EXPECT_EQ(MakeRecordLine("O4990503112499130100090 4", names), "Eve                  240311V799130100090 4");
  EXPECT_EQ(MakeRecordLine("V3120703112498000100070 4", names), std::string(21, ' ') + "240311V398000100070 4");
}

TEST(RecordRows, SortKeys) {
  LoadLessonNames();
  const std::string name = "Ann Lee" + std::string(14, ' ');
  const auto line = [&](const std::string& att, const std::string& cor) {
    return Line("Ann Lee", "24", "0315", "V7", "99", "13", att, cor, "004");
  };
  EXPECT_EQ(SortKey(line("010", "009"), 1), name + "240315");
  EXPECT_EQ(SortKey(line("010", "009"), 3), "240315" + name);
  EXPECT_EQ(SortKey(line("010", "009"), 4), "D = R x T" + name + "240315");
  EXPECT_EQ(SortKey(line("010", "009"), 5), "");
  struct Pct {
    std::string att, cor, key;
  };
  for (const Pct& c : std::vector<Pct>{{"100", "029", " 28"},  // the row shows 29
                                       {"003", "002", " 66"},  // the row shows 67
                                       {"010", "000", "   "},
                                       {"000", "000", "   "},
                                       {"100", "100", "100"},
                                       {"020", "019", " 95"},
                                       {"020", "001", "  5"},
                                       {"999", "001", "  0"},
                                       {"001", "020", "000"}})  // 2000 keeps its last three
    EXPECT_EQ(SortKey(line(c.att, c.cor), 2), c.key + name + "240315") << c.att << "/" << c.cor;
}

// The procedure itself, on strings: the oracle for the order among equal keys.
void ExchangeSortOnStrings(std::vector<std::string>& keys, std::vector<std::string>& lines, int direction, int last) {
  for (int i = 1; i <= last - 1; ++i)
    for (int j = i + 1; j <= last; ++j) {
      const int c = keys[i].compare(keys[j]);
      if ((direction == 1 && c > 0) || (direction == 2 && c < 0)) {
        std::swap(keys[i], keys[j]);
        std::swap(lines[i], lines[j]);
      }
    }
}

TEST(RecordSort, ExchangeSortKeepsItsOwnOrderAmongEqualKeys) {
  // b1 b2 a: a swaps with b1 (keys a b b, lines 3 2 1): equal keys come out reversed.
  std::vector<std::string> keys = {"", "b", "b", "a"}, lines = {"", "1", "2", "3"};
  SortParallelArrays(keys, lines, 1, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "3", "2", "1"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"", "a", "b", "b"}));

  // Bytes: upper case before lower, a blank before digits, a prefix first, high codes last.
  keys = {"", "b", "B", " 9", "10", "ab", "a", "\xe9", "Z"};
  lines = {"", "1", "2", "3", "4", "5", "6", "7", "8"};
  SortParallelArrays(keys, lines, 1, 8);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "3", "4", "2", "8", "6", "5", "1", "7"}));

  // Any other direction, and a last at or below the first index, change nothing.
  keys = {"", "c", "a", "b"};
  lines = {"", "1", "2", "3"};
  SortParallelArrays(keys, lines, 3, 3);
  SortParallelArrays(keys, lines, 1, 1);
  SortParallelArrays(keys, lines, 2, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "1", "2", "3"}));
  // Only up to last.
  SortParallelArrays(keys, lines, 1, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "2", "1", "3"}));

  std::mt19937 gen(7);
  for (int round = 0; round < 160; ++round) {
    const int n = 1 + static_cast<int>(gen() % (round < 120 ? 60 : 1500));
    // Few distinct keys make long runs of equal ones, many make many small groups.
    const int distinct = 1 + static_cast<int>(gen() % (round % 2 ? 4 : 26));
    std::vector<std::string> k(1), l(1);
    for (int i = 1; i <= n; ++i) {
      k.push_back(std::string(1 + gen() % 2, static_cast<char>('a' + gen() % distinct)));
      l.push_back(std::to_string(i));
    }
    for (int direction : {1, 2}) {
      const int last = round % 5 == 0 ? n / 2 : n;
      auto k1 = k, l1 = l, k2 = k, l2 = l;
      ExchangeSortOnStrings(k1, l1, direction, last);
      SortParallelArrays(k2, l2, direction, last);
      ASSERT_EQ(l2, l1) << "round " << round << " direction " << direction;
      ASSERT_EQ(k2, k1);
    }
  }
}

// ---- The display -------------------------------------------------------------------------------

TEST_F(DisplayTest, AllStudentsInEachOrderAndDirection) {
  struct Case {
    int type, direction;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {1, 1, {6, 3, 1, 7, 5, 2, 4}}, {1, 2, {4, 2, 5, 7, 1, 3, 6}},  // unknown number: blank name first
      {2, 1, {6, 5, 7, 3, 2, 1, 4}}, {2, 2, {4, 1, 2, 3, 7, 5, 6}},  // truncated percent keys
      {3, 1, {3, 6, 4, 5, 1, 7, 2}}, {3, 2, {2, 7, 1, 5, 4, 6, 3}},  // "99" after "05"
      {4, 1, {5, 4, 7, 1, 3, 6, 2}}, {4, 2, {2, 6, 3, 1, 7, 4, 5}},
  };
  for (const Case& c : cases) {
    gSortType = c.type;
    gSortDirection = c.direction;
    FillRecordDisplay(-1);
    EXPECT_EQ(gRecordCount, 7);
    EXPECT_EQ(frmDisplay().Rows(), RowsOf(c.order)) << "sort " << c.type << " direction " << c.direction;
    EXPECT_TRUE(frmDisplay().optSort[1]->isEnabled());
  }
  EXPECT_TRUE(seams.messages.empty());
}

// The display's order, worked out from a few small parts of each record, is the exchange sort's
// order of the key strings themselves: names that tie and names alike under two numbers, a number
// beyond the roster, lessons without a name (joined to the name, they sort among the named ones by
// the name's letters), high bytes, tests, codes made "V7", in every order, direction and selection,
// and the whole line the printout sorts by.
TEST_F(DisplayTest, TheOrderIsTheExchangeSortsOfTheKeysAsStrings) {
  WriteAll(In("students.dat"), Stu("Ann Lee", "1 ") + Stu("Ann", "2 ") + Stu("Zed", "3 ") + Stu("Ann Lee", "4 ") +
                                   Stu("\xe9lan", "5 ") + Stu("Ann", "2 "));
  std::mt19937 gen(5);
  const auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  const char* titles[] = {"O4", "V7", "V3", "C7", "V9", "O4"};
  const char* dates[] = {"031524", "031524", "110599", "0101AB", "120224", "022824"};
  std::string file;
  for (int i = 0; i < 600; ++i) {
    const int att = pick(12), cor = pick(att + 2);
    const bool test = pick(6) == 0;
    file += Rec(1 + pick(7), dates[pick(6)], test ? 98 : 99, test ? 0 : pick(kProblemTypeCount + 3), att, cor,
                pick(4), titles[pick(6)]);
  }
  WriteAll(In("records.dat"), file);
  const std::vector<std::string> names = LoadStudentNames();
  for (const int student : {-1, 2}) {
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < file.size(); at += 25) {
      const std::string rec = file.substr(at, 25);
      if (student == -1 || FieldValue(rec.substr(4, 2)) == student) lines.push_back(MakeRecordLine(rec, names));
    }
    const int count = static_cast<int>(lines.size()) - 1;
    for (const int type : {1, 2, 3, 4, 5, 0}) {
      for (const int direction : {1, 2}) {
        SCOPED_TRACE("student " + std::to_string(student) + " type " + std::to_string(type) + " direction " +
                     std::to_string(direction));
        const KeyRule rule = type == 0 ? KeyRule::WholeLine : KeyRule::SortType;
        std::vector<std::string> keys(1), want = lines;
        for (int k = 1; k <= count; ++k) keys.push_back(type == 0 ? lines[k] : SortKey(lines[k], type));
        ExchangeSortOnStrings(keys, want, direction, count);
        gSortType = type == 0 ? 1 : type;
        gSortDirection = direction;
        std::string error;
        ASSERT_EQ(LoadRecordLines(student, rule, &error), count) << error;
        std::vector<std::string> got(1);
        for (int k = 1; k <= count; ++k) got.push_back(RecordLineAt(k));
        ASSERT_EQ(got, want);
      }
    }
  }
}

// A full roster: every one of its names keeps a place of its own in the keys, whichever part of
// the key the name takes (first by name, last by date).
TEST_F(DisplayTest, AFullRostersNamesSortApartByNameAndByDate) {
  std::string roster, file;
  for (int n = 1; n <= kMaxStudents; ++n) {
    // Names in the order opposite to their numbers.
    const std::string number = std::to_string(n);
    roster += Stu("Pupil " + std::to_string(1000 - n), number.size() == 1 ? number + " " : number);
    file += Rec(n, "031524", 99, 1, 5, 4, 3);
  }
  WriteAll(In("students.dat"), roster);
  WriteAll(In("records.dat"), file);
  const std::vector<std::string> names = LoadStudentNames();
  std::vector<std::string> lines(1);
  for (std::size_t at = 0; at < file.size(); at += 25) lines.push_back(MakeRecordLine(file.substr(at, 25), names));
  const int count = static_cast<int>(lines.size()) - 1;
  for (const SortRule rule : {SortRule::Name, SortRule::Date}) {
    SCOPED_TRACE(static_cast<int>(rule));
    std::vector<std::string> keys(1), want = lines;
    for (int k = 1; k <= count; ++k) keys.push_back(SortKey(lines[k], static_cast<int>(rule)));
    ExchangeSortOnStrings(keys, want, 1, count);
    gSortType = static_cast<int>(rule);
    gSortDirection = 1;
    std::string error;
    ASSERT_EQ(LoadRecordLines(-1, KeyRule::SortType, &error), count) << error;
    std::vector<std::string> got(1);
    for (int k = 1; k <= count; ++k) got.push_back(RecordLineAt(k));
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[1].substr(0, 9), "Pupil 901");
  }
}

// A click at a row selects it, as a user's click does, and the arrows move the selection from there.
TEST_F(DisplayTest, AClickOnARowSelectsItAndTheArrowsGoOnFromIt) {
  FillRecordDisplay(-1);
  FrmDisplay& d = frmDisplay();
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QListView* list = d.lstRecords;
  const QRect row = list->visualRect(list->model()->index(2, 0));
  const QPoint at = list->viewport()->mapTo(list, row.center());
  ASSERT_TRUE(kwtest::ReachesAt(list, at));
  kwtest::ClickAt(list, at);
  const auto selected = [list] {
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedIndexes()) rows.push_back(i.row());
    return rows;
  };
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(kwtest::WidgetAt(list, at), list->viewport());
  ASSERT_TRUE(kwtest::WaitFor([list] { return list->hasFocus(); }));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(selected(), std::vector<int>{3});
  // A new sort shows the new order with nothing selected.
  d.optSort[3]->click();
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(d.Rows(), RowsOf({3, 6, 4, 5, 1, 7, 2}));
}

// What a screen reader is told of a row: each value after its column's head, the date said as a
// date, a blank value as "none"; after a new sort each row still reads as the record it shows.
TEST_F(DisplayTest, EachRowIsReadWithItsColumnHeads) {
  const std::map<int, std::string> spoken = {
      {6,
       "name none, date 07 01 20, problem type Word problems: Absolute value, problems attempted 0, "
       "problems correct 0, percent correct 100, grade none, minutes 1"},
      {3,
       "name Ann Lee, date 01 02 05, problem type Test...various prob types, problems attempted 10, "
       "problems correct 7, percent correct 70, grade C, minutes 12"},
      {4,
       "name Cyrus Montgomery-Will, date 06 10 23, problem type Arithmetic comparisons, problems attempted 3, "
       "problems correct 3, percent correct 100, grade none, minutes 2"},
      {1,
       "name Ann Lee, date 03 15 24, problem type D = R x T, problems attempted 10, problems correct 9, "
       "percent correct 90, grade A, minutes 4"},
  };
  auto heard = [](int row) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(frmDisplay().lstRecords);
    return list->child(row)->text(QAccessible::Name).toStdString();
  };
  struct Case {
    int type, direction;
    std::vector<int> order;
  };
  for (const Case& c : std::vector<Case>{{1, 1, {6, 3, 1, 7, 5, 2, 4}}, {2, 2, {4, 1, 2, 3, 7, 5, 6}}}) {
    gSortType = c.type;
    gSortDirection = c.direction;
    FillRecordDisplay(-1);
    ASSERT_EQ(frmDisplay().Rows(), RowsOf(c.order));
    for (std::size_t row = 0; row < c.order.size(); ++row) {
      if (spoken.count(c.order[row]) == 0) continue;
      EXPECT_EQ(heard(static_cast<int>(row)), spoken.at(c.order[row])) << "sort " << c.type << ", row " << row;
    }
    // Without a screen reader on the bus the toolkit keeps no account of refilled rows: each order is
    // read from a dialog of its own.
    UnloadFrmDisplay();
  }
}

TEST_F(DisplayTest, TheDialogsOptionsResortAndAClickOnTheSelectedOneReadsNothing) {
  FillRecordDisplay(-1);
  FrmDisplay& d = frmDisplay();
  EXPECT_TRUE(d.optSort[1]->isChecked());
  EXPECT_TRUE(d.optSortDir[1]->isChecked());
  d.optSort[2]->click();
  EXPECT_EQ(gSortType, 2);
  EXPECT_EQ(d.Rows(), RowsOf({6, 5, 7, 3, 2, 1, 4}));
  d.optSortDir[2]->click();
  EXPECT_EQ(gSortDirection, 2);
  EXPECT_EQ(d.Rows(), RowsOf({4, 1, 2, 3, 7, 5, 6}));

  // The file changes; a click on the selected option re-reads nothing, another one does.
  WriteAll(In("records.dat"), kRecords.at(4) + kRecords.at(2));
  d.optSort[2]->click();
  d.optSortDir[2]->click();
  EXPECT_EQ(d.Rows(), RowsOf({4, 1, 2, 3, 7, 5, 6}));
  d.optSort[4]->click();
  EXPECT_EQ(d.Rows(), RowsOf({2, 4}));
}

// The options of each group lie in a row: Up and Down move through them as Left and Right do, each
// move choosing the option it reaches and sorting by it; at either end the choice stays.
TEST_F(DisplayTest, EveryArrowMovesThroughTheSortOptions) {
  FillRecordDisplay(-1);
  FrmDisplay& d = frmDisplay();
  d.show();
  d.activateWindow();
  ASSERT_TRUE(kwtest::WaitFor([&d] { return QApplication::activeWindow() == &d; }));
  const struct {
    Qt::Key key;
    int type;
  } sortSteps[] = {{Qt::Key_Down, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 4}, {Qt::Key_Down, 4},
                   {Qt::Key_Up, 3},   {Qt::Key_Left, 2},  {Qt::Key_Up, 1},   {Qt::Key_Up, 1}};
  ASSERT_TRUE(kwtest::TabTo(d.optSort[1]));
  for (const auto& step : sortSteps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString() + " to " + std::to_string(step.type));
    kwtest::PressKey(step.key);
    EXPECT_TRUE(d.optSort[static_cast<std::size_t>(step.type)]->hasFocus());
    EXPECT_TRUE(d.optSort[static_cast<std::size_t>(step.type)]->isChecked());
    EXPECT_EQ(gSortType, step.type);
  }
  EXPECT_EQ(d.Rows(), RowsOf({6, 3, 1, 7, 5, 2, 4}));
  ASSERT_TRUE(kwtest::TabTo(d.optSortDir[1]));
  for (const auto& [key, direction] :
       {std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Up, 1}}) {
    kwtest::PressKey(key);
    EXPECT_TRUE(d.optSortDir[static_cast<std::size_t>(direction)]->hasFocus());
    EXPECT_EQ(gSortDirection, direction);
  }
}

// A screen reader says a group's caption with the option the focus enters the group on (the option is
// labelled by it), and not again with each option an arrow reaches within the group.
TEST_F(DisplayTest, ASortGroupsCaptionLabelsOnlyTheOptionTheFocusEntersOn) {
  FillRecordDisplay(-1);
  FrmDisplay& d = frmDisplay();
  d.show();
  d.activateWindow();
  ASSERT_TRUE(kwtest::WaitFor([&d] { return QApplication::activeWindow() == &d; }));
  const auto labelledByCaption = [](QWidget* option) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(option);
    QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(option->parentWidget());
    for (const auto& [by, relation] : read->relations(QAccessible::Label))
      if (by == caption) return true;
    return false;
  };
  const struct {
    Qt::Key key;
    QWidget* focused;
    bool captioned;
  } steps[] = {{Qt::Key_Tab, d.optSort[1], true},      {Qt::Key_Right, d.optSort[2], false},
               {Qt::Key_Down, d.optSort[3], false},    {Qt::Key_Tab, d.optSortDir[1], true},
               {Qt::Key_Down, d.optSortDir[2], false}, {Qt::Key_Backtab, d.optSort[3], true}};
  d.lstRecords->setFocus(Qt::TabFocusReason);
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString() + " to " + step.focused->objectName().toStdString());
    kwtest::PressKey(step.key, step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_TRUE(step.focused->hasFocus());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(step.focused)->role(), QAccessible::RadioButton);
    EXPECT_EQ(labelledByCaption(step.focused), step.captioned);
  }
}

TEST_F(DisplayTest, OneStudentOpensByDateWithNameDisabledAndSortsEveryOtherWay) {
  FillRecordDisplay(1);
  FrmDisplay& d = frmDisplay();
  EXPECT_EQ(gSortType, 3);
  EXPECT_TRUE(d.optSort[3]->isChecked());
  EXPECT_FALSE(d.optSort[1]->isChecked());
  EXPECT_FALSE(d.optSort[1]->isEnabled());
  EXPECT_EQ(gRecordCount, 3);
  EXPECT_EQ(d.Rows(), RowsOf({3, 1, 7}));

  d.optSort[1]->click();  // disabled: nothing
  EXPECT_EQ(gSortType, 3);
  struct Case {
    int type, direction;
    std::vector<int> order;
  };
  for (const Case& c : std::vector<Case>{{2, 1, {7, 3, 1}},
                                         {2, 2, {1, 3, 7}},
                                         {4, 2, {3, 1, 7}},
                                         {4, 1, {7, 1, 3}},
                                         {3, 1, {3, 1, 7}},
                                         {3, 2, {7, 1, 3}}}) {
    d.optSort[static_cast<std::size_t>(c.type)]->click();
    d.optSortDir[static_cast<std::size_t>(c.direction)]->click();
    EXPECT_EQ(d.Rows(), RowsOf(c.order)) << "sort " << c.type << " direction " << c.direction;
    EXPECT_FALSE(d.optSort[1]->isEnabled());
  }
  // The records of another student of the same number in another class are that student's too.
  WriteAll(In("records.dat"), ReadAll(In("records.dat")) + "O40702" + kRecords.at(2).substr(6));
  FillRecordDisplay(2);
  EXPECT_EQ(gRecordCount, 3);
}

TEST_F(DisplayTest, NoRecordsSaysSoAndLoadsNoDialog) {
  FillRecordDisplay(3);
  EXPECT_EQ(gRecordCount, 1);
  UnloadFrmDisplay();
  FillRecordDisplay(42);
  EXPECT_EQ(gRecordCount, 0);
  EXPECT_FALSE(FrmDisplayLoaded());
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "No records found.");
  EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);

  std::remove(In("records.dat").c_str());
  FillRecordDisplay(-1);
  EXPECT_EQ(gRecordCount, 0);
  EXPECT_EQ(seams.messages.size(), 2u);
}

TEST_F(DisplayTest, ThousandsOfRecordsAPartialOneAndBytesThatAreNotDigitsAreListed) {
  std::string file;
  for (int i = 0; i < 1200; ++i)
    file += Rec(1 + i % 3, "0101" + Two(i % 30), 99, 1 + i % kProblemTypeCount, 10, i % 11, 3);
  std::string odd = Rec(2, "0101AB", 99, 7, 5, 5, 1);
  odd.replace(14, 11, "X7QQ1\xff\x00ZZZ9", 11);
  file += odd + std::string("O499", 4);
  const std::string before = file;
  WriteAll(In("records.dat"), file);
  FillRecordDisplay(-1);
  EXPECT_EQ(gRecordCount, 1201);
  EXPECT_EQ(frmDisplay().Rows().size(), 1201u);
  FillRecordDisplay(2);
  EXPECT_EQ(gRecordCount, 401);
  const auto rows = frmDisplay().Rows();
  // Sorted by date: the year "AB" sorts after the digits.
  EXPECT_EQ(rows.back(), "Bo Diaz           0101AB                        0    0    100     0    ");
  EXPECT_EQ(ReadAll(In("records.dat")), before);
}

TEST_F(DisplayTest, ABytePlaceWithoutACharacterStillTakesItsColumn) {
  WriteAll(In("students.dat"), Stu("Ann\x81Lee\x7f", "1 ") + Stu("Bo\x9d", "2 "));
  std::string file;
  for (const char* bytes : {"\x7f", "\x81", "\x8d", "\x8f", "\x90", "\x9d", "\xe9", "\x80"}) {
    std::string rec = Rec(1, "0101" + std::string(bytes) + "4", 99, 7, 5, 5, 1);
    file += rec;
    rec[5] = '2';
    file += rec;
  }
  WriteAll(In("records.dat"), file);
  FillRecordDisplay(-1);
  ASSERT_EQ(gRecordCount, 16);
  const QAbstractItemModel* list = frmDisplay().lstRecords->model();
  ASSERT_EQ(list->rowCount(), 16);
  for (int i = 0; i < list->rowCount(); ++i) {
    const QString row = list->data(list->index(i, 0)).toString();
    EXPECT_EQ(row.size(), 71) << row.toStdString();
    // Every column after the odd byte stays where it belongs.
    EXPECT_EQ(row.mid(47).toStdString(), " 5    5    100  A  1    ") << i;
  }
}

// ---- The records management form ---------------------------------------------------------------

class RecordsFormTest : public DisplayTest {};

// Runs body as soon as the event loop of a modal dialog runs.
void WhenModal(std::function<void()> body) { QTimer::singleShot(0, qApp, std::move(body)); }

TEST_F(RecordsFormTest, OpensWithTheRosterInOrderAndOnlyTheAllStudentsButtons) {
  FrmRecords f;
  EXPECT_EQ(f.windowTitle(), "Managing Student Records");
  EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_EQ(f.lstStudents->count(), 3);
  EXPECT_EQ(f.lstStudents->item(0)->text(), "Ann Lee");
  EXPECT_EQ(f.lstStudents->item(1)->text().left(7), "Bo Diaz");
  EXPECT_EQ(f.lstStudents->item(2)->text().left(21), "Cyrus Montgomery-Will");
  EXPECT_TRUE(f.lstStudents->selectedItems().isEmpty());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(f.cmdAll[static_cast<std::size_t>(i)]->isEnabled());
    EXPECT_FALSE(f.cmdSelected[static_cast<std::size_t>(i)]->isEnabled());
  }
  EXPECT_EQ(f.cmdAll[1]->text(), "Display Records for All Students");
  EXPECT_EQ(f.cmdSelected[3]->text(), "Erase Records for Selected Student");
  f.lstStudents->setCurrentRow(1);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(f.cmdSelected[static_cast<std::size_t>(i)]->isEnabled());
  EXPECT_EQ(f.SelectedNumber(), 2);
  EXPECT_EQ(f.SelectedName(), "Bo Diaz");
}

TEST_F(RecordsFormTest, DisplayForAStudentOpensTheDialogCaptionedWithTheName) {
  FrmRecords f;
  f.lstStudents->setCurrentRow(0);  // Ann Lee, 1
  std::string caption;
  std::vector<std::string> rows;
  bool nameEnabled = true, doneClosed = false;
  WhenModal([&] {
    FrmDisplay& d = frmDisplay();
    caption = platform::Encode1252(d.windowTitle());
    rows = d.Rows();
    nameEnabled = d.optSort[1]->isEnabled();
    d.optSort[2]->click();
    d.optSortDir[2]->click();
    d.cmdOK->click();
    doneClosed = !d.isVisible();
    if (d.isVisible()) d.done(0);  // so a failure cannot hang the test
  });
  f.cmdSelected[1]->click();
  EXPECT_EQ(caption, "STUDENT RECORDS: Ann Lee");
  EXPECT_EQ(rows, RowsOf({3, 1, 7}));
  EXPECT_FALSE(nameEnabled);
  EXPECT_TRUE(doneClosed);
  EXPECT_FALSE(FrmDisplayLoaded());
  EXPECT_EQ(gSortDirection, 2) << "kept for the report";

  // All students again opens by Name, Increasing.
  WhenModal([&] {
    FrmDisplay& d = frmDisplay();
    caption = platform::Encode1252(d.windowTitle());
    rows = d.Rows();
    d.cmdOK->click();
    if (d.isVisible()) d.done(0);
  });
  f.cmdAll[1]->click();
  EXPECT_EQ(caption, "STUDENT RECORDS: All Students");
  EXPECT_EQ(rows, RowsOf({6, 3, 1, 7, 5, 2, 4}));
  EXPECT_TRUE(seams.messages.empty());
}

// The dialog has a close box, and it and Esc act as "Done": the dialog is unloaded, the records
// form is in front again, and the sort direction chosen is kept for the report.
TEST_F(RecordsFormTest, TheCloseBoxAndEscAreDone) {
  const struct {
    const char* way;
    std::function<void(FrmDisplay&, QWidget& below)> leave;
  } ways[] = {
      {"Done", [](FrmDisplay& d, QWidget&) { kwtest::ClickAt(d.cmdOK); }},
      {"Esc",
       [](FrmDisplay& d, QWidget& below) {
         QTest::keyPress(d.windowHandle(), Qt::Key_Escape);
         // The key comes up over the window in front by then.
         QTest::keyRelease(below.windowHandle(), Qt::Key_Escape);
       }},
      {"the close box", [](FrmDisplay& d, QWidget&) { d.windowHandle()->close(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    FrmRecords f;
    f.show();
    f.lstStudents->setCurrentRow(0);  // Ann Lee, 1
    bool closeBox = false, stayed = false;
    WhenModal([&] {
      FrmDisplay& d = frmDisplay();
      closeBox = d.windowFlags().testFlag(Qt::WindowCloseButtonHint);
      kwtest::ClickAt(d.optSortDir[2]);
      w.leave(d, f);
      stayed = d.isVisible();
      if (d.isVisible()) d.cmdOK->click();  // so a failure cannot hang the test
    });
    f.cmdSelected[1]->click();
    EXPECT_TRUE(closeBox);
    EXPECT_FALSE(stayed);
    EXPECT_FALSE(FrmDisplayLoaded());
    EXPECT_EQ(gSortDirection, 2);
    // Only the display went: the records form below it is in front.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &f);
    EXPECT_TRUE(seams.messages.empty());
  }
}

TEST_F(RecordsFormTest, AStudentWithoutRecordsGetsNoDialogButAllStudentsDoes) {
  WriteAll(In("students.dat"), ReadAll(In("students.dat")) + Stu("Dee New", "4 "));
  FrmRecords f;
  f.lstStudents->setCurrentRow(3);
  ASSERT_EQ(f.SelectedNumber(), 4);
  f.cmdSelected[1]->click();  // no modal dialog: would block the test
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "No records found.");

  WriteAll(In("records.dat"), "");
  bool shown = false;
  WhenModal([&] {
    shown = frmDisplay().isVisible();
    frmDisplay().cmdOK->click();
    if (frmDisplay().isVisible()) frmDisplay().done(0);
  });
  f.cmdAll[1]->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(seams.messages.size(), 2u);
}

TEST_F(RecordsFormTest, EraseAStudentOrAllAfterYesOnly) {
  std::string all;
  for (const auto& [id, rec] : kRecords) all += rec;
  FrmRecords f;
  f.lstStudents->setCurrentRow(0);  // Ann Lee, 1
  for (int answer : {platform::vbNo, platform::vbCancel}) {
    seams.answer = answer;
    f.cmdSelected[3]->click();
    f.cmdAll[3]->click();
    EXPECT_EQ(ReadAll(In("records.dat")), all);
  }
  ASSERT_EQ(seams.messages.size(), 4u);
  EXPECT_EQ(seams.messages[0].text, "Are you sure you want to erase this student's records?\r\rAnn Lee");
  EXPECT_EQ(seams.messages[0].style, platform::vbYesNoCancel);
  EXPECT_EQ(seams.messages[0].title, "");
  EXPECT_EQ(seams.messages[1].text, "Are you sure you want to erase the records for ALL students?");
  EXPECT_EQ(seams.messages[1].title, "");

  seams.answer = platform::vbYes;
  f.cmdSelected[3]->click();
  EXPECT_EQ(ReadAll(In("records.dat")), kRecords.at(2) + kRecords.at(4) + kRecords.at(5) + kRecords.at(6));
  EXPECT_EQ(ReadAll(In("records.tmp")), "");
  EXPECT_EQ(f.lstStudents->currentRow(), 0) << "the list and its selection stay";
  EXPECT_EQ(f.lstStudents->count(), 3);
  f.cmdAll[3]->click();
  EXPECT_EQ(ReadAll(In("records.dat")), "");
  EXPECT_EQ(ReadAll(In("students.dat")).size(), 75u);
}

// An erase whose last steps the disk does not confirm has still erased the records, as every copy
// sees them: it says so, and what to check, not that they could not be erased. A fresh process
// finds them erased, stores a result after them and lists it alone.
TEST_F(RecordsFormTest, AnEraseTheDiskDidNotConfirmSaysTheRecordsWereErased) {
  const std::string check = ": the disk reported a read or write error). Check records.dat in the data folder " +
                            platform::PathText(gDataPath) + ".";
  const struct {
    const char* file;
    int passing;  // syncs of it that go through first
    std::string says;
  } cases[] = {
      {"records.dat", 0, "records.dat could not be written"},
      {"records.tmp", 1, "the working copy of records.dat could not be emptied"},
  };
  const std::string kept = Rec(1, "010224", 99, 4, 3, 2, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string file;
    for (const auto& [id, rec] : kRecords) file += rec;
    WriteAll(In("records.dat"), file);
    seams.messages.clear();
    seams.answer = platform::vbYes;
    {
      FrmRecords f;
      f.show();
      kwtest::FailingSync disk(c.file, c.passing);
      kwtest::ClickAt(f.cmdAll[3]);
      f.hide();
    }
    ASSERT_EQ(seams.messages.size(), 2u);
    EXPECT_EQ(seams.messages[1].text,
              "The records were erased, but the disk did not confirm the change (" + c.says + check);
    const kwtest::ChildOutcome fresh = kwtest::RunInChild([&] {
      const bool erased = ReadResultBytes().empty();
      const bool stored = AppendRecord(kept, 2000).ok;
      std::string error;
      ::_exit(erased && stored && LoadRecordLines(-1, KeyRule::WholeLine, &error) == 1 ? 0 : 1);
    });
    EXPECT_TRUE(fresh.exited && fresh.code == 0) << fresh.code;
    EXPECT_EQ(ReadAll(In("records.dat")), kept);
    EXPECT_EQ(ReadAll(In("records.tmp")), "");
  }
}

// A data folder that is gone is no empty records file: the teacher is told where it was looked
// for, by the form's list, the display and the printout alike, and nothing is created anywhere.
TEST_F(RecordsFormTest, AMissingDataFolderIsNamedWhereNoRecordsWouldBeSaid) {
  const std::string gone = folder_ + "/gone\xe9/";
  const struct {
    std::string dataPath;
    std::string says;
  } cases[] = {
      {gone, "It was looked for here:\r\n" + platform::PathText(gone)},
      {"", "the program could not find its own folder"},
  };
  int printJobs = 0;
  platform::SetPrinterFactory([&printJobs]() -> std::unique_ptr<platform::PrintJob> {
    ++printJobs;
    return nullptr;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataPath);
    seams.messages.clear();
    gDataPath = c.dataPath;
    FrmRecords f;
    f.show();
    WhenModal([] { frmDisplay().done(0); });
    kwtest::ClickAt(f.cmdAll[1]);
    kwtest::ClickAt(f.cmdAll[2]);
    f.hide();
    // The list, the display and the printout each say so; none says "No records found.".
    ASSERT_EQ(seams.messages.size(), 3u);
    for (const auto& m : seams.messages) {
      EXPECT_EQ(m.text.rfind("The data folder, where the student list and the records are kept, cannot be found", 0),
                0u)
          << m.text;
      EXPECT_NE(m.text.find(c.says), std::string::npos) << m.text;
    }
  }
  platform::SetPrinterFactory(nullptr);
  EXPECT_EQ(printJobs, 0);
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_FALSE(std::filesystem::exists("records.dat"));
}

TEST_F(RecordsFormTest, EscapeLeavesTheFormAndTheCloseBoxDoesNot) {
  FrmRecords f;
  bool closedByCloseEvent = true, closedByEsc = false;
  WhenModal([&] {
    f.close();
    closedByCloseEvent = !f.isVisible();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    closedByEsc = !f.isVisible();
    if (f.isVisible()) f.done(0);
  });
  f.exec();
  EXPECT_FALSE(closedByCloseEvent);
  EXPECT_TRUE(closedByEsc);
}

// A records file past its limit is refused with advice that this window can follow: one just past
// it is brought under by erasing a student's records, one far past it (a sparse 100 GB file) by
// erasing the records of all students; the buttons are clicked where they stand.
TEST_F(RecordsFormTest, ARecordsFilePastItsLimitIsBroughtUnderItAsItsRefusalAdvises) {
  const std::string bo = Rec(2, "022824", 99, 1, 10, 9, 3), ann = Rec(1, "031524", 99, 13, 10, 9, 4);
  const struct {
    const char* what;
    bool sparse;
    std::string advice;
    bool selectBo;  // the selected student's erase, or the erase for all
    std::string left;
  } cases[] = {
      {"one record past", false, "Erase old records (in Managing Student Records) to bring it under that.", true,
       ann + ann},
      {"sparse 100 GB", true,
       "Only erasing the records of all students (in Managing Student Records) can bring it under that.", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sparse) {
      WriteAll(In("records.dat"), "");
      std::filesystem::resize_file(In("records.dat"), 100'000'000'000);
    } else {
      std::string file = ann + ann;
      file.reserve((platform::kMaxRecordsRead + 1) * bo.size());
      while (file.size() < (platform::kMaxRecordsRead + 1) * bo.size()) file += bo;
      WriteAll(In("records.dat"), file);
    }
    std::string error;
    ReadResultBytes(&error);
    EXPECT_NE(error.find(c.advice), std::string::npos) << error;

    FrmRecords f;
    f.show();
    if (c.selectBo) {
      const auto items = f.lstStudents->findItems("Bo Diaz", Qt::MatchStartsWith);
      ASSERT_EQ(items.size(), 1);
      kwtest::ClickAt(f.lstStudents->viewport(), f.lstStudents->visualItemRect(items.front()).center());
      ASSERT_EQ(f.SelectedNumber(), 2);
    }
    seams.answer = platform::vbYes;
    seams.messages.clear();
    QPushButton* erase = c.selectBo ? f.cmdSelected[3] : f.cmdAll[3];
    EXPECT_EQ(kwtest::ClickAt(erase), erase);
    ASSERT_EQ(seams.messages.size(), 1u) << "only the question, no failure";
    EXPECT_TRUE(ReadAll(In("records.dat")) == c.left);
    EXPECT_EQ(ReadResultBytes(&error).size() / bo.size(), c.left.size() / bo.size());
    EXPECT_EQ(error, "");
  }
}

}  // namespace

}  // namespace records_display_test
