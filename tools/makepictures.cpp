// Draws the engine's stored pictures: the glyph sheet (gallery19.png), the five answer-box
// letter pictures (answera.png .. answere.png), the verdict dialog's two pictures
// (correct.png, incorrect.png), the splash form's logo (logo.png), and the screen warning's
// triangle (dpialert.png) and its three pictures of instructions (dpixp.png, dpivista.png,
// dpiwin7.png); and the two picture stores' other pictures (gallery00.png .. gallery26.png,
// hdg01.png .. hdg05.png, exp01.png .. exp31.png), drawn in GalleryArt.cpp and ExplanationArt.cpp.
// Each also at twice the density (name@2x.png), and the small ones at three times (name@3x.png),
// for screens that draw more than one pixel to a pixel.
//   QT_QPA_PLATFORM=offscreen kwpictures <output folder>
// Every shape and every letter is drawn without antialiasing, so a rebuild gives the same pixels.
#include "ArtText.h"
#include "Artwork.h"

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
#include <vector>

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
  QImage img = art::Canvas(kSheetW, kSheetH, Qt::white);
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
    const QString text =
        QString("%1 / %2 / %3").arg(kRowFirstCode[0] + col).arg(kRowFirstCode[1] + col).arg(kRowFirstCode[2] + col);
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
    p.drawText(QRect(kGridRight + 84, y, kSheetW - kGridRight - 86, kCellH), Qt::AlignLeft | Qt::AlignVCenter,
               band.name);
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
  QImage img = art::Canvas(kW, kH, QColor(128, 255, 255));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  // The square spans x 100..133 and y 0..32; its middle is (117, 16.5).
  const double cx = kSquareX + 17.0, cy = kH / 2.0;
  p.setBrush(QColor(32, 32, 32));
  p.drawEllipse(QRectF(cx - kDisc / 2.0, cy - kDisc / 2.0, kDisc, kDisc));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(cx - kDisc / 2.0 + 1, cy - kDisc / 2.0 + 1, kDisc - 2, kDisc - 2));

  QImage scratch = art::Canvas(40, 40, Qt::white);
  {
    QPainter s(&scratch);
    s.setFont(PixelFont("Liberation Sans", 27, true));
    s.setPen(Qt::black);
    s.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QString(letter));
  }
  // Centred in the pixels of the density drawn at.
  const int d = art::Density();
  const QRect ink = InkBounds(scratch);
  const int left = static_cast<int>(cx * d - ink.width() / 2.0);
  const int top = static_cast<int>(cy * d - ink.height() / 2.0 + 0.5);
  p.drawImage(QPointF(static_cast<double>(left) / d, static_cast<double>(top) / d), scratch.copy(ink));
  return img;
}

// The verdict pictures sit on the dialog's own ground colour, so their corners blend in. They are
// as large as the dialog's picture box, so they show whole in it.
constexpr int kVerdictWidth = 44, kVerdictHeight = 50;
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

// Text in `ink`, cropped to its painted pixels, so it can be centred on its ink.
QImage InkGlyphs(const QString& text, const QFont& font, const QColor& ink) {
  QImage scratch = art::Canvas(200, 60, Qt::transparent, QImage::Format_ARGB32);
  {
    QPainter s(&scratch);
    s.setFont(font);
    s.setPen(ink);
    s.drawText(QRect(0, 0, 200, 60), Qt::AlignCenter, text);
  }
  QRect box;
  for (int y = 0; y < scratch.height(); ++y)
    for (int x = 0; x < scratch.width(); ++x)
      if (scratch.pixelColor(x, y).alpha() != 0) box |= QRect(x, y, 1, 1);
  return scratch.copy(box);
}

QImage InkGlyph(QChar glyph, const QFont& font, const QColor& ink) { return InkGlyphs(QString(glyph), font, ink); }

void DrawCentred(QPainter& p, const QImage& glyph, double cx, double cy) {
  const double d = glyph.devicePixelRatio();
  const int left = static_cast<int>(cx * d - glyph.width() / 2.0 + 0.5);
  const int top = static_cast<int>(cy * d - glyph.height() / 2.0 + 0.5);
  p.drawImage(QPointF(left / d, top / d), glyph);
}

