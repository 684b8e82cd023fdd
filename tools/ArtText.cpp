/*
 * Lays out and draws small mathematical formulas and pages of text as pixel-exact images with no
 * antialiasing. A markup string is parsed into a tree of items: text runs, exponents, fractions,
 * parentheses, absolute values, radicals and dots. The tree is then laid out bottom-up to a width,
 * ascent and descent, and drawn left to right from a baseline. Font measurements are cached per
 * family, weight and size, and ink extents come from actually painting the text. Page stacks
 * lines, paragraphs, rules and figures downward and tags each with a gap index, so Render can
 * share out spare height; density scales every canvas, and overflows counts pages that ran past
 * their edges.
 */
#include "ArtText.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace art {

// With kerning off, full hinting and no antialiasing, glyphs land on whole pixels, so the measured
// widths match the drawn ones; NoFontMerging stops Qt from borrowing missing glyphs from other
// fonts.
QFont Font(const QString& family, int pixels, bool bold) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  return f;
}

namespace {
// Read on every Canvas call, so a change affects only images made after it.
int density = 1;
}  // namespace

int Density() { return density; }
void SetDensity(int d) { density = d; }

// The image has w*density by h*density pixels, but through the device pixel ratio painters still
// address it in w by h units; density 2 on a 400x300 page gives 800x600 pixels.
QImage Canvas(int w, int h, const QColor& ground, QImage::Format format) {
  QImage img(w * density, h * density, format);
  if (density != 1) img.setDevicePixelRatio(density);
  img.fill(ground);
  return img;
}

// Both hints are turned off so that fills and text keep the single ink colour, matching the
// unantialiased fonts from Font.
void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
}

// One node of a parsed formula; w, asc and desc are left at zero until LayOne fills them, with asc
// and desc measured from the item's own baseline.
struct Formula::Item {
  enum class Kind { Run, Sup, Frac, Paren, Abs, Dot, Root } kind = Kind::Run;
  QString text;            // Run
  std::vector<Item> a, b;  // contents; a fraction's numerator and denominator
  int px = 20;             // type size of the item itself (a Sup's contents are smaller)
  int w = 0, asc = 0, desc = 0;
  int shift = 0;      // Sup: how far its baseline is raised
  bool tall = false;  // Paren: drawn as curves rather than the font's glyphs
};

namespace {

// Incremented by Render each time content comes within 4 pixels of the page's bottom or right
// edge; nothing here resets it.
int overflows = 0;

using Item = Formula::Item;
using Items = std::vector<Item>;
using Kind = Item::Kind;

// Sizes derived from the type size; halves go up (20 px / 8 gives a gap of 3).
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// What the layout needs to know of one type size.
struct Metrics {
  QFont font;
  QFontMetrics fm;
  int axis;      // height of the minus sign's middle: fraction bars and the dot sit there
  int capAsc;    // height of a capital
  int parenAsc;  // ink of "(" above and below the baseline
  int parenDesc;
  int stroke;  // width of drawn rules: bars, radicals, tall parentheses
};

// The rows that text really inks above and below its baseline: the font's own bounding boxes
// are off by a pixel or two once hinting has snapped the outlines.
struct Ink {
  int top;     // rows inked above the baseline, counted from it
  int bottom;  // rows inked below it; negative when the ink ends above the baseline
};

// Paints the text black on white in a scratch image with twice the pixel size of room on every
// side, then finds the first and last rows that hold any dark pixel. Results are cached for the
// life of the program by font key and text. Text that inks nothing, such as a space, gives {0, 0}.
Ink InkOf(const QFont& font, const QString& text) {
  static std::map<std::pair<QString, QString>, Ink> cache;
  const auto key = std::make_pair(font.key(), text);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(text) + 2 * font.pixelSize() + 4, h = 4 * font.pixelSize() + 8;
  const int baseline = 2 * font.pixelSize() + 4;
  QImage scratch(w, h, QImage::Format_RGB32);
  scratch.fill(Qt::white);
  {
    QPainter p(&scratch);
    Prepare(p);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(font.pixelSize(), baseline, text);
  }
  int first = -1, last = -1;
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w; ++x)
      if (qRed(row[x]) < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  }
  // At 20 px the baseline is row 44; ink on rows 30 to 48 gives top 14 and bottom 5.
  const Ink ink = first < 0 ? Ink{0, 0} : Ink{baseline - first, last + 1 - baseline};
  cache.emplace(key, ink);
  return ink;
}

