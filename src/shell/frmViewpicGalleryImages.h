#pragma once
// The picture-store viewer: any picture of the two picture stores by store and number, with its
// approximate size in pixels. A picture larger than the display box is seen a part at a time
// through the two scroll bars beside the box.
#include "platform/Surface.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class Surface;
}

namespace shell {

class FrmViewpicGalleryImages : public QDialog {
 public:
  explicit FrmViewpicGalleryImages(QWidget* parent = nullptr);

  QGroupBox* fraSource;
  std::array<QRadioButton*, 4> optSource{};  // 1 frmHoldPictures, 2 picExp, 3 picHdg
  QLabel* lblImageNumber;
  QLineEdit* txtImageNumber;
  QPushButton* cmdDisplay;
  platform::Surface* pic1;
  QScrollBar* hsbPicture;
  QScrollBar* vsbPicture;
  QLabel* lblImageSize;
  QLabel* lblImageInfo;
  QPushButton* cmdExit;

  void cmdDisplay_Click();
  void cmdExit_Click();

  // The option selected, 0 when none is.
  int SelectedSource() const;
  // The whole picture on display (null before the first one).
  const QImage& Shown() const { return shown_; }

 private:
  // Draws the part of the picture the scroll bars point at.
  void DrawVisiblePart();
  QImage shown_;
  platform::PictureSet shownDensities_;  // shown_ and its denser twins
};

// A size in pixels as the size label shows it: the picture's size in HIMETRIC units (hundredths
// of a millimetre at 96 dpi) divided by 26.46, the fraction dropped; often one below the pixels.
int ApproximatePixels(int pixels);
std::string PictureSizeText(int widthPx, int heightPx);

// Shows a fresh viewer modally and returns when it is closed.
void ShowPictureStoreViewer();

}  // namespace shell