// An information bubble: a light-blue rounded bubble with a tail, holding a blue "i".
QImage CorrectPicture() {
  QImage img = art::Canvas(kVerdictWidth, kVerdictHeight, kDialogGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  QPainterPath body;
  body.addRoundedRect(QRectF(4, 5, 36, 30), 9, 9);
  QPainterPath tail;
  tail.addPolygon(QPolygonF({QPointF(10, 30), QPointF(21, 30), QPointF(7, 44)}));
  tail.closeSubpath();
  const QPainterPath bubble = body.united(tail).simplified();

  p.setBrush(QColor(30, 90, 190));
  p.drawPath(Grown(bubble, 2));
  p.setBrush(QColor(200, 225, 255));
  p.drawPath(bubble);

  const QImage letter = InkGlyph('i', PixelFont("Liberation Serif", 30, true), QColor(0, 70, 200));
  DrawCentred(p, letter, 22.0, 20.0);
  return img;
}

// A warning sign: a yellow triangle with a dark rim, holding a black "!".
QImage IncorrectPicture() {
  QImage img = art::Canvas(kVerdictWidth, kVerdictHeight, kDialogGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  // Symmetric about x = 22, the line between the two middle pixel columns.
  QPainterPath core;
  core.addPolygon(QPolygonF({QPointF(22, 8), QPointF(38, 43), QPointF(6, 43)}));
  core.closeSubpath();

  p.setBrush(QColor(48, 40, 16));
  p.drawPath(Grown(core, 4));
  p.setBrush(QColor(255, 210, 0));
  p.drawPath(Grown(core, 1.5));

  // Drawn as shapes rather than a font glyph: the glyph's taper comes out one pixel lopsided.
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF(
      {QPointF(20, 19), QPointF(24, 19), QPointF(24, 28), QPointF(23, 33), QPointF(21, 33), QPointF(20, 28)}));
  p.drawRect(QRect(20, 36, 4, 4));
  return img;
}

// The splash form's emblem: an open book under the letters "K/W" on a navy disc with a gold
// rim, on the splash form's own ground.
QImage LogoPicture() {
  constexpr int kW = 133, kH = 128;
  const QColor ground(207, 213, 237);
  const QColor navy(24, 44, 112);
  const QColor gold(232, 184, 48);
  QImage img = art::Canvas(kW, kH, ground);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  const QRectF disc(4, 2, 124, 124);
  p.setBrush(gold);
  p.drawEllipse(disc);
  p.setBrush(navy);
  p.drawEllipse(disc.adjusted(4, 4, -4, -4));

  const QImage letters = InkGlyphs("K/W", PixelFont("Liberation Serif", 30, true), gold);
  DrawCentred(p, letters, 66.0, 40.0);

  // The book: two pages rising from the spine, each with a few ruled lines.
  const QPolygonF left(
      {QPointF(64, 68), QPointF(64, 102), QPointF(44, 96), QPointF(25, 100), QPointF(25, 66), QPointF(44, 62)});
  const QPolygonF right(
      {QPointF(68, 68), QPointF(68, 102), QPointF(88, 96), QPointF(107, 100), QPointF(107, 66), QPointF(88, 62)});
  p.setBrush(gold);
  p.drawRect(QRect(22, 100, 89, 5));  // the cover under the pages
  p.setBrush(Qt::white);
  p.drawPolygon(left);
  p.drawPolygon(right);
  p.setBrush(navy);
  p.drawRect(QRect(65, 66, 2, 38));  // the spine
  for (int i = 0; i < 4; ++i) {
    const int y = 72 + 7 * i;
    p.fillRect(QRect(31, y, 27, 1), QColor(120, 130, 170));
    p.fillRect(QRect(74, y, 27, 1), QColor(120, 130, 170));
  }
  return img;
}

// The screen warning's sign: a yellow triangle with a dark rim holding a black "!", on the
// dialog's ground.
QImage DpiAlertPicture() {
  constexpr int kW = 60, kH = 63;
  QImage img = art::Canvas(kW, kH, kDialogGround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);

  // Symmetric about x = 30, the line between the two middle pixel columns.
  QPainterPath core;
  core.addPolygon(QPolygonF({QPointF(30, 8), QPointF(53, 53), QPointF(7, 53)}));
  core.closeSubpath();
  p.setBrush(QColor(48, 40, 16));
  p.drawPath(Grown(core, 5));
  p.setBrush(QColor(255, 214, 0));
  p.drawPath(Grown(core, 2));

  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF(
      {QPointF(27, 22), QPointF(33, 22), QPointF(33, 33), QPointF(32, 40), QPointF(28, 40), QPointF(27, 33)}));
  p.drawRect(QRect(27, 44, 6, 5));
  return img;
}

// One paragraph of the instruction pictures; a numbered step hangs its number to the left.
struct Paragraph {
  const char* number;
  const char* text;
};

struct Instructions {
  const char* heading;
  int height;
  std::vector<Paragraph> steps;
};

const char* const kIntroWording =
    "You don't want to be running one of the Numbrook programs when you perform these steps.  "
    "You should be looking at the Windows Desktop.";
