#pragma once
// "Screen Display Warning": why a high screen DPI spoils the lessons, the steps that set it back
// for Windows XP, Vista or 7 (a picture of each), and a printout of those steps.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class Surface;
}

namespace shell {

// What is wrong with the screen: too small for the problem form at its scale, so that the lessons
// are shown in part and scrolled; or the lessons' characters drawn larger or smaller than their
// cells.
enum class ScreenTrouble { TooSmall, CharactersMisfit };

class FrmDPIAlert : public QDialog {
 public:
  explicit FrmDPIAlert(QWidget* parent = nullptr);

  platform::Surface* picAlert;
  QLabel* lblTop;
  QLabel* lblWinVersion;
  QGroupBox* frmWinVersion;
  std::array<QRadioButton*, 4> optWinVersion{};  // 1 XP, 2 Vista, 3 Windows 7
  platform::Surface* picInstructions;
  QPushButton* cmdPrint;
  QPushButton* cmdClose;
  platform::Surface* picWinXP;
  platform::Surface* picWinVista;
  platform::Surface* picWin7;

  // Builds the three introduction texts.
  void InitStuff();
  void Form_Load();
  void optWinVersion_Click(int index);
  void cmdPrint_Click();
  void cmdClose_Click();

  // The introduction text of version 1..3, CR LF between paragraphs.
  const std::string& IntroText(int index) const { return intro_.at(static_cast<size_t>(index)); }
  // The version whose option is selected, 0 when none is.
  int SelectedVersion() const;
  // Says why the warning opened. Where the screen is too small, that reason stays at the top
  // whatever version is chosen, and only the steps below change.
  void SayTrouble(ScreenTrouble why);

 private:
  std::array<std::string, 4> intro_;
  bool reasonKept_ = false;
};

// The printed steps of version 1..3, one entry per line, the heading first.
std::vector<std::string> DpiInstructionLines(int version);

// What the warning says of it, in the words of today's desktops, before any version is chosen.
std::string ScreenTroubleText(ScreenTrouble why);

// Shows a fresh dialog modally, saying why, and returns when it is closed.
void ShowDPIAlert(ScreenTrouble why = ScreenTrouble::CharactersMisfit);

}  // namespace shell