// Each family, weight and size builds its Metrics once and keeps it in a map of unique_ptrs, so
// the returned reference stays valid. Stroke example: bold 20 px gives max(2, 2) = 2; regular 20
// px gives max(1, Round(1.43)) = 1.
const Metrics& M(const Style& s, int px) {
  static std::map<std::tuple<QString, bool, int>, std::unique_ptr<Metrics>> cache;
  auto& slot = cache[{s.family, s.bold, px}];
  if (!slot) {
    QFont f = Font(s.family, px, s.bold);
    QFontMetrics fm(f);
    const Ink minus = InkOf(f, QString(QChar(0x2212)));
    const Ink paren = InkOf(f, "(");
    const int stroke = s.bold ? std::max(2, Round(px / 10.0)) : std::max(1, Round(px / 14.0));
    // The middle row of the minus sign, counted up from the baseline.
    const int axis = (minus.top + 1 - minus.bottom) / 2;
    slot.reset(new Metrics{f, fm, axis, InkOf(f, "H").top, paren.top, std::max(0, paren.bottom), stroke});
  }
  return *slot;
}

// 70 % of the size, never below 8: 20 px gives 14, and 10 px gives 7, raised to 8.
int SupSize(int px) { return std::max(8, Round(px * 0.7)); }

bool IsLower(QChar c) { return c >= 'a' && c <= 'z'; }

// '-' stays a hyphen only between two lowercase letters, as in "x-ray", and is otherwise the minus
// sign U+2212; '@' becomes the multiplication sign and '&' the division sign.
QChar Translate(const QString& s, int i) {
  const QChar c = s[i];
  if (c == '-') {
    const bool hyphen = i > 0 && i + 1 < s.size() && IsLower(s[i - 1]) && IsLower(s[i + 1]);
    return hyphen ? c : QChar(0x2212);
  }
  if (c == '@') return QChar(0x00D7);
  if (c == '&') return QChar(0x00F7);
  return c;
}

// The index of the character that closes what opens at `from - 1`, or -1.
int Closing(const QString& s, int from, int end, QChar open, QChar close) {
  int depth = 1;
  for (int i = from; i < end; ++i) {
    if (open != close && s[i] == open)
      ++depth;
    else if (s[i] == close && --depth == 0)
      return i;
  }
  return -1;
}

// ^..^ is an exponent at SupSize; {num;den} is a fraction split at the first ';' outside inner
// braces; `..` is a radical, (..) parentheses, |..| an absolute value, * a centred dot and _ a
// non-breaking space. An opener with no closer within [begin, end) is kept as literal text.
// Adjacent plain characters collect into one Run.
Items Parse(const QString& s, int begin, int end, int px) {
  Items out;
  auto add = [&](QChar c) {
    if (out.empty() || out.back().kind != Kind::Run) {
      Item run;
      run.px = px;
      out.push_back(run);
    }
    out.back().text += c;
  };
  for (int i = begin; i < end; ++i) {
    const QChar c = s[i];
    Item it;
    it.px = px;
    if (c == '^') {
      const int j = Closing(s, i + 1, end, '^', '^');
      if (j < 0) {
        add(c);
        continue;
      }
      it.kind = Kind::Sup;
      it.a = Parse(s, i + 1, j, SupSize(px));
      out.push_back(std::move(it));
      i = j;
    } else if (c == '{') {
      const int j = Closing(s, i + 1, end, '{', '}');
      int semi = -1, depth = 0;
      // When j is -1 this loop does not run, so semi stays -1 and the brace is treated as text
      // below.
      for (int k = i + 1; k < j && semi < 0; ++k) {
        if (s[k] == '{')
          ++depth;
        else if (s[k] == '}')
          --depth;
        else if (s[k] == ';' && depth == 0)
          semi = k;
      }
      if (j < 0 || semi < 0) {
        add(c);
        continue;
      }
      it.kind = Kind::Frac;
      it.a = Parse(s, i + 1, semi, px);
      it.b = Parse(s, semi + 1, j, px);
      out.push_back(std::move(it));
      i = j;
    } else if (c == '`' || c == '(' || c == '|') {
      const QChar close = c == '(' ? QChar(')') : c;
      const int j = Closing(s, i + 1, end, c, close);
      if (j < 0) {
        add(c);
        continue;
      }
      it.kind = c == '`' ? Kind::Root : c == '(' ? Kind::Paren : Kind::Abs;
      it.a = Parse(s, i + 1, j, px);
      out.push_back(std::move(it));
      i = j;
    } else if (c == '*') {
      it.kind = Kind::Dot;
      out.push_back(std::move(it));
    } else if (c == '_') {
      add(' ');  // a space the paragraph wrapper never breaks at
    } else {
      add(Translate(s, i));
    }
  }
  return out;
}

