#pragma once
// The verdict and options dialog: "Correct" or "Incorrect" with its picture, and five options.
// A fresh dialog is made for each showing; it has no close box, so only an option leaves it.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace platform {
class Surface;
}

namespace shell {

class FrmCorrect : public QDialog {
 public:
  explicit FrmCorrect(QWidget* parent = nullptr);
  ~FrmCorrect() override;

  platform::Surface* picResult;
  platform::Surface* picCorrect;
  platform::Surface* picIncorrect;
  QLabel* lblInfo1;
  QLabel* lblInfo2;
  QLabel* lblInfo3;
  std::array<QPushButton*, 5> cmdOption{};

  void cmdOption_Click(int index);

  // The dialog being shown, for the scripted student of the tests.
  static FrmCorrect* Current();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
};

}  // namespace shell
