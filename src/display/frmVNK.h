#pragma once
// The problem form: a passive canvas whose picture boxes the display engine drives as text
// grids. Controls are public members named as the program names them; control arrays are
// indexed from 1. The form is created on first use (frmVNK()) and unloaded after each problem
// module returns.
#include "platform/Form.h"
#include "platform/Surface.h"

#include <array>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QShowEvent;

namespace display {

// The problem form's outer size in twips, as its layout was made.
inline constexpr double kFrmVNKWidth = 13380, kFrmVNKHeight = 10635;

class FrmVNK : public platform::Form {
 public:
  FrmVNK();
  ~FrmVNK() override;

  platform::Surface* pnlLesson;
  platform::Surface* picExpWindowHeading;
  platform::Surface* picExpWindowMain;
  platform::Surface* picExpWindowScrolling;
  platform::Surface* picGraphExp;
  QScrollBar* vScrollExpWindow;
  std::array<platform::Surface*, 6> picAnswer{};
  platform::Surface* picGraph;
  std::array<platform::Surface*, 6> picGraph2D{};
  std::array<platform::Surface*, 3> picGalleryImage{};
  QPushButton* cmdProceed;
  QLabel* lblPracticeResults;
  QLabel* lblSelectBest;

  // Hidden at design and never shown.
  std::array<QPushButton*, 6> cmdAnswer{};
  std::array<QPushButton*, 3> cmdExpNavigate{};
  std::array<platform::Surface*, 6> picLetter{};
  platform::Surface* PicGraph2;
  platform::Surface* picHeading;
  QLabel* lblSelect;
  // Hidden boxes that problem modules use to measure text.
  std::array<platform::Surface*, 6> picAnswerBox{};

  QMenu* mnuFile;
  QAction* mnuFileExit;
  QMenu* mnuHelp;

  // The keyboard: keys A-E (and 1-5) choose that box as a click on it does; Tab and the arrow
  // keys move the focus mark over the shown boxes (Tab in reading order, an arrow to the box that
  // lies that way), and Enter or Space choose the marked one;
  // Enter presses "Click to Proceed" while it is shown.
  // The box of 1..5 that has the focus (0: none).
  int FocusedAnswerBox() const;
  // Gives box i the focus, with its mark.
  void FocusAnswerBox(int i);

  // Handlers the problem cycle attaches (the form itself only draws).
  std::function<void(int index)> onAnswerClick;
  std::function<void()> onProceedClick;
  std::function<void(int value)> onScrollChange;
  std::function<void()> onFileExit;
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool AnswerBoxShown(int i) const;
  // The shown box step places after box from (0: before the first), wrapping; 0 when none is shown.
  int NextShownAnswerBox(int from, int step) const;
  void ChooseAnswerBox(int i);
  int ArrowTarget(const QKeyEvent& e, int focused, bool marked) const;
  bool TabIntoBoxes(QObject* watched, const QKeyEvent& k);
  // Moves a shown explanation page through its scroll bar, as a key asks; whether the key was one
  // that scrolls it.
  bool ScrollExplanation(const QKeyEvent& k);
  // The student's keys and wheel move the page to value.
  void ScrollTo(int value);
  void AnnounceScrolledLines(int top);
  bool byStudent_ = false;  // the page moves as the student asks
  int pageTop_ = 0;         // the page's row at the top of its viewport
  // The page's rows above this one have been heard (the page read as it was shown, or told as it
  // came into view): a scroll tells only the rows below it.
  int heardTo_ = 0;
  friend void AnnounceFrmVNK();
  int wheelAngle_ = 0;  // wheel turned towards the next line, in eighths of a degree
};

// The loaded problem form; loads it on first use.
FrmVNK& frmVNK();
bool FrmVNKLoaded();
// Tells a screen reader what the form's boxes say now that a drawing is complete (the question
// and its answer boxes, an explanation page), and gives the question or the page the focus, so
// that the reader speaks it.
void AnnounceFrmVNK();
// While the form is not the active window (a dialog over it, or not shown yet), leaves its focus on
// the form itself until AnnounceFrmVNK gives it to what a screen reader is to read: a window that
// comes up or back while a problem or page is being drawn gives the reader nothing half drawn as
// its focus.
void RestFrmVNKFocus();
void UnloadFrmVNK();

}  // namespace display