void Lay(Items& items, const Style& st);

// Sizes one item from children that Lay has already sized; before is the preceding sibling and is
// used only by Sup.
void LayOne(Item& it, const Item* before, const Style& st) {
  const Metrics& m = M(st, it.px);
  switch (it.kind) {
    case Kind::Run: {
      it.w = m.fm.horizontalAdvance(it.text);
      const Ink ink = InkOf(m.font, it.text);
      it.asc = std::max(0, ink.top);
      it.desc = std::max(0, ink.bottom);
      break;
    }
    case Kind::Sup: {
      Lay(it.a, st);
      int w = 0, asc = 0, desc = 0;
      for (const Item& c : it.a) w += c.w, asc = std::max(asc, c.asc), desc = std::max(desc, c.desc);
      // The Sup keeps its parent's size, so at 20 px it rises Round(8.4) = 8 pixels while its
      // contents are set at 14 px.
      it.shift = Round(it.px * 0.42);
      // After something tall (a bracketed fraction) the exponent rides at its top.
      if (before && before->asc > m.capAsc + 2) it.shift = std::max(it.shift, before->asc - Round(asc * 0.6));
      // The extra pixel or more keeps what follows from touching the exponent.
      it.w = w + std::max(1, it.px / 20);
      it.asc = it.shift + asc;
      it.desc = std::max(0, desc - it.shift);
      break;
    }
    case Kind::Frac: {
      Lay(it.a, st);
      Lay(it.b, st);
      int nw = 0, na = 0, nd = 0, dw = 0, da = 0, dd = 0;
      for (const Item& c : it.a) nw += c.w, na = std::max(na, c.asc), nd = std::max(nd, c.desc);
      for (const Item& c : it.b) dw += c.w, da = std::max(da, c.asc), dd = std::max(dd, c.desc);
      // At 20 px, gap is Round(2.5) = 3 and pad is Round(3.33) = 3, so the fraction is 6 pixels
      // wider than its wider part. The numerator sits a gap above the bar and clear of its own
      // descent; the denominator sits a gap below the bar's stroke.
      const int gap = std::max(2, Round(it.px / 8.0));
      const int pad = std::max(2, Round(it.px / 6.0));
      const int barTop = m.axis + m.stroke / 2;  // above the baseline
      it.w = std::max(nw, dw) + 2 * pad;
      it.asc = barTop + gap + nd + na;
      it.desc = -barTop + m.stroke + gap + da + dd;
      break;
    }
    case Kind::Paren:
    case Kind::Abs:
    case Kind::Root: {
      Lay(it.a, st);
      int w = 0, asc = 0, desc = 0;
      for (const Item& c : it.a) w += c.w, asc = std::max(asc, c.asc), desc = std::max(desc, c.desc);
      if (it.kind == Kind::Paren) {
        // Contents more than 5 rows taller or 3 rows deeper than the font's parentheses switch to
        // curves drawn to the contents' full height.
        it.tall = asc > m.parenAsc + 5 || desc > m.parenDesc + 3;
        if (it.tall) {
          // Each curve gets at least 6 pixels of width, 7 at 20 px, plus 2 pixels of clearance on
          // each side.
          const int pw = std::max(6, Round(it.px * 0.33));
          it.w = 2 * pw + 4 + w;
          it.asc = asc + 2;
          it.desc = desc + 2;
        } else {
          it.w = m.fm.horizontalAdvance('(') + w + m.fm.horizontalAdvance(')');
          it.asc = std::max(asc, m.parenAsc);
          it.desc = std::max(desc, m.parenDesc);
        }
      } else if (it.kind == Kind::Abs) {
        const int gap = std::max(2, Round(it.px / 7.0));
        it.w = 2 * (1 + m.stroke + gap) + w;
        it.asc = std::max(asc, m.capAsc) + 2;
        it.desc = std::max(desc, m.parenDesc);
      } else {
        // The radical sign takes 60 % of the size, 12 pixels at 20 px, and the bar above it adds
        // the stroke plus 3 rows to the ascent.
        const int sign = Round(it.px * 0.6);
        it.w = sign + 1 + w + 2;
        it.asc = asc + 3 + m.stroke;
        it.desc = desc + 1;
      }
      break;
    }
    case Kind::Dot: {
      // At 20 px the dot item is 11 pixels wide, with its centre on the axis.
      it.w = Round(it.px * 0.55);
      it.asc = m.axis + 2;
      it.desc = 0;
      break;
    }
  }
}

