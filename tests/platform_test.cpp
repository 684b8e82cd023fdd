// The platform layer: number texts and parsing, rounding, the 1252 table, the random generator,
// the program seams and the picture box around its canvas (the canvas's own drawing is tested
// with the canvas, tests/canvas/).
#include "support/ScriptedRandom.h"
#include "support/TestSupport.h"

#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform_test {

namespace {

using platform::Chr;
using namespace platform::palette;
using platform::Surface;

// ---- Number texts ---------------------------------------------------------------------------

struct StrCase {
  std::string got;
  std::string want;
};

TEST(NumberTexts, StrKeepsThePrecisionOfTheValue) {
  const std::vector<StrCase> cases = {
      {platform::Str(0.0), " 0"},
      {platform::Str(2.5), " 2.5"},
      {platform::Str(-7.0), "-7"},
      {platform::Str(0.5), " .5"},
      {platform::Str(-0.5), "-.5"},
      {platform::Str(-0.0), " 0"},
      {platform::Str(0.1f), " .1"},
      {platform::Str(static_cast<double>(0.1f)), " .100000001490116"},
      {platform::Str(1.0f / 3.0f), " .3333333"},
      {platform::Str(1.0 / 3.0), " .333333333333333"},
      {platform::Str(2.0f / 3.0f), " .6666667"},
      {platform::Str(1234567.0f), " 1234567"},
      {platform::Str(12345678.0f), " 1.234568E+07"},
      {platform::Str(123456789012345.0), " 123456789012345"},
      {platform::Str(1e15), " 1E+15"},
      {platform::Str(-2.5e20), "-2.5E+20"},
      {platform::Str(0.0001), " .0001"},
      {platform::Str(0.00001), " 1E-05"},
      {platform::Str(-1.5e-7f), "-1.5E-07"},
      {platform::Str(230), " 230"},
      {platform::Str(-3), "-3"},
      {platform::Str(70000LL), " 70000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberTexts, FormatWritesTheGeneralNumber) {
  const std::vector<StrCase> cases = {
      {platform::Format(230.0), "230"},   {platform::Format(0.5), "0.5"},
      {platform::Format(-0.25), "-0.25"}, {platform::Format(-0.5), "-0.5"},
      {platform::Format(0.0), "0"},       {platform::Format(static_cast<double>(0.1f)), "0.100000001490116"},
      {platform::Format(1e20), "1E+20"},  {platform::Format(0.00001), "1E-05"},
      {platform::Format(42), "42"},       {platform::Format(-42LL), "-42"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberTexts, ValReadsTheLeadingNumber) {
  const std::vector<std::pair<std::string, double>> cases = {
      {" 7 ", 7},         {"1 5", 15},        {"2.5", 2.5},
      {"&HA", 10},        {"abc", 0},         {"", 0},
      {"12abc", 12},      {"-3.5x", -3.5},    {".5", 0.5},
      {"-.5", -0.5},      {"1e3", 1000},      {"1.2.3", 1.2},
      {"&O17", 15},       {"&hff", 255},      {"&HFFFF", -1},
      {"&H8000", -32768}, {"&H10000", 65536}, {"&H7FFFFFFF", 2147483647.0},
      {"&HFFFFFFFF", -1}, {"\t4\n2", 42},     {"+8", 8},
      {"- 6", -6},
  };
  for (const auto& [text, want] : cases) EXPECT_DOUBLE_EQ(platform::Val(text), want) << "Val(\"" << text << "\")";
}

// ---- Rounding -------------------------------------------------------------------------------

TEST(Rounding, CIntAndPixelRoundTakeHalvesToEven) {
  const std::vector<std::pair<double, int>> cases = {
      {42.5, 42}, {67.5, 68}, {92.5, 92}, {0.5, 0}, {1.5, 2},   {2.5, 2},   {-0.5, 0},
      {-1.5, -2}, {-2.5, -2}, {2.4, 2},   {2.6, 3}, {-2.6, -3}, {12.5, 12}, {13.5, 14},
  };
  for (const auto& [v, want] : cases) {
    EXPECT_EQ(platform::CInt(v), want) << "CInt(" << v << ")";
    EXPECT_EQ(platform::PixelRound(v), want) << "PixelRound(" << v << ")";
  }
}

TEST(Rounding, PixelRoundTakesDecimalOffsetsAsExactHalves) {
  // y = 5 + 25 * (row - 0.1 - 2): exact halves that binary arithmetic misses by a hair.
  struct Case {
    double row;
    int want;
  };
  for (const auto& [row, want] : {Case{3, 28}, Case{4, 52}, Case{6, 102}, Case{9, 178}, Case{17, 378}}) {
    const double v = 5 + 25 * (row - 0.1 - 2);
    EXPECT_EQ(platform::PixelRound(v), want) << "row " << row << " gives " << v;
  }
  // The double chain alone lands on the wrong side for these rows.
  EXPECT_EQ(static_cast<int>(std::nearbyint(5 + 25 * (6 - 0.1 - 2))), 103);
  EXPECT_EQ(platform::PixelRound(5 + 25 * (6 - 0.1 - 2)), 102);
  // Values near a half but not on the fine grid still round to the nearest pixel.
  EXPECT_EQ(platform::PixelRound(42.5 + 0.001), 43);
  EXPECT_EQ(platform::PixelRound(42.5 - 0.001), 42);
}

TEST(Rounding, IntRoundsDown) {
  EXPECT_EQ(platform::Int(2.7), 2.0);
  EXPECT_EQ(platform::Int(-2.5), -3.0);
}

// ---- Text ---------------------------------------------------------------------------------

TEST(Text1252, HighControlRangeDecodesThroughTheCodePage) {
  const char16_t table[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                              0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                              0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int b = 0x80; b <= 0x9F; ++b) {
    const QString s = platform::Decode1252(Chr(b));
    const char16_t want = table[b - 0x80];
    if (want == 0) {
      EXPECT_TRUE(s.isEmpty()) << std::hex << b;
    } else {
      ASSERT_EQ(s.size(), 1) << std::hex << b;
      EXPECT_EQ(s[0].unicode(), want) << std::hex << b;
      EXPECT_EQ(platform::Encode1252(s), Chr(b)) << std::hex << b;
    }
  }
}

TEST(Text1252, OtherBytesKeepTheirCodePoints) {
  EXPECT_TRUE(platform::Decode1252(Chr(0x7F)).isEmpty());
  for (int b : {0x20, 0x41, 0x7E, 0xA0, 0xB0, 0xD8, 0xF9, 0xFD, 0xFF}) {
    const QString s = platform::Decode1252(Chr(b));
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].unicode(), b);
    EXPECT_EQ(platform::Encode1252(s), Chr(b));
  }
  // Bytes count one each, whatever they decode to.
  EXPECT_EQ(platform::Decode1252("a" + Chr(0x80) + Chr(0x81) + "b"), QString::fromUtf8("a\u20ACb"));
  EXPECT_EQ(platform::Encode1252(QString::fromUtf8("\u4E00")), "?");
}

TEST(TextHelpers, TrimStripsBlanksOnly) {
  EXPECT_EQ(platform::Trim("  a\r  "), "a\r");
  EXPECT_EQ(platform::RTrim("\ra \t "), "\ra \t");
  EXPECT_EQ(platform::LTrim("  \r b"), "\r b");
}

// ---- Random generator -------------------------------------------------------------------------

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRandomSource(nullptr); }
  void TearDown() override { platform::SetRandomSource(nullptr); }
  static std::vector<float> Restarted(double arg, int n) {
    std::vector<float> out{platform::Rnd(arg)};
    while (static_cast<int>(out.size()) < n) out.push_back(platform::Rnd());
    return out;
  }
};

TEST_F(RandomTest, DrawsLieInTheUnitInterval) {
  platform::Randomize(20240601);
  double sum = 0;
  std::set<float> distinct;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const float r = platform::Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
    distinct.insert(r);
  }
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  EXPECT_GT(distinct.size(), 90000u);
}

