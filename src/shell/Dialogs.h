#pragma once
// The small fixed-text dialogs: the splash form, the program overview, About, technical support
// and the welcome greeting. Each is made afresh for each showing, shown modally and left only
// through its one button; none has a close box.
#include "platform/FormKit.h"
#include "platform/Program.h"
#include "platform/Surface.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace platform {
class Surface;
}

namespace shell {

// A compiled-in picture of the dialogs by name ("logo") at its densities; empty when missing.
platform::PictureSet DialogPicture(const char* name);

// The splash form.
class FrmLogo : public platform::FixedForm {
 public:
  explicit FrmLogo(QWidget* parent = nullptr);
  platform::Surface* Picture1;
  QLabel* lblProgramName;
  std::array<QLabel*, 1> Label2{};
  QLabel* lblVersion;
  QLabel* Label1;
  QPushButton* Command1;
  void Command1_Click();

 private:
  QFrame* frame_;
};

// The edition's name on the splash form (1 standard, 2 single-user, 3 network).
std::string EditionName(int edition);
// Writes the splash texts for the running edition, as the main menu does before showing it.
void SetLogoTexts(FrmLogo& f);

class FrmHelp : public platform::FixedForm {
 public:
  explicit FrmHelp(QWidget* parent = nullptr);
  QTabWidget* sstabHelp;
  std::array<QLabel*, 4> lblOverview{};  // 0..3
  std::array<QLabel*, 3> lblMenu{};      // 0..2
  std::array<QLabel*, 4> lblTest{};      // 1..3
  QPushButton* cmdOK;
  void Form_Load();
  void cmdOK_Click();
};

class FrmAbout : public platform::FixedForm {
 public:
  explicit FrmAbout(QWidget* parent = nullptr);
  std::array<QLabel*, 6> Label1{};  // 0, 1, 2 and 5
  QPushButton* cmdOK;
  void Form_Load();
  void cmdOK_Click();
};

class FrmTechSupport : public platform::FixedForm {
 public:
  explicit FrmTechSupport(QWidget* parent = nullptr);
  std::array<QLabel*, 4> Label1{};  // 0..3
  QPushButton* cmdOK;
  void cmdOK_Click();
};

class FrmWelcome : public platform::FixedForm {
 public:
  explicit FrmWelcome(QWidget* parent = nullptr);
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* cmdOK;
  void Form_Load();
  void cmdOK_Click();
};

// The welcome greeting's five paragraphs, two CR characters between each pair.
std::string WelcomeMessage();

// Each shows a fresh dialog modally and returns when its button has unloaded it.
void ShowLogo();
// Work to do in steps while the splash form, once painted, waits for its click (none: nothing).
void SetSplashIdleWork(platform::Steps steps);
void ShowHelp();
void ShowAbout();
void ShowTechSupport();
void ShowWelcome();

}  // namespace shell
