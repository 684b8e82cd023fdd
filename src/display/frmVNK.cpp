#include "display/frmVNK.h"

#include "display/DisplayState.h"
#include "display/PictureStore.h"
#include "platform/AccessibleNews.h"
#include "platform/AccessibleUpdates.h"
#include "platform/Desktop.h"
#include "platform/FormKit.h"
#include "platform/Palette.h"
#include "platform/ScreenFit.h"
#include "platform/Text.h"
#include "platform/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace display {

using namespace platform::palette;
using platform::NewBox;
using platform::NewButton;
using platform::NewLabel;
using platform::ScaleMode;

namespace {

FrmVNK* gForm = nullptr;

// The form's own font: a box placed on the form without a font of its own takes it (a box inside
// another takes that box's).
constexpr const char* kFormFont = "Courier New";
constexpr double kFormFontSize = 14.25;

// Children of the pixel-scaled lesson panel take their design twips as pixels.
constexpr double P(double twips) { return twips / 15.0; }

std::string Numbered(const char* name, int i) { return name + std::to_string(i); }

}  // namespace

FrmVNK::FrmVNK() {
  setObjectName("frmVNK");
  QWidget* c = Client();
  SetCaption("Kestrel/Wendle Math");
  SetFormBounds(0, 0, kFrmVNKWidth, kFrmVNKHeight);

  pnlLesson = NewBox(c, "pnlLesson", {120, 0, 9375, 5875},
                     {.back = kBlue, .fore = kWhite, .font = "Arial", .points = 18, .bold = true});

  picExpWindowHeading = NewBox(pnlLesson, "picExpWindowHeading", {P(6240), P(2760), P(1575), P(375)}, {.shown = false});
  picExpWindowMain =
      NewBox(pnlLesson, "picExpWindowMain", {P(6240), P(3240), P(1575), P(975)}, {.back = kPaleCyan, .shown = false});
  picExpWindowScrolling = NewBox(picExpWindowMain, "picExpWindowScrolling", {P(360), P(120), P(1095), P(375)},
                                 {.border = 0, .back = kPaleCyan, .shown = false});
  picGraphExp = NewBox(picExpWindowScrolling, "picGraphExp", {P(1500), P(1500), P(750), P(750)},
                       {.font = "MS Sans Serif", .points = 9.75, .bold = true, .shown = false});
  vScrollExpWindow = new QScrollBar(Qt::Vertical, pnlLesson);
  vScrollExpWindow->setObjectName("vScrollExpWindow");
  platform::SetBounds(vScrollExpWindow, {P(7920), P(3240), P(255), P(975)});
  vScrollExpWindow->setVisible(false);
  QObject::connect(vScrollExpWindow, &QScrollBar::valueChanged, this, [this](int v) {
    if (onScrollChange) onScrollChange(v);
    AnnounceScrolledLines(v);
  });
  // The keys scroll the page wherever the focus is in the form (the window's key filter, showEvent),
  // and only while it can scroll; the wheel over the page or its bar moves a text line.
  for (QWidget* w :
       std::initializer_list<QWidget*>{vScrollExpWindow, picExpWindowMain, picExpWindowScrolling, picGraphExp})
    w->installEventFilter(this);

  const double answerLeft[6] = {0, 3480, 4440, 4920, 5400, 5880};
  const double answerWidth[6] = {0, 735, 375, 375, 375, 1575};
  for (int i = 1; i <= 5; ++i) {
    picAnswer[i] = NewBox(c, Numbered("picAnswer", i).c_str(), {answerLeft[i], 6840, answerWidth[i], 615},
                          {.back = kLightCyan, .font = "Courier New", .points = 20.25, .bold = true, .shown = false});
    picAnswer[i]->SetPicture(AnswerLetterPictures(i));
    picAnswer[i]->SetPresentation(platform::Surface::Presentation::Choice,
                                  std::string(1, static_cast<char>('A' + i - 1)));
    picAnswer[i]->onClick = [this, i] {
      if (onAnswerClick) onAnswerClick(i);
    };
    // Tab reaches a box, a click never focuses one.
    picAnswer[i]->setFocusPolicy(Qt::TabFocus);
    picAnswer[i]->installEventFilter(this);
  }

  picGraph = NewBox(c, "picGraph", {720, 720, 735, 615},
                    {.scale = ScaleMode::Twips, .font = "MS Sans Serif", .points = 9.75, .bold = true});
  for (int i = 1; i <= 5; ++i)
    picGraph2D[i] =
        NewBox(c, Numbered("picGraph2D", i).c_str(), {9600, 360.0 * i, 795, 255},
               {.scale = ScaleMode::Twips, .font = "MS Sans Serif", .points = 8.25, .bold = true, .shown = false});
  const platform::Bounds galleryPlace[3] = {{}, {250, 600, 135, 100}, {360, 1560, 135, 225}};
  for (int i = 1; i <= 2; ++i)
    picGalleryImage[i] = NewBox(c, Numbered("picGalleryImage", i).c_str(), galleryPlace[i],
                                {.scale = ScaleMode::Twips,
                                 .back = kBlue,
                                 .font = kFormFont,
                                 .points = kFormFontSize,
                                 .bold = true,
                                 .autoSize = true,
                                 .shown = false});

  cmdProceed = NewButton(c, "cmdProceed", "Click to Proceed", {5200, 9200, 2500, 500}, {.points = 12, .bold = true});
  cmdProceed->setVisible(false);
  // On a screen too small for the form, the way on from an explanation stays in view below the page
  // while it waits.
  platform::KeepInView(cmdProceed);
  QObject::connect(cmdProceed, &QPushButton::clicked, this, [this] {
    if (onProceedClick) onProceedClick();
  });

  lblPracticeResults = NewLabel(c, "lblPracticeResults", "", {9480, 7680, 150, 360},
                                {.points = 12, .bold = true, .border = true, .back = kWhite, .fore = kRed});
  lblPracticeResults->setVisible(false);

  lblSelectBest = NewLabel(c, "lblSelectBest", "", {65, 3500, 1300, 2000},
                           {.font = "Arial",
                            .points = 12,
                            .bold = true,
                            .align = Qt::AlignHCenter | Qt::AlignTop,
                            .wrap = false,
                            .border = true,
                            .back = kPaleYellow,
                            .fore = kBlue});
  lblSelectBest->setVisible(false);

  // The buttons and the label below are never shown, so they are placed nowhere.
  for (int i = 1; i <= 5; ++i) {
    cmdAnswer[i] = NewButton(c, Numbered("cmdAnswer", i).c_str(), std::string(1, static_cast<char>('A' + i - 1)), {});
    cmdAnswer[i]->setVisible(false);
    picLetter[i] = NewBox(pnlLesson, Numbered("picLetter", i).c_str(), {0, 0, 32, 32},
                          {.border = 0, .back = kBlue, .shown = false});
    picAnswerBox[i] =
        NewBox(pnlLesson, Numbered("picAnswerBox", i).c_str(), {P(720), P(2040 + 720.0 * (i - 1)), P(1575), P(495)},
               {.back = kLightCyan, .font = "Courier New", .points = 20.25, .bold = true, .shown = false});
  }
  cmdExpNavigate[1] = NewButton(c, "cmdExpNavigate1", "See More", {});
  cmdExpNavigate[2] = NewButton(c, "cmdExpNavigate2", "Stop", {});
  cmdExpNavigate[1]->setVisible(false);
  cmdExpNavigate[2]->setVisible(false);
  PicGraph2 =
      NewBox(c, "PicGraph2", {720, 720, 735, 615},
             {.scale = ScaleMode::Twips, .font = kFormFont, .points = kFormFontSize, .bold = true, .shown = false});
  picHeading = NewBox(c, "picHeading", {720, 120, 735, 375},
                      {.font = kFormFont, .points = kFormFontSize, .bold = true, .shown = false});
  lblSelect = NewLabel(c, "lblSelect", "", {});
  lblSelect->setVisible(false);

  // What a screen reader reads: the question and the explanation as text, the figures by what
  // they are and their labels; the answer boxes are choices (above).
  // Each is read under its own heading ("Problem type 4", "Explanation of problem type 4"), and with
  // no description: a reader would say that after every page as a word of its own.
  pnlLesson->SetPresentation(platform::Surface::Presentation::Text);
  picExpWindowHeading->SetPresentation(platform::Surface::Presentation::Text);
  picExpWindowScrolling->SetPresentation(platform::Surface::Presentation::Text);
  // A screen reader speaks what takes the focus: the question as it is posed and each explanation
  // page as it is shown take it (AnnounceFrmVNK). Tab and Shift+Tab reach them again; a click never
  // focuses them.
  for (platform::Surface* text : {pnlLesson, picExpWindowScrolling}) text->setFocusPolicy(Qt::TabFocus);
  for (platform::Surface* figure : {picGraph, picGraphExp, picGalleryImage[1], picGalleryImage[2]})
    figure->SetPresentation(platform::Surface::Presentation::Figure);
  for (int i = 1; i <= 5; ++i) picGraph2D[i]->SetPresentation(platform::Surface::Presentation::Figure);

  mnuFile = MenuBar()->addMenu("&File");
  mnuFileExit = mnuFile->addAction("E&xit");
  QObject::connect(mnuFileExit, &QAction::triggered, this, [this] {
    if (onFileExit) onFileExit();
  });
  mnuHelp = MenuBar()->addMenu("&Help");
  // Keep the controls placed in twips where the menu bar pushed the client area down.
  SetFormBounds(Left(), Top(), Width(), Height());
}

