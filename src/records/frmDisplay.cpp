#include "records/frmDisplay.h"

#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "records/RecordsDisplay.h"

#include <QAbstractListModel>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace records {

using platform::NewButton;
using platform::NewLabel;
using platform::NewListView;
using platform::PlaceForm;

namespace {

// Not owned by a static destructor: one left loaded at exit must not outlive the application.
QPointer<FrmDisplay> gFrmDisplay;

constexpr platform::LabelStyle kHead{.bold = true};

QRadioButton* Option(QGroupBox* frame, const char* name, const char* text, const platform::Bounds& b) {
  auto* o = new QRadioButton(QString::fromLatin1(text), frame);
  o->setObjectName(name);
  platform::ApplyFont(o, "MS Sans Serif", 8.25, false);
  platform::SetBounds(o, b);
  return o;
}

}  // namespace

// The display's rows over RecordLines kept elsewhere: a row's text and its words are made only when
// the list draws it or a screen reader reads it.
class RecordRows : public QAbstractListModel {
 public:
  using LineAt = std::function<std::string(int)>;
  explicit RecordRows(QObject* parent) : QAbstractListModel(parent) {}

  void Reset(int count, LineAt lineAt) {
    beginResetModel();
    count_ = std::max(count, 0);
    lineAt_ = std::move(lineAt);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= count_) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        // A byte with no character still takes its column, so every row keeps its 71 characters.
        return platform::Decode1252(FormatRecordLine(lineAt_(index.row() + 1)), u'\uFFFD');
      case Qt::AccessibleTextRole:
        // Each row is read with its column heads.
        return platform::Decode1252(SpokenRecordLine(lineAt_(index.row() + 1)));
      default: return {};
    }
  }
  // A row has what a list box's row has, so a screen reader meets the same row as in any list.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
  }

 private:
  int count_ = 0;
  LineAt lineAt_;
};

