#pragma once
// Mathematical text for the stored pictures: a small markup laid out the way print sets it.
//
//   ^...^     raised exponent (smaller type)
//   {a;b}     stacked fraction: a over a bar over b
//   `...`     square root: radical sign and overbar
//   (...)     parentheses that grow when they hold a fraction
//   |...|     absolute-value bars, drawn as rules as tall as what they enclose
//   *         centred multiplication dot     @  times sign     &  division sign
//   -         minus sign, except a hyphen between two lower-case letters ("two-letter")
//
// Everything is drawn without antialiasing, so a rebuild gives the same pixels.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace art {

QFont Font(const QString& family, int pixels, bool bold);

// The density the pictures are drawn at: 1 for the stored pictures, 2 or 3 for their denser twins
// (name@2x.png, name@3x.png). Everything is laid out and drawn in the pixels of density 1.
int Density();
void SetDensity(int density);
// A picture of w x h pixels of density 1 at the current density, in the ground colour.
QImage Canvas(int w, int h, const QColor& ground, QImage::Format format = QImage::Format_RGB32);
// A painter for aliased drawing on an image.
void Prepare(QPainter& p);

struct Style {
  QString family = "Liberation Sans";
  int px = 20;
  bool bold = true;
  QColor ink = Qt::black;
};

// One stretch of marked-up text, laid out on a baseline.
class Formula {
 public:
  Formula(const QString& markup, const Style& style);
  ~Formula();
  Formula(Formula&&) noexcept;
  Formula& operator=(Formula&&) noexcept;
  int Width() const;
  // Height of the ink above and below the baseline.
  int Ascent() const;
  int Descent() const;
  void Draw(QPainter& p, int x, int baseline) const;

  struct Item;

 private:
  Style style_;
  std::unique_ptr<std::vector<Item>> items_;
  int w_ = 0, asc_ = 0, desc_ = 0;
};

// The width of some markup.
int Measure(const QString& markup, const Style& style);

// How many pages so far had text running past their edges (each is also reported on stderr).
int Overflows();

// A picture laid out from the top down: lines, wrapped paragraphs, rules and figures.
class Page {
 public:
  Page(int width, const Style& style, const QColor& ground, int margin = 16, int top = 12);

  Style style;
  int lineGap = 7;  // between one line's lowest ink and the next line's highest
  // Most pixels added to each gap when the picture is taller than the text.
  int maxSpread = 12;
  int paraSpace = 0;  // added above each paragraph but the first

  int Left() const { return margin_; }
  int TextWidth() const { return width_ - 2 * margin_; }
  int Y() const { return y_; }

  void Space(int px) { y_ += px; }
  // One line at an indent from the left margin.
  void Line(const QString& markup, int indent = 0);
  void Centered(const QString& markup);
  // Chunks sharing one baseline, each at its own indent.
  struct Cell {
    int indent;
    QString markup;
  };
  void Cells(const std::vector<Cell>& cells);
  // Prose wrapped to the text width; following lines start at `indent`, the first at
  // `firstIndent`; a label (a list's number) stands at the margin of the first line.
  void Para(const QString& markup, int indent = 0, int firstIndent = -1, const QString& label = QString());
  // A full-width rule.
  void Rule(int thickness, int inset = 0, const QColor& colour = Qt::black);
  // A figure of the given height across the page.
  void Figure(int height, std::function<void(QPainter&, const QRect&)> draw);
  // The width of markup in the page's current style.
  int Measure(const QString& markup) const { return art::Measure(markup, style); }

  // The natural height: the content and a bottom margin as deep as the top one.
  int NaturalHeight() const { return y_ + top_; }
  // Draws the page on a picture of the given height; reports content that does not fit.
  QImage Render(int height, const char* name) const;
  QImage Render(const char* name) const { return Render(NaturalHeight(), name); }

 private:
  struct Placed {
    int x;
    int baseline;
    int gap;  // how many line gaps lie above it
    std::shared_ptr<Formula> f;
  };
  struct RuleAt {
    QRect rect;
    QColor colour;
    int gap;
  };
  struct FigureAt {
    QRect rect;
    std::function<void(QPainter&, const QRect&)> draw;
    int gap;
  };
  void PlaceLine(std::vector<std::pair<int, std::shared_ptr<Formula>>> chunks, bool endsBlock = true);
  int width_, margin_, top_;
  int y_;
  QColor ground_;
  std::vector<Placed> placed_;
  std::vector<RuleAt> rules_;
  std::vector<FigureAt> figures_;
  int gaps_ = 0;
  int right_ = 0;  // rightmost ink, for the overflow report
};

}  // namespace art
