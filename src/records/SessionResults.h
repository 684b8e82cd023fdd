#pragma once
// The list of this run's result records: one line per practice run or test, read from memory only.
#include "platform/FormKit.h"
#include "records/ResultRecord.h"
#include "records/TypeBasics.h"

#include <array>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace records {

// The problem-type descriptions, indexed by type.
using ProblemTypeNames = std::array<std::string, kTypeListSize>;

inline constexpr int kSessionLineLength = 49;

// The 49-character line of one result record: the description part (a test, or the type field
// as stored and its description) cut or blank-filled to 32, then attempted, correct and the
// truncated percent, each right-justified in three characters.
std::string SessionLine(const ResultRecord& record, const ProblemTypeNames& names);
// The same row as a screen reader says it, each value with its column's head: "type 13, D = R x T,
// 3 attempted, 1 correct, 33 percent".
std::string SpokenSessionLine(const ResultRecord& record, const ProblemTypeNames& names);
// The lines of records 1..count (entry 0 unused), or the single line "There are no records".
std::vector<std::string> SessionLines(const std::vector<ResultRecord>& records, int count,
                                      const ProblemTypeNames& names);

class FrmSessionResults : public platform::FixedForm {
 public:
  FrmSessionResults(const std::vector<ResultRecord>& records, int count, const ProblemTypeNames& names);
  QLabel* Label2;
  std::array<QLabel*, 5> Label1{};  // 0..4
  QListWidget* lstSessionResults;
  QPushButton* cmdMainMenu;
  void Form_Load();
  void Form_Activate();
  void cmdMainMenu_Click();

 protected:
  bool event(QEvent* e) override;

 private:
  const std::vector<ResultRecord>& records_;
  int count_;
  const ProblemTypeNames& names_;
};

// Shows the list modally with the given caption (the main menu gives the program title) and
// returns when " Return to Main Menu" has unloaded it.
void ShowSessionResults(const std::vector<ResultRecord>& records, int count, const ProblemTypeNames& names,
                        const std::string& caption = "Kestrel/Wendle Math");

}  // namespace records