FrmDisplay::FrmDisplay(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmDisplay");

  lblName = NewLabel(this, "lblName", "Name", {240, 255, 1935, 255}, kHead);
  lblDate = NewLabel(this, "lblDate", "Date", {2280, 255, 855, 255}, kHead);
  lblTopic = NewLabel(this, "lblTopic", "Problem Type", {3480, 250, 1455, 250}, kHead);
  lblAttempted = NewLabel(this, "lblAttempted", "Probs Att.", {5600, 120, 650, 375}, kHead);
  lblCorrect = NewLabel(this, "lblCorrect", "Probs Corr.", {6240, 120, 645, 375}, kHead);
  lblPercent = NewLabel(this, "lblPercent", "Pct. Corr.", {6950, 120, 645, 375}, kHead);
  lblGrade = NewLabel(this, "lblGrade", "Grd", {7550, 300, 375, 250}, kHead);
  lblMinutes = NewLabel(this, "lblMinutes", "Mins.", {8050, 300, 450, 250}, kHead);

  lstRecords = NewListView(this, "lstRecords", {120, 600, 8775, 3660}, "Courier New", 9.75, true);
  rows_ = new RecordRows(lstRecords);
  lstRecords->setModel(rows_);
  lstRecords->setAccessibleName("Records");
  lstRecords->setTextElideMode(Qt::ElideNone);
  // Every row has the same height: a long list is laid out without measuring each row.
  lstRecords->setUniformItemSizes(true);

  fraSort = new QGroupBox(QStringLiteral("Sort By:"), this);
  fraSort->setObjectName("fraSort");
  platform::ApplyFont(fraSort, "MS Sans Serif", 8.25, false);
  platform::SetBounds(fraSort, {120, 4440, 3855, 615});
  const char* sortNames[5] = {"", "Name", "Percent", "Date", "Lesson"};
  // Each option reaches to the next one, so no caption is cut.
  const double sortLeft[6] = {0, 120, 960, 2040, 2880, 3855 - 30};
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "optSort_" + std::to_string(i);
    optSort[static_cast<std::size_t>(i)] =
        Option(fraSort, name.c_str(), sortNames[i], {sortLeft[i], 240, sortLeft[i + 1] - sortLeft[i], 255});
  }
  platform::ReadTitleWithOptions(fraSort);
  fraSortDir = new QGroupBox(QStringLiteral("Sort Direction:"), this);
  fraSortDir->setObjectName("fraSortDir");
  platform::ApplyFont(fraSortDir, "MS Sans Serif", 8.25, false);
  platform::SetBounds(fraSortDir, {4560, 4440, 2655, 615});
  const char* dirNames[3] = {"", "Increasing", "Decreasing"};
  const double dirLeft[3] = {0, 120, 1320};
  for (int i = 1; i <= 2; ++i) {
    const std::string name = "optSortDir_" + std::to_string(i);
    optSortDir[static_cast<std::size_t>(i)] =
        Option(fraSortDir, name.c_str(), dirNames[i], {dirLeft[i], 240, 1200, 255});
  }
  platform::ReadTitleWithOptions(fraSortDir);

  cmdOK = NewButton(this, "cmdOK", "Done", {7560, 4560, 735, 375}, {.bold = true});
  // The close box and Esc are "Done".
  SetCloseButton(cmdOK);

  // A click from the student; a selection made in code calls the handler itself.
  for (int i = 1; i <= 4; ++i)
    connect(optSort[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { optSort_Click(i); });
  for (int i = 1; i <= 2; ++i)
    connect(optSortDir[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { optSortDir_Click(i); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  optSort[1]->setChecked(true);
  optSortDir[1]->setChecked(true);
  Form_Load();
}

void FrmDisplay::Form_Load() { PlaceForm(this, 9090, 5115); }

void FrmDisplay::SetCaption(const std::string& caption) { setWindowTitle(platform::Decode1252(caption)); }

void FrmDisplay::ShowRecords(int count) { rows_->Reset(count, RecordLineAt); }

std::vector<std::string> FrmDisplay::Rows() const {
  std::vector<std::string> rows;
  for (int i = 0; i < rows_->rowCount(); ++i)
    rows.push_back(platform::Encode1252(rows_->data(rows_->index(i), Qt::DisplayRole).toString()));
  return rows;
}

void FrmDisplay::optSort_Click(int index) {
  if (index == gSortType) return;
  gSortType = index;
  FillRecordDisplay(-99);
}

void FrmDisplay::optSortDir_Click(int index) {
  if (index == gSortDirection) return;
  gSortDirection = index;
  FillRecordDisplay(-99);
}

void FrmDisplay::cmdOK_Click() { Unload(); }

FrmDisplay& frmDisplay() {
  if (!gFrmDisplay) gFrmDisplay = new FrmDisplay();
  return *gFrmDisplay;
}

bool FrmDisplayLoaded() { return !gFrmDisplay.isNull(); }

void UnloadFrmDisplay() {
  delete gFrmDisplay.data();
  gFrmDisplay = nullptr;
}

void ShowFrmDisplay() {
  FrmDisplay& d = frmDisplay();
  d.exec();
  UnloadFrmDisplay();
}

void FillRecordDisplay(int student) {
  if (student == -99) student = lastStudent;
  lastStudent = student;
  // The rows shown are made from the records about to be replaced.
  if (FrmDisplayLoaded()) frmDisplay().ShowRecords(0);
  std::string error, notice;
  const int count = LoadRecordLines(student, KeyRule::SortType, &error, &notice);
  gRecordCount = count;
  if (!notice.empty()) platform::MsgBox(notice);
  if (count == 0) {
    platform::MsgBox(error.empty() ? "No records found." : error);
    return;
  }

  FrmDisplay& d = frmDisplay();
  if (student != -1) {
    // Selecting "Date" acts as a click on it: the same student reloads, sorted by date.
    if (d.optSort[1]->isChecked()) {
      d.optSort[3]->setChecked(true);
      d.optSort_Click(3);
    }
    d.optSort[1]->setEnabled(false);
  }
  d.ShowRecords(gRecordCount);
}

}  // namespace records
