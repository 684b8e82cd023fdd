// Draws the engine's stored pictures: the glyph sheet (gallery19.png), the five answer-box
// letter pictures (answera.png .. answere.png) and the verdict dialog's two pictures
// (correct.png, incorrect.png).
//   QT_QPA_PLATFORM=offscreen kwpictures <output folder>
// Every shape and every letter is drawn without antialiasing, so a rebuild gives the same pixels.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <array>
#include <cstdio>

namespace {

constexpr int kCellW = 16;
constexpr int kCellH = 25;
constexpr int kColumns = 43;
constexpr int kGridTop = 200;
constexpr int kGridRight = kColumns * kCellW;  // 688: labels start here
constexpr int kSheetW = 900;
constexpr int kSheetH = 425;
constexpr int kPiCode = 249;
constexpr std::array<int, 3> kRowFirstCode = {127, 170, 213};

struct Band {
  int top;
  QColor ground;
  QColor ink;
  QColor grid;
  bool hasPi;
  const char* name;
};

const std::array<Band, 3> kBands = {{
    {200, QColor(0, 0, 255), QColor(255, 255, 255), QColor(64, 64, 255), true, "white on blue"},
    {275, QColor(255, 255, 255), QColor(0, 0, 0), QColor(208, 208, 208), false, "black on white"},
    {350, QColor(192, 255, 255), QColor(0, 0, 0), QColor(152, 224, 224), true, "black on light cyan"},
}};

QFont PixelFont(const QString& family, int pixels, bool bold) {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  return f;
}

// Pi in the cell whose top-left is (x, y). The engine copies the 16 x 25 block one row below
// the cell's top, so the glyph sits one pixel lower than the grid. The copy lands 4 pixels below
// the text origin, so the glyph stands high in its cell to sit on the text's baseline.
void DrawPi(QPainter& p, int x, int y, const QColor& ink) {
  const int top = y + 1;
  const std::array<QRect, 5> parts = {{
      QRect(x + 1, top + 4, 15, 3),   // crossbar, x 1..15, y 4..6
      QRect(x + 3, top + 6, 3, 13),   // left leg, x 3..5, y 6..18
      QRect(x + 10, top + 6, 3, 13),  // right leg, x 10..12, y 6..18
      QRect(x + 2, top + 17, 1, 2),   // left foot
      QRect(x + 13, top + 17, 1, 2),  // right foot
  }};
  for (const QRect& r : parts) p.fillRect(r, ink);
}

QImage GlyphSheet() {
  QImage img(kSheetW, kSheetH, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);

  for (const Band& band : kBands) {
    p.fillRect(0, band.top, kGridRight, 3 * kCellH, band.ground);
    for (int row = 0; row < 3; ++row) {
      const int y = band.top + row * kCellH;
      for (int col = 0; col < kColumns; ++col) {
        const int x = col * kCellW;
        const int code = kRowFirstCode[static_cast<std::size_t>(row)] + col;
        if (code == kPiCode && band.hasPi) {
          // Only pi holds a glyph; its cell is plain ground, since the engine lifts it out whole.
          DrawPi(p, x, y, band.ink);
          continue;
        }
        p.fillRect(x, y, kCellW, 1, band.grid);
        p.fillRect(x, y, 1, kCellH, band.grid);
      }
    }
  }

  // Column numbers above the grid, read bottom to top: the three codes of every tenth column.
  const QFont small = PixelFont("Liberation Sans", 11, false);
  p.setFont(small);
  p.setPen(Qt::black);
  for (int col = 0; col < kColumns; col += 10) {
    const QString text = QString("%1 / %2 / %3")
                             .arg(kRowFirstCode[0] + col)
                             .arg(kRowFirstCode[1] + col)
                             .arg(kRowFirstCode[2] + col);
    p.save();
    p.translate(col * kCellW + 2, kGridTop - 6);
    p.rotate(-90);
    p.drawText(QRect(0, 0, 150, 13), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
    p.fillRect(col * kCellW, kGridTop - 4, 1, 3, Qt::black);  // tick at the column's left edge
  }

  // Labels to the right of each band: code range per row, and the colours with a swatch.
  for (const Band& band : kBands) {
    for (int row = 0; row < 3; ++row) {
      const int y = band.top + row * kCellH;
      const int first = kRowFirstCode[static_cast<std::size_t>(row)];
      p.setPen(Qt::black);
      p.drawText(QRect(kGridRight + 8, y, 60, kCellH), Qt::AlignLeft | Qt::AlignVCenter,
                 QString("%1-%2").arg(first).arg(first + kColumns - 1));
    }
    const int y = band.top + kCellH;
    p.fillRect(kGridRight + 66, y + 6, 12, 12, Qt::black);
    p.fillRect(kGridRight + 67, y + 7, 10, 10, band.ground);
    p.drawText(QRect(kGridRight + 84, y, kSheetW - kGridRight - 86, kCellH),
               Qt::AlignLeft | Qt::AlignVCenter, band.name);
  }
  p.fillRect(kGridRight, kGridTop, 1, 3 * 3 * kCellH, Qt::black);  // grid's right edge marker
  return img;
}

// Where the ink of a drawn letter lies, so it can be centred on what is painted rather than
// on the font's advance and ascent.
QRect InkBounds(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
  return box;
}

QImage AnswerLetter(QChar letter) {
  constexpr int kW = 133, kH = 33, kSquareX = 100, kDisc = 30;
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(QColor(128, 255, 255));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  // The square spans x 100..133 and y 0..32; its middle is (117, 16.5).
  const double cx = kSquareX + 17.0, cy = kH / 2.0;
  p.setBrush(QColor(32, 32, 32));
  p.drawEllipse(QRectF(cx - kDisc / 2.0, cy - kDisc / 2.0, kDisc, kDisc));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(cx - kDisc / 2.0 + 1, cy - kDisc / 2.0 + 1, kDisc - 2, kDisc - 2));

  QImage scratch(40, 40, QImage::Format_RGB32);
  scratch.fill(Qt::white);
  {
    QPainter s(&scratch);
    s.setFont(PixelFont("Liberation Sans", 27, true));
    s.setPen(Qt::black);
    s.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString(letter));
  }
  const QRect ink = InkBounds(scratch);
  const int left = static_cast<int>(cx - ink.width() / 2.0);
  const int top = static_cast<int>(cy - ink.height() / 2.0 + 0.5);
  p.drawImage(QPoint(left, top), scratch.copy(ink));
  return img;
}