FrmVNK::~FrmVNK() {
  if (gForm == this) gForm = nullptr;
}

void FrmVNK::closeEvent(QCloseEvent* e) {
  // The cycle decides what closing the window does; it never leaves a module polling a hidden
  // form.
  if (onClose) {
    e->ignore();
    onClose();
    return;
  }
  QWidget::closeEvent(e);
}

namespace {

// The box a key names: A-E, or 1-5 (the boxes of index-answer types answer by number).
int AnswerBoxOfKey(const QKeyEvent& e) {
  if (e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return 0;
  const int k = e.key();
  if (k >= Qt::Key_A && k <= Qt::Key_E) return k - Qt::Key_A + 1;
  if (k >= Qt::Key_1 && k <= Qt::Key_5) return k - Qt::Key_1 + 1;
  return 0;
}

bool IsSpace(const QKeyEvent& e) { return e.key() == Qt::Key_Space && e.modifiers() == Qt::NoModifier; }

// The way an arrow key points on the screen; (0, 0) for any other key.
QPoint ArrowDirection(const QKeyEvent& e) {
  if (e.modifiers() & ~Qt::KeypadModifier) return {};
  switch (e.key()) {
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Down: return {0, 1};
    case Qt::Key_Up: return {0, -1};
    default: return {};
  }
}

}  // namespace

bool FrmVNK::AnswerBoxShown(int i) const { return i >= 1 && i <= 5 && picAnswer[static_cast<size_t>(i)]->isVisible(); }

int FrmVNK::FocusedAnswerBox() const {
  for (int i = 1; i <= 5; ++i)
    if (AnswerBoxShown(i) && picAnswer[static_cast<size_t>(i)]->hasFocus()) return i;
  return 0;
}

int FrmVNK::NextShownAnswerBox(int from, int step) const {
  int i = from;
  for (int n = 0; n < 5; ++n) {
    i += step;
    if (i > 5) i = 1;
    if (i < 1) i = 5;
    if (AnswerBoxShown(i)) return i;
  }
  return 0;
}

void FrmVNK::FocusAnswerBox(int i) {
  if (!AnswerBoxShown(i)) return;
  setAttribute(Qt::WA_KeyboardFocusChange);
  picAnswer[static_cast<size_t>(i)]->setFocus(Qt::TabFocusReason);
  picAnswer[static_cast<size_t>(i)]->update();
}

// A key answer goes the way of a click: a box that is not shown takes none.
void FrmVNK::ChooseAnswerBox(int i) {
  if (AnswerBoxShown(i) && picAnswer[static_cast<size_t>(i)]->onClick) picAnswer[static_cast<size_t>(i)]->onClick();
}

// The box an arrow key moves the mark to while the focus is on a box or nowhere (0: the key is
// not for the boxes, or no box lies that way). The boxes are found where they stand: the nearest
// shown box in the arrow's direction, one straight that way before one aside. A box focused
// unseen (the window came up with it) counts as none: the first arrow starts at the first box
// (Left and Up at the last).
int FrmVNK::ArrowTarget(const QKeyEvent& e, int focused, bool marked) const {
  const QPoint way = ArrowDirection(e);
  // From the question (the lesson panel), as from nowhere, an arrow reaches the boxes.
  if (way.isNull() || (focused == 0 && focusWidget() && focusWidget()->isVisible() && focusWidget() != pnlLesson))
    return 0;
  if (!marked || focused == 0) return NextShownAnswerBox(way.x() + way.y() > 0 ? 0 : 6, way.x() + way.y() > 0 ? 1 : -1);
  const QRect from = picAnswer[static_cast<size_t>(focused)]->geometry();
  int best = 0;
  int bestCost = 0;
  for (int i = 1; i <= 5; ++i) {
    if (i == focused || !AnswerBoxShown(i)) continue;
    const QPoint d = picAnswer[static_cast<size_t>(i)]->geometry().center() - from.center();
    const int ahead = d.x() * way.x() + d.y() * way.y();
    const int aside = std::abs(d.x() * way.y() + d.y() * way.x());
    // Boxes of the same row (or column) lie level, not ahead.
    const int level = (way.x() != 0 ? from.width() : from.height()) / 2;
    if (ahead <= level) continue;
    const int cost = ahead + 2 * aside;
    if (best == 0 || cost < bestCost) best = i, bestCost = cost;
  }
  return best;
}

namespace {

// What a key did or why it did nothing ("no box E"), told to a screen reader at the focus in form.
unsigned gKeyNews = 0;

void TellAtTheFocus(QWidget* form, const QString& text) {
  platform::DropNews(gKeyNews, true);
  if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == form)
    gKeyNews = platform::TellNews(focused, text);
}

}  // namespace

