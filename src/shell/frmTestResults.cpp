#include "shell/frmTestResults.h"

#include "display/Engine.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/ScreenFit.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

namespace shell {

namespace {

using namespace platform::palette;
using platform::NewBox;
using platform::NewButton;
using platform::NewLabel;
using platform::ScaleMode;

constexpr double kClientWidth = 10920;
constexpr double kClientHeight = 7095;
// On a small screen the heads and the list lie this much higher, and what lies below them this much.
constexpr double kSmallScreenHeadsLift = 240, kSmallScreenLowerLift = 360;

using records::Skill;

// The legend: each group's text and the run of dots that lines its types up, in the order of Skill.
struct LegendLine {
  const char* text;
  int dots;
};
constexpr LegendLine kLegend[records::kSkillCount + 1] = {{"", 0},
                                                          {" Arithmetic expressions", 25},
                                                          {" Fractions and decimals", 24},
                                                          {" Lines and graphs", 34},
                                                          {" Basic algebra", 40},
                                                          {" Basic geometry", 37},
                                                          {" Word problems, functions, logic", 10}};

// A head in blue on the ground it stands on, as large as its text: a head that wraps takes as many
// lines as its width needs, any other is one line as wide as its text.
platform::LabelStyle Head(const char* font, double points, long back, bool wrap = false) {
  return {.font = font, .points = points, .bold = true, .wrap = wrap, .autoSize = true, .back = back, .fore = kBlue};
}

constexpr platform::ButtonStyle kButton{.points = 9.75, .bold = true, .wrap = true, .back = kCyan};
constexpr double kButtonWidth = 1575, kButtonHeight = 615;

std::string Field(const char* templ, const std::string& text) { return display::FormatInField(templ, text); }

// A box number shown as the letter of its box; anything else as stored.
std::string AsLetter(const std::string& answer) {
  const double v = platform::Val(answer);
  const int n = v > 0 && v < 6 ? platform::CInt(v) : 0;
  return n >= 1 && n <= 5 ? platform::Mid("ABCDE", n, 1) : answer;
}

// The type number recorded for test problem k, or 0 when it names no catalogued type.
int RecordedType(int k) {
  const int t = gTestProblemTypes[static_cast<size_t>(k)];
  return records::IsProblemType(t) ? t : 0;
}

// The entries the modules filled, within the arrays' bounds.
int ListedCount() { return std::clamp(gTestLength, 0, static_cast<int>(gTestAnswers.size()) - 1); }

bool AnsweredCorrectly(int k) {
  const auto i = static_cast<size_t>(k);
  return gTestCorrectAnswers[i] == gTestAnswers[i];
}

// A row of the results as a screen reader says it, each value with its column's head.
QString SpokenResultRow(int k, int type, const std::string& description, const std::string& student,
                        const std::string& right, bool yes) {
  return platform::Decode1252("problem " + platform::Format(k) + ", type " + platform::Format(type) + ", " +
                              platform::Trim(description) + ", your answer " + platform::Trim(student) +
                              ", correct answer " + platform::Trim(right) + (yes ? ", right" : ", wrong"));
}

// A skill's line of the analysis as a screen reader says it.
std::string SpokenSkillLine(const std::string& name, int count, int correct) {
  std::string line = platform::Trim(name) + ": " + platform::Format(count) + (count == 1 ? " problem" : " problems");
  if (count == 0) return line;
  return line + ", " + platform::Format(correct) + " right, " + platform::Format(SkillPercent(correct, count)) +
         " percent";
}

}  // namespace

int SummaryPercent(int correct, int count) {
  if (count == 0) return 0;
  const float s = static_cast<float>(correct) / static_cast<float>(count);
  return static_cast<int>(platform::Int(static_cast<double>(s * 100.0f) + 0.5));
}

int SkillPercent(int correct, int count) {
  if (count == 0) return 0;
  const float s = static_cast<float>(correct) / static_cast<float>(count);
  // The single quotient widened before the product: 0.7f * 100 stays below 70.
  return static_cast<int>(platform::Int(static_cast<double>(s) * 100.0));
}

FrmTestResults::FrmTestResults(QWidget* parent) : FixedForm(parent) {
  setObjectName("frmTestResults");
  Form_Load();
}

void FrmTestResults::Form_Load() {
  setWindowTitle(kTitle);
  platform::PlaceForm(this, kClientWidth, kClientHeight);
  platform::ApplyColors(this, kPaleYellow, -1);

  // The list view.
  Label2 = NewLabel(this, "Label2", "Test Results", {3840, 120}, Head("Arial", 20.25, kPaleYellow));
  const char* heads[6] = {" Test     Prob. ", "Problem Type #",  "Problem Type Description",
                          "Your Answer",      " Correct Answer", " Correct? "};
  const double headLeft[6] = {360, 1170, 3240, 7320, 8280, 9240};
  // The two-line heads start higher, so every head ends on the same line.
  const double headTop[6] = {960, 960, 1200, 960, 960, 1200};
  const double headWidth[6] = {690, 1000, 0, 900, 900, 0};
  for (size_t i = 0; i < 6; ++i) {
    const std::string name = "Label1_" + std::to_string(i);
    Label1[i] = NewLabel(this, name.c_str(), heads[i], {headLeft[i], headTop[i], headWidth[i]},
                         Head("MS Sans Serif", 9.75, kPaleYellow, headWidth[i] > 0));
    // Each row is read with its heads: the heads are not read again as a run of words.
    platform::ReadAsColumnHead(Label1[i]);
  }
  List1 = platform::NewList(this, "List1", {240, 1560, 10335, 3200}, "Courier New", 11.25, true);
  List1->setAccessibleName("Test results");
  Label5 = NewLabel(this, "Label5", "Test Summary", {3950, 4850}, Head("Arial", 15.75, kYellow));
  picSummary = NewBox(this, "picSummary", {3095, 5200, 3900, 1000},
                      {.back = kPaleGreen, .font = "Courier New", .points = 12, .bold = true});
  SummaryLine = new platform::ReadingLine(this, "SummaryLine", {3095, 5200, 3900, 1000});
  cmdProceed = NewButton(this, "cmdProceed", "Proceed", {4225, 6350, kButtonWidth, kButtonHeight}, kButton);
  SummaryLine->onEnter = [this] { cmdProceed->click(); };

  // The analysis view.
  Label3 = NewLabel(this, "Label3", "Analysis of Test Results", {2760, 120}, Head("Arial", 20.25, kPaleYellow));
  const char* skillHeads[4] = {"Skill Category", "# of Probs in Test", "Number Correct", "Pct. Correct"};
  const double skillLeft[4] = {2040, 5520, 7440, 8760};
  const double skillTop[4] = {895, 700, 700, 700};
  const double skillWidth[4] = {0, 1215, 975, 855};
  for (size_t i = 0; i < 4; ++i) {
    const std::string name = "Label4_" + std::to_string(i);
    Label4[i] = NewLabel(this, name.c_str(), skillHeads[i], {skillLeft[i], skillTop[i], skillWidth[i]},
                         Head("MS Sans Serif", 9.75, kPaleYellow, skillWidth[i] > 0));
    platform::ReadAsColumnHead(Label4[i]);
  }
  picSkillResults = NewBox(this, "picSkillResults", {1080, 1175, 8775, 2200},
                           {.scale = ScaleMode::Twips, .font = "MS Sans Serif", .points = 12, .bold = true});
  for (size_t i = 1; i <= records::kSkillCount; ++i) {
    const std::string name = "SkillLines_" + std::to_string(i);
    SkillLines[i] = new platform::ReadingLine(this, name.c_str(), {1080, 1175 + 340.0 * (i - 1), 8775, 340});
    SkillLines[i]->onEnter = [this] { cmdMainMenu->click(); };
  }
  Label6 = NewLabel(this, "Label6",
                    "Each skill category consists of various problem types, as follows:", {600, 3950, 8400},
                    Head("MS Sans Serif", 9.75, kYellow, true));
  picSkillSummary =
      NewBox(this, "picSkillSummary", {300, 4260, 10350, 1950},
             {.scale = ScaleMode::Twips, .back = kPeach, .font = "MS Sans Serif", .points = 9.75, .bold = true});
  cmdMainMenu =
      NewButton(this, "cmdMainMenu", " Return to Main Menu", {3000, 6350, kButtonWidth, kButtonHeight}, kButton);
  cmdShowAgain =
      NewButton(this, "cmdShowAgain", "  Show Test Results Again", {5700, 6350, kButtonWidth, kButtonHeight}, kButton);

  // On a screen too small for the form, the heads and the list close up under the title and what lies
  // below them comes up as well: the score and the way on in view without scrolling. Where even
  // that does not fit, the buttons that move on stay in view below the scrolled part.
  for (QLabel* head : Label1) platform::LiftOnSmallScreen(head, kSmallScreenHeadsLift);
  platform::LiftOnSmallScreen(List1, kSmallScreenHeadsLift);
  for (QWidget* w : std::initializer_list<QWidget*>{Label5, picSummary, SummaryLine, cmdProceed, Label6,
                                                    picSkillSummary, cmdMainMenu, cmdShowAgain})
    platform::LiftOnSmallScreen(w, kSmallScreenLowerLift);
  platform::SizeOnSmallScreen(
      this, QSize(static_cast<int>(kClientWidth / platform::TwipsPerPixelX),
                  static_cast<int>((kClientHeight - kSmallScreenLowerLift) / platform::TwipsPerPixelY)));
  for (QPushButton* b : {cmdProceed, cmdMainMenu, cmdShowAgain}) platform::KeepInView(b);

  connect(cmdProceed, &QPushButton::clicked, this, [this] { cmdProceed_Click(); });
  connect(cmdMainMenu, &QPushButton::clicked, this, [this] { cmdMainMenu_Click(); });
  connect(cmdShowAgain, &QPushButton::clicked, this, [this] { cmdShowAgain_Click(); });
  ShowListView(true);

  SkillNames = {"",
                "Arithmetic expressions",
                "Fractions and decimals",
                "Lines and Graphs",
                "Basic Algebra",
                "Basic Geometry",
                "Word Problems, functions, logic"};
}

void FrmTestResults::ShowListView(bool on) {
  for (QWidget* w :
       {static_cast<QWidget*>(Label2), static_cast<QWidget*>(List1), static_cast<QWidget*>(Label5),
        static_cast<QWidget*>(picSummary), static_cast<QWidget*>(SummaryLine), static_cast<QWidget*>(cmdProceed)})
    w->setVisible(on);
  for (QLabel* l : Label1) l->setVisible(on);
  for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(picSkillResults),
                     static_cast<QWidget*>(Label6), static_cast<QWidget*>(picSkillSummary),
                     static_cast<QWidget*>(cmdMainMenu), static_cast<QWidget*>(cmdShowAgain)})
    w->setVisible(!on);
  for (QLabel* l : Label4) l->setVisible(!on);
  for (size_t i = 1; i <= records::kSkillCount; ++i) SkillLines[i]->setVisible(!on);
}

