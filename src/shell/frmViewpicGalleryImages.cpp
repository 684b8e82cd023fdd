/*
 * Builds the picture-store viewer and shows one stored picture at a time. cmdDisplay_Click reads
 * the selected source option and the typed number, checks the text with IsNumberText and the value
 * against the store's first and last index, then keeps the picture and its denser versions in
 * shown_ and shownDensities_. It sizes both scroll bars to the part of the picture that does not
 * fit in pic1. Every later bar move redraws through DrawVisiblePart, which copies only the visible
 * rectangle from each density. The size label is filled from PictureSizeText.
 */
#include "shell/frmViewpicGalleryImages.h"

#include "display/PictureStore.h"
#include "platform/FormKit.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "shell/Dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace shell {

namespace {

using display::PictureStoreId;

constexpr long kPictureGround = platform::kPaleGray;
// Entry 0 of both tables is empty, so the option numbers 1..3 index them directly; a 0 from
// SelectedSource is caught before either table is read.
const char* const kSourceNames[] = {"", "frmHoldPictures", "frmExpImages - picExp()", "frmExpImages - picHdg()"};
const PictureStoreId kSourceStores[] = {PictureStoreId::Gallery, PictureStoreId::Gallery, PictureStoreId::Exp,
                                        PictureStoreId::Hdg};

// Its labels are one line, centred on their height.
constexpr platform::LabelStyle kLine{.bold = true, .align = Qt::AlignLeft | Qt::AlignVCenter, .wrap = false};

// True when the text, blanks aside (the number reader skips them), is one number and nothing
// else: "12", "-3", "2.5", "1e1", "&H13". Anything that would read as a stray 0 is refused.
bool IsNumberText(const std::string& raw) {
  std::string t;
  for (char c : raw)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
  if (t.empty()) return false;
  // Advances i past every accepted character and returns true only when at least one was taken, so
  // a caller can tell an empty run from a consumed one.
  auto digitsWhile = [&](size_t& i, auto accept) {
    const size_t from = i;
    while (i < t.size() && accept(static_cast<unsigned char>(t[i]))) ++i;
    return i > from;
  };
  size_t i = 0;
  if (t[0] == '&') {
    // An ampersand form needs a kind letter or digit plus at least one more digit, so "&H" or "&7"
    // alone is refused.
    if (t.size() < 3) return false;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(t[1])));
    i = 2;
    if (kind == 'H') return digitsWhile(i, [](unsigned char c) { return std::isxdigit(c) != 0; }) && i == t.size();
    // Without an O, the octal digits start right after the ampersand: "&17" and "&O17" both pass,
    // and "&X1" fails on the X.
    if (kind != 'O') i = 1;
    return digitsWhile(i, [](unsigned char c) { return c >= '0' && c <= '7'; }) && i == t.size();
  }
  // An optional sign, then an integer part and/or a fraction; "-.5" passes because the fraction
  // digits count, while "." alone fails below.
  if (t[i] == '+' || t[i] == '-') ++i;
  const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
  bool digits = digitsWhile(i, isDigit);
  if (i < t.size() && t[i] == '.') {
    ++i;
    digits = digitsWhile(i, isDigit) || digits;
  }
  if (!digits) return false;
  // The exponent letter may be E or D, with an optional sign, and must be followed by a digit:
  // "1e+2" passes, "1e" fails.
  if (i < t.size() && std::strchr("eEdD", t[i])) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digitsWhile(i, isDigit)) return false;
  }
  // Anything left over refuses the text, e.g. "12a" or "1.2.3".
  return i == t.size();
}

}  // namespace

int ApproximatePixels(int pixels) {
  // Pixels go to HIMETRIC at 96 dpi, rounded half to even, then are divided by 26.46 and floored.
  // For 3 px: 79.375 rounds to 79, and 79 / 26.46 ≈ 2.99 floors to 2.
  const long long himetric = platform::CLngHalfEven(pixels * 2540.0 / 96.0);
  return static_cast<int>(std::floor(static_cast<double>(himetric) / 26.46));
}

