#pragma once
// What a picture box draws, apart from the widget that shows it: an image of the drawing area
// that persists while the box is covered or hidden, drawing in the box's scale (twips, pixels or
// a user scale), device-context operations in pixels, copies, a stored picture, and, kept by a
// Transcript it owns, the two transcripts of what was printed (the plain one tests read, the
// speakable one a screen reader reads). Needs Qt's GUI module only.
//
// A canvas reasons in logical pixels and draws at a device pixel ratio: its image is ratio times
// the logical size, so text, lines and fills come out at the screen's own density, while every
// position, size, copy and probe stays in logical pixels. What was drawn since the last Cls is
// kept as a list of drawing steps, so that a change of ratio can draw it again at the new one.
#include "platform/Palette.h"
#include "platform/canvas/Colours.h"
#include "platform/canvas/Scaling.h"
#include "platform/canvas/Transcript.h"
#include "platform/canvas/Units.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct FontGlyphs;

// A stored picture at the densities it was drawn at: the 1x picture first (it sets the logical
// size), then denser ones, each with its device pixel ratio set.
using PictureSet = std::vector<QImage>;
// Of a set, the picture to draw at a ratio: the least dense one at least as dense as the ratio, or
// the densest (a null image for an empty set).
const QImage& NearestPicture(const PictureSet& pictures, double ratio);

class Canvas {
 public:
  Canvas();
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int InnerWidthPx() const { return innerW_; }
  int InnerHeightPx() const { return innerH_; }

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

  // The scale drawing, the print cursor and children of the box are placed in
  // (platform/canvas/Scaling.h).
  const platform::Scaling& Scaling() const { return scale_; }
  platform::Scaling& Scaling() { return scale_; }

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

  // Whole canvas.
  void Cls();
  void Refresh() { Changed(); }