void FrmTestResults::Form_Activate() {
  List1->clear();
  int correct = 0;
  const int count = ListedCount();
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<size_t>(k);
    std::string student = gTestAnswers[i];
    std::string right = gTestCorrectAnswers[i];
    if (!(student >= "A" && student <= "E")) {
      student = AsLetter(student);
      right = AsLetter(right);
    }
    const std::string description = platform::Left(
        platform::Trim(gProblemTypeNames[static_cast<size_t>(RecordedType(k))]) + platform::Space(38), 38);
    const bool yes = AnsweredCorrectly(k);
    if (yes) ++correct;
    const std::string line = Field("  \\\\", platform::Format(k)) +
                             Field("    \\\\    ", platform::Format(gTestProblemTypes[i])) + description +
                             Field("  \\\\", student) + Field("     \\\\ ", right) + (yes ? "    yes" : "     no");
    List1->addItem(platform::Decode1252(line));
    platform::SetSpokenRow(List1->item(List1->count() - 1),
                           SpokenResultRow(k, gTestProblemTypes[i], description, student, right, yes));
  }

  const int percent = SummaryPercent(correct, gTestLength);
  picSummary->Cls();
  picSummary->Scaling().Scale(-0.5, -1, 30, 3.5);
  const std::string lines[3] = {" Number of problems:" + Field("\\  \\", platform::Format(gTestLength)),
                                " Number correct:    " + Field("\\  \\", platform::Format(correct)),
                                " Percent correct:   " + Field("\\  \\", platform::Format(percent))};
  const double ys[3] = {-0.6, 0.8, 2};
  for (int n = 0; n < 3; ++n) {
    picSummary->SetCurrentX(0);
    picSummary->SetCurrentY(ys[n]);
    picSummary->Print(lines[n]);
  }
  // The score is what a student most wants to hear: said as the form opens, in the words it shows.
  SummaryLine->SetWords(QString("Test Summary. Number of problems: %1. Number correct: %2. Percent correct: %3.")
                            .arg(gTestLength)
                            .arg(correct)
                            .arg(percent));
  SummaryLine->setFocus();
  gTestTotal = gTestLength;
  gTestCorrect = correct;
}