TEST_F(RandomTest, NegativeArgumentRestartsASequenceFixedByTheArgument) {
  const auto first = Restarted(-3, 8);
  platform::Randomize(99);
  for (int i = 0; i < 17; ++i) platform::Rnd();
  EXPECT_EQ(Restarted(-3, 8), first);
  // The argument is a single-precision number.
  EXPECT_EQ(Restarted(-3.0f, 8), first);
  EXPECT_NE(Restarted(-4, 8), first);
  EXPECT_NE(Restarted(-0.1, 8), first);
  EXPECT_EQ(Restarted(-0.1, 8), Restarted(static_cast<double>(-0.1f), 8));
}

TEST_F(RandomTest, ZeroRepeatsTheLastNumberWithoutAdvancing) {
  const auto reference = Restarted(-7, 4);
  EXPECT_EQ(platform::Rnd(-7), reference[0]);
  const float a = platform::Rnd();
  EXPECT_EQ(a, reference[1]);
  EXPECT_EQ(platform::Rnd(0), a);
  EXPECT_EQ(platform::Rnd(0), a);
  EXPECT_EQ(platform::Rnd(), reference[2]);
  // A positive argument is simply the next number.
  EXPECT_EQ(platform::Rnd(1.0), reference[3]);
}

TEST_F(RandomTest, ScriptedGeneratorGivesExactlyItsDraws) {
  kwtest::ScriptedRandom script({0.25f, 0.75f, kwtest::DrawFor(3, 5)});
  platform::SetRandomSource(&script);
  EXPECT_EQ(platform::Rnd(), 0.25f);
  EXPECT_EQ(platform::Rnd(0), 0.25f);
  EXPECT_EQ(platform::Rnd(-5), 0.75f);
  EXPECT_EQ(script.restarts, std::vector<double>{-5});
  EXPECT_EQ(static_cast<int>(platform::Int(static_cast<double>(5 * platform::Rnd()))), 3);
  EXPECT_EQ(script.Drawn(), 3u);
  EXPECT_EQ(script.Remaining(), 0u);
  EXPECT_THROW(platform::Rnd(), std::runtime_error);
}

