// Every row of the type table, read back from what the program shows: a type the table gains
// reaches the practice menu, the test-length dialog, the skill legend of the test results, the
// records' lesson names and this run's record list, or a test here says which one left it out.
#include "records/Files.h"
#include "records/ProblemTypes.h"
#include "records/RecordsDisplay.h"
#include "records/ResultRecord.h"
#include "records/SessionResults.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/frmTestResults.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace type_table_test {

namespace {

using records::kProblemTypeCount;
using records::TypeRow;

class TypeTable : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

TEST_F(TypeTable, ThePracticeMenuOffersEveryTypeByNumberAndName) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  for (int t = 1; t <= kProblemTypeCount; ++t) {
    SCOPED_TRACE(t);
    const QCheckBox* box = menu.chkProblem[static_cast<size_t>(t)];
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "(" + std::to_string(t) + ") " + TypeRow(t).name);
    EXPECT_TRUE(box->isVisibleTo(&menu));
  }
}

TEST_F(TypeTable, TheTestLengthDialogOffersEveryType) {
  shell::FrmTestMnu2 dlg;
  std::set<std::string> texts;
  for (const QLabel* l : dlg.findChildren<QLabel*>()) texts.insert(l->text().toStdString());
  const std::string count = std::to_string(kProblemTypeCount);
  EXPECT_TRUE(texts.count("(Max: " + count + ")"));
  bool told = false;
  for (const std::string& t : texts) told = told || t.find("from the " + count + " problem types") != std::string::npos;
  EXPECT_TRUE(told);
}

// The legend lists, for each skill group, the types whose rows name it.
TEST_F(TypeTable, TheSkillLegendPlacesEveryTypeInItsGroups) {
  shell::FrmTestResults f;
  f.show();
  QTest::mouseClick(f.cmdProceed, Qt::LeftButton);
  std::map<int, std::vector<std::string>> byY;
  for (const auto& e : f.picSkillSummary->Transcript().Printed()) byY[e.y].push_back(e.text);
  ASSERT_EQ(byY.size(), static_cast<size_t>(records::kSkillCount));
  int group = 0;
  for (const auto& [y, texts] : byY) {
    ++group;
    ASSERT_EQ(texts.size(), 1u);
    const std::string& line = texts[0];
    std::set<int> listed;
    std::stringstream numbers(line.substr(line.find("Problem Types ") + 14));
    for (std::string n; std::getline(numbers, n, ',');) listed.insert(std::stoi(n));
    for (int t = 1; t <= kProblemTypeCount; ++t)
      EXPECT_EQ(listed.count(t) == 1, TypeRow(t).InSkill(static_cast<records::Skill>(group)))
          << "type " << t << " in " << line;
    EXPECT_FALSE(listed.empty()) << line;
  }
}

TEST_F(TypeTable, TheRecordsNameEveryTypesLessonAndTheRunsListItsName) {
  records::LoadLessonNames();
  for (int t = 1; t <= kProblemTypeCount; ++t) {
    SCOPED_TRACE(t);
    records::ResultRecord r;
    r.problemType = t;
    r.attempted = 1;
    const std::string record = r.Format();
    const std::string_view typeField = records::ResultRecord::FieldText(record, records::ResultRecord::kType);
    EXPECT_EQ(records::GetLessonName("V7", "99", typeField), TypeRow(t).Lesson());
    const std::string line = records::SessionLine(r, shell::gProblemTypeNames);
    EXPECT_EQ(line.substr(0, 32), records::PadField("  " + std::string(typeField) + "  " + TypeRow(t).name, 32));
  }
}

}  // namespace

}  // namespace type_table_test
