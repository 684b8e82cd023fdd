#pragma once
// A picture box: a widget that owns a persistent image of its drawing area, so that what is
// drawn stays drawn while the box is covered or hidden, and figures can be copied from hidden
// boxes. Drawing works in the box's scale (twips, pixels or a user scale); the device-context
// operations (FillRectPx, TextOutPx, BitBlt) work in pixels. Every text drawn is also kept in a
// plain transcript, so tests can read what a student sees.
//
// A box reasons in logical pixels and draws at its window's device pixel ratio: its image is
// ratio times the logical size, so text, lines and fills come out at the screen's own density,
// while every position, size, copy and probe stays in logical pixels. What was drawn since the
// last Cls is kept as a list of drawing steps, so that a move to a screen of another ratio can
// draw it again at the new one.
#include "platform/Geometry.h"
#include "platform/Palette.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ScaleMode { User = 0, Twips = 1, Pixels = 3 };

// A stored picture at the densities it was drawn at: the 1x picture first (it sets the logical
// size), then denser ones, each with its device pixel ratio set.
using PictureSet = std::vector<QImage>;
// Of a set, the picture to draw at a ratio: the least dense one at least as dense as the ratio, or
// the densest (a null image for an empty set).
const QImage& NearestPicture(const PictureSet& pictures, double ratio);

class Surface : public QWidget {
 public:
  Surface(QWidget* parent, std::string name);
  ~Surface() override;
  const std::string& Name() const { return name_; }

  // Geometry in the container's units (twips on a form, pixels in a pixel-scaled box).
  void SetBounds(double left, double top, double width, double height);
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;

  // 0 no border, 1 single border (2 px, sunken, outside the drawing area).
  void SetBorderStyle(int style);
  int BorderStyle() const { return borderStyle_; }
  int BorderPx() const { return borderStyle_ == 1 ? kBorderPx : 0; }
  int InnerWidthPx() const { return innerW_; }
  int InnerHeightPx() const { return innerH_; }
  static constexpr int kBorderPx = 2;

  // Visibility as the program set it, whatever the visibility of the window around it.
  void setVisible(bool visible) override;
  bool Shown() const { return shown_; }

  long BackColor() const { return backColor_; }
  // Setting the back colour erases what was drawn, as the classic picture box does.
  void SetBackColor(long bgr);
  long ForeColor() const { return foreColor_; }
  void SetForeColor(long bgr) { foreColor_ = bgr; }

  // Font.
  void SetFontName(const std::string& name);
  const std::string& FontName() const { return fontName_; }
  void SetFontSize(double points);
  double FontSize() const { return fontSize_; }
  void SetFontBold(bool v);
  bool FontBold() const { return bold_; }
  void SetFontItalic(bool v);
  bool FontItalic() const { return italic_; }
  void SetFontUnderline(bool v);
  void SetFontStrikethru(bool v);
  const QFont& CurrentFont() const;
  int FontAscentPx() const;