// The verdict pictures sit on the dialog's own ground colour, so their corners blend in.
constexpr int kVerdictSize = 50;
const QColor kDialogGround(231, 231, 231);

// The shape grown outward by `by` pixels on every side, with rounded corners; filling the grown
// shape and then the shape itself gives an outline of even width without a stroked pen.
QPainterPath Grown(const QPainterPath& shape, double by) {
  QPainterPathStroker stroker;
  stroker.setWidth(2 * by);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(shape).united(shape).simplified();
}

// One glyph in `ink`, cropped to its painted pixels, so it can be centred on its ink.
QImage InkGlyph(QChar glyph, const QFont& font, const QColor& ink) {
  QImage scratch(60, 60, QImage::Format_ARGB32);
  scratch.fill(Qt::transparent);
  {
    QPainter s(&scratch);
    s.setFont(font);
    s.setPen(ink);
    s.drawText(QRect(0, 0, 60, 60), Qt::AlignCenter, QString(glyph));
  }
  QRect box;
  for (int y = 0; y < scratch.height(); ++y)
    for (int x = 0; x < scratch.width(); ++x)
      if (scratch.pixelColor(x, y).alpha() != 0) box |= QRect(x, y, 1, 1);
  return scratch.copy(box);
}

void DrawCentred(QPainter& p, const QImage& glyph, double cx, double cy) {
  const int left = static_cast<int>(cx - glyph.width() / 2.0 + 0.5);
  const int top = static_cast<int>(cy - glyph.height() / 2.0 + 0.5);
  p.drawImage(QPoint(left, top), glyph);
}

// An information bubble: a light-blue rounded bubble with a tail, holding a blue "i".
QImage CorrectPicture() {
  QImage img(kVerdictSize, kVerdictSize, QImage::Format_RGB32);
  img.fill(kDialogGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  QPainterPath body;
  body.addRoundedRect(QRectF(5, 5, 40, 30), 9, 9);
  QPainterPath tail;
  tail.addPolygon(QPolygonF({QPointF(13, 30), QPointF(24, 30), QPointF(10, 44)}));
  tail.closeSubpath();
  const QPainterPath bubble = body.united(tail).simplified();

  p.setBrush(QColor(30, 90, 190));
  p.drawPath(Grown(bubble, 2));
  p.setBrush(QColor(200, 225, 255));
  p.drawPath(bubble);

  const QImage letter = InkGlyph('i', PixelFont("Liberation Serif", 30, true), QColor(0, 70, 200));
  DrawCentred(p, letter, 25.0, 20.0);
  return img;
}

// A warning sign: a yellow triangle with a dark rim, holding a black "!".
QImage IncorrectPicture() {
  QImage img(kVerdictSize, kVerdictSize, QImage::Format_RGB32);
  img.fill(kDialogGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  // Symmetric about x = 25, the line between the two middle pixel columns.
  QPainterPath core;
  core.addPolygon(QPolygonF({QPointF(25, 7), QPointF(44, 43), QPointF(6, 43)}));
  core.closeSubpath();

  p.setBrush(QColor(48, 40, 16));
  p.drawPath(Grown(core, 4));
  p.setBrush(QColor(255, 210, 0));
  p.drawPath(Grown(core, 1.5));

  // Drawn as shapes rather than a font glyph: the glyph's taper comes out one pixel lopsided.
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(23, 19), QPointF(27, 19), QPointF(27, 28), QPointF(26, 33),
                           QPointF(24, 33), QPointF(23, 28)}));
  p.drawRect(QRect(23, 36, 4, 4));
  return img;
}

bool Save(const QImage& img, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (img.save(path, "PNG")) return true;
  std::fprintf(stderr, "kwpictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwpictures <output folder>\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(".")) {
    std::fprintf(stderr, "kwpictures: cannot make %s\n", argv[1]);
    return 1;
  }
  bool ok = Save(GlyphSheet(), dir, "gallery19.png");
  const QString letters = "ABCDE";
  for (int i = 0; i < letters.size(); ++i)
    ok = Save(AnswerLetter(letters[i]), dir, QString("answer%1.png").arg(letters[i].toLower())) && ok;
  ok = Save(CorrectPicture(), dir, "correct.png") && ok;
  ok = Save(IncorrectPicture(), dir, "incorrect.png") && ok;
  return ok ? 0 : 1;
}