std::string PictureSizeText(int widthPx, int heightPx) {
  return std::to_string(ApproximatePixels(widthPx)) + ", " + std::to_string(ApproximatePixels(heightPx));
}

FrmViewpicGalleryImages::FrmViewpicGalleryImages(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmViewpicGalleryImages");
  setWindowTitle("Form1");
  setModal(true);

  fraSource = new QGroupBox("Source", this);
  fraSource->setObjectName("fraSource");
  platform::SetBounds(fraSource, {240, 120, 3615, 1455});
  platform::ApplyFont(fraSource, "MS Sans Serif", 8.25, true);
  platform::ReadTitleWithOptions(fraSource);
  for (int i = 1; i <= 3; ++i) {
    auto* o = new QRadioButton(kSourceNames[i], fraSource);
    o->setObjectName(QString("optSource%1").arg(i));
    // The options are stacked 360 apart from 300 down: 300, 660 and 1020.
    platform::SetBounds(o, {120, 300.0 + 360 * (i - 1), 3360, 315});
    platform::ApplyFont(o, "MS Sans Serif", 8.25, true);
    optSource[static_cast<size_t>(i)] = o;
  }
  // With the first option checked from the start, SelectedSource returns 1 until another is
  // picked.
  optSource[1]->setChecked(true);

  lblImageNumber = platform::NewLabel(this, "lblImageNumber", "Enter Image Number", {4200, 240, 2295, 255}, kLine);
  txtImageNumber = new QLineEdit(this);
  txtImageNumber->setObjectName("txtImageNumber");
  platform::SetBounds(txtImageNumber, {4200, 540, 1095, 375});
  platform::ApplyFont(txtImageNumber, "MS Sans Serif", 9.75, true);

  // Display is the default button, so Enter in the number box runs cmdDisplay_Click.
  cmdDisplay = platform::NewButton(this, "cmdDisplay", "Display Image", {5520, 480, 1695, 495},
                                   {.bold = true, .autoDefault = true, .isDefault = true});
  QObject::connect(cmdDisplay, &QPushButton::clicked, this, [this] { cmdDisplay_Click(); });

  pic1 = platform::NewBox(this, "pic1", {240, 1800, 6975, 3735}, {.back = kPictureGround});

  // The scroll bars move a picture larger than the box under it.
  vsbPicture = new QScrollBar(Qt::Vertical, this);
  vsbPicture->setObjectName("vsbPicture");
  platform::SetBounds(vsbPicture, {7215, 1800, 255, 3735});
  hsbPicture = new QScrollBar(Qt::Horizontal, this);
  hsbPicture->setObjectName("hsbPicture");
  platform::SetBounds(hsbPicture, {240, 5535, 6975, 255});
  for (QScrollBar* bar : {vsbPicture, hsbPicture}) {
    // The bars stay empty and disabled until a picture is shown; until then DrawVisiblePart
    // returns at once because shown_ is null.
    bar->setRange(0, 0);
    bar->setEnabled(false);
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { DrawVisiblePart(); });
  }

  lblImageSize =
      platform::NewLabel(this, "lblImageSize", "Image Width, Height (approx.)", {240, 6000, 2775, 255}, kLine);
  lblImageInfo = platform::NewLabel(this, "lblImageInfo", "", {3060, 6000, 1575, 255}, kLine);

  cmdExit = platform::NewButton(this, "cmdExit", "Exit", {5880, 5940, 1335, 495}, {.bold = true});
  QObject::connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

  platform::PlaceForm(this, 7710, 6600);
}

int FrmViewpicGalleryImages::SelectedSource() const {
  for (int i = 1; i <= 3; ++i)
    if (optSource[static_cast<size_t>(i)]->isChecked()) return i;
  return 0;
}