TEST(RandomDrawFor, ScriptsTheWantedIndex) {
  for (int k : {2, 3, 7, 10, 52, 100})
    for (int i = 0; i < k; ++i)
      EXPECT_EQ(static_cast<int>(platform::Int(static_cast<double>(static_cast<float>(k) * kwtest::DrawFor(i, k)))), i);
}

// ---- Program seams ----------------------------------------------------------------------------

TEST(ProgramSeams, MessageBoxTitleDefaultsToTheShortTitle) {
  kwtest::Seams seams;
  platform::MsgBox("line one\r\nline two");
  platform::MsgBox("asked", platform::vbYesNo, std::string("Question"));
  ASSERT_EQ(seams.messages.size(), 2u);
  EXPECT_EQ(seams.messages[0].title, "Kestrel-OS");
  EXPECT_EQ(seams.messages[0].text, "line one\r\nline two");
  EXPECT_EQ(seams.messages[1].title, "Question");
  EXPECT_EQ(seams.messages[1].style, platform::vbYesNo);
}

TEST(ProgramSeams, EndProgramClosesFilesAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::RegisterOpenFile([] { std::fputs("records closed\n", stderr); });
        platform::EndProgram(true);
      },
      ::testing::ExitedWithCode(0), "records closed");
}

// ---- Work while the program waits -------------------------------------------------------------

