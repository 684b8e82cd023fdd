// Explanations that are stored pictures are read as words: the heading picture's sentence under the
// explanation's heading, then the page's lines, each standing where its row of the picture begins,
// so that a scroll tells the lines of the picture it brings into view.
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

TEST_F(StoredPages, AStoredPageIsReadAsItsHeadingAndItsLinesWhereThePictureShowsThem) {
  // The types whose explanation is a stored page.
  const std::set<int> storedTypes = {4, 5, 9, 13, 18, 26, 35};
  std::set<int> seen;
  for (const int type : storedTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    platform::DefaultRandom rng(20261213u + static_cast<unsigned>(type));
    platform::SetRandomSource(&rng);
    kwtest::ExplanationTour tour(1, [type, &seen] {
      display::FrmVNK& f = display::frmVNK();
      Surface& page = *f.picExpWindowScrolling;
      ASSERT_TRUE(page.HasPicture());
      seen.insert(type);
      const std::vector<Surface::PictureLine>& words = page.PictureWords();
      ASSERT_FALSE(words.empty()) << "the page has no words";
      // Heard: the explanation's heading, the heading picture's sentence, then the page, line by line.
      std::string lines;
      for (const std::string& l : page.SpokenLines()) lines += "\n" + l;
      const std::string name = NameOf(&page);
      EXPECT_EQ(name.substr(0, name.find('\n')), "Explanation of problem type " + std::to_string(type));
      const std::string heading = f.picExpWindowHeading->SpokenText().toStdString();
      EXPECT_NE(heading.find("how to solve the previous problem."), std::string::npos) << heading;
      EXPECT_EQ(name, "Explanation of problem type " + std::to_string(type) + "\n" + heading + lines);
      for (const std::string& l : page.SpokenLines())
        EXPECT_EQ(l.find_first_of("^{}"), std::string::npos) << "markup left in: " << l;
      // Each line stands where a row of ink of the picture begins, and no row of the picture is
      // left more than a tall row below the last line's start.
      const std::vector<std::pair<int, int>> bands = InkBands(page.Picture());
      std::set<int> starts;
      for (const auto& [top, bottom] : bands) starts.insert(top);
      for (const Surface::PictureLine& w : words)
        EXPECT_TRUE(starts.count(w.y) == 1) << "no row of the picture begins at " << w.y << ": " << w.words;
      for (const auto& [top, bottom] : bands) {
        int last = -1000;
        for (const Surface::PictureLine& w : words)
          if (w.y <= top) last = std::max(last, w.y);
        EXPECT_LE(top - last, 45) << "the picture's row at " << top << " has no words";
      }
      // Page Down tells the lines of the picture it brings wholly into view.
      QScrollBar& bar = *f.vScrollExpWindow;
      if (bar.isHidden() || bar.maximum() == 0) return;
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitFor([&f] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
      ASSERT_EQ(QApplication::focusWidget(), &page);
      QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_PageDown);
      const int top = bar.value(), view = f.picExpWindowMain->InnerHeightPx();
      ASSERT_GT(top, 0);
      std::string shown;
      for (const Surface::PictureLine& w : words)
        if (w.y >= view - 24 && w.y >= top && w.y + 25 <= top + view)
          shown += (shown.empty() ? "" : "\n") + platform::SpokenMath(w.words);
      EXPECT_EQ(FocusedPartOf(&page), shown);
      if (type == 9) {
        EXPECT_NE(shown.find("Suppose the domain is:"), std::string::npos) << shown;
      }
    });
    shell::RunPractice(type);
    platform::SetRandomSource(&random);
  }
  EXPECT_EQ(seen, storedTypes);
}

}  // namespace
