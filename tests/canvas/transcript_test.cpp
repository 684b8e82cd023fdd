// The two transcripts of a canvas: the plain one, what was printed where, and the speakable one, in
// rows put into words by the reader of mathematics (its own wording is tested with the reader; here
// it is the yardstick for how the rows are gathered).
#include "Sheet.h"

#include "platform/MathSpeech.h"
#include "platform/canvas/Transcript.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using canvastest::Sheet;
using platform::SpokenMath;
using namespace platform::palette;

using Lines = std::vector<std::string>;

// A canvas of 200 x 100 in a 12-point Courier face.
class Page : public Sheet {
 public:
  Page() : Sheet(200, 100) {
    SetFontName("Courier New");
    SetFontSize(12);
  }
};

std::string Apart() { return std::string(1, platform::kApart); }

TEST(CanvasTranscript, ThePlainOneReadsByRowsTopToBottomAndLeftToRight) {
  Page page;
  page.TextOutPx(50, 40, "=3");
  page.TextOutPx(10, 40, "x+1");
  page.TextOutPx(10, 10, "Solve:");
  page.TextOutPx(10, 70, "drawn", false);  // part of a figure: not recorded
  page.AddTranscript(80, 10, "\x80");      // a figure recorded without text
  EXPECT_EQ(page.Transcript().Text(), "Solve:\x80\nx+1=3");
  ASSERT_EQ(page.Transcript().Printed().size(), 4u);
  EXPECT_EQ(page.Transcript().Printed()[3].end, 80 + page.TextWidthPx("\x80"));
  page.Cls();
  EXPECT_TRUE(page.Transcript().Printed().empty());
  EXPECT_EQ(page.Transcript().Text(), "");
}

TEST(CanvasTranscript, TheSpeakableOneSaysEachRowInWordsAndReadsARangeOfRows) {
  Page page;
  page.TextOutPx(40, 40, "+1");
  page.TextOutPx(10, 40, "x");
  page.TextOutPx(10, 10, "Solve");
  page.TextOutPx(10, 70, "figure", false);
  EXPECT_EQ(page.Transcript().SpokenLines(), (Lines{SpokenMath("Solve"), SpokenMath("x" + Apart() + "+1")}));
  EXPECT_EQ(page.Transcript().SpokenLines(30, 41), (Lines{SpokenMath("x" + Apart() + "+1")}));
  EXPECT_EQ(page.Transcript().SpokenLines(41, 100), Lines{});
}

// A routine that knows what it draws holds the speech of its pieces and says their structure once.
TEST(CanvasTranscript, HeldSpeechLeavesThePiecesUnsaidAndTheStructureSpeaks) {
  Page page;
  page.Transcript().HoldSpeech();
  page.Transcript().HoldSpeech();
  page.TextOutPx(10, 10, "3");
  page.Transcript().ReleaseSpeech();
  page.TextOutPx(10, 30, "4");
  page.Transcript().ReleaseSpeech();
  page.Say(10, 20, 19, platform::FractionMarkup("3", "4"));
  page.Transcript().ReleaseSpeech();  // one release too many holds nothing
  page.TextOutPx(22, 20, "=y");
  EXPECT_EQ(page.Transcript().Text(), "3\n=y\n4") << "the plain transcript keeps every piece";
  EXPECT_EQ(page.Transcript().SpokenLines(), (Lines{SpokenMath(platform::FractionMarkup("3", "4") + "=y")}));
}

TEST(CanvasTranscript, AnExponentsCharactersAreReadAsOneExponent) {
  Page page;
  page.TextOutPx(10, 20, "x");
  page.SayExponent(19, 20, 25, "1");
  page.SayExponent(25, 20, 31, "0");
  page.TextOutPx(31, 20, "=y");
  EXPECT_EQ(page.Transcript().SpokenLines(), (Lines{SpokenMath("x" + platform::ExponentMarkup("10") + "=y")}));
}