// Items are laid out in order, because a Sup reads the already computed ascent of the item before
// it.
void Lay(Items& items, const Style& st) {
  for (size_t i = 0; i < items.size(); ++i) LayOne(items[i], i ? &items[i - 1] : nullptr, st);
}

void DrawItems(QPainter& p, const Items& items, int x, int baseline, const Style& st);

// Mirrors LayOne: positions come from the sizes it stored, so the drawing stays inside the
// reported width, ascent and descent.
void DrawOne(QPainter& p, const Item& it, int x, int baseline, const Style& st) {
  const Metrics& m = M(st, it.px);
  switch (it.kind) {
    case Kind::Run:
      p.setFont(m.font);
      p.setPen(st.ink);
      p.drawText(x, baseline, it.text);
      break;
    case Kind::Sup: DrawItems(p, it.a, x, baseline - it.shift, st); break;
    case Kind::Frac: {
      int nw = 0, nd = 0, dw = 0, da = 0;
      for (const Item& c : it.a) nw += c.w, nd = std::max(nd, c.desc);
      for (const Item& c : it.b) dw += c.w, da = std::max(da, c.asc);
      const int gap = std::max(2, Round(it.px / 8.0));
      // This is the same bar height LayOne used, now counted down from the baseline in screen
      // rows.
      const int barTop = baseline - m.axis - m.stroke / 2;
      p.fillRect(QRect(x + 1, barTop, it.w - 2, m.stroke), st.ink);
      DrawItems(p, it.a, x + (it.w - nw) / 2, barTop - gap - nd, st);
      DrawItems(p, it.b, x + (it.w - dw) / 2, barTop + m.stroke + gap + da, st);
      break;
    }
    case Kind::Paren: {
      int w = 0;
      for (const Item& c : it.a) w += c.w;
      if (!it.tall) {
        p.setFont(m.font);
        p.setPen(st.ink);
        p.drawText(x, baseline, "(");
        const int open = m.fm.horizontalAdvance('(');
        DrawItems(p, it.a, x + open, baseline, st);
        // Font and pen are set again because the contents may have left a different size or pen on
        // the painter.
        p.setFont(m.font);
        p.setPen(st.ink);
        p.drawText(x + open + w, baseline, ")");
        break;
      }
      const int pw = std::max(6, Round(it.px * 0.33));
      // The half-pixel inset keeps the centred pen stroke inside the rows reserved for the item.
      const double top = baseline - it.asc + 0.5, bottom = baseline + it.desc - 0.5;
      const double h = bottom - top;
      p.save();
      p.setPen(QPen(st.ink, m.stroke, Qt::SolidLine, Qt::FlatCap));
      p.setBrush(Qt::NoBrush);
      QPainterPath open;
      open.moveTo(x + pw, top);
      open.cubicTo(x + 1, top + h * 0.25, x + 1, bottom - h * 0.25, x + pw, bottom);
      p.drawPath(open);
      const double r = x + it.w;
      QPainterPath close;
      close.moveTo(r - pw, top);
      close.cubicTo(r - 1, top + h * 0.25, r - 1, bottom - h * 0.25, r - pw, bottom);
      p.drawPath(close);
      p.restore();
      DrawItems(p, it.a, x + pw + 2, baseline, st);
      break;
    }
    case Kind::Abs: {
      const int gap = std::max(2, Round(it.px / 7.0));
      const QRect left(x + 1, baseline - it.asc, m.stroke, it.asc + it.desc);
      p.fillRect(left, st.ink);
      p.fillRect(left.translated(it.w - 2 - m.stroke, 0), st.ink);
      DrawItems(p, it.a, x + 1 + m.stroke + gap, baseline, st);
      break;
    }
    case Kind::Root: {
      const int sign = Round(it.px * 0.6);
      const int overTop = baseline - it.asc;
      // The sign's notch sits 40 % of the way up the inner height, and the hook descends to the
      // item's bottom row.
      const double mid = baseline - (it.asc - m.stroke) * 0.4;
      p.save();
      p.setPen(QPen(st.ink, m.stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      p.setBrush(Qt::NoBrush);
      QPainterPath path;
      path.moveTo(x, mid + 2);
      path.lineTo(x + sign * 0.3, mid - 1);
      path.lineTo(x + sign * 0.55, baseline + it.desc - 1);
      path.lineTo(x + sign, overTop + m.stroke / 2.0);
      p.drawPath(path);
      p.restore();
      p.fillRect(QRect(x + sign, overTop, it.w - sign, m.stroke), st.ink);
      DrawItems(p, it.a, x + sign + 1, baseline, st);
      break;
    }
    case Kind::Dot: {
      // At 20 px, d is 4: two overlapping rectangles of 4x2 and 2x4 pixels leave the corners
      // blank.
      const int d = std::max(3, Round(it.px / 5.0));
      const int cx = x + it.w / 2, cy = baseline - m.axis;
      // A round dot of d pixels without antialiasing: a square with its corners clipped.
      p.fillRect(QRect(cx - d / 2, cy - d / 2 + 1, d, d - 2), st.ink);
      p.fillRect(QRect(cx - d / 2 + 1, cy - d / 2, d - 2, d), st.ink);
      break;
    }
  }
}

void DrawItems(QPainter& p, const Items& items, int x, int baseline, const Style& st) {
  for (const Item& it : items) {
    DrawOne(p, it, x, baseline, st);
    x += it.w;
  }
}

}  // namespace

// The formula is as wide as its items put together and as tall as its tallest item above and below
// the baseline.
Formula::Formula(const QString& markup, const Style& style)
    : style_(style), items_(std::make_unique<Items>(Parse(markup, 0, static_cast<int>(markup.size()), style.px))) {
  Lay(*items_, style_);
  for (const Item& it : *items_) {
    w_ += it.w;
    asc_ = std::max(asc_, it.asc);
    desc_ = std::max(desc_, it.desc);
  }
}
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;
int Formula::Width() const { return w_; }
int Formula::Ascent() const { return asc_; }
int Formula::Descent() const { return desc_; }
void Formula::Draw(QPainter& p, int x, int baseline) const { DrawItems(p, *items_, x, baseline, style_); }

// Builds and lays out the whole formula only to read its width, so it costs as much as
// constructing one.
int Measure(const QString& markup, const Style& style) { return Formula(markup, style).Width(); }

int Overflows() { return overflows; }

Page::Page(int width, const Style& s, const QColor& ground, int margin, int top)
    : style(s), width_(width), margin_(margin), top_(top), y_(top), ground_(ground) {}

// The baseline drops by the tallest ascent on the line, but never less than a capital plus 2, so
// plain lines keep an even pitch. Every chunk shares the current gap index; endsBlock raises the
// index for whatever follows, so Render may widen that gap, while a paragraph's inner lines pass
// false and move together.
void Page::PlaceLine(std::vector<std::pair<int, std::shared_ptr<Formula>>> chunks, bool endsBlock) {
  const Metrics& m = M(style, style.px);
  // Plain lines keep an even pitch; taller chunks push the line apart.
  int asc = m.capAsc + 2, desc = m.parenDesc;
  for (const auto& [x, f] : chunks) {
    asc = std::max(asc, f->Ascent());
    desc = std::max(desc, f->Descent());
  }
  const int baseline = y_ + asc;
  for (auto& [x, f] : chunks) {
    right_ = std::max(right_, x + f->Width());
    placed_.push_back({x, baseline, gaps_, std::move(f)});
  }
  y_ = baseline + desc + lineGap;
  if (endsBlock) ++gaps_;
}

void Page::Line(const QString& markup, int indent) {
  PlaceLine({{margin_ + indent, std::make_shared<Formula>(markup, style)}});
}

void Page::Centered(const QString& markup) {
  auto f = std::make_shared<Formula>(markup, style);
  const int x = (width_ - f->Width()) / 2;
  PlaceLine({{x, std::move(f)}});
}

void Page::Cells(const std::vector<Cell>& cells) {
  std::vector<std::pair<int, std::shared_ptr<Formula>>> chunks;
  for (const Cell& c : cells) chunks.push_back({margin_ + c.indent, std::make_shared<Formula>(c.markup, style)});
  PlaceLine(std::move(chunks));
}

void Page::Para(const QString& markup, int indent, int firstIndent, const QString& label) {
  if (firstIndent < 0) firstIndent = indent;
  // Paragraph spacing is skipped for the first thing on the page.
  if (y_ > top_) y_ += paraSpace;
  // Words break only at blanks outside exponents, fractions, radicals and absolute values, and
  // never next to an operator, so that "3 + 5 = 8" stays on one line.
  auto isOperator = [](QChar c) { return QString("+-=@&*").contains(c); };
  // Finds the nearest non-blank character in the given direction; past either end it returns a
  // blank, which counts as no operator.
  auto neighbour = [&](int i, int step) {
    for (i += step; i >= 0 && i < markup.size(); i += step)
      if (markup[i] != ' ') return markup[i];
    return QChar(' ');
  };
  std::vector<QString> words;
  QString word;
  int braces = 0;
  bool sup = false, root = false, abs = false;
  // The flags are updated before the break test, so a blank inside ^..^, `..`, |..| or braces
  // joins its word instead of splitting it.
  for (int i = 0; i < markup.size(); ++i) {
    const QChar c = markup[i];
    if (c == '{')
      ++braces;
    else if (c == '}')
      --braces;
    else if (c == '^')
      sup = !sup;
    else if (c == '`')
      root = !root;
    else if (c == '|')
      abs = !abs;
    const bool breakable = braces == 0 && !sup && !root && !abs && !isOperator(neighbour(i, -1)) &&
                           !isOperator(neighbour(i, 1));
    if (c == ' ' && breakable) {
      if (!word.isEmpty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words.push_back(word);

  const int space = M(style, style.px).fm.horizontalAdvance(' ');
  std::vector<std::pair<int, std::shared_ptr<Formula>>> line;
  if (!label.isEmpty()) line.push_back({margin_, std::make_shared<Formula>(label, style)});
  // x is measured from the margin; a word that cannot fit on a fresh line is still placed there,
  // because the wrap test only applies once the line has started.
  int x = firstIndent, room = TextWidth();
  bool first = true;
  bool started = false;  // a word is on the current line
  for (const QString& w : words) {
    auto f = std::make_shared<Formula>(w, style);
    if (started && x + space + f->Width() > room) {
      PlaceLine(std::move(line), false);  // a paragraph's own lines keep their pitch
      line.clear();
      first = false;
      started = false;
    }
    if (!started)
      x = first ? firstIndent : indent;
    else
      x += space;
    started = true;
    line.push_back({margin_ + x, f});
    x += f->Width();
  }
  if (!line.empty()) PlaceLine(std::move(line));
}

void Page::Rule(int thickness, int inset, const QColor& colour) {
  rules_.push_back({QRect(inset, y_, width_ - 2 * inset, thickness), colour, gaps_});
  y_ += thickness + lineGap;
  ++gaps_;
}

void Page::Figure(int height, std::function<void(QPainter&, const QRect&)> draw) {
  figures_.push_back({QRect(0, y_, width_, height), std::move(draw), gaps_});
  y_ += height + lineGap;
  ++gaps_;
}

QImage Page::Render(int height, const char* name) const {
  QImage img = Canvas(width_, height, ground_);
  QPainter p(&img);
  Prepare(p);
  // A picture taller than its text opens up the gaps between lines, a little each.
  const int spare = height - NaturalHeight();
  const int per = spare > 0 && gaps_ > 1 ? std::min(maxSpread, spare / (gaps_ - 1)) : 0;
  for (const auto& r : rules_) p.fillRect(r.rect.translated(0, per * r.gap), r.colour);
  for (const auto& f : figures_) {
    p.save();
    f.draw(p, f.rect.translated(0, per * f.gap));
    p.restore();
  }
  for (const Placed& pl : placed_) pl.f->Draw(p, pl.x, pl.baseline + per * pl.gap);
  // y_ has already had lineGap added after the last line, so it is taken back off to find the last
  // inked row.
  const int bottom = y_ - lineGap;
  if (bottom > height - 4 || right_ > width_ - 4) ++overflows;
  if (bottom > height - 4)
    std::fprintf(stderr, "kwpictures: %s runs %d pixels past its height of %d\n", name, bottom - height + 4, height);
  if (right_ > width_ - 4)
    std::fprintf(stderr, "kwpictures: %s runs %d pixels past its width of %d\n", name, right_ - width_ + 4, width_);
  return img;
}

}  // namespace art
