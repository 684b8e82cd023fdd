// The explanation headings (picHdg) and pages (picExp). A page is dark bold sans-serif text on
// light cyan, 580 pixels wide; the pages the problem modules show have the heights their
// explanation windows are laid out for, the others are as tall as their text.
#include "ArtText.h"
#include "Artwork.h"

#include <QString>
#include <QStringList>

#include <array>

namespace art {

namespace {

// The light cyan ground shared by every explanation page; NewPage hands it to each Page it builds.
const QColor kPageGround(192, 255, 255);
// The default page width. Exp16 alone asks for 579, one pixel narrower.
constexpr int kPageWidth = 580;

// The 20-pixel bold black sans-serif that every page starts from; the figure labels set their own
// smaller styles.
Style PageStyle() { return Style{"Liberation Sans", 20, true, QColor(0, 0, 0)}; }

// Builds each page with an 18-pixel side margin and a 14-pixel top. Natural-height pages therefore
// end 14 pixels below their content. A line gap of 10 and paragraph space of 4 are set as defaults
// that the page functions may overwrite before or between their lines.
Page NewPage(int width = kPageWidth) {
  Page p(width, PageStyle(), kPageGround, 18, 14);
  p.lineGap = 10;
  p.paraSpace = 4;
  return p;
}

// Two or three centred red lines, spread evenly down the part of the picture that the
// explanation's heading box shows (its top 108 pixels).
QImage Heading(const QStringList& lines) {
  // The number of lines decides the type size and spacing. Of the headings passed in below, only
  // heading 1 has three lines.
  const int n = static_cast<int>(lines.size());
  // With three or more lines the type drops from 27 to 24 pixels, and the pitch below drops from
  // 38 to 32, so the block still fits the 108-pixel box.
  const Style st{"Liberation Sans", n > 2 ? 24 : 27, true, QColor(255, 0, 0)};
  const int pitch = n > 2 ? 32 : 38;
  // The block is measured from the top of a capital to the bottom of a descender. This makes the
  // centring independent of which letters the lines happen to contain.
  const int cap = Formula("H", st).Ascent(), descent = Formula("gy", st).Descent();
  // Block height runs from the first line's cap top to the last line's descender bottom. For
  // example, if cap were 20 and descent 6 with two lines, block = 20 + 38 + 6 = 64.
  const int block = cap + (n - 1) * pitch + descent;
  // Centres the block in the top 108 rows and then steps down by the cap height to reach the first
  // baseline. With the numbers above, (108 - 64) / 2 + 20 = 42. Integer division leaves any odd
  // spare row below the block.
  int baseline = (108 - block) / 2 + cap;
  // The canvas is 600 x 110 in density-1 pixels. The bottom two rows lie outside the 108 rows used
  // for centring.
  QImage img = Canvas(600, 110, Qt::white);
  QPainter p(&img);
  // Aliased drawing keeps a rebuild pixel-identical.
  Prepare(p);
  for (const QString& l : lines) {
    // Each line is laid out on its own, so every line gets its own centred x.
    Formula f(l, st);
    // A line wider than 600 pixels gets a negative x. Heading draws without a Page, so such a line
    // is not counted by Overflows.
    f.Draw(p, (600 - f.Width()) / 2, baseline);
    // Baselines advance by a fixed pitch whatever the line holds.
    baseline += pitch;
  }
  return img;
}

// --- pages the problems show -----------------------------------------------------------------

// Type 5: percents and square roots written as powers.
QImage Exp05() {
  // Pages the problem modules show are rendered at fixed heights. Any spare height is shared among
  // the line gaps, at most maxSpread pixels each; content that does not fit is reported.
  Page p = NewPage();
  p.Para("Several important arithmetic facts are illustrated by the following equations:");
  p.Space(6);
  // The equations sit at a 40-pixel indent under the introductory paragraph.
  p.Line(".35% = .0035", 40);
  p.Line("3.5% = .035", 40);
  p.Line("35% = 0.35", 40);
  p.Space(4);
  // The parentheses grow because they hold a fraction. The ^.5^ is set as a smaller raised
  // exponent.
  p.Line("({36;100})^.5^ = {6;10} = 0.6", 40);
  p.Space(4);
  p.Line("({36;10000})^.5^ = {6;100} = 0.06", 40);
  p.Space(8);
  // Markup works inside wrapped prose too; the fraction is set within the paragraph's line.
  p.Para("Note:  ({36;100})^.5^ means the square root of ({36;100}).");
  // The name identifies this page in the overflow report.
  return p.Render(447, "exp05");
}

// Type 4: a literal equation solved for each letter, then evaluated.
QImage Exp12() {
  Page p = NewPage();
  // This page alone tightens the gap to 6 so that thirteen lines fit the fixed 550-pixel height.
  p.lineGap = 6;
  p.Line("Consider the equation:   C = {K(F - G);L}");
  p.Line("Then:");
  p.Line("K = {CL;F - G}", 40);
  p.Line("L = {K(F - G);C}", 40);
  p.Line("F = ({CL;K}) + G", 40);
  p.Line("G = F - {CL;K}", 40);
  p.Space(4);
  p.Line("Let's say we want to find");
  p.Line("the value of F, and we are given:");
  p.Line("C = 9,  K = 3,  G = 4,  and  L = 8,");
  // The trailing spaces are part of the measured width. The continuation lines below start exactly
  // where the "=" of the first line begins.
  const QString then = "Then:   F ";
  // The Measure is taken in the page's current style, so it matches how the first line is set.
  const int eq = p.Measure(then);
  // Indent 0 here makes the first "=" sit at margin + eq, the same x as the continuation lines.
  p.Line(then + "= ({CL;K}) + G");
  // The "*" draws as a centred multiplication dot.
  p.Line("= ({9*8;3}) + 4", eq);
  p.Line("= 28", eq);
  // This is the fixed height its explanation window expects; the text must fit within it.
  return p.Render(550, "exp12");
}

// Type 13: the head-start story worked with the distance formula.
QImage Exp16() {
  // This page is 579 wide rather than the 580 default.
  Page p = NewPage(579);
  // The wide gaps and a larger spread allowance let the long worked solution fill the 1670-pixel
  // picture.
  p.lineGap = 16;
  p.maxSpread = 20;
  p.Para(
      "A plane leaves from point A and flies due east at 360 mph.  A train left from point A, "
      "also travelling due east, 27 hours earlier than the plane.  The train travels at 90 mph.  "
      "How many miles would the plane go before catching the train?");
  p.Space(4);
  // A 5-pixel rule, inset 10 pixels, separates the problem from its solution.
  p.Rule(5, 10);
  p.Space(4);
  p.Line("Solution:");
  p.Para("Let D = the distance travelled.");
  // The first line sits at the margin (firstIndent 0); wrapped lines align at 44 under the
  // definitions' text.
  p.Para("Let PT = the plane's time, and PR = the plane's rate.", 44, 0);
  p.Para("Let TT = the train's time, and TR = the train's rate.", 44, 0);
  p.Para("(The first letter, P or T, stands for plane or train; the second, T or R, for time or rate.)");
  p.Para("The distance formula is:");
  // "@" draws the times sign rather than the centred dot.
  p.Line("Distance = Rate @ Time,   or   D = RT", 30);
  p.Para(
      "So the distance is the train's rate times the train's time, and also the plane's rate times "
      "the plane's time:");
  p.Line("D = (TR)(TT)     and     D = (PR)(PT)", 30);
  p.Para("The plane catches the train when both have gone the same distance, so:");
  p.Line("(TR)(TT) = (PR)(PT)", 30);
  p.Para(
      "The rates are PR = 360 mph and TR = 90 mph.  The train left 27 hours earlier, so its time "
      "is the plane's time plus 27 hours:");
  p.Line("TT = PT + 27", 30);
  p.Para("Substituting these into the equation gives:");
  p.Line("(90)(PT + 27) = (360)(PT)", 30);
  // The numbers follow from the line above: 90 · 27 = 2430, and 360 - 90 = 270 on the next line,
  // giving PT = 9.
  p.Line("90PT + 2430 = 360PT", 30);
  p.Line("2430 = 270PT", 30);
  p.Line("PT = 9 hours", 30);
  p.Para("The plane flies for 9 hours, so the distance it travels is:");
  // The unit fraction is stacked inside the parentheses. 360 · 9 = 3240 matches the closing
  // sentence.
  p.Line("D = (360 {miles;hour})(9 hours) = 3240 miles", 30);
  p.Para("So the plane travelled 3240 miles before catching the train.");
  // The 1670 pixels allow for this page's wide gaps and long text.
  return p.Render(1670, "exp16");
}

// Type 18: the exponent identities.
QImage Exp25() {
  Page p = NewPage();
  // These gaps stay at 10 through the identity rows and are changed to 7 before the closing lines
  // further down.
  p.lineGap = 10;
  p.Line("Here are some useful identities");
  p.Line("involving exponents:");
  p.Space(6);
  // The shared indent of the second column keeps the right-hand identities aligned from row to
  // row.
  const int second = 290;
  // Both cells share one baseline. The fraction's height on the right sets the row's ink extent
  // for both.
  p.Cells({{20, "(X*Y)^Z^ = X^Z^Y^Z^"}, {second, "({X;Y})^Z^ = {X^Z^;Y^Z^}"}});
  // "-" between the capitals Y and Z draws as a minus. Only a dash between two lower-case letters
  // stays a hyphen.
  p.Cells({{20, "X^Y+Z^ = X^Y^*X^Z^"}, {second, "X^Y-Z^ = {X^Y^;X^Z^}"}});
  // The last identity has no partner, so its row holds a single cell.
  p.Cells({{20, "X^Y*Z^ = (X^Y^)^Z^"}});
  p.Space(8);
  // The four closing lines use a tighter gap so the page fits its 390-pixel height.
  p.lineGap = 7;
  p.Line("To solve the previous problem, find the");
  p.Line("form above that matches the one given");
  p.Line("in the problem.  Then apply the rule that");
  p.Line("is shown above.");
  return p.Render(390, "exp25");
}

// Type 26: the profit graph of the worked example and what it shows.
QImage Exp26() {
  Page p = NewPage();
  // The figure occupies 318 pixels of page height. The lambda receives the area reserved for it
  // and draws in density-1 pixels.
  p.Figure(318, [](QPainter& g, const QRect& area) {
    // The panel is inset 18 pixels on each side of the figure area.
    const QRect panel(area.left() + 18, area.top(), area.width() - 36, area.height());
    // Filling black and then a grey rectangle shrunk by 2 on every side leaves a 2-pixel black
    // border.
    g.fillRect(panel, QColor(0, 0, 0));
    g.fillRect(panel.adjusted(2, 2, -2, -2), QColor(214, 214, 214));
    const Style label{"Liberation Sans", 14, true, Qt::black};
    Formula title("Yearly profit, in millions of dollars", label);
    // The title is centred on the panel, with its baseline 22 pixels below the panel top.
    title.Draw(g, panel.left() + (panel.width() - title.Width()) / 2, panel.top() + 22);
    // The value axis: 0 at y0, 10 units every 24 pixels.
    const int x0 = panel.left() + 60, x1 = panel.right() - 24;
    // y0 sits 36 pixels above the panel bottom, leaving room for the labels drawn 22 pixels below
    // the axis.
    const int y0 = panel.bottom() - 36, step = 24;
    // There are eleven gridlines, from 0 to 100.
    for (int v = 0; v <= 100; v += 10) {
      // v is always a multiple of 10, so v / 10 is exact. For v = 30, y = y0 - 3 · 24 = y0 - 72;
      // the top line at 100 is 240 above y0.
      const int y = y0 - v / 10 * step;
      g.fillRect(QRect(x0, y, x1 - x0, 1), Qt::black);
      Formula n(QString::number(v), label);
      // Each number is right-aligned 8 pixels left of the axis. Its baseline is 5 below the line,
      // so the digits straddle it.
      n.Draw(g, x0 - 8 - n.Width(), y + 5);
    }
    // The vertical axis runs 241 rows, from the top gridline down to and including y0.
    g.fillRect(QRect(x0, y0 - 10 * step, 1, 10 * step + 1), Qt::black);
    // These values agree with the figures quoted in the text below: lowest 15, highest 65, sum
    // 240.
    const int values[] = {15, 25, 35, 45, 55, 65};
    // Integer division may leave a few pixels unused at the right end of the axis.
    const int slot = (x1 - x0) / 6;
    for (int i = 0; i < 6; ++i) {
      // The bar is centred in its slot.
      const int cx = x0 + slot * i + slot / 2;
      // Multiplying before dividing keeps the height exact. 15 · 24 / 10 = 36 pixels, and 65 gives
      // 156, matching the 24 pixels per 10 of the gridlines.
      const int top = y0 - values[i] * step / 10;
      // Each bar is 22 pixels wide, running from its top down to the zero line.
      g.fillRect(QRect(cx - 11, top, 22, y0 - top), QColor(0, 0, 160));
      // Each label is the first label's number plus the bar index.
      Formula year(QString::number(1978 + i), label);
      year.Draw(g, cx - year.Width() / 2, y0 + 22);
    }
  });
  p.Space(4);
  p.Para(
      "In the displayed graph, 5 of the 6 years showed a profit of more than $15 million while only "
      "1 year showed a profit of $15 million or less.");
  p.Space(4);
  p.Para(
      "The worst year's profit was $15 million, the best year's profit was $65 million, and the "
      "corresponding ratio is");
  // Only four decimals are shown: 15 / 65 = 0.230769...
  p.Line("{15;65} = .23077", 20);
  p.Space(4);
  p.Para("The average profit for the six years is");
  // (15 + 25 + 35 + 45 + 55 + 65) / 6 = 240 / 6 = 40.
  p.Line("{15 + 25 + 35 + 45 + 55 + 65;6} = $40 million", 20);
  return p.Render(656, "exp26");
}

// Type 9: six functions with their domains and ranges.
QImage Exp28() {
  Page p = NewPage();
  p.lineGap = 10;
  p.Para(
      "To solve the previous problem, find the function which, when you plug in each X value, "
      "produces the correct Y value.");
  p.Space(8);
  p.Para("The set of values that X can have is called the domain.");
  p.Space(8);
  p.Para("The set of values that Y can have is called the range.");
  p.Space(12);
  // Each example is three pieces of markup; the fixed text around them is added by the loop.
  struct Example {
    const char* function;
    const char* domain;
    const char* range;
  };
  // The domains of the fourth and sixth functions leave out 2 and -1, the values that would make
  // their denominators zero.
  const std::array<Example, 6> examples = {{
      {"Y = {|X|;3}", "( -3, -2, -1, 0, 1, 2, 3 )", "( 1, {2;3}, {1;3}, 0, {1;3}, {2;3}, 1 )"},
      {"Y = 3X - 7", "( -3, -2, -1, 0, 1, 2, 3 )", "( -16, -13, -10, -7, -4, -1, 2 )"},
      {"Y = 2(X^2^) + 2X - 6", "( -3, -2, -1, 0, 1, 2, 3 )", "( 6, -2, -6, -6, -2, 6, 18 )"},
      {"Y = {9;X - 2}", "( -3, -2, -1, 0, 1, 3 )", "( -{9;5}, -{9;4}, -3, -{9;2}, -9, 9 )"},
      {"Y = -(X^2^) - 3X - 7", "( -3, -2, -1, 0, 1, 2, 3 )", "( -7, -5, -5, -7, -11, -17, -25 )"},
      {"Y = {6;X + 1}", "( -3, -2, 0, 1, 2, 3 )", "( -3, -6, 6, 3, 2, {3;2} )"},
  }};
  // Every example, the first included, opens with a 3-pixel rule inset 10 and closes with 20
  // pixels of space.
  for (size_t i = 0; i < examples.size(); ++i) {
    p.Rule(3, 10);
    p.Space(6);
    // Examples are numbered from 1.
    p.Line(QString("Example # %1").arg(i + 1));
    p.Space(6);
    p.Line("Consider the function:");
    p.Line(examples[i].function, 40);
    p.Space(6);
    p.Line("Suppose the domain is:");
    p.Line(examples[i].domain, 40);
    p.Space(6);
    p.Line("Then the range is:");
    p.Line(examples[i].range, 40);
    p.Space(20);
  }
  // The six examples fill the 2321 fixed height.
  return p.Render(2321, "exp28");
}

// Type 35: the distances of the man from his home.
QImage Exp29() {
  Page p = NewPage();
  p.lineGap = 10;
  p.Para("In the previous problem, we can find X by solving the equation:");
  p.Space(10);
  // The absolute-value bars are drawn as rules matching the enclosed text's height.
  p.Centered("|C - AX| = B");
  p.Space(10);
  p.Line("where:");
  // The first line starts at the margin; wrapped lines indent 40, past the letter being defined.
  p.Para("C = the original distance between the man and his home.", 40, 0);
  p.Space(4);
  p.Para("A = the multiple of X that the man moved from the original position.", 40, 0);
  p.Space(4);
  p.Para("B = the final distance between the man and his home.", 40, 0);
  p.Space(10);
  p.Para(
      "Note that AX can be a distance that can place the man past his home.  Then C - AX is "
      "negative, and its absolute value is still his distance from home.");
  p.Space(10);
  p.Para("So the equation has two cases:");
  // The two cases of the absolute value each give a linear equation in X.
  p.Line("C - AX = B      or      C - AX = -B", 40);
  p.Para("and each case gives one value of X.");
  // The fixed height is 600.
  return p.Render(600, "exp29");
}

// --- pages no problem shows: the viewer's --------------------------------------------------------

QImage Exp01() {
  // The pages below are rendered at their natural height: the content plus a bottom margin as deep
  // as the 14-pixel top.
  Page p = NewPage();
  p.Para("Addition and multiplication have these properties, for any numbers A, B and C:");
  p.Space(6);
  // The left cells sit at indent 20 and the right ones at b.
  const int b = 290;
  p.Line("Commutative properties:");
  p.Cells({{20, "A + B = B + A"}, {b, "A*B = B*A"}});
  p.Space(5);
  p.Line("Associative properties:");
  // On this row only, the second column moves 40 further right, clear of the wider left-hand cell.
  p.Cells({{20, "(A + B) + C = A + (B + C)"}, {b + 40, "(A*B)*C = A*(B*C)"}});
  p.Space(5);
  p.Line("Identity properties:");
  p.Cells({{20, "A + 0 = A"}, {b, "A*1 = A"}});
  p.Space(5);
  p.Line("Inverse properties:");
  // The fraction enlarges this row's ink, and the next gap is measured from its lowest ink.
  p.Cells({{20, "A + (-A) = 0"}, {b, "A*{1;A} = 1   (A not 0)"}});
  p.Space(5);
  p.Line("Distributive property:");
  p.Line("A(B + C) = AB + AC", 20);
  p.Space(8);
  p.Para("Example:  3(4 + 5) = 3*4 + 3*5 = 12 + 15 = 27,  which is the same as  3*9 = 27.");
  // With no height given, Render uses NaturalHeight.
  return p.Render("exp01");
}

QImage Exp02() {
  Page p = NewPage();
  p.Para(
      "To add or subtract fractions, write them with a common denominator, then add or subtract "
      "the numerators:");
  // Each stacked fraction is laid out inline within the line.
  p.Line("{2;3} + {1;4} = {8;12} + {3;12} = {11;12}", 30);
  p.Line("{5;6} - {1;4} = {10;12} - {3;12} = {7;12}", 30);
  p.Space(6);
  p.Para("To multiply fractions, multiply the numerators and multiply the denominators:");
  p.Line("{2;3}*{4;5} = {2*4;3*5} = {8;15}", 30);
  p.Space(6);
  p.Para("To divide by a fraction, multiply by its reciprocal (the fraction turned upside down):");
  // "&" draws the division sign.
  p.Line("{2;3} & {4;5} = {2;3}*{5;4} = {10;12} = {5;6}", 30);
  p.Space(6);
  p.Para("Always reduce the answer to lowest terms.");
  return p.Render("exp02");
}

QImage Exp03() {
  Page p = NewPage();
  p.Para(
      "To find which of several fractions is closest to a given fraction, write each fraction as a "
      "decimal and compare the differences.");
  p.Space(6);
  p.Para("Example:  Which of  {1;2},  {2;3}  and  {3;4}  is closest to  {5;8} ?");
  p.Space(4);
  p.Line("{5;8} = .625", 20);
  // The difference column starts at indent 210 on all three rows, so the columns align.
  p.Cells({{20, "{1;2} = .5"}, {210, "difference:  .625 - .5 = .125"}});
  p.Cells({{20, "{2;3} = .6667"}, {210, "difference:  .6667 - .625 = .0417"}});
  p.Cells({{20, "{3;4} = .75"}, {210, "difference:  .75 - .625 = .125"}});
  p.Space(6);
  p.Para(
      "The smallest difference is .0417, so  {2;3}  is the fraction closest to  {5;8}.  "
      "(.6667 is  {2;3}  rounded to four decimal places.)");
  return p.Render("exp03");
}

QImage Exp04() {
  Page p = NewPage();
  p.Para("How many sixths are there in  {5;8} ?  To find out, divide  {5;8}  by  {1;6}:");
  p.Line("{5;8} & {1;6} = {5;8}*{6;1} = {30;8} = {15;4} = 3{3;4}", 30);
  p.Para("So there are  3{3;4}  sixths in  {5;8}.");
  p.Space(6);
  p.Para("Check:  multiply the number of sixths by  {1;6}:");
  p.Line("3{3;4}*{1;6} = {15;4}*{1;6} = {15;24} = {5;8}", 30);
  p.Space(6);
  p.Para("In the same way, the number of thirds in  {5;8}  is");
  p.Line("{5;8} & {1;3} = {5;8}*{3;1} = {15;8} = 1{7;8}", 30);
  return p.Render("exp04");
}

QImage Exp06() {
  Page p = NewPage();
  p.Para(
      "A number is written in scientific notation when it is a number from 1 up to (but not "
      "including) 10, times a power of 10:");
  p.Line("4,500,000 = 4.5 @ 10^6^", 30);
  // A "-" at the start of an exponent has no lower-case letter on either side, so it draws as a
  // minus.
  p.Line(".00032 = 3.2 @ 10^-4^", 30);
  p.Para(
      "Move the decimal point until one digit that is not zero stands to its left.  The number "
      "of places moved is the exponent: positive when the point moves to the left, negative when "
      "it moves to the right.");
  p.Space(6);
  p.Para("To multiply, multiply the numbers and add the exponents:");
  p.Line("(2 @ 10^3^)(4 @ 10^5^) = 8 @ 10^8^", 30);
  p.Para("To divide, divide the numbers and subtract the exponents:");
  p.Line("{6 @ 10^7^;3 @ 10^2^} = 2 @ 10^5^", 30);
  return p.Render("exp06");
}

QImage Exp07() {
  Page p = NewPage();
  p.Para(
      "To multiply out a product, multiply each term of the first factor by each term of the "
      "second factor, then combine like terms:");
  p.Space(4);
  p.Line("3(X + 4) = 3X + 12", 20);
  p.Line("X(2X - 5) = 2X^2^ - 5X", 20);
  // The trailing space is measured, so the continuation's "=" falls right under the first one.
  const QString a = "(X + 3)(X + 5) ";
  p.Line(a + "= X^2^ + 5X + 3X + 15", 20);
  // The continuation indent is 20 + the width of a, matching the first line's 20-pixel indent.
  p.Line("= X^2^ + 8X + 15", 20 + p.Measure(a));
  const QString b = "(2X - 1)(X + 4) ";
  p.Line(b + "= 2X^2^ + 8X - X - 4", 20);
  p.Line("= 2X^2^ + 7X - 4", 20 + p.Measure(b));
  // These parentheses hold no fraction, so they stay at text height.
  const QString c = "(X - 6)^2^ ";
  p.Line(c + "= (X - 6)(X - 6)", 20);
  p.Line("= X^2^ - 12X + 36", 20 + p.Measure(c));
  return p.Render("exp07");
}

QImage Exp08() {
  Page p = NewPage();
  p.Para(
      "To factor a monomial, write its number as a product of prime numbers and each power of a "
      "letter as a product of that letter:");
  // Each "*" becomes a centred dot, so the product is set as spaced dots, not asterisks.
  p.Line("12X^3^Y^2^ = 2*2*3*X*X*X*Y*Y", 20);
  p.Space(6);
  p.Para("The greatest common factor of two monomials is the product of the factors they share:");
  p.Line("18X^2^Y = 2*3*3*X*X*Y", 20);
  p.Line("24XY^3^ = 2*2*2*3*X*Y*Y*Y", 20);
  p.Para("They share  2*3*X*Y,  so their greatest common factor is 6XY, and");
  // The common factor 6XY comes from the shared 2·3·X·Y listed above.
  p.Line("18X^2^Y + 24XY^3^ = 6XY(3X + 4Y^2^)", 20);
  return p.Render("exp08");
}

QImage Exp09() {
  Page p = NewPage();
  p.Para(
      "When every term of an expression has the same binomial as a factor, that binomial can be "
      "factored out like any common factor:");
  // The rule is shown first, then applied to a numeric example.
  p.Line("X(A + B) + Y(A + B) = (A + B)(X + Y)", 20);
  p.Para("Example:");
  p.Line("3X(X - 2) + 5(X - 2) = (X - 2)(3X + 5)", 20);
  p.Space(6);
  p.Para("Sometimes the common binomial appears only after grouping the terms in pairs:");
  const QString a = "X^2^ + 3X + 2X + 6 ";
  p.Line(a + "= X(X + 3) + 2(X + 3)", 20);
  // Aligned under the "=" of the line before, as in Exp07.
  p.Line("= (X + 3)(X + 2)", 20 + p.Measure(a));
  return p.Render("exp09");
}

QImage Exp10() {
  Page p = NewPage();
  p.Para(
      "To solve two linear equations in X and Y, multiply one or both of them so that one letter "
      "has opposite coefficients, then add the equations to eliminate that letter.");
  p.Space(4);
  p.Line("Example:  solve");
  p.Cells({{40, "2X + 3Y = 12"}, {260, "(1)"}});
  p.Cells({{40, "4X - Y = 10"}, {260, "(2)"}});
  p.Para("Multiply equation (2) by 3:");
  p.Line("12X - 3Y = 30", 40);
  p.Para("Add this to equation (1):");
  p.Line("14X = 42,   so   X = 3", 40);
  p.Para("Put X = 3 into equation (1):");
  p.Line("6 + 3Y = 12,   so   3Y = 6   and   Y = 2", 40);
  p.Para("Check in equation (2):   4*3 - 2 = 10.");
  return p.Render("exp10");
}

QImage Exp11() {
  Page p = NewPage();
  p.Para(
      "To add algebraic fractions, write them with a common denominator, then add the numerators.  "
      "The common denominator is the product of the different factors of the denominators.");
  p.Space(4);
  p.Line("{3;X} + {5;2X} = {6;2X} + {5;2X} = {11;2X}", 20);
  p.Space(6);
  const QString a = "{2;X + 1} + {3;X - 1} ";
  // Indent 0 lets the long fractions use the full text width. A line running past the edge shows
  // up in Render's overflow report.
  p.Line(a + "= {2(X - 1);(X + 1)(X - 1)} + {3(X + 1);(X + 1)(X - 1)}", 0);
  const int eq = p.Measure(a);
  // No base indent is added here, since the first line started at 0.
  p.Line("= {2X - 2 + 3X + 3;(X + 1)(X - 1)}", eq);
  p.Line("= {5X + 1;X^2^ - 1}", eq);
  return p.Render("exp11");
}

QImage Exp13() {
  Page p = NewPage();
  p.Para(
      "To multiply algebraic fractions, multiply the numerators and multiply the denominators, "
      "then cancel the factors they share:");
  // All three fractions share one line, and their heights set that line's ascent and descent.
  p.Line("{2X;3Y}*{9Y^2^;4X^3^} = {18XY^2^;12X^3^Y} = {3Y;2X^2^}", 20);
  p.Space(6);
  p.Para("To divide, multiply by the reciprocal of the divisor:");
  const QString a = "{X + 2;5} & {X^2^ - 4;10} ";
  p.Line(a + "= {X + 2;5}*{10;(X + 2)(X - 2)}", 20);
  // Aligned under the "=" of the line before, offset by the first line's 20-pixel indent.
  p.Line("= {2;X - 2}", 20 + p.Measure(a));
  p.Para("since  X^2^ - 4 = (X + 2)(X - 2),  and the common factors X + 2 and 5 cancel.");
  return p.Render("exp13");
}

QImage Exp14() {
  Page p = NewPage();
  p.Para(
      "To change a measurement from one unit to another, multiply by a conversion factor: a "
      "fraction that equals 1, with the unit you want on top.");
  p.Space(4);
  p.Para("Example:  change 5 feet to inches.  Since 1 foot = 12 inches,");
  p.Line("5 feet * {12 inches;1 foot} = 60 inches", 20);
  p.Space(4);
  p.Para("Example:  change 90 kilometers per hour to meters per second:");
  // The chain of unit fractions is one line; its result follows at indent 40 on the next.
  p.Line("90 {km;hr} * {1000 m;1 km} * {1 hr;3600 sec}", 20);
  p.Line("= {90000 m;3600 sec} = 25 {m;sec}", 40);
  p.Para("A unit that appears both above and below the bars cancels, leaving the unit you want.");
  return p.Render("exp14");
}

QImage Exp15() {
  Page p = NewPage();
  p.Para(
      "To write a relationship in words as an equation, choose a letter for each quantity, then "
      "translate the words a phrase at a time:  \"is\" becomes_=,  \"more than\" becomes_+,  "
      "\"less than\" and \"fewer than\" become_-,  \"times\" and \"of\" become multiplication.");
  p.Space(4);
  // Each entry becomes a wrapped paragraph of words followed by its equation at indent 40.
  const struct {
    const char* words;
    const char* equation;
  } examples[] = {
      {"John is 4 years older than Mary.", "J = M + 4"},
      {"The length is twice the width.", "L = 2W"},
      {"Sue has 3 fewer books than Tom.", "S = T - 3"},
      {"The price is one fourth of the cost.", "P = {1;4}C"},
      {"An adult's ticket costs $3 more than a child's.", "A = C + 3"},
  };
  for (const auto& e : examples) {
    p.Para(e.words);
    p.Line(e.equation, 40);
  }
  p.Para("Check an equation by trying numbers: if Mary is 10, John is 14, and 14 = 10 + 4.");
  return p.Render("exp15");
}

// A square or rectangle drawn to scale with its sides labelled.
void LabelledBox(QPainter& g, int x, int y, int w, int h, const QString& across, const QString& down) {
  g.fillRect(QRect(x, y, w, h), QColor(0, 0, 0));
  g.fillRect(QRect(x + 2, y + 2, w - 4, h - 4), QColor(255, 255, 160));
  const Style st{"Liberation Sans", 16, true, Qt::black};
  Formula top(across, st);
  top.Draw(g, x + (w - top.Width()) / 2, y - 6);
  Formula side(down, st);
  side.Draw(g, x + w + 6, y + h / 2 + 6);
}

QImage Exp17() {
  Page p = NewPage();
  p.Para("The area of a square is its side times itself:   A = S^2^");
  p.Space(4);
  p.Para("Example:  one square has sides of 5 inches, a second square has sides of 3 inches.");
  // The squares are drawn at 20 pixels per inch (5 in → 100, 3 in → 60). Their bottoms meet at
  // r.top() + 122, inside the 130-pixel figure.
  p.Figure(130, [](QPainter& g, const QRect& r) {
    LabelledBox(g, r.left() + 90, r.top() + 22, 100, 100, "5 in.", "5 in.");
    LabelledBox(g, r.left() + 330, r.top() + 62, 60, 60, "3 in.", "3 in.");
  });
  p.Line("Area of the first square = 5^2^ = 25 square inches", 20);
  p.Line("Area of the second square = 3^2^ = 9 square inches", 20);
  p.Para(
      "The first square is larger by  25 - 9 = 16  square inches, and the ratio of the areas is "
      "{25;9},  the square of the ratio of the sides,  {5;3}.");
  p.Space(4);
  p.Para("When the side of a square is doubled, its area becomes 4 times as large.");
  return p.Render("exp17");
}

QImage Exp18() {
  Page p = NewPage();
  p.Para("The area of a rectangle is its length times its width:   A = L*W");
  p.Space(4);
  p.Para("Example:  one rectangle is 8 feet by 3 feet, another is 6 feet by 5 feet.");
  p.Figure(120, [](QPainter& g, const QRect& r) {
    // The rectangles are drawn at 16 pixels per foot: 8 × 3 feet becomes 128 × 48, and 6 × 5 feet
    // becomes 96 × 80.
    LabelledBox(g, r.left() + 50, r.top() + 52, 128, 48, "8 ft.", "3 ft.");
    LabelledBox(g, r.left() + 320, r.top() + 22, 96, 80, "6 ft.", "5 ft.");
  });
  p.Line("Area of the first rectangle = 8*3 = 24 square feet", 20);
  p.Line("Area of the second rectangle = 6*5 = 30 square feet", 20);
  p.Para(
      "The second rectangle is larger by  30 - 24 = 6  square feet, although both have the same "
      "perimeter:  2(8 + 3) = 22  feet and  2(6 + 5) = 22  feet.");
  return p.Render("exp18");
}

QImage Exp19() {
  Page p = NewPage();
  p.Para(
      "A square has four equal sides, so its perimeter is four times its side, and its side is "
      "one fourth of its perimeter:");
  p.Cells({{40, "P = 4S"}, {240, "S = {P;4}"}});
  p.Space(4);
  p.Para("Example:  the perimeter of a square is 36 inches.  Each side is");
  p.Line("S = {36;4} = 9 inches", 40);
  p.Figure(110,
           [](QPainter& g, const QRect& r) { LabelledBox(g, r.left() + 220, r.top() + 20, 90, 90, "9 in.", "9 in."); });
  p.Para("and the area of the square is   9^2^ = 81  square inches.");
  return p.Render("exp19");
}

QImage Exp20() {
  Page p = NewPage();
  p.Para(
      "When the perimeter of a square is written with a letter, its side is found the same way, "
      "by dividing by 4:");
  p.Para("Example:  the perimeter of a square is 4X + 20.  Each side is");
  p.Line("{4X + 20;4} = X + 5", 40);
  p.Para(
      "If X = 3, the perimeter is  4*3 + 20 = 32  and each side is  3 + 5 = 8.  "
      "Check:  4*8 = 32.");
  p.Space(6);
  p.Para(
      "Going the other way, from the area:  when the area of a square is 49 square feet, each "
      "side is");
  // The backquotes set 49 under a radical sign with an overbar.
  p.Line("`49` = 7 feet,", 40);
  p.Para("and the perimeter is  4*7 = 28  feet.");
  return p.Render("exp20");
}

QImage Exp21() {
  Page p = NewPage();
  p.Para(
      "To subtract rational expressions, write them with a common denominator and subtract the "
      "whole second numerator.  Put it in parentheses, so that the minus sign applies to each "
      "of its terms:");
  p.Space(4);
  const QString a = "{5X;X - 2} - {X + 4;X - 2} ";
  p.Line(a + "= {5X - (X + 4);X - 2}", 10);
  p.Line("= {4X - 4;X - 2}", 10 + p.Measure(a));
  p.Space(6);
  const QString b = "{3;X} - {2;X + 1} ";
  p.Line(b + "= {3(X + 1) - 2X;X(X + 1)}", 10);
  p.Line("= {X + 3;X(X + 1)}", 10 + p.Measure(b));
  return p.Render("exp21");
}

QImage Exp22() {
  Page p = NewPage();
  p.Para(
      "To simplify a square root, write the number under the radical sign as a product with the "
      "largest perfect square factor, then take the square root of that factor:");
  p.Space(4);
  // Roots are allowed in sequence and after a coefficient, as in 6`2`, each with its own sign.
  p.Line("`72` = `36*2` = `36`*`2` = 6`2`", 30);
  p.Line("`50` = `25*2` = 5`2`", 30);
  p.Line("`12X^2^` = `4X^2^*3` = 2X`3`      (X not negative)", 30);
  p.Space(4);
  p.Para(
      "A square root is simplified when no perfect square other than 1 divides the number under "
      "the radical sign.");
  return p.Render("exp22");
}

QImage Exp23() {
  Page p = NewPage();
  p.Para(
      "The absolute value of a number is its distance from zero, so it is never negative:  "
      "|5| = 5  and  |-5| = 5.");
  p.Space(4);
  p.Para("So an equation  |A| = B,  with B greater than 0, has two cases:   A = B   or   A = -B.");
  p.Space(4);
  p.Para("Example:  solve  |2X - 3| = 7.");
  // The three columns at 20, 110 and 260 line up the two case rows.
  p.Cells({{20, "Case 1:"}, {110, "2X - 3 = 7,"}, {260, "so   2X = 10   and   X = 5"}});
  p.Cells({{20, "Case 2:"}, {110, "2X - 3 = -7,"}, {260, "so   2X = -4   and   X = -2"}});
  p.Para("Check:   |2*5 - 3| = |7| = 7   and   |2(-2) - 3| = |-7| = 7.");
  p.Space(4);
  p.Para("When B is negative, the equation has no solution.");
  return p.Render("exp23");
}

// This is the shared layout of the two phrase pages: an intro paragraph, then one baseline per row
// with the phrase at the margin and its expression at 410. An empty closing adds neither its
// paragraph nor its 6 pixels of space.
QImage Phrases(const char* name, const QString& intro, const std::vector<std::array<const char*, 2>>& rows,
               const QString& closing) {
  Page p = NewPage();
  p.Para(intro);
  p.Space(6);
  // The phrase cell sits at indent 0, the margin itself.
  for (const auto& row : rows) p.Cells({{0, row[0]}, {410, row[1]}});
  if (!closing.isEmpty()) {
    p.Space(6);
    p.Para(closing);
  }
  return p.Render(name);
}

QImage Exp24() {
  // Each row is a two-element std::array, hence the doubled braces.
  return Phrases("exp24",
                 "To write an English phrase as an algebraic expression, let a letter such as N stand for "
                 "the unknown number, then translate each phrase:",
                 {{{"a number increased by 5", "N + 5"}},
                  {{"7 more than a number", "N + 7"}},
                  {{"twice a number", "2N"}},
                  {{"a number divided by 3", "{N;3}"}},
                  {{"the square of a number", "N^2^"}},
                  {{"6 times the sum of a number and 4", "6(N + 4)"}}},
                 "Parentheses keep a sum or difference together when the whole of it is multiplied.");
}

QImage Exp27() {
  return Phrases("exp27",
                 "Take care with the order of subtraction and division:  \"7_less_than_N\"  means that 7 "
                 "is taken away from N.",
                 {{{"7 less than a number", "N - 7"}},
                  {{"a number subtracted from 20", "20 - N"}},
                  {{"the quotient of a number and 5", "{N;5}"}},
                  {{"3 times the difference of a number and 2", "3(N - 2)"}},
                  {{"one half of a number", "{1;2}N"}},
                  {{"the product of two consecutive numbers", "N(N + 1)"}}},
                 "Two consecutive whole numbers, one right after the other, are N and N_+_1.");
}

QImage Exp30() {
  Page p = NewPage();
  p.Para(
      "An English statement becomes an equation when \"is\", \"equals\" or \"gives\" is written as "
      "the equals sign.  Solve it to find the number.");
  p.Space(6);
  p.Para("Three more than a number is 11.");
  p.Line("N + 3 = 11,   so   N = 8", 40);
  p.Para("Twice a number, decreased by 4, equals 10.");
  p.Line("2N - 4 = 10,   so   2N = 14   and   N = 7", 40);
  p.Para("A number divided by 5 is 6.");
  p.Line("{N;5} = 6,   so   N = 30", 40);
  return p.Render("exp30");
}

QImage Exp31() {
  Page p = NewPage();
  p.Para("When a statement is about two numbers, write both with the same letter:");
  p.Space(6);
  p.Para("The sum of two numbers is 20, and one of them is 4 more than the other.");
  p.Line("N + (N + 4) = 20,   so   2N + 4 = 20   and   N = 8", 20);
  p.Para("The numbers are 8 and 12.");
  p.Space(6);
  p.Para("Ann is three times as old as Bob, and together their ages add up to 48.");
  p.Line("3B + B = 48,   so   4B = 48   and   B = 12", 20);
  p.Para("Bob is 12 years old and Ann is 36.");
  return p.Render("exp31");
}

}  // namespace

// Only indexes 1 to 5 have headings, and 3 and 5 share the same text. Any other index yields a
// null QImage.
QImage HeadingPicture(int index) {
  switch (index) {
    case 1:
      // The only three-line heading, so Heading sets it at 24 pixels with a 32-pixel pitch.
      return Heading({"A summary of the basic rules of arithmetic", "is shown below, and should help you see",
                      "how to solve the previous problem."});
    case 2: return Heading({"The examples below may help you see", "how to solve the previous problem."});
    case 4: return Heading({"The information below may help you", "see how to solve the previous problem."});
    case 3:
    case 5: return Heading({"The example below may help you see", "how to solve the previous problem."});
    default: return QImage();
  }
}

// The result is a fresh picture each call, drawn at the current density.
QImage ExplanationPicture(int index) {
  using Maker = QImage (*)();
  // Slot 0 is empty so that the picture number indexes the table directly: makers[k] must stay
  // Exp-k in order.
  static const Maker makers[] = {nullptr, Exp01, Exp02, Exp03, Exp04, Exp05, Exp06, Exp07, Exp08, Exp09, Exp10,
                                 Exp11,   Exp12, Exp13, Exp14, Exp15, Exp16, Exp17, Exp18, Exp19, Exp20, Exp21,
                                 Exp22,   Exp23, Exp24, Exp25, Exp26, Exp27, Exp28, Exp29, Exp30, Exp31};
  // The range check runs before the lookup, so the empty slot 0 is never called and out-of-range
  // numbers give a null QImage.
  if (index < 1 || index > 31) return QImage();
  return makers[index]();
}

}  // namespace art