// A fill in the back colour over a piece's middle erases it: no longer said, kept in the plain
// transcript marked erased. A fill in another colour, or one that misses the middle of the line,
// erases nothing.
TEST(CanvasTranscript, WhatIsPaintedOverInTheBackColourIsNoLongerSaid) {
  // A fill, given the piece's left, top, end and line height.
  struct Case {
    const char* name;
    long colour;
    void (*fill)(Sheet&, long colour, int x, int y, int end, int h);
    bool erased;
  };
  const Case cases[] = {
      {"the whole cell", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, end, y + h, c); }, true},
      {"a pixel short of the end", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, end - 1, y + h, c); }, true},
      {"the middle half of the line", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y + h / 4, end, y + h - h / 4 + 1, c); },
       true},
      {"two pixels short of the end", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, end - 2, y + h, c); }, false},
      {"in another colour", kRed,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, end, y + h, c); }, false},
      {"its left half", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, (x + end) / 2, y + h, c); }, false},
      {"the top quarter", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x, y, end, y + h / 4, c); }, false},
      {"from its second column", kWhite,
       [](Sheet& s, long c, int x, int y, int end, int h) { s.FillRectPx(x + 1, y, end, y + h, c); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    page.TextOutPx(10, 20, "x+1");
    page.TextOutPx(10, 60, "y");
    const platform::Transcript::Entry piece = page.Transcript().Printed()[0];
    ASSERT_GT(piece.height, 4);
    c.fill(page, c.colour, piece.x, piece.y, piece.end, piece.height);
    ASSERT_EQ(page.Transcript().Printed().size(), 2u);
    EXPECT_EQ(page.Transcript().Printed()[0].erased, c.erased);
    EXPECT_FALSE(page.Transcript().Printed()[1].erased);
    EXPECT_EQ(page.Transcript().Text(), "x+1\ny");
    EXPECT_EQ(page.Transcript().SpokenLines(),
              c.erased ? Lines{SpokenMath("y")} : (Lines{SpokenMath("x+1"), SpokenMath("y")}));
  }
}

TEST(CanvasTranscript, APicturesWordsAreSaidThroughEveryClsAndNeverPrinted) {
  Page page;
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  page.SetPicture({picture}, {{30, "a triangle"}, {5, "Look"}});
  page.TextOutPx(40, 30, "ABC");
  EXPECT_EQ(page.Transcript().SpokenLines(), (Lines{SpokenMath("Look"), SpokenMath("a triangle" + Apart() + "ABC")}));
  EXPECT_EQ(page.Transcript().Text(), "ABC");
  page.Cls();
  EXPECT_EQ(page.Transcript().SpokenLines(), (Lines{SpokenMath("Look"), SpokenMath("a triangle")}));
  EXPECT_EQ(page.Transcript().SpokenLines(10, 100), Lines{SpokenMath("a triangle")});
  page.SetPicture({picture});  // the picture again, without its words: they are gone
  EXPECT_EQ(page.Transcript().SpokenLines(), Lines{});
}

// The transcripts on their own, as a canvas keeps them: each piece keeps the height of its line,
// and only the pieces whose middle half a fill covers are painted over.
TEST(Transcript, KeepsPiecesApartFromAnyCanvas) {
  platform::Transcript said;
  said.Record(0, 0, 30, 16, "abc");
  said.Say(0, 0, 30, 16, "abc");
  said.Record(0, 40, 30, 16, "def");
  said.Say(0, 40, 30, 16, "def");
  said.Say(40, 40, 50, 16, "");     // nothing to say
  said.PaintedOver(0, 44, 29, 53);  // the middle half of the second line, a pixel short of its end
  ASSERT_EQ(said.Printed().size(), 2u);
  EXPECT_FALSE(said.Printed()[0].erased);
  EXPECT_TRUE(said.Printed()[1].erased);
  ASSERT_EQ(said.Speech().size(), 1u);
  EXPECT_EQ(said.Speech()[0].text, "abc");
  EXPECT_EQ(said.Text(), "abc\ndef");
  said.SetPictureWords({{8, "words"}});
  said.Clear();
  EXPECT_TRUE(said.Printed().empty());
  EXPECT_TRUE(said.Speech().empty());
  EXPECT_EQ(said.SpokenLines(), Lines{SpokenMath("words")});
}

}  // namespace