  // Pen and fill.
  void SetDrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px; }
  int DrawWidth() const { return drawWidth_; }
  void SetFillStyle(int style) { fillStyle_ = style; }  // 0 solid, 1 transparent
  int FillStyle() const { return fillStyle_; }
  void SetFillColor(long bgr) { fillColor_ = bgr; }
  long FillColor() const { return fillColor_; }

  // Scale.
  void SetScaleMode(ScaleMode mode);
  ScaleMode GetScaleMode() const { return scaleMode_; }
  // A user scale: (x1, y1) is the top-left corner, (x2, y2) the bottom-right; y may run upward.
  void Scale(double x1, double y1, double x2, double y2);
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const;
  double ScaleHeight() const;
  double ToPxX(double x) const;
  double ToPxY(double y) const;
  double FromPxX(double px) const;
  double FromPxY(double py) const;
  // Units of this box's scale per pixel: how children of the box are placed.
  double UnitsPerPixel() const;

  // Print cursor, in the current scale.
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrentX(double x) { currentX_ = x; }
  void SetCurrentY(double y) { currentY_ = y; }
  // Draws text with its top-left corner at the cursor and moves the cursor right by its width.
  void Print(const std::string& text);
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;
  int TextWidthPx(const std::string& text) const;

  // Vector drawing in the current scale; a colour of -1 means the fore colour.
  void Line(double x1, double y1, double x2, double y2, long color = -1);
  void Box(double x1, double y1, double x2, double y2, long color = -1);
  void BoxFilled(double x1, double y1, double x2, double y2, long color = -1);
  void Circle(double cx, double cy, double r, long color = -1);
  void PSet(double x, double y, long color = -1);

  // Whole surface.
  void Cls();
  void Refresh();

  // Device-context operations, in pixels, ignoring the scale.
  void FillRectPx(int left, int top, int right, int bottom, long bgr);  // right, bottom exclusive
  // record = false keeps a letter that is part of a drawn figure out of the transcript.
  void TextOutPx(int x, int y, const std::string& text, bool record = true);
  // Plain copy; pixels outside the source read as its back colour.
  void BitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy);
  void BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy);
  // The image at the box's device pixel ratio: InnerWidthPx() x InnerHeightPx() logical pixels.
  const QImage& Image() const {
    EndPaint();
    return image_;
  }
  // The device pixel ratio the box draws at.
  double Ratio() const { return ratio_; }
  // The colour of logical pixel (x, y): the device pixel under its middle.
  QRgb Point(int x, int y) const;

  // A stored picture: drawn at (0, 0) by every Cls, so it survives clearing. Of a set, the box
  // draws the least dense picture that is at least as dense as the box, scaled down smoothly to
  // its ratio (the densest, scaled up, when none is).
  void SetPicture(const QImage& picture);
  void SetPicture(PictureSet pictures);
  void ClearPicture();
  bool HasPicture() const { return !pictures_.empty(); }
  // The 1x picture; Pictures() every density of it.
  const QImage& Picture() const;
  const PictureSet& Pictures() const { return pictures_; }
  // A box that sizes itself to its picture.
  void SetAutoSize(bool on) { autoSize_ = on; }

  // What was printed since the last Cls, in drawing order.
  struct TranscriptEntry {
    int x;
    int y;
    std::string text;
  };
  const std::vector<TranscriptEntry>& Transcript() const { return transcript_; }
  // The transcript as lines, entries on one pixel row joined in x order, rows top to bottom.
  std::string TranscriptText() const;
  // Records a drawn figure (a symbol code) in the transcript without drawing text.
  void AddTranscript(int x, int y, const std::string& text) { Record(x, y, text); }

  // What a screen reader reads. Beside the plain transcript each box keeps a speakable one: text
  // drawn plainly is said as it is written, and a routine that knows what it draws (a fraction, a
  // power, a root) holds the speech of its pieces and says their structure instead, at its place,
  // in the speech markup of platform/MathSpeech.h. Entries read by rows, top to bottom, then left
  // to right; each row is put into words by the one reader of mathematics.
  struct SpeechEntry {
    int x;
    int y;
    int end;  // the pixel column where the piece ends
    std::string text;
    bool exponent;  // one character of an exponent: a run of them is read as one exponent
  };
  void Say(int x, int y, int end, const std::string& text);
  void SayExponent(int x, int y, const std::string& text);
  void HoldSpeech() { ++speechHeld_; }
  void ReleaseSpeech() { speechHeld_ = speechHeld_ > 0 ? speechHeld_ - 1 : 0; }
  const std::vector<SpeechEntry>& Speech() const { return speech_; }
  // The speakable transcript as lines in words, rows top to bottom; of the rows from top to
  // bottom (pixels, bottom excluded) only.
  std::vector<std::string> SpokenLines() const;
  std::vector<std::string> SpokenLines(int top, int bottom) const;

  // What the box is to assistive technology: a picture (the default), a text surface, a choice
  // (its name is its label and what it shows: "B: 3 over 10") or a figure (what it is, its labels).
  enum class Presentation { Picture, Text, Choice, Figure };
  void SetPresentation(Presentation p, std::string label = {});
  Presentation GetPresentation() const { return presentation_; }
  void SetFigureDescription(std::string what) { figure_ = std::move(what); }
  // The accessible name and text the box gives now.
  QString SpokenName() const;
  QString SpokenText() const;
  // A line a text box says before what it shows: its heading ("Test problem 3 of 10").
  void SetSpokenHeading(std::string heading) { heading_ = std::move(heading); }
  const std::string& SpokenHeading() const { return heading_; }
  // Tells a screen reader that what the box says has changed; called once a drawing is complete.
  void AnnounceSpeech();
  // Tells a screen reader that reads the box what it shows anew (lines scrolled into view): the
  // text is its name until the next AnnounceSpeech.
  void AnnounceText(const QString& text);

  // Clicks. A click never gives a box the focus; a box that takes Tab (Qt::TabFocus) shows the
  // focus mark while the keyboard has put the focus there.
  std::function<void()> onClick;

  // A page that grows downward, so that nothing drawn on it is lost below its bottom: ink that
  // would land lower than margin pixels above the bottom (text, lines, boxes, copies, the stored
  // picture, a shown child box) makes the box taller by whole steps first, and onGrow tells the
  // owner. Painting in the back colour is an erase, not ink. A step of 0 keeps the size fixed.
  void SetGrowDown(int step, int margin);
  std::function<void()> onGrow;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // One painter stays open on the image between drawing calls, since opening one per text run
  // costs more than the drawing; it is closed before the image is read, copied or replaced.
  QPainter& Painter();
  void OwnImage();
  void EndPaint() const;
  void ResizeImage(int w, int h);
  // The ratio the box should draw at: the test seam's, or its window's.
  double WantedRatio() const;
  // Makes the image again at the wanted ratio, when that changed, and draws on it again what was
  // drawn (redraw) or nothing but the ground and the picture.
  void MatchRatio(bool redraw);
  // A logical coordinate in device pixels.
  int Dev(int v) const { return ratio_ == 1.0 ? v : static_cast<int>(std::floor(v * ratio_ + 0.5)); }
  // An image of w x h logical pixels at the box's ratio, in the back colour.
  QImage BlankImage(int w, int h) const;
  void PickPicture();
  void PaintPicture();
  // Runs a drawing step and keeps it for a redraw at another ratio.
  void Draw(std::function<void()> step);
  void Keep(std::function<void()> step);
  void PaintText(int x, int y, const std::string& text, const void* entry, long color, const QFont& font, bool painted);
  void PaintRect(int left, int top, int right, int bottom, long bgr);
  void PaintLine(int x1, int y1, int x2, int y2, long color, int width);
  void PaintPiece(int dx, int dy, const QImage& piece);
  // A piece of w x h logical pixels at the box's ratio, cut from src to be drawn at (dx, dy);
  // pixels outside src read as ground.
  QImage Cut(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground) const;
  void ApplyGeometry();
  void InvalidateFont() {
    fontValid_ = false;
    ++fontGen_;
  }
  QPoint ToPx(double x, double y) const;
  void LinePx(int x1, int y1, int x2, int y2, long color);
  // A copy of a piece of src; pixels outside src read as ground.
  void CopyIn(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground, bool self);
  void Record(int x, int y, const std::string& text);
  // Makes room for ink whose lowest pixel row is bottom - 1.
  void ReachDown(int bottom);
  // The logical row below the lowest pixel of img that differs from the back colour (0: none does).
  int InkBottomOf(const QImage& img) const;
  // Makes room for the ink of piece, about to be drawn at row dy.
  void ReachDownWith(const QImage& piece, int dy);
  void ChildShown(const QWidget& child);

  std::string name_;
  QImage image_;
  int innerW_ = 0, innerH_ = 0;
  double ratio_ = 1.0;
  PictureSet pictures_;
  QImage picture_;  // the one of pictures_ drawn at this ratio
  std::vector<std::function<void()>> steps_;
  bool stepsKept_ = true;  // false once a page drew more steps than are kept
  mutable std::unique_ptr<QPainter> painter_;
  // The pen colour the open painter was last given, so it is not set again.
  mutable long painterPen_ = -1;
  int fontGen_ = 0;
  Bounds bounds_;
  bool boundsSet_ = false;
  int borderStyle_ = 0;
  bool shown_ = true;
  bool autoSize_ = false;
  long backColor_ = kWhite;
  long foreColor_ = kBlack;
  std::string fontName_ = "MS Sans Serif";
  double fontSize_ = 8.25;
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false;
  mutable QFont font_;
  mutable int ascent_ = 0;
  mutable const void* fontEntry_ = nullptr;
  mutable bool fontValid_ = false;
  int drawWidth_ = 1;
  int fillStyle_ = 1;
  long fillColor_ = kBlack;
  ScaleMode scaleMode_ = ScaleMode::Pixels;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;  // user scale
  double currentX_ = 0, currentY_ = 0;
  std::vector<TranscriptEntry> transcript_;
  std::vector<SpeechEntry> speech_;
  int speechHeld_ = 0;
  Presentation presentation_ = Presentation::Picture;
  std::string label_;
  std::string figure_;
  std::string heading_;
  QString announced_;
  QString news_;
  int growStep_ = 0;
  int growMargin_ = 0;
};

}  // namespace platform
