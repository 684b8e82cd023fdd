#include "records/SessionResults.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/ResultRecord.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace records {

using platform::NewButton;
using platform::NewLabel;
using platform::NewList;
using platform::PlaceForm;

namespace {

constexpr int kDescriptionWidth = 32;

// A number right-justified in three characters; a longer text keeps its first three.
std::string InField3(const std::string& text) {
  if (text.size() >= 3) return text.substr(0, 3);
  return std::string(3 - text.size(), ' ') + text;
}

std::string Plain(double x) { return platform::Format(static_cast<long long>(x)); }

}  // namespace

namespace {

// What a session row holds, as its line shows it and a screen reader says it.
struct SessionRow {
  bool test;
  std::string type;  // the type field as stored
  std::string name;
  double attempted, correct, percent;
};

SessionRow RowOf(const ResultRecord& r, const ProblemTypeNames& names) {
  SessionRow row{r.mode == ResultRecord::kTest,
                 std::string(ResultRecord::FieldText(r.Format(), ResultRecord::kType)),
                 "",
                 static_cast<double>(r.attempted),
                 static_cast<double>(r.correct),
                 0};
  // A type outside the catalogue has no description (the drivers never store one).
  const int type = r.problemType;
  if (!row.test && type >= 0 && static_cast<std::size_t>(type) < names.size())
    row.name = names[static_cast<std::size_t>(type)];
  // Truncated, not rounded; a record without attempts (never stored) shows 0.
  row.percent = row.attempted != 0 ? platform::Int(100.0 * row.correct / row.attempted) : 0.0;
  return row;
}

}  // namespace

std::string SessionLine(const ResultRecord& record, const ProblemTypeNames& names) {
  const SessionRow r = RowOf(record, names);
  const std::string description = r.test ? "Test  Various problem types" : "  " + r.type + "  " + r.name;
  return PadField(description, kDescriptionWidth) + "  " + InField3(Plain(r.attempted)) + "   " +
         InField3(Plain(r.correct)) + "   " + InField3(Plain(r.percent));
}

std::string SpokenSessionLine(const ResultRecord& record, const ProblemTypeNames& names) {
  const SessionRow r = RowOf(record, names);
  // The type as a number ("5", not "05"); a description only where the catalogue has one.
  const double type = platform::Val(r.type);
  std::string what = "test, various problem types";
  if (!r.test) {
    what = "type " + (type > 0 ? Plain(type) : platform::Trim(r.type));
    if (!platform::Trim(r.name).empty()) what += ", " + platform::Trim(r.name);
  }
  return what + ", " + Plain(r.attempted) + " attempted, " + Plain(r.correct) + " correct, " + Plain(r.percent) +
         " percent";
}

std::vector<std::string> SessionLines(const std::vector<ResultRecord>& records, int count,
                                      const ProblemTypeNames& names) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count && static_cast<std::size_t>(i) < records.size(); ++i)
    lines.push_back(SessionLine(records[static_cast<std::size_t>(i)], names));
  if (count <= 0) lines.push_back("There are no records");
  return lines;
}

FrmSessionResults::FrmSessionResults(const std::vector<ResultRecord>& records, int count, const ProblemTypeNames& names)
    : records_(records), count_(count), names_(names) {
  setObjectName("frmSessionResults");
  setWindowTitle("Session Results");
  Label2 = NewLabel(this, "Label2", "Session Results", {2600, 120, 3135, 450}, {.points = 18});
  const char* const captions[5] = {"Problem Type #", "Problem Type Description", "Number Attempted", "Number Correct",
                                   "Percent Correct"};
  const platform::Bounds places[5] = {{360, 650, 950, 450},
                                      {1440, 870, 3400, 210},
                                      {5100, 645, 850, 450},
                                      {6100, 645, 700, 450},
                                      {7000, 650, 750, 450}};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Label1_" + std::to_string(i);
    Label1[static_cast<std::size_t>(i)] = NewLabel(this, name.c_str(), captions[i], places[i]);
    // Each row is read with its heads: the heads are not read again as a run of words.
    platform::ReadAsColumnHead(Label1[static_cast<std::size_t>(i)]);
  }
  lstSessionResults = NewList(this, "lstSessionResults", {360, 1200, 7815, 3300}, "Courier New", 12, true);
  lstSessionResults->setAccessibleName("Session results");
  lstSessionResults->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdMainMenu = NewButton(this, "cmdMainMenu", " Return to Main Menu", {3480, 4560, 1335, 495}, {.bold = true});
  QObject::connect(cmdMainMenu, &QPushButton::clicked, this, [this] { cmdMainMenu_Click(); });
  // The close box and Esc return to the main menu.
  SetCloseButton(cmdMainMenu);
}

void FrmSessionResults::Form_Load() { PlaceForm(this, 8610, 5085); }

void FrmSessionResults::Form_Activate() {
  lstSessionResults->clear();
  for (const std::string& line : SessionLines(records_, count_, names_))
    lstSessionResults->addItem(platform::Decode1252(line));
  // Each record's row is read with its column heads.
  for (int i = 1; i <= count_ && i <= lstSessionResults->count() && static_cast<std::size_t>(i) < records_.size(); ++i)
    platform::SetSpokenRow(lstSessionResults->item(i - 1),
                           platform::Decode1252(SpokenSessionLine(records_[static_cast<std::size_t>(i)], names_)));
}

// Unloading ends the modal run; the main menu is in front again when it returns.
void FrmSessionResults::cmdMainMenu_Click() { Unload(); }

bool FrmSessionResults::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return FixedForm::event(e);
}

void ShowSessionResults(const std::vector<ResultRecord>& records, int count, const ProblemTypeNames& names,
                        const std::string& caption) {
  FrmSessionResults f(records, count, names);
  f.Form_Load();
  f.setWindowTitle(platform::Decode1252(caption));
  // Filled before it shows, and again whenever it becomes the active window.
  f.Form_Activate();
  f.exec();
}

}  // namespace records