// Steps run one after another while nothing else happens; a press of a mouse button or a key, or
// the end of their owner, gives up the ones left.
TEST(IdleSteps, RunInOrderUntilTheStudentPressesOrTheirOwnerGoes) {
  const struct {
    const char* what;
    std::function<void(QWidget& somewhere, std::unique_ptr<QObject>& owner)> duringStep2;
    std::vector<int> ran;
  } cases[] = {
      {"left alone", [](QWidget&, std::unique_ptr<QObject>&) {}, {1, 2, 3, 4}},
      {"a mouse button pressed",
       [](QWidget& w, std::unique_ptr<QObject>&) { QTest::mousePress(&w, Qt::LeftButton); },
       {1, 2}},
      {"a key pressed", [](QWidget& w, std::unique_ptr<QObject>&) { QTest::keyPress(&w, Qt::Key_Return); }, {1, 2}},
      {"the owner gone", [](QWidget&, std::unique_ptr<QObject>& owner) { owner.reset(); }, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget somewhere;
    auto owner = std::make_unique<QObject>();
    std::vector<int> ran;
    // Started once step 2 is over, it finishes only after the first steps would have.
    QObject clock;
    bool clockDone = false;
    platform::Steps steps;
    for (int i = 1; i <= 4; ++i) {
      steps.push_back([&, i] {
        ran.push_back(i);
        if (i != 2) return;
        c.duringStep2(somewhere, owner);
        platform::RunWhileIdle(&clock, {[] {}, [] {}, [] {}, [] {}, [&] { clockDone = true; }});
      });
    }
    platform::RunWhileIdle(owner.get(), std::move(steps));
    EXPECT_TRUE(ran.empty()) << "the caller is not kept waiting";
    ASSERT_TRUE(kwtest::WaitFor([&] { return clockDone; }));
    EXPECT_EQ(ran, c.ran);
  }
}

// ---- Surface ----------------------------------------------------------------------------------

// A borderless picture box of w x h pixels, white, working in pixels.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.SetBounds(0, 0, 40 * platform::TwipsPerPixel, 30 * platform::TwipsPerPixel);
    box.SetBackColor(kWhite);
  }
  Surface box{nullptr, "box"};
};

// A circle is an outline in its colour with the box showing through, unless the fill style is
// solid: then its inside is filled black, even where the outline is in the back colour.
TEST_F(SurfaceTest, ACircleIsAnOutlineUnlessTheFillStyleIsSolid) {
  box.Circle(20, 15, 8, kRed);
  EXPECT_GT(kwtest::CountPixels(box.Image(), 0, 0, 39, 29, kRed), 30);
  EXPECT_TRUE(kwtest::AllPixels(box.Image(), 16, 11, 24, 19, kWhite));

  box.Cls();
  box.SetFillStyle(0);
  box.Circle(20, 15, 8, kRed);
  EXPECT_GT(kwtest::CountPixels(box.Image(), 0, 0, 39, 29, kRed), 30);
  EXPECT_TRUE(kwtest::AllPixels(box.Image(), 16, 11, 24, 19, kBlack));
  EXPECT_EQ(kwtest::ColorAt(box.Image(), 2, 2), kWhite);

  box.Cls();
  box.Circle(20, 15, 8, kWhite);
  EXPECT_TRUE(kwtest::AllPixels(box.Image(), 16, 11, 24, 19, kBlack));
  EXPECT_EQ(kwtest::CountPixels(box.Image(), 0, 0, 39, 29, kBlack), kwtest::CountPixels(box.Image(), 11, 6, 29, 24, kBlack));
}

TEST_F(SurfaceTest, DrawingSurvivesHidingAndCopiesFromAHiddenBox) {
  box.FillRectPx(0, 0, 10, 10, kGreen);
  box.setVisible(false);
  EXPECT_FALSE(box.Shown());
  EXPECT_EQ(kwtest::CountPixels(box.Image(), 0, 0, 39, 29, kGreen), 100);

  Surface target(nullptr, "target");
  target.SetBounds(0, 0, 30 * platform::TwipsPerPixel, 30 * platform::TwipsPerPixel);
  target.SetBackColor(kRed);
  box.SetBackColor(kBlue);  // erases the box
  box.FillRectPx(0, 0, 10, 10, kGreen);
  // The source reaches 5 pixels past the box's right edge: those read as its back colour.
  target.BitBlt(3, 4, 12, 8, box, 33, 2);
  const QImage& img = target.Image();
  EXPECT_TRUE(kwtest::AllPixels(img, 3, 4, 9, 11, kBlue));
  EXPECT_TRUE(kwtest::AllPixels(img, 10, 4, 14, 11, kBlue));
  EXPECT_EQ(kwtest::CountPixels(img, 0, 0, 29, 29, kBlue), 12 * 8);

  target.Cls();
  target.BitBlt(0, 0, 10, 10, box, 5, 5);
  EXPECT_TRUE(kwtest::AllPixels(target.Image(), 0, 0, 4, 4, kGreen));
  EXPECT_TRUE(kwtest::AllPixels(target.Image(), 5, 0, 9, 9, kBlue));
}