void FrmVNK::keyPressEvent(QKeyEvent* e) {
  // The focused box, once its mark shows.
  const int focused = FocusedAnswerBox();
  const bool marked = focused != 0 && platform::ShowsKeyboardFocus(*picAnswer[static_cast<size_t>(focused)]);
  if (platform::IsEnterKey(*e) && cmdProceed->isVisible()) {
    if (!e->isAutoRepeat()) cmdProceed->click();
  } else if ((platform::IsEnterKey(*e) || IsSpace(*e)) && marked) {
    ChooseAnswerBox(focused);
  } else if (const int box = AnswerBoxOfKey(*e)) {
    // A key naming a box the problem has not: said, while the problem shows boxes.
    if (!AnswerBoxShown(box) && NextShownAnswerBox(0, 1) != 0) {
      const bool letter = e->key() >= Qt::Key_A && e->key() <= Qt::Key_E;
      TellAtTheFocus(this, QStringLiteral("no box ") + QLatin1Char(static_cast<char>((letter ? 'A' : '1') + box - 1)));
    }
    ChooseAnswerBox(box);
  } else if (const int target = ArrowTarget(*e, focused, marked)) {
    FocusAnswerBox(target);
  } else if (marked && !ArrowDirection(*e).isNull()) {
    // No box lies that way: the mark stays where it is, and a screen reader says so.
    TellAtTheFocus(this, QStringLiteral("no box that way"));
  } else {
    Form::keyPressEvent(e);
    return;
  }
  e->accept();
}

