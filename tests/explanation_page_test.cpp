// Every type's practice explanation, all its pages, through the real practice driver: nothing the
// module draws may fall below the end of the page, and the scroll bar must reach the last of it.
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "records/ProblemTypes.h"
#include "shell/Drivers.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace explanation_page_test {

namespace {

using platform::Surface;

// The lowest pixel row (exclusive) of what a student could see of the page: its own ink, the
// figure box shown on it, and every text the module printed on it (the transcript keeps a text
// even where the page cut it off; its baseline stands for it).
int InkBottom(const Surface& page, const Surface& figure) {
  const QImage& img = page.Image();
  const QRgb back = platform::FromBgr(page.BackColor()).rgb() & 0xFFFFFF;
  int bottom = 0;
  for (int y = img.height() - 1; y >= 0 && bottom == 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) != back) {
        bottom = y + 1;
        break;
      }
  }
  if (figure.Shown()) bottom = std::max(bottom, static_cast<int>(figure.Top() + figure.Height()));
  for (const auto& e : page.Transcript().Printed())
    if (std::any_of(e.text.begin(), e.text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      bottom = std::max(bottom, e.y + page.FontAscentPx());
  return bottom;
}

// A student scrolls to the end by clicking the scroll bar's trough below the thumb until the
// thumb stands there, then its down arrow until the page stops moving.
void ScrollToEnd(QScrollBar& bar) {
  const int w = bar.width(), h = bar.height();
  for (const QPoint at : {QPoint(w / 2, h - w - 3), QPoint(w / 2, h - w / 2)})
    for (int clicks = 0; clicks < 1000; ++clicks) {
      const int before = bar.value();
      kwtest::ClickAt(&bar, at);
      if (bar.value() == before) break;
    }
}

using ExplanationPages = kwtest::WithRealDrivers<kwtest::ModuleTest>;

TEST_F(ExplanationPages, EveryTypesExplanationLiesOnItsPageAndScrollsIntoView) {
  struct Run {
    int type;
    std::uint64_t seed;
    int problems;
  };
  std::vector<Run> runs;
  // A few problems of every type. With these seeds type 3's first and third problems ask for "not
  // blue" with the yellow balls counted as twice the red or blue ones: the longest paragraphs,
  // which push the last fraction's denominators below the page as it was set up.
  for (int type = 1; type <= records::kProblemTypeCount; ++type)
    runs.push_back({type, 20260423u + static_cast<std::uint64_t>(type), 3});
  // The second problem of this seed asks for "not yellow", whose words wrap a line more: the
  // whole last fraction falls below the page as it was set up.
  runs.push_back({3, 20260024u, 2});
  for (const Run& run : runs) {
    SCOPED_TRACE("type " + std::to_string(run.type) + ", seed " + std::to_string(run.seed));
    platform::DefaultRandom rng(run.seed);
    platform::SetRandomSource(&rng);
    kwtest::ExplanationTour tour(run.problems, [] {
      display::FrmVNK& f = display::frmVNK();
      Surface& page = *f.picExpWindowScrolling;
      const Surface& viewport = *f.picExpWindowMain;
      QScrollBar& bar = *f.vScrollExpWindow;
      const int ink = InkBottom(page, *f.picGraphExp);
      // The page rows the viewport shows, once scrolled to the end.
      int shownTo = viewport.InnerHeightPx();
      if (!bar.isHidden()) {
        EXPECT_EQ(bar.maximum(), static_cast<int>(page.Height() - viewport.Height()));
        ScrollToEnd(bar);
        EXPECT_EQ(bar.value(), bar.maximum());
        shownTo -= static_cast<int>(page.Top());
      }
      EXPECT_LE(ink, page.InnerHeightPx()) << "below the end of the page:\n" << page.Transcript().Text();
      EXPECT_LE(ink, shownTo) << "out of reach of the scroll bar:\n" << page.Transcript().Text();
    });
    shell::RunPractice(run.type);
    platform::SetRandomSource(&random);
    EXPECT_GE(tour.pagesSeen, run.problems);
  }
}

}  // namespace

}  // namespace explanation_page_test