// ---- A page that grows downward ------------------------------------------------------------

// A page of 100 x 50 pixels in a pixel-scaled box, growing by steps of 25 so that 4 rows stay clear
// below its ink, and a fixed page of 100 x 400 that gets the same drawing.
class GrowingPage : public ::testing::Test {
 protected:
  void SetUp() override {
    holder.SetBounds(0, 0, 200 * platform::TwipsPerPixel, 500 * platform::TwipsPerPixel);
    page = new Surface(&holder, "page");
    tall = new Surface(&holder, "tall");
    page->SetBounds(0, 0, 100, 50);
    tall->SetBounds(0, 0, 100, 400);
    for (Surface* s : {page, tall}) {
      s->SetBackColor(kPaleCyan);
      s->SetForeColor(kBlack);
      s->SetFontName("Courier New");
      s->SetFontBold(true);
      s->SetFontSize(20);
    }
    page->SetGrowDown(25, 4);
    page->onGrow = [this] { ++grown; };
  }
  // The row below the lowest pixel that is not the back colour.
  static int InkBottom(const Surface& s) {
    const QImage& img = s.Image();
    for (int y = img.height() - 1; y >= 0; --y)
      if (kwtest::CountPixels(img, 0, y, img.width() - 1, y, kPaleCyan) < img.width()) return y + 1;
    return 0;
  }
  Surface holder{nullptr, "holder"};
  Surface* page = nullptr;
  Surface* tall = nullptr;
  int grown = 0;
};

