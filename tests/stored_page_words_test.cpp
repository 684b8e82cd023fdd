// Explanations that are stored pictures are read as words: the heading picture's sentence under the
// explanation's heading, then the page's lines, each standing where its row of the picture begins,
// so that a scroll could tell the lines of the picture it brings into view; the page is read whole as
// it opens, so Page Down tells none of them again.
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/MathSpeech.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "records/ProblemTypes.h"
#include "shell/Drivers.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <set>
#include <string>
#include <vector>

namespace stored_page_words_test {

namespace {

using platform::Surface;

// The rows of a picture that hold ink, as bands [top, bottom); thin bands (rules) left out.
std::vector<std::pair<int, int>> InkBands(const QImage& picture) {
  const QRgb ground = picture.pixel(0, 0);
  std::vector<std::pair<int, int>> bands;
  int top = -1;
  for (int y = 0; y <= picture.height(); ++y) {
    bool ink = false;
    for (int x = 0; y < picture.height() && x < picture.width() && !ink; ++x) ink = picture.pixel(x, y) != ground;
    if (ink && top < 0) top = y;
    if (!ink && top >= 0) {
      if (y - top >= 6) bands.push_back({top, y});
      top = -1;
    }
  }
  return bands;
}

std::string NameOf(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
}

std::string FocusedPartOf(QWidget* w) {
  QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(w)->focusChild();
  return focus && focus->object() == nullptr ? focus->text(QAccessible::Name).toStdString() : std::string();
}

using StoredPages = kwtest::WithRealDrivers<kwtest::ModuleTest>;

// Whether a box shows nothing: no stored picture and no pixel off its ground.
bool Blank(const Surface& box) {
  if (box.HasPicture()) return false;
  const QImage& img = box.Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != img.pixel(0, 0)) return false;
  return true;
}

// Every type's explanation is opened, so a new type is checked as well: a layout with a heading
// shows one (a module of that layout fills the heading box itself), and a stored page is read as
// its heading and its lines.
TEST_F(StoredPages, AHeadedExplanationShowsItsHeadingAndAStoredPageIsReadWhereThePictureShowsIt) {
  std::set<int> seen;
  for (int type = 1; type <= records::kProblemTypeCount; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    platform::DefaultRandom rng(20261213u + static_cast<unsigned>(type));
    platform::SetRandomSource(&rng);
    kwtest::ExplanationTour tour(1, [type, &seen] {
      display::FrmVNK& f = display::frmVNK();
      if (f.picExpWindowHeading->Shown()) {
        EXPECT_FALSE(Blank(*f.picExpWindowHeading)) << "a blank heading";
      }
      Surface& page = *f.picExpWindowScrolling;
      if (!page.HasPicture()) return;
      seen.insert(type);
      const std::vector<platform::Transcript::PictureLine>& words = page.Transcript().PictureWords();
      ASSERT_FALSE(words.empty()) << "the page has no words";
      // Heard: the explanation's heading, the heading picture's sentence, then the page, line by line.
      std::string lines;
      for (const std::string& l : page.Transcript().SpokenLines()) lines += "\n" + l;
      const std::string name = NameOf(&page);
      EXPECT_EQ(name.substr(0, name.find('\n')), "Explanation of problem type " + std::to_string(type));
      const std::string heading = f.picExpWindowHeading->SpokenText().toStdString();
      EXPECT_NE(heading.find("how to solve the previous problem."), std::string::npos) << heading;
      EXPECT_EQ(name, "Explanation of problem type " + std::to_string(type) + "\n" + heading + lines);
      for (const std::string& l : page.Transcript().SpokenLines())
        EXPECT_EQ(l.find_first_of("^{}"), std::string::npos) << "markup left in: " << l;
      // Each line stands where a row of ink of the picture begins, and no row of the picture is
      // left more than a tall row below the last line's start.
      const std::vector<std::pair<int, int>> bands = InkBands(page.Picture());
      std::set<int> starts;
      for (const auto& [top, bottom] : bands) starts.insert(top);
      for (const platform::Transcript::PictureLine& w : words)
        EXPECT_TRUE(starts.count(w.y) == 1) << "no row of the picture begins at " << w.y << ": " << w.words;
      for (const auto& [top, bottom] : bands) {
        int last = -1000;
        for (const platform::Transcript::PictureLine& w : words)
          if (w.y <= top) last = std::max(last, w.y);
        EXPECT_LE(top - last, 45) << "the picture's row at " << top << " has no words";
      }
      // Page Down brings lines of the picture wholly into view, all heard as the page opened: none is
      // told again.
      QScrollBar& bar = *f.vScrollExpWindow;
      if (bar.isHidden() || bar.maximum() == 0) return;
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&f] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
      ASSERT_EQ(QApplication::focusWidget(), &page);
      QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_PageDown);
      const int top = bar.value(), view = f.picExpWindowMain->InnerHeightPx();
      ASSERT_GT(top, 0);
      std::string shown;
      for (const platform::Transcript::PictureLine& w : words)
        if (w.y >= view - 24 && w.y >= top && w.y + 25 <= top + view)
          shown += (shown.empty() ? "" : "\n") + platform::SpokenMath(w.words);
      EXPECT_EQ(FocusedPartOf(&page), "");
      EXPECT_NE(name.find(shown), std::string::npos) << shown;
      if (type == 9) {
        EXPECT_NE(shown.find("Suppose the domain is:"), std::string::npos) << shown;
      }
    });
    shell::RunPractice(type);
    platform::SetRandomSource(&random);
  }
  // Type 9's page is read above; the stored pages did not all go away unnoticed.
  EXPECT_EQ(seen.count(9), 1u);
}

}  // namespace

}  // namespace stored_page_words_test
