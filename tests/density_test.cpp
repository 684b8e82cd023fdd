// Picture boxes draw at the device pixel ratio of their window: a problem of every type and every
// page of its explanation, and the forms that hold stored pictures, drawn at ratios 1, 1.5 and 2.
// At each ratio the image is that many times the logical size, scaled back down it shows the same
// ink in the same places as at ratio 1, and at ratio 2 it is drawn at that density rather than
// enlarged: on the edges of text and figures many 2 x 2 pixel blocks are not of one colour.
#include "support/AllForms.h"
#include "support/ModuleTestSupport.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/RunState.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace density_test {

namespace {

using platform::Surface;

constexpr double kRatios[] = {1.0, 1.5, 2.0};

// What one picture box showed at one moment (a box kept hidden to hand its picture to another
// counts among the forms' pictures).
struct Shot {
  std::string name;
  QImage image;
  int width, height;  // logical
  std::string transcript;
};

void TakeShots(QWidget& form, const std::string& stage, std::vector<Shot>& out, bool picturesOnly = false) {
  for (QWidget* w : form.findChildren<QWidget*>()) {
    // Surface has no meta-object of its own, so findChildren<Surface*> would take every widget.
    auto* s = dynamic_cast<Surface*>(w);
    if (!s || s->InnerWidthPx() == 0 || s->InnerHeightPx() == 0) continue;
    if (picturesOnly ? !s->HasPicture() : !s->isVisibleTo(&form)) continue;
    out.push_back({stage + " " + s->Name(), s->Image(), s->InnerWidthPx(), s->InnerHeightPx(), s->Transcript().Text()});
  }
}

// The commonest colour: the ground the ink stands on.
QRgb Ground(const QImage& img) {
  std::map<QRgb, int> count;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ++count[img.pixel(x, y) & 0xFFFFFF];
  return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

bool IsInk(QRgb c, QRgb ground) {
  return std::max({std::abs(qRed(c) - qRed(ground)), std::abs(qGreen(c) - qGreen(ground)),
                   std::abs(qBlue(c) - qBlue(ground))}) > 48;
}

std::vector<char> InkMap(const QImage& img, QRgb ground) {
  std::vector<char> ink(static_cast<size_t>(img.width() * img.height()));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      ink[static_cast<size_t>(y * img.width() + x)] = IsInk(img.pixel(x, y), ground);
  return ink;
}

// Of the ink pixels of either image, the share that has ink of the other image within a pixel.
double SharedInk(const std::vector<char>& a, const std::vector<char>& b, int w, int h) {
  auto near = [&](const std::vector<char>& m, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && m[static_cast<size_t>(ny * w + nx)]) return true;
      }
    return false;
  };
  long ink = 0, shared = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      if (a[i]) ++ink, shared += near(b, x, y);
      if (b[i]) ++ink, shared += near(a, x, y);
    }
  return ink == 0 ? 1.0 : static_cast<double>(shared) / ink;
}

// Edge pixels of the ratio-1 ink (ink beside a pixel of no ink), and how many of their 2 x 2
// blocks at ratio 2 hold more than one colour.
struct Blocks {
  long edges = 0;
  long mixed = 0;
  double Share() const { return edges == 0 ? 0.0 : static_cast<double>(mixed) / edges; }
  void Add(const Blocks& o) {
    edges += o.edges;
    mixed += o.mixed;
  }
};

// A block counts as mixed only when each of its pixels has a colour of the ratio-1 image: a
// smooth enlargement mixes colours too, but with blends of them.
Blocks MixedBlocks(const std::vector<char>& ink, const QImage& one, const QImage& dense) {
  const int w = one.width(), h = one.height();
  std::set<QRgb> palette;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) palette.insert(one.pixel(x, y));
  Blocks out;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      const auto at = [&](int px, int py) { return ink[static_cast<size_t>(py * w + px)] != 0; };
      if (!at(x, y) || (at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))) continue;
      ++out.edges;
      const QRgb block[] = {dense.pixel(2 * x, 2 * y), dense.pixel(2 * x + 1, 2 * y), dense.pixel(2 * x, 2 * y + 1),
                            dense.pixel(2 * x + 1, 2 * y + 1)};
      const bool sharp = std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return palette.count(c) > 0; });
      if (sharp && std::any_of(std::begin(block), std::end(block), [&](QRgb c) { return c != block[0]; })) ++out.mixed;
    }
  return out;
}

QImage Plain(const QImage& img) {
  QImage out = img.convertToFormat(QImage::Format_RGB32);
  out.setDevicePixelRatio(1.0);
  return out;
}

// What a window at ratio 2 showed of a box drawn at ratio 1: its pixels enlarged.
QImage Enlarged(const QImage& one) {
  QImage big(2 * one.width(), 2 * one.height(), QImage::Format_RGB32);
  big.setDevicePixelRatio(2);
  {
    QPainter p(&big);
    p.drawImage(QPointF(0, 0), one);
  }
  return Plain(big);
}

struct Shares {
  Blocks before;  // the ratio-1 drawing enlarged
  Blocks after;   // drawn at ratio 2
};

