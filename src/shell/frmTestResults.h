#pragma once
// The test results form: the list of the test's problems with the score, then the analysis of
// the test by six skill groups. A fresh form is made for each showing; it has no close box, so
// only its buttons leave it.
#include "platform/FormKit.h"

#include <array>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class Surface;
}

namespace shell {

// Shows a fresh results form modally; on return gShowResultsAgain says whether the driver shows
// it once more, and gTestTotal and gTestCorrect hold the test's score.
void ShowTestResults();

// Percent correct of the summary: the quotient in single precision, rounded to the nearest.
int SummaryPercent(int correct, int count);
// Percent correct of a skill group: the quotient in single precision, truncated (7 of 10 is 69).
int SkillPercent(int correct, int count);

class FrmTestResults : public platform::FixedForm {
 public:
  explicit FrmTestResults(QWidget* parent = nullptr);

  // The list view.
  QLabel* Label2;
  std::array<QLabel*, 6> Label1{};
  QListWidget* List1;
  QLabel* Label5;
  platform::Surface* picSummary;
  // The score as a screen reader reads it: the focus is there as the form opens, Tab reaches it
  // again, and Enter proceeds.
  platform::ReadingLine* SummaryLine;
  QPushButton* cmdProceed;
  // The analysis view.
  QLabel* Label3;
  std::array<QLabel*, 4> Label4{};
  platform::Surface* picSkillResults;
  // Each skill's line of picSkillResults as a screen reader reads it, 1..6.
  std::array<platform::ReadingLine*, 7> SkillLines{};
  QLabel* Label6;
  platform::Surface* picSkillSummary;
  QPushButton* cmdMainMenu;
  QPushButton* cmdShowAgain;

  // Skill groups 1..6 (each type's groups are its row of the type table); per group, the
  // problems counted (column 1) and those answered correctly (column 2).
  std::array<std::string, 7> SkillNames{};
  std::array<std::array<int, 3>, 7> SkillCounts{};

  void Form_Load();
  void Form_Activate();
  void cmdProceed_Click();
  void cmdShowAgain_Click();
  void cmdMainMenu_Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CountSkillResults();
  void ShowListView(bool on);
  void Leave(int showAgain);

  bool activated_ = false;
};

}  // namespace shell