void FrmVNK::showEvent(QShowEvent* e) {
  // The scrolling keys are taken as the window gets them, before any control of it: wherever the
  // focus is, they scroll the page. Taken as key presses, not as shortcuts, they reach a screen
  // reader first (the toolkit hands it key presses, never the presses a shortcut took), so it hears
  // them as it hears any other key. A window made anew is watched anew (installing twice is once).
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
  Form::showEvent(e);
}

bool FrmVNK::eventFilter(QObject* watched, QEvent* e) {
  if (watched->isWindowType()) {
    return e->type() == QEvent::KeyPress && watched == windowHandle() && ScrollExplanation(*static_cast<QKeyEvent*>(e));
  }
  if (watched == vScrollExpWindow && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)) {
    wheelAngle_ = 0;
    pageTop_ = 0;
  } else if (e->type() == QEvent::Wheel && vScrollExpWindow->isVisible()) {
    auto* wheel = static_cast<QWheelEvent*>(e);
    const int angle = wheel->angleDelta().y();
    if (angle == 0) return false;
    // A notch of a common wheel is 120; finer wheels add up to a line.
    wheelAngle_ += angle;
    const int lines = wheelAngle_ / 120;
    wheelAngle_ -= lines * 120;
    ScrollTo(vScrollExpWindow->value() - lines * gExpLineHeight);
    return true;
  } else if (e->type() == QEvent::KeyPress && TabIntoBoxes(watched, *static_cast<QKeyEvent*>(e))) {
    return true;
  }
  return platform::Form::eventFilter(watched, e);
}