// Checks the shots at every ratio against those at ratio 1; gives the 2 x 2 blocks of ratio 2.
Shares Compare(const std::vector<std::vector<Shot>>& byRatio, const std::string& artefactPrefix) {
  Shares all;
  const std::vector<Shot>& base = byRatio[0];
  for (size_t r = 1; r < byRatio.size(); ++r) {
    const double ratio = kRatios[r];
    const std::vector<Shot>& shots = byRatio[r];
    EXPECT_EQ(shots.size(), base.size()) << "at ratio " << ratio;
    for (size_t i = 0; i < std::min(shots.size(), base.size()); ++i) {
      const Shot &one = base[i], &s = shots[i];
      SCOPED_TRACE(s.name + " at ratio " + std::to_string(ratio));
      if (s.name != one.name) {
        ADD_FAILURE() << "the boxes shown differ from those at ratio 1: " << one.name;
        break;
      }
      // Logical sizes and what was printed where do not depend on the ratio.
      EXPECT_EQ(s.width, one.width);
      EXPECT_EQ(s.height, one.height);
      EXPECT_EQ(s.transcript, one.transcript);
      EXPECT_EQ(s.image.width(), static_cast<int>(std::floor(one.width * ratio + 0.5)));
      EXPECT_EQ(s.image.height(), static_cast<int>(std::floor(one.height * ratio + 0.5)));
      EXPECT_DOUBLE_EQ(s.image.devicePixelRatio(), ratio);
      const QImage plain = Plain(one.image);
      const QRgb ground = Ground(plain);
      const QImage down = Plain(s.image).scaled(one.width, one.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const std::vector<char> inkOne = InkMap(plain, ground);
      const double shared = SharedInk(inkOne, InkMap(down, ground), one.width, one.height);
      EXPECT_GE(shared, 0.97) << "scaled down, the ink is not where it is at ratio 1";
      if (ratio == 2.0) {
        all.after.Add(MixedBlocks(inkOne, plain, Plain(s.image)));
        all.before.Add(MixedBlocks(inkOne, plain, Enlarged(plain)));
        if (!artefactPrefix.empty())
          Plain(s.image).save(QString::fromStdString(kwtest::ArtefactPath(artefactPrefix + " " + s.name + ".png")));
      }
    }
  }
  return all;
}

using Density = kwtest::WithRealDrivers<kwtest::ModuleTest>;

TEST_F(Density, EveryTypesQuestionAndExplanationDrawAtTheRatio) {
  struct Figures {
    Shares question, pages;
  };
  std::map<int, Figures> figures;
  for (int type = 1; type <= records::kProblemTypeCount; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    std::vector<std::vector<Shot>> byRatio;
    for (const double ratio : kRatios) {
      // The same problem each time: from the same seed, with nothing kept from the run before.
      if (display::FrmVNKLoaded()) shell::UnloadProblemForm();
      problems::ResetRunState();
      shell::gProblemSeed = 0;
      platform::SetPixelRatioOverride(ratio);
      std::vector<Shot> shots;
      int page = 0;
      platform::DefaultRandom rng(20261213u + static_cast<std::uint64_t>(type));
      platform::SetRandomSource(&rng);
      kwtest::ExplanationTour tour(
          1, [&] { TakeShots(display::frmVNK(), "page " + std::to_string(++page), shots); },
          [&] { TakeShots(display::frmVNK(), "question", shots); });
      shell::RunPractice(type);
      platform::SetRandomSource(&random);
      byRatio.push_back(std::move(shots));
    }
    platform::SetPixelRatioOverride(std::nullopt);
    ASSERT_FALSE(byRatio[0].empty());
    // The question and the pages apart, for the figures below.
    std::vector<std::vector<Shot>> question(3), pages(3);
    for (size_t r = 0; r < 3; ++r)
      for (const Shot& s : byRatio[r]) (s.name.rfind("question", 0) == 0 ? question : pages)[r].push_back(s);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "density-type%02d", type);
    figures[type] = {Compare(question, prefix), Compare(pages, prefix)};
    EXPECT_GE(figures[type].question.after.Share(), 0.15) << "the question looks enlarged at ratio 2";
    if (figures[type].pages.after.edges > 0) {
      EXPECT_GE(figures[type].pages.after.Share(), 0.15) << "the explanation looks enlarged";
    }
  }
  std::string table =
      "mixed 2x2 blocks on ink edges at ratio 2, enlarged before -> drawn now (question; explanation pages):\n";
  for (const auto& [type, f] : figures) {
    char line[128];
    std::snprintf(line, sizeof line, "  type %2d: %4.1f%% -> %4.1f%% of %6ld; %4.1f%% -> %4.1f%% of %6ld\n", type,
                  100 * f.question.before.Share(), 100 * f.question.after.Share(), f.question.after.edges,
                  100 * f.pages.before.Share(), 100 * f.pages.after.Share(), f.pages.after.edges);
    table += line;
  }
  RecordProperty("blocks", table);
}

TEST_F(Density, FormsWithStoredPicturesDrawThemAtTheRatio) {
  std::vector<std::vector<Shot>> byRatio;
  for (const double ratio : kRatios) {
    platform::SetPixelRatioOverride(ratio);
    kwtest::AllForms all;
    std::vector<Shot> shots;
    for (QWidget* f : all.forms) TakeShots(*f, f->objectName().toStdString(), shots, true);
    byRatio.push_back(std::move(shots));
  }
  platform::SetPixelRatioOverride(std::nullopt);
  ASSERT_FALSE(byRatio[0].empty());
  const Shares b = Compare(byRatio, "density-forms");
  char line[160];
  std::snprintf(
      line, sizeof line,
      "stored pictures: mixed 2x2 blocks on ink edges at ratio 2, %.1f%% enlarged before -> %.1f%% of %ld now",
      100 * b.before.Share(), 100 * b.after.Share(), b.after.edges);
  RecordProperty("blocks", line);
  EXPECT_GE(b.after.Share(), 0.15);
}

}  // namespace

}  // namespace density_test
