// The problem form as it is designed, before anything at run time moves or shows its controls.
#include <gtest/gtest.h>

#include "display/PictureStore.h"
#include "display/frmVNK.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <string>

namespace frmvnk_design_test {

using display::FrmVNK;
using namespace platform::palette;
using platform::ScaleMode;
using platform::Surface;

namespace {

// Both SetUp and TearDown unload the form, so each test reaches it through f() only after an
// unload and sees none of the changes an earlier test made to its controls.
class FrmVNKDesign : public ::testing::Test {
 protected:
  void SetUp() override { display::UnloadFrmVNK(); }
  void TearDown() override { display::UnloadFrmVNK(); }
  FrmVNK& f() { return display::frmVNK(); }
};

// Children of the pixel-scaled lesson panel are placed in its pixels.
constexpr double P(double twips) { return twips / 15.0; }

// One expected design row for a picture box: its parent, bounds, BGR palette colours, font,
// visibility, scale mode and border style, all checked together by the loop in
// PictureBoxesAsDesigned.
struct BoxRow {
  std::string name;
  Surface* box;
  QWidget* parent;
  // Bounds are in the parent's units: twips for boxes on the form, pixels for children of
  // pixel-scaled boxes, written as P(twips), so P(6240) is 416 pixels.
  double left, top, width, height;
  long back, fore;
  const char* font;
  double size;
  // Design-time visibility; only pnlLesson and picGraph are expected shown.
  bool shown;
  ScaleMode scale;
  int border;
};

TEST_F(FrmVNKDesign, PictureBoxesAsDesigned) {
  FrmVNK& v = f();
  QWidget* form = v.Client();
  // Eight named boxes here; the loop below adds picAnswer, picGraph2D and picAnswerBox for indices
  // 1 to 5, giving 23 rows in all.
  std::vector<BoxRow> rows = {
      {"pnlLesson", v.pnlLesson, form, 120, 0, 9375, 5875, kBlue, kWhite, "Arial", 18, true, ScaleMode::Pixels, 1},
      {"picExpWindowHeading", v.picExpWindowHeading, v.pnlLesson, P(6240), P(2760), P(1575), P(375), kWhite, kBlack,
       "Arial", 18, false, ScaleMode::Pixels, 1},
      {"picExpWindowMain", v.picExpWindowMain, v.pnlLesson, P(6240), P(3240), P(1575), P(975), kPaleCyan, kBlack,
       "Arial", 18, false, ScaleMode::Pixels, 1},
      {"picExpWindowScrolling", v.picExpWindowScrolling, v.picExpWindowMain, P(360), P(120), P(1095), P(375), kPaleCyan,
       kBlack, "Arial", 18, false, ScaleMode::Pixels, 0},
      {"picGraphExp", v.picGraphExp, v.picExpWindowScrolling, P(1500), P(1500), P(750), P(750), kWhite, kBlack,
       "MS Sans Serif", 9.75, false, ScaleMode::Pixels, 1},
      {"picGraph", v.picGraph, form, 720, 720, 735, 615, kWhite, kBlack, "MS Sans Serif", 9.75, true, ScaleMode::Twips,
       1},
      // Boxes placed directly on the form take the form's font.
      {"picGalleryImage(1)", v.picGalleryImage[1], form, 250, 600, 135, 100, kBlue, kBlack, "Courier New", 14.25, false,
       ScaleMode::Twips, 1},
      {"picGalleryImage(2)", v.picGalleryImage[2], form, 360, 1560, 135, 225, kBlue, kBlack, "Courier New", 14.25,
       false, ScaleMode::Twips, 1},
  };
  // Index 0 is unused so the arrays line up with the 1-based control arrays; picAnswer(3), for
  // example, sits at 4920 twips with width 375.
  const double answerLeft[6] = {0, 3480, 4440, 4920, 5400, 5880};
  const double answerWidth[6] = {0, 735, 375, 375, 375, 1575};
  for (int i = 1; i <= 5; ++i) {
    rows.push_back({"picAnswer(" + std::to_string(i) + ")", v.picAnswer[i], form, answerLeft[i], 6840, answerWidth[i],
                    615, kLightCyan, kBlack, "Courier New", 20.25, false, ScaleMode::Pixels, 1});
    // picGraph2D tops step by 360 twips (720 for index 2), and picAnswerBox tops step by 720 twips
    // from 2040, so picAnswerBox(1) is at P(2040), 136 pixels.
    rows.push_back({"picGraph2D(" + std::to_string(i) + ")", v.picGraph2D[i], form, 9600, 360.0 * i, 795, 255, kWhite,
                    kBlack, "MS Sans Serif", 8.25, false, ScaleMode::Twips, 1});
    rows.push_back({"picAnswerBox(" + std::to_string(i) + ")", v.picAnswerBox[i], v.pnlLesson, P(720),
                    P(2040 + 720.0 * (i - 1)), P(1575), P(495), kLightCyan, kBlack, "Courier New", 20.25, false,
                    ScaleMode::Pixels, 1});
  }
  // Every row must also be bold, whatever its font.
  for (const BoxRow& r : rows) {
    SCOPED_TRACE(r.name);
    // ASSERT returns from the whole test body, so a missing box also stops the checks of every
    // later row.
    ASSERT_NE(r.box, nullptr);
    EXPECT_EQ(r.box->parentWidget(), r.parent);
    EXPECT_DOUBLE_EQ(r.box->Left(), r.left);
    EXPECT_DOUBLE_EQ(r.box->Top(), r.top);
    EXPECT_DOUBLE_EQ(r.box->Width(), r.width);
    EXPECT_DOUBLE_EQ(r.box->Height(), r.height);
    EXPECT_EQ(r.box->BackColor(), r.back);
    EXPECT_EQ(r.box->ForeColor(), r.fore);
    EXPECT_EQ(r.box->FontName(), r.font);
    EXPECT_TRUE(r.box->FontBold());
    EXPECT_DOUBLE_EQ(r.box->FontSize(), r.size);
    EXPECT_EQ(r.box->Shown(), r.shown);
    EXPECT_EQ(r.box->Scaling().GetScaleMode(), r.scale);
    EXPECT_EQ(r.box->BorderStyle(), r.border);
  }
}

// Each picAnswer(i) must already hold a 133 by 33 picture equal to the first entry of
// AnswerLetterPictures(i); at(0) throws if that list is empty.
TEST_F(FrmVNKDesign, AnswerBoxesHoldTheirLetterPictures) {
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const Surface& box = *f().picAnswer[i];
    ASSERT_TRUE(box.HasPicture());
    EXPECT_EQ(box.Picture().size(), QSize(133, 33));
    EXPECT_EQ(box.Picture(), display::AnswerLetterPictures(i).at(0));
  }
}

TEST_F(FrmVNKDesign, LabelsButtonsAndHiddenControls) {
  FrmVNK& v = f();
  const struct {
    const char* name;
    QWidget* w;
    platform::Bounds b;
  } placed[] = {{"cmdProceed", v.cmdProceed, {5200, 9200, 2500, 500}},
                {"lblPracticeResults", v.lblPracticeResults, {9480, 7680, 150, 360}},
                {"lblSelectBest", v.lblSelectBest, {65, 3500, 1300, 2000}},
                {"vScrollExpWindow", v.vScrollExpWindow, {P(7920), P(3240), P(255), P(975)}}};
  // Each placed control is read back through GetBounds in the units of its expectation,
  // vScrollExpWindow in pixels because its parent is pnlLesson, and must be hidden at design time.
  for (const auto& p : placed) {
    SCOPED_TRACE(p.name);
    const platform::Bounds b = platform::GetBounds(p.w);
    EXPECT_DOUBLE_EQ(b.left, p.b.left);
    EXPECT_DOUBLE_EQ(b.top, p.b.top);
    EXPECT_DOUBLE_EQ(b.width, p.b.width);
    EXPECT_DOUBLE_EQ(b.height, p.b.height);
    EXPECT_TRUE(p.w->isHidden());
  }
  EXPECT_EQ(v.vScrollExpWindow->parentWidget(), v.pnlLesson);
  EXPECT_EQ(v.cmdProceed->text(), "Click to Proceed");
  EXPECT_TRUE(v.lblSelectBest->alignment() & Qt::AlignHCenter);
  // The palette constants are BGR longs, so FromBgr turns them into colours before they are
  // compared with the label palettes.
  EXPECT_EQ(v.lblSelectBest->palette().color(QPalette::Window), platform::FromBgr(kPaleYellow));
  EXPECT_EQ(v.lblSelectBest->palette().color(QPalette::WindowText), platform::FromBgr(kBlue));
  EXPECT_EQ(v.lblPracticeResults->palette().color(QPalette::Window), platform::FromBgr(kWhite));
  EXPECT_EQ(v.lblPracticeResults->palette().color(QPalette::WindowText), platform::FromBgr(kRed));

  for (int i = 1; i <= 5; ++i) {
    // Captions run A to E: 'A' + i - 1 gives 'C' for i = 3.
    EXPECT_EQ(v.cmdAnswer[i]->text(), QString(QChar('A' + i - 1)));
    EXPECT_TRUE(v.cmdAnswer[i]->isHidden());
    EXPECT_FALSE(v.picLetter[i]->Shown());
    EXPECT_EQ(v.picLetter[i]->parentWidget(), v.pnlLesson);
  }
  EXPECT_EQ(v.cmdExpNavigate[1]->text(), "See More");
  EXPECT_EQ(v.cmdExpNavigate[2]->text(), "Stop");
  EXPECT_TRUE(v.cmdExpNavigate[1]->isHidden());
  EXPECT_TRUE(v.cmdExpNavigate[2]->isHidden());
  EXPECT_FALSE(v.PicGraph2->Shown());
  EXPECT_FALSE(v.picHeading->Shown());
  EXPECT_TRUE(v.lblSelect->isHidden());
}

}  // namespace

}  // namespace frmvnk_design_test