const char* const kNoteWording =
    "NOTE - After you have re-started your PC,  please try running the Numbrook program again.  "
    "It should run successfully.";

// The printed wording set in a serif face, black on white inside a black frame.
QImage InstructionPicture(const Instructions& what) {
  constexpr int kW = 616, kMargin = 14, kHang = 22, kGap = 7;
  QImage img = art::Canvas(kW, what.height, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.fillRect(QRect(0, 0, kW, 2), Qt::black);
  p.fillRect(QRect(0, what.height - 2, kW, 2), Qt::black);
  p.fillRect(QRect(0, 0, 2, what.height), Qt::black);
  p.fillRect(QRect(kW - 2, 0, 2, what.height), Qt::black);
  p.setPen(Qt::black);

  const QFont heading = PixelFont("Liberation Serif", 22, true);
  p.setFont(heading);
  p.drawText(QRect(0, 8, kW, 28), Qt::AlignHCenter | Qt::AlignTop, what.heading);

  const QFont body = PixelFont("Liberation Serif", 16, false);
  p.setFont(body);
  int y = 42;
  auto paragraph = [&](const char* number, const char* text) {
    const int left = kMargin + (number ? kHang : 0);
    const QRect room(left, y, kW - kMargin - left, what.height - y);
    if (number) p.drawText(QRect(kMargin, y, kHang, 20), Qt::AlignLeft | Qt::AlignTop, number);
    const QRect used = p.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    p.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    y = used.bottom() + 1 + kGap;
  };
  paragraph(nullptr, kIntroWording);
  for (const Paragraph& step : what.steps) paragraph(step.number, step.text);
  paragraph(nullptr, kNoteWording);
  if (y - kGap > what.height - 6)
    std::fprintf(stderr, "kwpictures: the %s instructions run past the frame\n", what.heading);
  return img;
}

const std::array<Instructions, 3> kInstructionPictures = {{
    {"Windows XP",
     250,
     {{"1.", "Right click on the Desktop, and select \"Properties\" from the choices shown."},
      {"2.", "In the window that appears, click the \"Settings\" tab.  Then click \"Advanced\"."},
      {"3.", "Look for \"DPI Setting\".  Change the DPI setting to Normal size (96 DPI)."},
      {"4.", "Click \"OK\".  You should then re-start your PC."}}},
    {"Windows Vista",
     249,
     {{"1.", "Right click on the Desktop, and select \"Personalize\" from the choices shown."},
      {"2.", "In the Personalization window, go to the left pane and click on \"Adjust font size (DPI)\"."},
      {"3.", "Click \"Default size (96 DPI)\"."},
      {"4.", "Click \"OK\".  You should then re-start your PC."}}},
    {"Windows 7",
     250,
     {{"1.", "Right click on the Desktop, and select \"Screen Resolution\" from the choices shown."},
      {"2.",
       "In the window that appears, click the choice that says \"Make text and other items larger or "
       "smaller\".  Then, click the choice \"Smaller\", and then click \"Apply\".  You should then re-start "
       "your PC."}}},
}};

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
  bool ok = true;
  // Every picture at density 1 and 2; the small ones of the engine and the dialogs also at 3.
  for (const int density : {1, 2, 3}) {
    art::SetDensity(density);
    const QString at = density == 1 ? QString() : QString("@%1x").arg(density);
    auto save = [&](const QImage& img, const QString& name) { ok = Save(img, dir, name + at + ".png") && ok; };
    save(GlyphSheet(), "gallery19");
    const QString letters = "ABCDE";
    for (int i = 0; i < letters.size(); ++i)
      save(AnswerLetter(letters[i]), QString("answer%1").arg(letters[i].toLower()));
    save(CorrectPicture(), "correct");
    save(IncorrectPicture(), "incorrect");
    save(LogoPicture(), "logo");
    save(DpiAlertPicture(), "dpialert");
    const char* const instructionFiles[] = {"dpixp", "dpivista", "dpiwin7"};
    for (size_t i = 0; i < kInstructionPictures.size(); ++i)
      save(InstructionPicture(kInstructionPictures[i]), instructionFiles[i]);
    if (density > 2) continue;
    auto number = [](int i) { return QString("%1").arg(i, 2, 10, QChar('0')); };
    for (int i = 0; i <= 26; ++i)
      if (i != 19) save(art::GalleryPicture(i), "gallery" + number(i));
    for (int i = 1; i <= 5; ++i) save(art::HeadingPicture(i), "hdg" + number(i));
    for (int i = 1; i <= 31; ++i) save(art::ExplanationPicture(i), "exp" + number(i));
  }
  // A page whose text runs past its edges is clipped: the rebuild fails until it is fixed.
  return ok && art::Overflows() == 0 ? 0 : 1;
}
