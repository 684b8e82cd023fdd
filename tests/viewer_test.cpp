// The picture-store viewer: a picture by store and number, its approximate size, the refusals of
// numbers that name no picture, and the scroll bars over a picture larger than the box.
#include "support/ScriptedStudent.h"
#include "support/TestSupport.h"

#include "display/PictureStore.h"
#include "platform/Surface.h"
#include "shell/frmViewpicGalleryImages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <string>

namespace viewer_test {

using shell::FrmViewpicGalleryImages;

namespace {

// Each test builds its own viewer form, which opens on source 1.
class Viewer : public ::testing::Test {
 protected:
  // Types a number and clicks "Display Image" as a student would.
  void Display(int source, const QString& number) {
    // Sources are numbered 1 to 3 here; SelectedSource reads 0 when none is checked.
    f.optSource[static_cast<size_t>(source)]->click();
    f.txtImageNumber->setText(number);
    // The typed number is read only when Display Image is clicked.
    f.cmdDisplay->click();
  }
  // True when the box shows the picture's part that starts at (x, y), and grey beyond it.
  bool BoxShows(const QImage& picture, int x, int y) {
    const QImage& box = f.pic1->Image();
    for (int by = 0; by < box.height(); ++by)
      for (int bx = 0; bx < box.width(); ++bx) {
        // Box pixels past the picture's right or bottom edge must show the box's pale grey
        // background, so leftover pixels from an earlier, larger picture fail the comparison.
        const bool inside = x + bx < picture.width() && y + by < picture.height();
        const long want = inside ? kwtest::ColorAt(picture, x + bx, y + by) : platform::kPaleGray;
        if (kwtest::ColorAt(box, bx, by) != want) return false;
      }
    return true;
  }
  // seams is declared before f, so it is constructed before the form and destroyed after it, and
  // the test can read the messages the form raises.
  kwtest::Seams seams;
  FrmViewpicGalleryImages f;
};

TEST_F(Viewer, OpensOnTheGalleryStoreWithItsControls) {
  EXPECT_EQ(f.windowTitle().toStdString(), "Form1");
  EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(f.SelectedSource(), 1);
  // Index 0 has no caption; the three sources are read at indexes 1 to 3.
  const char* captions[] = {"", "frmHoldPictures", "frmExpImages - picExp()", "frmExpImages - picHdg()"};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.optSource[static_cast<size_t>(i)]->text().toStdString(), captions[i]);
  EXPECT_EQ(f.cmdDisplay->text().toStdString(), "Display Image");
  EXPECT_EQ(f.cmdExit->text().toStdString(), "Exit");
  EXPECT_EQ(f.lblImageNumber->text().toStdString(), "Enter Image Number");
  EXPECT_EQ(f.lblImageSize->text().toStdString(), "Image Width, Height (approx.)");
  EXPECT_EQ(f.pic1->BackColor(), platform::kPaleGray);
  EXPECT_EQ(f.pic1->Width(), 6975);
  EXPECT_EQ(f.pic1->Height(), 3735);
}

TEST_F(Viewer, NineteenFromTheGalleryShowsTheGlyphSheetAndItsSize) {
  Display(1, "19");
  // A valid number raises no message.
  EXPECT_TRUE(seams.messages.empty());
  const QImage& sheet = display::GalleryPicture(19);
  EXPECT_TRUE(f.Shown() == sheet);
  // With no scrolling, the picture is drawn from the box's top-left corner.
  EXPECT_TRUE(BoxShows(sheet, 0, 0));
  EXPECT_EQ(f.lblImageInfo->text().toStdString(), "899, 424");
}

TEST_F(Viewer, OptionThreeWithFourShowsTheInformationHeading) {
  Display(3, "4");
  EXPECT_TRUE(seams.messages.empty());
  EXPECT_TRUE(f.Shown() == display::StoredPicture(display::PictureStoreId::Hdg, 4));
  EXPECT_TRUE(BoxShows(display::StoredPicture(display::PictureStoreId::Hdg, 4), 0, 0));
  // Rows 0 to 107 across the box's inner width must hold more than 1000 red pixels.
  EXPECT_GT(kwtest::CountPixels(f.pic1->Image(), 0, 0, f.pic1->InnerWidthPx() - 1, 107, platform::kRed), 1000);
  EXPECT_EQ(f.lblImageInfo->text().toStdString(), "599, 109");
}

// Numbers are trimmed and rounded half to even: 18.5 goes to 18, 19.5 to 20 and 2.5 to 2. &H15 is
// read as hexadecimal 21, and 0.5 rounds to gallery picture 0.
TEST_F(Viewer, NumbersAreReadRoundedHalvesToEven) {
  const struct {
    int source;
    const char* typed;
    display::PictureStoreId store;
    int index;
  } cases[] = {
      {1, " 19 ", display::PictureStoreId::Gallery, 19}, {1, "18.5", display::PictureStoreId::Gallery, 18},
      {1, "19.5", display::PictureStoreId::Gallery, 20}, {1, "0.5", display::PictureStoreId::Gallery, 0},
      {1, "26.4", display::PictureStoreId::Gallery, 26}, {1, "&H15", display::PictureStoreId::Gallery, 21},
      {2, "28", display::PictureStoreId::Exp, 28},       {2, "1", display::PictureStoreId::Exp, 1},
      {3, "2.5", display::PictureStoreId::Hdg, 2},       {3, "5", display::PictureStoreId::Hdg, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Display(c.source, c.typed);
    EXPECT_TRUE(seams.messages.empty());
    EXPECT_TRUE(f.Shown() == display::StoredPicture(c.store, c.index));
    // Clearing per case keeps a message raised by one case from being counted against the next.
    seams.messages.clear();
  }
}

TEST_F(Viewer, TheSizeLabelIsHimetricOver2646WithTheFractionDropped) {
  const struct {
    int px;
    int shown;
  } cases[] = {{900, 899}, {425, 424}, {580, 579},   {600, 599},   {110, 109}, {182, 181},
               {191, 191}, {579, 578}, {1670, 1669}, {2321, 2320}, {1, 0}};
  // Most values lose one in the conversion, but 191 keeps its value and 1 drops to 0.
  for (const auto& c : cases) EXPECT_EQ(shell::ApproximatePixels(c.px), c.shown) << c.px;
  EXPECT_EQ(shell::PictureSizeText(182, 191), "181, 191");
}

TEST_F(Viewer, NoSourceSelectedAsksForOneAndShowsNothing) {
  // In Qt, a checked auto-exclusive radio button cannot be unchecked directly. Auto-exclusion is
  // turned off for the uncheck and back on afterwards, leaving no source selected.
  f.optSource[1]->setAutoExclusive(false);
  f.optSource[1]->setChecked(false);
  f.optSource[1]->setAutoExclusive(true);
  ASSERT_EQ(f.SelectedSource(), 0);
  f.txtImageNumber->setText("19");
  f.cmdDisplay->click();
  // With no source selected, exactly one OK-only message is raised, and the box and size label
  // stay empty.
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Select a source");
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
  EXPECT_TRUE(f.Shown().isNull());
  EXPECT_TRUE(f.lblImageInfo->text().isEmpty());
}

TEST_F(Viewer, NumbersThatNameNoPictureAreRefusedAndChangeNothing) {
  // Gallery picture 21 is shown first, so every refusal is checked against an unchanged box, label
  // and shown picture.
  Display(1, "21");
  const QImage before = f.pic1->Image().copy();
  const QString label = f.lblImageInfo->text();
  ASSERT_TRUE(seams.messages.empty());
  // Refused are gallery numbers outside 0 to 26 after rounding (26.6 rounds to 27), blanks, text
  // around digits, overflowing exponents, a lone point, &H with no digits, "1,5", 0, 32 and -0.6
  // for source 2, and numbers outside 1 to 5 for source 3.
  const struct {
    int source;
    const char* typed;
  } cases[] = {
      {1, "-1"},   {1, "27"},    {1, "26.6"},   {1, ""},    {1, "   "},  {1, "abc"}, {1, "19x"},
      {1, "x19"},  {1, "1e300"}, {1, "-1e300"}, {1, "."},   {1, "&H"},   {2, "0"},   {2, "32"},
      {2, "-0.6"}, {3, "0"},     {3, "6"},      {3, "5.5"}, {3, "four"}, {2, "1,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("source ") + std::to_string(c.source) + ", \"" + c.typed + "\"");
    seams.messages.clear();
    Display(c.source, c.typed);
    // Each refusal is exactly one message whose text contains "Enter".
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
    EXPECT_NE(seams.messages[0].text.find("Enter"), std::string::npos) << seams.messages[0].text;
    EXPECT_TRUE(f.pic1->Image() == before);
    EXPECT_EQ(f.lblImageInfo->text(), label);
    EXPECT_TRUE(f.Shown() == display::GalleryPicture(21));
  }
}

TEST_F(Viewer, ScrollBarsMoveALargePictureUnderTheBox) {
  Display(2, "28");  // 580 x 2321, taller than the box
  const QImage& page = display::StoredPicture(display::PictureStoreId::Exp, 28);
  EXPECT_TRUE(f.vsbPicture->isEnabled());
  // Each bar's maximum is the part of the picture that overflows the box's inner size, so at both
  // maximums the picture's bottom-right corner meets the box's.
  EXPECT_EQ(f.vsbPicture->maximum(), page.height() - f.pic1->InnerHeightPx());
  EXPECT_EQ(f.hsbPicture->maximum(), page.width() - f.pic1->InnerWidthPx());
  f.vsbPicture->setValue(f.vsbPicture->maximum());
  f.hsbPicture->setValue(f.hsbPicture->maximum());
  // The bar values are the pixel offsets the box shows the picture from.
  EXPECT_TRUE(BoxShows(page, f.hsbPicture->value(), f.vsbPicture->value()));

  // A smaller picture starts at its corner again, with nothing to scroll.
  Display(1, "21");
  // Showing a smaller picture resets the vertical bar to 0 and disables both bars.
  EXPECT_EQ(f.vsbPicture->value(), 0);
  EXPECT_FALSE(f.vsbPicture->isEnabled());
  EXPECT_FALSE(f.hsbPicture->isEnabled());
  EXPECT_TRUE(BoxShows(display::GalleryPicture(21), 0, 0));
}

TEST(ViewerEntry, ShowsModallyAndExitCloses) {
  kwtest::Seams seams;
  kwtest::ScriptedStudent student;
  bool sawIt = false;
  // Once the viewer is the active modal widget, the scripted student records that the viewer is
  // modal and on source 1, then clicks Exit.
  student.When([] { return dynamic_cast<FrmViewpicGalleryImages*>(QApplication::activeModalWidget()) != nullptr; },
               [&] {
                 auto* v = dynamic_cast<FrmViewpicGalleryImages*>(QApplication::activeModalWidget());
                 sawIt = v->isModal() && v->SelectedSource() == 1;
                 v->cmdExit->click();
               });
  // The student acts while ShowPictureStoreViewer has the viewer up. Once the call returns, the
  // checks expect Exit to have closed it and no modal widget to remain.
  shell::ShowPictureStoreViewer();
  EXPECT_TRUE(sawIt);
  EXPECT_TRUE(student.Finished());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

}  // namespace viewer_test
