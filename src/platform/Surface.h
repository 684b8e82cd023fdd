#pragma once
// A picture box: the widget that shows a canvas (platform/canvas/Canvas.h) and places it on a
// form. The widget has the geometry in the container's units, the border, the events (clicks,
// focus, a move to a screen of another density), what the box is to a screen reader, and pages
// that grow downward; every drawing operation is the canvas's.
#include "platform/Geometry.h"
#include "platform/canvas/Canvas.h"

#include <QWidget>
#include <functional>
#include <string>

namespace platform {

class Surface : public QWidget, public Canvas, public PlacesChildren {
 public:
  Surface(QWidget* parent, std::string name);
  ~Surface() override;
  const std::string& Name() const { return name_; }

  // Geometry in the container's units (twips on a form, pixels in a pixel-scaled box).
  void SetBounds(double left, double top, double width, double height);
  void SetTop(double v);
  void SetHeight(double v);
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;

  // 0 no border, 1 single border (2 px, sunken, outside the drawing area).
  void SetBorderStyle(int style);
  int BorderStyle() const { return borderStyle_; }
  int BorderPx() const { return borderStyle_ == 1 ? kBorderPx : 0; }
  static constexpr int kBorderPx = 2;
  // Its children stand in its scale's units, inside the border.
  double ChildUnitsPerPixel() const override { return Scaling().UnitsPerPixel(); }
  int ChildBorderPx() const override { return BorderPx(); }

  // Visibility as the program set it, whatever the visibility of the window around it.
  void setVisible(bool visible) override;
  bool Shown() const { return shown_; }

  // A box that sizes itself to its picture.
  void SetAutoSize(bool on) { autoSize_ = on; }

  // What the box is to assistive technology: a picture (the default), a text surface, a choice
  // (its name is its label and what it shows: "B: 3 over 10") or a figure (what it is, its labels).
  enum class Presentation { Picture, Text, Choice, Figure };
  void SetPresentation(Presentation p, std::string label = {});
  Presentation GetPresentation() const { return presentation_; }
  // marksSaid: the description already says what the figure's marks say (a bar graph read as its
  // years and values), so they are not read again after it.
  void SetFigureDescription(std::string what, bool marksSaid = false) {
    figure_ = std::move(what);
    marksSaid_ = marksSaid;
  }
  bool MarksSaid() const { return marksSaid_; }
  // The accessible name and text the box gives now.
  QString SpokenName() const;
  QString SpokenText() const;
  // A line a text box says before what it shows: its heading ("Test problem 3 of 10").
  void SetSpokenHeading(std::string heading) { heading_ = std::move(heading); }
  const std::string& SpokenHeading() const { return heading_; }
  // Lines a text box says after what it shows: the figures that stand beside the question, so
  // that the keys that reach the question reach them too.
  void SetSpokenAfter(QString after) { after_ = std::move(after); }
  // Tells a screen reader that what the box says has changed; called once a drawing is complete.
  // Returns what is new since the last call: what was added below what it said, or all it says
  // now (empty when nothing changed). tell false: the box is about to take the focus, where a
  // reader reads it whole; news of it before then would have a slow reader take the box for its
  // focus in silence, and then find nothing new to say as the focus arrives.
  QString AnnounceSpeech(bool tell = true);
  // Tells a screen reader that reads the box what it shows anew (lines scrolled into view, the next
  // page in its place). A reader passes over a new name or text of what it reads, and speaks what
  // takes the focus: so the news is a part of the box of its own, made afresh, that takes the
  // reader's focus. Only while the box has the keyboard focus; the part lasts until the next news
  // or drawing.
  void AnnounceText(const QString& text);
  // That part's id with the accessibility framework (0: none).
  unsigned NewsId() const { return newsId_; }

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

  // The canvas's needs: the window's ratio (or the test seam's), a repaint, room to grow, the
  // size of an auto-sized box.
  double WantedRatio() const override;
  void Changed() override { update(); }
  void InkReaches(int bottom) override;
  void PictureChanged() override;

 private:
  void ApplyGeometry();
  // Repaints where the keyboard's focus mark is drawn, as the focus comes or goes.
  void UpdateFocusMark();
  // Ends the part AnnounceText made; tell: whether to tell the accessibility framework it went.
  void DropNews(bool tell);
  void ChildShown(const QWidget& child);

  std::string name_;
  Bounds bounds_;
  bool boundsSet_ = false;
  int borderStyle_ = 0;
  bool shown_ = true;
  bool autoSize_ = false;
  Presentation presentation_ = Presentation::Picture;
  std::string label_;
  std::string figure_;
  bool marksSaid_ = false;
  std::string heading_;
  QString after_;
  QString announced_;
  unsigned newsId_ = 0;
  int growStep_ = 0;
  int growMargin_ = 0;
};

// How a picture box presents itself to assistive technology (private to the platform,
// SurfaceAccessible.cpp): every picture box known to the accessibility framework as the box it is,
// once a program; and a box whose plain widget's interface a screen reader got while it was being
// made, dropped so that the box's own is made when next asked.
void InstallSurfaceAccessibility();
void RenewSurfaceAccessible(Surface& box);

}  // namespace platform