  // Device-context operations, in pixels, ignoring the scale.
  // Right, bottom exclusive. In the back colour it erases: what it covers is no longer said.
  void FillRectPx(int left, int top, int right, int bottom, long bgr);
  // record = false keeps a letter that is part of a drawn figure out of the transcript.
  void TextOutPx(int x, int y, const std::string& text, bool record = true);
  // Plain copy; pixels outside the source read as its back colour.
  void BitBlt(int dx, int dy, int w, int h, const Canvas& src, int sx, int sy);
  void BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy);
  // The image at the canvas's device pixel ratio: InnerWidthPx() x InnerHeightPx() logical pixels.
  const QImage& Image() const {
    EndPaint();
    return image_;
  }
  // The device pixel ratio the canvas draws at.
  double Ratio() const { return ratio_; }
  // The colour of logical pixel (x, y): the device pixel under its middle.
  QRgb Point(int x, int y) const;

  // A stored picture: drawn at (0, 0) by every Cls, so it survives clearing. Of a set, the canvas
  // draws the least dense picture that is at least as dense as the canvas, scaled down smoothly
  // to its ratio (the densest, scaled up, when none is).
  void SetPicture(PictureSet pictures);
  // What the picture shows, in words a screen reader says: a line for each row of the picture that
  // holds one, at the row's top (pixels). The words go with the picture through every Cls, and
  // into the speakable transcript only, never the plain one.
  void SetPicture(PictureSet pictures, std::vector<platform::Transcript::PictureLine> words);
  bool HasPicture() const { return !pictures_.empty(); }
  // The 1x picture; Pictures() every density of it.
  const QImage& Picture() const;
  const PictureSet& Pictures() const { return pictures_; }

  // The two transcripts (platform/canvas/Transcript.h) of what was drawn since the last Cls: the
  // plain one in drawing order, and the speakable one a screen reader reads. A piece painted over
  // in the back colour stays in the plain one, marked erased, and is no longer said. Text drawn
  // plainly goes into both; a routine that knows what it draws (a fraction, a power, a root) holds
  // the speech of its pieces and says their structure instead, at its place.
  const platform::Transcript& Transcript() const { return said_; }
  platform::Transcript& Transcript() { return said_; }
  // Records a drawn figure (a symbol code) in the plain transcript without drawing text, and says
  // a piece of speech, each at the current font's line height.
  void AddTranscript(int x, int y, const std::string& text);
  void Say(int x, int y, int end, const std::string& text);
  void SayExponent(int x, int y, int end, const std::string& text);

 protected:
  // What the widget around the canvas supplies: the ratio it is shown at, a repaint when the
  // image changed, and room for ink drawn near the bottom (see WatchInk).
  virtual double WantedRatio() const { return 1.0; }
  virtual void Changed() {}
  virtual void InkReaches(int /*bottom*/) {}
  // A picture was set: the widget may size itself to it before the canvas is cleared.
  virtual void PictureChanged() {}

  // Makes the image w x h logical pixels, keeping what is drawn.
  void ResizeImage(int w, int h);
  // Makes the image again at the wanted ratio, when that changed, and draws on it again what was
  // drawn (redraw) or nothing but the ground and the picture.
  void MatchRatio(bool redraw);
  // Ink whose lowest row lands lower than margin pixels above the bottom is told to InkReaches
  // first; a negative margin watches nothing. Painting in the back colour is an erase, not ink.
  void WatchInk(int margin) { inkMargin_ = margin; }

 private:
  // One painter stays open on the image between drawing calls, since opening one per text run
  // costs more than the drawing; it is closed before the image is read, copied or replaced.
  QPainter& Painter();
  void OwnImage();
  void EndPaint() const;
  // A logical coordinate in device pixels.
  int Dev(int v) const { return ratio_ == 1.0 ? v : static_cast<int>(std::floor(v * ratio_ + 0.5)); }
  // An image of w x h logical pixels at the canvas's ratio, in the back colour.
  QImage BlankImage(int w, int h) const;
  void PickPicture();
  void PaintPicture();
  // Runs a drawing step and keeps it for a redraw at another ratio.
  void Draw(std::function<void()> step);
  void Keep(std::function<void()> step);
  FontGlyphs& Glyphs() const;
  void PaintText(int x, int y, const std::string& text, FontGlyphs& glyphs, long color, const QFont& font,
                 bool painted);
  void PaintRect(int left, int top, int right, int bottom, long bgr);
  void PaintLine(int x1, int y1, int x2, int y2, long color, int width);
  void PaintPiece(int dx, int dy, const QImage& piece);
  // A piece of w x h logical pixels at the canvas's ratio, cut from src to be drawn at (dx, dy);
  // pixels outside src read as ground.
  QImage Cut(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground) const;
  void InvalidateFont() { glyphs_ = nullptr; }
  QPoint ToPx(double x, double y) const;
  void LinePx(int x1, int y1, int x2, int y2, long color);
  // A copy of a piece of src; pixels outside src read as ground.
  void CopyIn(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, long ground, bool self);
  // Ink whose lowest pixel row is bottom - 1 is about to be drawn.
  void ReachDown(int bottom);
  // The logical row below the lowest pixel of img that differs from the back colour (0: none does).
  int InkBottomOf(const QImage& img) const;
  // The ink of piece is about to be drawn at row dy.
  void ReachDownWith(const QImage& piece, int dy);

  QImage image_;
  int innerW_ = 0, innerH_ = 0;
  double ratio_ = 1.0;
  PictureSet pictures_;
  QImage picture_;  // the one of pictures_ drawn at this ratio
  std::vector<std::function<void()>> steps_;
  bool stepsKept_ = true;  // false once a page drew more steps than are kept
  mutable std::unique_ptr<QPainter> painter_;
  long backColor_ = kWhite;
  long foreColor_ = kBlack;
  std::string fontName_ = "MS Sans Serif";
  double fontSize_ = 8.25;
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false;
  // The glyphs of the current font, looked up again after a font change.
  mutable FontGlyphs* glyphs_ = nullptr;
  int drawWidth_ = 1;
  int fillStyle_ = 1;
  platform::Scaling scale_;
  double currentX_ = 0, currentY_ = 0;
  platform::Transcript said_;
  int inkMargin_ = -1;
};

}  // namespace platform