void FrmViewpicGalleryImages::cmdDisplay_Click() {
  const std::string text = platform::Encode1252(txtImageNumber->text());
  const int source = SelectedSource();
  if (source == 0) {
    platform::MsgBox("Select a source");
    return;
  }
  const PictureStoreId store = kSourceStores[source];
  const int first = display::FirstIndex(store), last = display::LastIndex(store);
  const std::string range = "Enter a number from " + std::to_string(first) + " to " + std::to_string(last) + ".";
  const std::string name = kSourceNames[source];
  // Blank text gets its own message; any other refused text is quoted back as typed.
  if (!IsNumberText(text)) {
    platform::MsgBox(platform::Trim(text).empty() ? "No image number was entered.\r\n" + range
                                                  : "\"" + text + "\" is not a picture number.\r\n" + range);
    return;
  }
  const double v = platform::Val(text);
  // Checked before rounding, so that no typed number can overflow the conversion.
  const int n = std::fabs(v) < 1e6 ? platform::CInt(v) : (v < 0 ? first - 1 : last + 1);
  // A number too large in magnitude arrives here as first - 1 or last + 1, so it gets the
  // out-of-range message with the trimmed text.
  if (n < first || n > last) {
    platform::MsgBox(name + " has no picture number " + platform::Trim(text) + ".\r\n" + range);
    return;
  }
  const QImage& picture = display::StoredPicture(store, n);
  // On a failed load the previous picture, bars and label stay as they were.
  if (picture.isNull()) {
    platform::MsgBox("Picture number " + std::to_string(n) + " of " + name + " could not be loaded.");
    return;
  }
  shown_ = picture;
  shownDensities_ = display::StoredPictures(store, n);
  // Signals are blocked so that no redraw runs while one bar still holds a value for the previous
  // picture; the single DrawVisiblePart below draws once both are reset.
  const QSignalBlocker h(hsbPicture), w(vsbPicture);
  // The range is the overflow beyond the box: a 1000-px-wide picture in a 600-px-wide box gives
  // 0..400, and a narrower picture gives 0, which disables the bar.
  hsbPicture->setRange(0, std::max(0, shown_.width() - pic1->InnerWidthPx()));
  vsbPicture->setRange(0, std::max(0, shown_.height() - pic1->InnerHeightPx()));
  for (QScrollBar* bar : {hsbPicture, vsbPicture}) {
    bar->setValue(0);
    bar->setEnabled(bar->maximum() > 0);
    bar->setPageStep(bar == hsbPicture ? pic1->InnerWidthPx() : pic1->InnerHeightPx());
    bar->setSingleStep(16);
  }
  DrawVisiblePart();
  lblImageInfo->setText(QString::fromStdString(PictureSizeText(shown_.width(), shown_.height())));
}

void FrmViewpicGalleryImages::DrawVisiblePart() {
  if (shown_.isNull()) return;
  const int x = hsbPicture->value(), y = vsbPicture->value();
  // Clipped to both what is left of the picture and the box; at the bar's maximum, x is width
  // minus the box width, so w equals the box width.
  const int w = std::min(shown_.width() - x, pic1->InnerWidthPx());
  const int h = std::min(shown_.height() - y, pic1->InnerHeightPx());
  platform::PictureSet part;
  for (const QImage& p : shownDensities_) {
    // Each density is cut at scaled coordinates: at ratio 2, (x, y, w, h) becomes (2x, 2y, 2w,
    // 2h), so every version shows the same logical part.
    const int d = static_cast<int>(std::lround(p.devicePixelRatio()));
    part.push_back(p.copy(x * d, y * d, w * d, h * d));
  }
  pic1->SetPicture(std::move(part));
  pic1->Refresh();
}

// accept ends the exec in ShowPictureStoreViewer.
void FrmViewpicGalleryImages::cmdExit_Click() { accept(); }

void ShowPictureStoreViewer() {
  FrmViewpicGalleryImages f;
  f.exec();
}

}  // namespace shell