// The first Tab into the boxes starts at the first box (Shift+Tab at the last), even when the
// window came up with a box focused unseen; whether the key was taken.
bool FrmVNK::TabIntoBoxes(QObject* watched, const QKeyEvent& k) {
  const bool tab = k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab;
  if (!tab || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const int box = FocusedAnswerBox();
  if (box == 0 || watched != picAnswer[static_cast<size_t>(box)] ||
      platform::ShowsKeyboardFocus(*picAnswer[static_cast<size_t>(box)]))
    return false;
  const bool back = k.key() == Qt::Key_Backtab || (k.modifiers() & Qt::ShiftModifier);
  FocusAnswerBox(NextShownAnswerBox(back ? 6 : 0, back ? -1 : 1));
  return true;
}

bool FrmVNK::ScrollExplanation(const QKeyEvent& k) {
  QScrollBar& bar = *vScrollExpWindow;
  // Only the bare keys (those of the keypad too) while the page can scroll: otherwise they keep
  // their other uses. Held, a key goes on scrolling.
  if (!bar.isVisible() || (k.modifiers() & ~Qt::KeypadModifier)) return false;
  const int line = gExpLineHeight;
  // A page is what the viewport shows, less a line kept in sight.
  const int page = std::max(1, picExpWindowMain->height() / line - 1) * line;
  switch (k.key()) {
    case Qt::Key_PageUp: ScrollTo(bar.value() - page); return true;
    case Qt::Key_PageDown: ScrollTo(bar.value() + page); return true;
    case Qt::Key_Up: ScrollTo(bar.value() - line); return true;
    case Qt::Key_Down: ScrollTo(bar.value() + line); return true;
    case Qt::Key_Home: ScrollTo(bar.minimum()); return true;
    case Qt::Key_End: ScrollTo(bar.maximum()); return true;
    default: return false;
  }
}

void FrmVNK::ScrollTo(int value) {
  byStudent_ = true;
  vScrollExpWindow->setValue(value);
  byStudent_ = false;
}

// A screen reader hears what a scroll brings wholly into view: going down, the text rows below the
// part of the page shown before that lie below what was read (the page was read whole as it was
// shown); going back, every row that comes back into view above it, heard before or not: the student
// went back to hear them.
void FrmVNK::AnnounceScrolledLines(int top) {
  const int before = pageTop_;
  pageTop_ = top;
  if (top == before || !picExpWindowScrolling->isVisible()) return;
  // The rows that start this far below the top of the view end inside it.
  const int rows = picExpWindowMain->InnerHeightPx() - gExpLineHeight + 1;
  const int start = top > before ? std::max(before + rows, top) : top;
  const int from = top > before ? std::max(start, heardTo_) : start;
  const int to = top > before ? top + rows : std::min(before, top + rows);
  // Rows a jump passes over unread stay unheard.
  if (start <= heardTo_) heardTo_ = std::max(heardTo_, to);
  std::string lines;
  for (const std::string& line : picExpWindowScrolling->Transcript().SpokenLines(from, to))
    lines += (lines.empty() ? "" : "\n") + line;
  // Told where the reader is: at the page, or, where the student scrolled it from another control of
  // the form (the keys and the wheel scroll it wherever the focus is), there. A scroll of the program's
  // own is told only at the page: the page takes the focus next, heard whole.
  if (picExpWindowScrolling->hasFocus() || !byStudent_)
    picExpWindowScrolling->AnnounceText(platform::Decode1252(lines));
  else
    TellAtTheFocus(this, platform::Decode1252(lines));
}

namespace {

// The row below the last one the box says (0: it says nothing).
int SpokenBottom(const platform::Surface& box) {
  int bottom = 0;
  for (const platform::Transcript::Spoken& e : box.Transcript().Speech()) bottom = std::max(bottom, e.y + 1);
  for (const auto& line : box.Transcript().PictureWords()) bottom = std::max(bottom, line.y + 1);
  return bottom;
}

}  // namespace

FrmVNK& frmVNK() {
  if (!gForm) gForm = new FrmVNK();
  return *gForm;
}

bool FrmVNKLoaded() { return gForm != nullptr; }

void AnnounceFrmVNK() {
  if (!gForm) return;
  platform::ReleaseShownNews();
  // An explanation page is read under the lesson's heading and what the box above the page shows.
  std::string heading = gForm->pnlLesson->SpokenHeading();
  if (gForm->picExpWindowHeading->isVisible())
    for (const std::string& line : gForm->picExpWindowHeading->Transcript().SpokenLines()) heading += "\n" + line;
  platform::Surface* page = gForm->picExpWindowScrolling;
  page->SetSpokenHeading(heading);
  // The figures a question points at are read with it, after its last line.
  QString figures;
  if (!page->isVisible()) {
    std::vector<platform::Surface*> shown = {gForm->picGraph};
    for (size_t i = 1; i < gForm->picGraph2D.size(); ++i) shown.push_back(gForm->picGraph2D[i]);
    for (size_t i = 1; i < gForm->picGalleryImage.size(); ++i) shown.push_back(gForm->picGalleryImage[i]);
    for (platform::Surface* figure : shown)
      if (figure != nullptr && figure->isVisible()) figures += (figures.isEmpty() ? "" : "\n") + figure->SpokenName();
  }
  gForm->pnlLesson->SetSpokenAfter(figures);
  // The reader speaks a new focus at once, reading the box whole as it comes, and the focus comes
  // to a box drawn whole: of the box about to take it, no news goes before it (a window that is
  // not active yet gives the focus once it is). Where the page kept the focus (the next page, or
  // more of this one), what it shows anew is told as news.
  platform::Surface* read = page->isVisible() ? page : gForm->pnlLesson;
  const bool kept = read->hasFocus();
  QString pageNews;
  for (QWidget* w : gForm->findChildren<QWidget*>())
    if (auto* s = dynamic_cast<platform::Surface*>(w)) {
      const QString added = s->AnnounceSpeech(s != read || kept);
      if (s == page) pageNews = added;
    }
  // The page is read whole as it takes the focus, or what it added is told: all it shows is heard.
  gForm->heardTo_ = page->isVisible() ? SpokenBottom(*page) : 0;
  if (!kept)
    read->setFocus(Qt::OtherFocusReason);
  else if (read == page)
    page->AnnounceText(pageNews);
  // The wait for the window to be active ends where the desktop has given it the focus, even
  // should the toolkit never take it as active: drawn whole, the question or page takes the keys.
  if (!gForm->isActiveWindow()) platform::TakeFocusTheDesktopGives(gForm);
}

void RestFrmVNKFocus() {
  if (gForm && !gForm->isActiveWindow()) gForm->setFocus(Qt::OtherFocusReason);
}

void UnloadFrmVNK() {
  platform::ReleaseShownNews();
  FrmVNK* f = gForm;
  gForm = nullptr;
  delete f;
}

}  // namespace display