void FrmTestResults::CountSkillResults() {
  for (auto& row : SkillCounts) row = {0, 0, 0};
  const int count = ListedCount();
  for (int k = 1; k <= count; ++k) {
    const int t = RecordedType(k);
    if (t == 0) continue;
    for (const Skill skill : records::TypeRow(t).skills) {
      if (skill == Skill::None) break;
      auto& row = SkillCounts[static_cast<size_t>(skill)];
      ++row[1];
      if (AnsweredCorrectly(k)) ++row[2];
    }
  }
}

void FrmTestResults::cmdProceed_Click() {
  CountSkillResults();
  ShowListView(false);

  platform::Surface& r = *picSkillResults;
  r.Cls();
  auto printAt = [&r](double x, double y, const std::string& text) {
    r.SetCurrentX(x);
    r.SetCurrentY(y);
    r.Print(text);
  };
  for (int i = 1; i <= records::kSkillCount; ++i) {
    const double y = 340.0 * (i - 1) + 25;
    const int n = SkillCounts[static_cast<size_t>(i)][1];
    const int c = SkillCounts[static_cast<size_t>(i)][2];
    // The line is read as words, not as a run of numbers.
    const std::string words = SpokenSkillLine(SkillNames[static_cast<size_t>(i)], n, c);
    SkillLines[static_cast<size_t>(i)]->SetWords(platform::Decode1252(words));
    r.Say(0, static_cast<int>(r.Scaling().ToPxY(y)), r.InnerWidthPx(), words);
    r.Transcript().HoldSpeech();
    printAt(95, y, platform::Trim(SkillNames[static_cast<size_t>(i)]));
    printAt(n > 9 ? 5000 : 5025, y, platform::Format(n));
    printAt(c > 9 ? 6725 : 6750, y, platform::Format(c));
    if (n != 0) {
      const std::string pct = platform::Format(SkillPercent(c, n));
      printAt(pct.size() == 1 ? 8120 : pct.size() == 2 ? 8015 : 7900, y, pct);
    } else {
      printAt(8000, y, "----");
    }
    r.Transcript().ReleaseSpeech();
  }
  // The page opens on its first line, so the reader starts there and Enter returns at once.
  SkillLines[1]->setFocus();

  platform::Surface& g = *picSkillSummary;
  g.Cls();
  double y = 40;
  for (int group = 1; group <= records::kSkillCount; ++group) {
    std::string types;
    for (int t = 1; t <= records::kProblemTypeCount; ++t) {
      if (!records::TypeRow(t).InSkill(static_cast<Skill>(group))) continue;
      if (!types.empty()) types += ",";
      types += platform::Format(t);
    }
    const LegendLine& legend = kLegend[group];
    const std::string line = legend.text + platform::String(legend.dots, '.') + "Problem Types " + types;
    g.SetCurrentX(0);
    g.SetCurrentY(y);
    g.Print(line);
    y += g.TextHeight(line) + 45;
  }
}

void FrmTestResults::Leave(int showAgain) {
  gShowResultsAgain = showAgain;
  Unload();
}

void FrmTestResults::cmdShowAgain_Click() { Leave(1); }

void FrmTestResults::cmdMainMenu_Click() { Leave(0); }

void FrmTestResults::showEvent(QShowEvent* e) {
  FixedForm::showEvent(e);
  if (!activated_) {
    activated_ = true;
    Form_Activate();
    // Where the form scrolls, it opens at its top, though the score below it has the focus (the
    // dialog hands the focus in as from Tab once it is shown, and the view follows that).
    QMetaObject::invokeMethod(
        this, [this] { platform::ScrollToTop(this); }, Qt::QueuedConnection);
  }
}

void ShowTestResults() {
  // Only a button sets the choice; anything else that ends the showing returns to the menu.
  gShowResultsAgain = 0;
  FrmTestResults form;
  form.exec();
}

}  // namespace shell