TEST_F(GrowingPage, GrowsByWholeStepsToHoldItsInkAndLosesNone) {
  QImage green(20, 20, QImage::Format_RGB32);
  green.fill(platform::FromBgr(kGreen));
  QImage ground(20, 20, QImage::Format_RGB32);
  ground.fill(platform::FromBgr(kPaleCyan));
  QImage picture(100, 90, QImage::Format_RGB32);
  picture.fill(platform::FromBgr(kRed));
  struct Case {
    const char* what;
    std::function<void(Surface&)> draw;
  };
  const Case cases[] = {
      {"text on the page", [](Surface& s) { s.TextOutPx(0, 0, "Mg"); }},
      {"an erase below the page", [](Surface& s) { s.FillRectPx(0, 40, 100, 200, kPaleCyan); }},
      {"blanks below the page", [](Surface& s) { s.TextOutPx(0, 100, "   "); }},
      {"a fill ending at the clear rows", [](Surface& s) { s.FillRectPx(0, 40, 10, 46, kRed); }},
      {"a fill one row into them", [](Surface& s) { s.FillRectPx(0, 40, 10, 47, kRed); }},
      {"text wholly below the page", [](Surface& s) { s.TextOutPx(0, 100, "Mg"); }},
      {"a line down the page and past it", [](Surface& s) { s.Line(5, 10, 5, 130, kBlack); }},
      {"a copied figure below", [&green](Surface& s) { s.BitBlt(30, 60, 20, 20, green, 0, 0); }},
      {"a copy of bare ground below", [&ground](Surface& s) { s.BitBlt(30, 60, 20, 20, ground, 0, 0); }},
      {"a stored picture taller than the page", [&picture](Surface& s) { s.SetPicture({picture}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->SetBounds(0, 0, 100, 50);
    for (Surface* s : {page, tall}) {
      s->SetPicture({});
      s->Cls();
    }
    grown = 0;
    c.draw(*page);
    c.draw(*tall);
    const int ink = InkBottom(*tall);
    // The fixed page's height when the ink fits; else whole steps, the last one needed.
    const int want = ink + 4 <= 50 ? 50 : 50 + 25 * ((ink + 4 - 50 + 24) / 25);
    EXPECT_EQ(page->InnerHeightPx(), want);
    EXPECT_EQ(page->Height(), want);
    EXPECT_EQ(grown, want > 50 ? 1 : 0);
    // Nothing was lost: the page shows what the tall page shows, down to its end.
    EXPECT_EQ(page->Image(), tall->Image().copy(0, 0, 100, want));
  }
}

TEST_F(GrowingPage, KeepsWhatWasDrawnAndGrowsOnlyWhenAskedTo) {
  page->FillRectPx(0, 0, 100, 10, kRed);
  page->TextOutPx(0, 60, "M");
  EXPECT_EQ(page->Height(), 100);
  EXPECT_TRUE(kwtest::AllPixels(page->Image(), 0, 0, 99, 9, kRed));
  EXPECT_TRUE(kwtest::AllPixels(page->Image(), 0, 50, 99, 59, kPaleCyan));

  // A fixed page loses what falls below it, as a picture box does.
  page->SetGrowDown(0, 4);
  page->TextOutPx(0, 200, "M");
  EXPECT_EQ(page->Height(), 100);
  EXPECT_EQ(grown, 1);
}

TEST_F(GrowingPage, GrowsUnderAChildBoxShownBelowIt) {
  auto* figure = new Surface(page, "figure");
  figure->setVisible(false);
  figure->SetBounds(10, 70, 30, 40);
  EXPECT_EQ(page->Height(), 50) << "a hidden box is not seen";
  figure->setVisible(true);
  EXPECT_EQ(page->Height(), 125);
  figure->SetBounds(10, 130, 30, 40);
  EXPECT_EQ(page->Height(), 175);
  EXPECT_EQ(grown, 2);
}

TEST(SurfaceChildren, SitInsideTheBorderOfTheirBox) {
  Surface outer(nullptr, "outer");
  outer.SetBorderStyle(1);
  outer.SetBounds(0, 0, 200 * platform::TwipsPerPixel, 100 * platform::TwipsPerPixel);
  EXPECT_EQ(outer.InnerWidthPx(), 196);
  auto* inner = new Surface(&outer, "inner");
  inner->SetBounds(10, 20, 30, 40);  // pixels: the outer box works in pixels
  EXPECT_EQ(inner->geometry(), QRect(12, 22, 30, 40));
  EXPECT_EQ(inner->Left(), 10);
  outer.SetBorderStyle(0);
  EXPECT_EQ(inner->geometry(), QRect(10, 20, 30, 40));
}

}  // namespace

namespace {

// A path as the teacher finds it in a file manager: where it really is, without "." or "..", and
// every byte readable: what is no text as its code, a character the message font has not as its
// number.
TEST(PathText, ShowsTheRealPlaceWithEveryByteReadable) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const std::string root = QDir(tmp.path()).canonicalPath().toStdString();
  ASSERT_TRUE(std::filesystem::create_directory(root + "/prog-\xff\xfe"));
  const struct {
    std::string path, shown;
  } cases[] = {
      {root + "/prog-\xff\xfe/../printout.pdf", root + "/printout.pdf"},
      {root + "/prog-\xff\xfe/./printout.pdf", root + "/prog-\\xFF\\xFE/printout.pdf"},
      {root + "/prog-\xff\xfe/", root + "/prog-\\xFF\\xFE"},
      {root + "/caf\xc3\xa9 \xe2\x82\xac", root + "/caf\xe9 \x80"},  // 1252 has them
      {root + "/\xe4\xb8\xad\xf0\x9f\x98\x80", root + "/\\u4E2D\\U0001F600"},
      {root + "/line\nbreak", root + "/line\\x0Abreak"},
      {root + "/\xc0\xaf\xed\xa0\x80", root + "/\\xC0\\xAF\\xED\\xA0\\x80"},  // overlong, surrogate
      {"/gone-\xe9/a/../b", "/gone-\\xE9/a/../b"},                            // nothing there to resolve ".." against
  };
  for (const auto& c : cases) EXPECT_EQ(platform::PathText(c.path), c.shown) << c.path;
  std::filesystem::remove(root + "/prog-\xff\xfe");  // a name the toolkit could not remove
}

}  // namespace

}  // namespace platform_test
