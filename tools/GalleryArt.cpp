// The gallery store's figures and notes (picGallery 0..26 but 19). Items 21..26 are the figures
// of the area problems: on the lesson panel's blue (21..23) and on the explanation's light cyan
// (24..26); the others are small notes on arithmetic that only the viewer shows.
#include "ArtText.h"
#include "Artwork.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <cmath>

namespace art {

namespace {

// kBlue and kLightCyan are the grounds that GalleryPicture passes to AreaFigure, and kOutline is
// the rim colour that both Outlined helpers paint before the fill.
const QColor kBlue(0, 0, 255);
const QColor kLightCyan(192, 255, 255);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kOutline(16, 16, 16);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(255, 255, 192);

QImage Blank(int w, int h, const QColor& ground) { return Canvas(w, h, ground); }

// Bold defaults to true, so a regular weight needs the ink spelled out as well, as Gallery04 does
// with Qt::black.
Style Sans(int px, const QColor& ink = Qt::black, bool bold = true) { return Style{"Liberation Sans", px, bold, ink}; }

// A formula centred across the picture on the given baseline.
void CentredAt(QPainter& p, int width, int baseline, const QString& markup, const Style& st) {
  Formula f(markup, st);
  // Integer division rounds down, so an odd spare width leaves the extra pixel on the right; a
  // 100-wide formula in 140 starts at x 20.
  f.Draw(p, (width - f.Width()) / 2, baseline);
}

// A filled shape with an outline of even width: the outline colour first, then the fill inset.
void OutlinedPolygon(QPainter& p, const QPolygonF& outer, const QPolygonF& inner, const QColor& fill) {
  // The order matters: the fill covers all of the outline polygon except the band between the two
  // shapes. The inner polygon must lie inside the outer one or part of the rim is lost; nothing
  // here checks that.
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawPolygon(outer);
  p.setBrush(fill);
  p.drawPolygon(inner);
}

// Insetting by rim on every side keeps the ring the same width all round; a 20-wide rect with rim
// 2 leaves a 16-wide fill.
void OutlinedEllipse(QPainter& p, const QRectF& r, const QColor& fill, double rim) {
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawEllipse(r);
  p.setBrush(fill);
  p.drawEllipse(r.adjusted(rim, rim, -rim, -rim));
}

// The corners run top-left, top-right, bottom-right, bottom-left in screen coordinates, and the
// side is 2 * half.
QPolygonF Square(double cx, double cy, double half) {
  return QPolygonF({QPointF(cx - half, cy - half), QPointF(cx + half, cy - half), QPointF(cx + half, cy + half),
                    QPointF(cx - half, cy + half)});
}

// The three figures of the area problems on a ground: 1 a circle in a square, 2 a square in a
// circle, 3 a triangle in a square standing on its base.
QImage AreaFigure(int kind, const QColor& ground) {
  // The centre is then (91, 95.5); every figure below is placed around it.
  constexpr int kW = 182, kH = 191;
  QImage img = Blank(kW, kH, ground);
  QPainter p(&img);
  Prepare(p);
  const double cx = kW / 2.0, cy = kH / 2.0, rim = 2;
  if (kind == 1) {
    // With half 78 the square spans x 13 to 169, and its inner edge, rim 2 further in, spans 15 to
    // 167.
    const double half = 78;
    OutlinedPolygon(p, Square(cx, cy, half), Square(cx, cy, half - rim), kCyan);
    // The circle's box is the square's inner edge, so its dark ring touches the square's rim and
    // its diameter is 2 * 76 = 152.
    OutlinedEllipse(p, QRectF(cx - half + rim, cy - half + rim, 2 * (half - rim), 2 * (half - rim)), kYellow, rim);
  } else if (kind == 2) {
    const double r = 82;
    OutlinedEllipse(p, QRectF(cx - r, cy - r, 2 * r, 2 * r), kCyan, rim);
    // The square's corners touch the circle's rim from inside.
    const double half = (r - rim) / std::sqrt(2.0);
    // With r 82, half is 80 / sqrt(2), about 56.57, so the square's diagonal is 160, the diameter
    // of the circle's fill.
    OutlinedPolygon(p, Square(cx, cy, half), Square(cx, cy, half - rim), kYellow);
  } else {
    const double half = 78;
    OutlinedPolygon(p, Square(cx, cy, half), Square(cx, cy, half - rim), kCyan);
    // With the numbers above these are top 19.5, bottom 171.5, left 15 and right 167: the inner
    // edge of the square.
    const double top = cy - half + rim, bottom = cy + half - rim, left = cx - half + rim, right = cx + half - rim;
    // The inner triangle's apex drops by 4.8 and its base corners move 4.4 inward and 2 up, so the
    // rim is thicker at the apex than along the base.
    OutlinedPolygon(p, QPolygonF({QPointF(cx, top), QPointF(right, bottom), QPointF(left, bottom)}),
                    QPolygonF({QPointF(cx, top + 2 * rim * 1.2), QPointF(right - 2 * rim * 1.1, bottom - rim),
                               QPointF(left + 2 * rim * 1.1, bottom - rim)}),
                    kYellow);
  }
  return img;
}

// Thick strokes for drawn signs and arrows.
QPen Thick(const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

QImage Gallery00() {
  QImage img = Blank(134, 49, Qt::white);
  QPainter p(&img);
  Prepare(p);
  // The not-equal sign: two bars and a slash, in red.
  p.fillRect(QRect(4, 16, 24, 4), kRed);
  p.fillRect(QRect(4, 28, 24, 4), kRed);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  // A slanted band 5 pixels wide, running from y 6 to 43, crosses both bars, which lie at y 16 and
  // 28.
  p.drawPolygon(QPolygonF({QPointF(20, 6), QPointF(25, 6), QPointF(12, 43), QPointF(7, 43)}));
  const Style st = Sans(12);
  Formula means("means", st);
  // Each word is centred in the 98-pixel column that starts at x 34, to the right of the sign; a
  // width of 40 gives x 63.
  means.Draw(p, 34 + (98 - means.Width()) / 2, 20);
  Formula what("\"is not equal to\"", st);
  what.Draw(p, 34 + (98 - what.Width()) / 2, 37);
  return img;
}

QImage Gallery01() {
  QImage img = Blank(427, 140, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const Style st = Sans(16);
  const char* lines[] = {"The following information may be helpful:", "1 inch (in.) = 2.54 centimeters (cm)",
                         "1 yard (yd.) = .9144 meters (m)", "1 ounce (oz.) = 28.35 grams (g)",
                         "1 pound (lb.) = .4536 kilograms (kg)"};
  // The heading starts at x 10 and the four facts are indented to x 30; the baselines fall 26
  // apart, from 24 to 128, inside the 140-pixel height.
  for (int i = 0; i < 5; ++i) Formula(lines[i], st).Draw(p, i ? 30 : 10, 24 + 26 * i);
  return img;
}

QImage Gallery02() {
  QImage img = Blank(558, 99, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const Style st = Sans(18, kRed);
  Formula("NOTE:  In this program, exponents are sometimes shown", st).Draw(p, 12, 28);
  Formula("with the symbol  ^.  For example, Y raised to the X power", st).Draw(p, 12, 54);
  Formula("(Y^X^)  is shown as  Y^X.", st).Draw(p, 12, 80);
  return img;
}

QImage Gallery03() {
  QImage img = Blank(140, 65, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const Style st = Sans(14);
  CentredAt(p, 140, 18, "Use variables", st);
  CentredAt(p, 140, 36, "to represent", st);
  CentredAt(p, 140, 54, "the quantities", st);
  return img;
}

QImage Gallery04() {
  QImage img = Blank(221, 88, Qt::white);
  QPainter p(&img);
  Prepare(p);
  Formula("Order of Operations", Sans(14)).Draw(p, 8, 16);
  // A one-pixel rule three rows under the heading's baseline.
  p.fillRect(QRect(8, 19, 148, 1), Qt::black);
  const Style st = Sans(13, Qt::black, false);
  const char* lines[] = {"1.  Parentheses ( ) and brackets [ ]", "2.  Exponents", "3.  Multiply @ and divide &",
                         "4.  Add + and subtract -"};
  // The baselines run 35, 51, 67 and 83, so the last line fits inside the 88-pixel height.
  for (int i = 0; i < 4; ++i) Formula(lines[i], st).Draw(p, 8, 35 + 16 * i);
  return img;
}

// A boy with an idea: a round face under a lit bulb.
QImage Gallery05() {
  QImage img = Blank(125, 125, Qt::white);
  QPainter p(&img);
  Prepare(p);
  p.setPen(Qt::NoPen);
  // Rays around the bulb.
  p.setPen(Thick(QColor(230, 160, 0), 2));
  const QPointF bulb(62, 24);
  // The seven angles run from 200 to about 340 degrees. Because y grows downward, their sines are
  // negative, so the rays fan over the top of the bulb, each from radius 17 to 23.
  for (int i = 0; i < 7; ++i) {
    const double a = (200 + 23.3 * i) * M_PI / 180.0;
    p.drawLine(QPointF(bulb.x() + 17 * std::cos(a), bulb.y() + 17 * std::sin(a)),
               QPointF(bulb.x() + 23 * std::cos(a), bulb.y() + 23 * std::sin(a)));
  }
  // The pen is cleared so that the filled shapes after it get no stroke.
  p.setPen(Qt::NoPen);
  OutlinedEllipse(p, QRectF(50, 10, 25, 25), kYellow, 2);
  // The grey screw base under the glass, with two darker threads at y 36 and 39.
  p.fillRect(QRect(56, 34, 13, 8), QColor(120, 120, 120));
  p.fillRect(QRect(56, 36, 13, 1), QColor(60, 60, 60));
  p.fillRect(QRect(56, 39, 13, 1), QColor(60, 60, 60));
  // Shirt, neck and face.
  p.setBrush(QColor(30, 90, 200));
  // The rect reaches y 130, below the 125-pixel picture, so only the rounded top corners of the
  // shirt show.
  p.drawRoundedRect(QRectF(30, 100, 65, 30), 12, 12);
  p.fillRect(QRect(55, 92, 15, 10), QColor(240, 200, 160));
  OutlinedEllipse(p, QRectF(38, 48, 49, 50), QColor(250, 210, 170), 2);
  // Hair.
  p.setBrush(QColor(110, 60, 20));
  // Qt gives chord angles in sixteenths of a degree, so this fills from 10 to 170 degrees: the
  // upper part of the face ellipse.
  p.drawChord(QRectF(39, 47, 47, 36), 10 * 16, 160 * 16);
  // Eyes, raised brows and a smile.
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(52, 68, 5, 6));
  p.drawEllipse(QRectF(68, 68, 5, 6));
  p.setPen(Thick(Qt::black, 2));
  p.drawLine(QPointF(50, 63), QPointF(57, 61));
  p.drawLine(QPointF(68, 61), QPointF(75, 63));
  p.setBrush(Qt::NoBrush);
  // From 200 degrees through 140 more to 340 degrees is the lower part of the ellipse, which
  // curves up at both ends.
  p.drawArc(QRectF(52, 72, 21, 14), 200 * 16, 140 * 16);
  return img;
}

QImage Gallery06() {
  QImage img = Blank(119, 59, Qt::white);
  QPainter p(&img);
  Prepare(p);
  CentredAt(p, 119, 18, "Exponent Rule", Sans(14));
  CentredAt(p, 119, 46, "a^m^*a^n^ = a^m+n^", Sans(17));
  return img;
}

QImage Gallery07() {
  QImage img = Blank(340, 80, kBlue);
  QPainter p(&img);
  Prepare(p);
  const Style st = Sans(26, Qt::white);
  const int x = 20;
  Formula lead("3 +", st), product("6 @ 2", st);
  lead.Draw(p, x, 50);
  // The 22-pixel gap leaves room for the ring, which starts 11 pixels before the product, so it
  // does not cross the lead.
  const int px = x + lead.Width() + 22;
  product.Draw(p, px, 50);
  // The ring reaches 11 pixels past each end of the product.
  const int from = px - 11, to = px + product.Width() + 11;
  p.setPen(Thick(kYellow, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(from, 22, to - from, 38));
  // The arrow from the note to the circled product.
  p.drawLine(QPointF(228, 40), QPointF(to + 6, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  // A head that points left, with its tip 2 pixels right of the ring.
  p.drawPolygon(QPolygonF({QPointF(to + 2, 40), QPointF(to + 14, 33), QPointF(to + 14, 47)}));
  Formula("do this first", Sans(18, kYellow)).Draw(p, 232, 46);
  return img;
}

// The order of operations as a numbered list, for 8 (white) and 9 (light yellow).
QImage OrderList(const QColor& ground) {
  QImage img = Blank(330, 320, ground);
  QPainter p(&img);
  Prepare(p);
  Page page(330, Sans(17), ground, 14, 14);
  page.lineGap = 6;
  page.Centered("Order of Operations");
  page.Space(8);
  const char* steps[] = {"Do the work inside parentheses ( ) and brackets [ ] first.", "Work out the exponents.",
                         "Multiply and divide, in order from left to right.",
                         "Add and subtract, in order from left to right."};
  for (int i = 0; i < 4; ++i) {
    // The label is built from i + 1, so the steps read 1. to 4.
    page.Para(steps[i], 24, 24, QString("%1.").arg(i + 1));
    page.Space(8);
  }
  // The example follows the steps in order: parentheses give 5, the exponent gives 25, the product
  // gives 75, and the sum gives 77.
  page.Para("Example:  2 + 3(4 + 1)^2^ = 2 + 3*5^2^ = 2 + 3*25 = 77");
  return page.Render(320, "gallery08");
}

QImage Gallery10() {
  // The one page set in a serif face, so its Style is written out rather than made by Sans.
  Page page(310, Style{"Liberation Serif", 17, true, Qt::black}, Qt::white, 12, 10);
  page.lineGap = 5;
  page.Line("Order of Operations:");
  const char* lines[] = {"1.  Parentheses and brackets", "2.  Exponents", "3.  Multiplication and division",
                         "4.  Addition and subtraction"};
  for (const char* l : lines) page.Line(l, 14);
  return page.Render(132, "gallery10");
}

// One step of the order of operations with an example.
QImage OrderStep(int w, int h, const char* name, const QString& step, const QString& example) {
  // Each step goes in as a wrapped paragraph and its example as one line. The callers pick width
  // and height to suit, such as 550 x 137 for the longer first step.
  Page page(w, Sans(18), Qt::white, 14, 12);
  page.lineGap = 8;
  page.Para(step);
  page.Line(example, 30);
  return page.Render(h, name);
}

QImage Gallery15() {
  Page page(491, Sans(17), Qt::white, 14, 12);
  page.lineGap = 6;
  page.Line("Commutative property of addition:");
  page.Line("A + B = B + A", 30);
  page.Line("Distributive property:");
  page.Line("A(B + C) = AB + AC", 30);
  page.Line("Substitution property:");
  page.Para("If A = B, then A may take the place of B in any expression.", 30);
  return page.Render(189, "gallery15");
}

QImage Gallery16() {
  Page page(229, Sans(16), Qt::white, 10, 6);
  page.lineGap = 5;
  page.Line("Multiplying fractions:");
  // The numeric line multiplies across: 2 times 4 is 8, and 3 times 5 is 15.
  page.Line("{A;B}*{C;D} = {AC;BD}", 20);
  page.Line("{2;3}*{4;5} = {8;15}", 20);
  return page.Render(117, "gallery16");
}

QImage Gallery17() {
  Page page(387, Sans(16), Qt::white, 10, 6);
  page.lineGap = 5;
  page.Line("Dividing fractions:");
  page.Line("{A;B} & {C;D} = {A;B}*{D;C} = {AD;BC}", 20);
  // The example gives 2 times 5 is 10 over 3 times 4 is 12, then halves both to reach 5 over 6.
  page.Line("{2;3} & {4;5} = {2;3}*{5;4} = {10;12} = {5;6}", 20);
  return page.Render(117, "gallery17");
}

QImage Gallery18() {
  QImage img = Blank(145, 60, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const QPointF tail(14, 50), tip(137, 10);
  // Here d is (123, -40) and len is about 129.3; u is the unit step along the shaft and n is
  // perpendicular to it.
  const QPointF d = tip - tail;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len, n(-u.y(), u.x());
  // The head is 26 pixels long and 26 wide, 13 on each side of the shaft.
  const QPointF base = tip - 26 * u;  // where the head meets the shaft
  p.setPen(Thick(kRed, 7));
  // Ending 2 pixels past the base, plus the square cap's extra 3.5, pushes the 7-wide shaft into
  // the head, which is painted over it next, so no seam shows.
  p.drawLine(tail, base + 2 * u);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawPolygon(QPolygonF({tip, base + 13 * n, base - 13 * n}));
  return img;
}

// A 2 x 2 determinant between bars, as in print.
void Determinant(QPainter& p, int x, int baseline, const char* a, const char* b, const char* c, const char* d,
                 const Style& st) {
  Formula fa(a, st), fb(b, st), fc(c, st), fd(d, st);
  // Every entry is centred in a column as wide as the widest entry, so the two columns line up.
  const int col = std::max({fa.Width(), fb.Width(), fc.Width(), fd.Width()});
  const int gap = 12, pitch = st.px + 4;
  // With px 17, pitch is 21 and at baseline 62 the bars run from y 35 to 78; the rows sit on
  // baselines 53 and 73, since pitch / 2 truncates to 10.
  const int top = baseline - pitch / 2 - st.px, bottom = baseline + pitch / 2 + 6;
  p.fillRect(QRect(x, top, 2, bottom - top), st.ink);
  // With x 30 and one-letter entries about 10 wide, c1 is 38, c2 is 60 and the right bar is at 76.
  // That leaves the text at x 100 clear of it.
  const int c1 = x + 8, c2 = c1 + col + gap;
  fa.Draw(p, c1 + (col - fa.Width()) / 2, baseline - pitch / 2 + 1);
  fb.Draw(p, c2 + (col - fb.Width()) / 2, baseline - pitch / 2 + 1);
  fc.Draw(p, c1 + (col - fc.Width()) / 2, baseline + pitch / 2 + 1);
  fd.Draw(p, c2 + (col - fd.Width()) / 2, baseline + pitch / 2 + 1);
  p.fillRect(QRect(c2 + col + 6, top, 2, bottom - top), st.ink);
}

QImage Gallery20() {
  QImage img = Blank(266, 146, Qt::white);
  QPainter p(&img);
  Prepare(p);
  const Style st = Sans(17);
  Formula("The value of a 2 @ 2 determinant:", Sans(15)).Draw(p, 10, 20);
  Determinant(p, 30, 62, "a", "b", "c", "d", st);
  // The one-pixel drop matches the +1 used for the rows inside the determinant.
  Formula("= ad - bc", st).Draw(p, 100, 62 + 1);
  Determinant(p, 30, 116, "3", "2", "1", "4", st);
  // 3 times 4 minus 2 times 1 is 12 minus 2, which gives 10.
  Formula("= 3*4 - 2*1 = 10", st).Draw(p, 100, 116 + 1);
  return img;
}

}  // namespace

// Index 19 and any index outside 0..26 fall to the default and return a null QImage; the glyph
// sheet saved as gallery19 is drawn by GlyphSheet in makepictures.cpp.
QImage GalleryPicture(int index) {
  switch (index) {
    case 0: return Gallery00();
    case 1: return Gallery01();
    case 2: return Gallery02();
    case 3: return Gallery03();
    case 4: return Gallery04();
    case 5: return Gallery05();
    case 6: return Gallery06();
    case 7: return Gallery07();
    // Items 8 and 9 share one layout and differ only in ground colour.
    case 8: return OrderList(Qt::white);
    case 9: return OrderList(kLightYellow);
    case 10: return Gallery10();
    case 11:
      // The four steps share OrderStep. Each example applies only its own rule, and this one ends
      // at 12.
      return OrderStep(550, 137, "gallery11",
                       "Step 1:  Do the work inside parentheses ( ) and brackets [ ] first, starting with "
                       "the innermost ones.",
                       "2 @ [3 + (4 - 1)] = 2 @ [3 + 3] = 2 @ 6 = 12");
    case 12: return OrderStep(458, 77, "gallery12", "Step 2:  Work out the exponents.", "5 + 2^3^ = 5 + 8 = 13");
    case 13:
      return OrderStep(494, 101, "gallery13", "Step 3:  Multiply and divide, from left to right.",
                       "12 & 3 @ 2 = 4 @ 2 = 8");
    case 14:
      return OrderStep(470, 97, "gallery14", "Step 4:  Add and subtract, from left to right.", "9 - 4 + 3 = 5 + 3 = 8");
    case 15: return Gallery15();
    case 16: return Gallery16();
    case 17: return Gallery17();
    case 18: return Gallery18();
    case 20: return Gallery20();
    // Kinds 1 to 3 appear twice, on the blue ground for 21..23 and on light cyan for 24..26.
    case 21: return AreaFigure(1, kBlue);
    case 22: return AreaFigure(2, kBlue);
    case 23: return AreaFigure(3, kBlue);
    case 24: return AreaFigure(1, kLightCyan);
    case 25: return AreaFigure(2, kLightCyan);
    case 26: return AreaFigure(3, kLightCyan);
    // A null image here has no pixels, so a caller that saves it gets no file.
    default: return QImage();
  }
}

}  // namespace art
