// What every form keeps as the classic desktop did: labels beneath the windowed controls, button
// captions that fit their buttons, texts that fit their labels.
#include "support/AllForms.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Desktop.h"
#include "platform/Form.h"
#include "platform/Geometry.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/Menus.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace desktop_rules_test {

namespace {

// ---- Labels lie beneath windowed controls ----------------------------------------------------

struct Container {
  const char* what;
  std::function<std::unique_ptr<QWidget>()> make;
  std::function<QWidget*(QWidget*)> client;
};

struct Control {
  const char* what;
  std::function<QWidget*(QWidget*)> make;
};

TEST(LabelStacking, ALabelMadeLaterOrRaisedStillLiesBeneathEveryKindOfControl) {
  const Container containers[] = {
      {"form", [] { return std::make_unique<platform::Form>(); },
       [](QWidget* w) { return static_cast<platform::Form*>(w)->Client(); }},
      {"dialog", [] { return std::make_unique<QDialog>(); }, [](QWidget* w) { return w; }},
  };
  const Control controls[] = {
      {"button", [](QWidget* p) { return new QPushButton("Go", p); }},
      {"picture box", [](QWidget* p) { return new platform::Surface(p, "pic"); }},
      {"list box", [](QWidget* p) { return new QListWidget(p); }},
      {"text box", [](QWidget* p) { return new QLineEdit(p); }},
      {"frame", [](QWidget* p) { return new QFrame(p); }},
  };
  for (const Container& c : containers)
    for (const Control& k : controls) {
      SCOPED_TRACE(std::string(c.what) + " with a " + k.what);
      std::unique_ptr<QWidget> window = c.make();
      window->resize(400, 300);
      QWidget* client = c.client(window.get());
      QWidget* control = k.make(client);
      control->setGeometry(100, 100, 100, 40);
      auto* under = new QLabel("under", client);
      under->setGeometry(20, 90, 300, 60);
      auto* over = new QLabel("over", client);
      over->setGeometry(150, 110, 200, 60);
      window->show();
      EXPECT_TRUE(kwtest::ReachesAt(control)) << kwtest::WidgetAt(control)->objectName().toStdString();
      // Among themselves the labels keep their order: the later one lies on top, until the
      // first is raised; raising lifts it above the labels only.
      const QPoint bothLabels(285, 40);
      EXPECT_EQ(kwtest::WidgetAt(under, bothLabels), over);
      under->raise();
      EXPECT_EQ(kwtest::WidgetAt(under, bothLabels), under);
      EXPECT_TRUE(kwtest::ReachesAt(control));
      // A label shown later over the control.
      auto* late = new QLabel("late", client);
      late->setGeometry(90, 95, 200, 50);
      late->show();
      EXPECT_TRUE(kwtest::ReachesAt(control));
      EXPECT_EQ(kwtest::WidgetAt(late, {5, 5}), late);
    }
}

TEST(LabelStacking, OnEveryFormNoLabelCoversAControl) {
  kwtest::AllForms all;
  for (QWidget* form : all.forms)
    for (QLabel* label : kwtest::ShownChildren<QLabel>(form)) {
      QWidget* parent = label->parentWidget();
      for (QObject* o : parent->children()) {
        auto* control = qobject_cast<QWidget*>(o);
        if (!control || control == label || qobject_cast<QLabel*>(control) || !control->isVisibleTo(form)) continue;
        const QRect overlap = control->geometry() & label->geometry();
        if (overlap.isEmpty()) continue;
        const QPoint at = control->mapFromParent(overlap.center());
        EXPECT_TRUE(kwtest::ReachesAt(control, at))
            << kwtest::NameOf(label) << " covers " << kwtest::NameOf(control) << " at " << at.x() << "," << at.y();
      }
    }
}

class ProceedAfterExplanation : public kwtest::ModuleTest {};

// The counter line lies across "Click to Proceed"; the button must still take the click.
TEST_F(ProceedAfterExplanation, TheMiddleOfClickToProceedIsTheButtonAndAClickThereGoesOn) {
  random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});  // key 1, boxes 3, 1, 4, 2
  kwtest::IndexTestModule module;
  kwtest::ScriptedStudent student;
  display::FrmVNK& f = display::frmVNK();
  QWidget* hit = nullptr;
  bool overlapsCounter = false;
  student.AnswerBox(2).Choose(3);
  student.When([&] { return !f.cmdProceed->isHidden(); },
               [&] {
                 overlapsCounter = f.cmdProceed->geometry().intersects(f.lblPracticeResults->geometry()) &&
                                   !f.lblPracticeResults->isHidden();
                 kwtest::SaveScreenshot("proceed-over-counter.png");
                 hit = kwtest::ClickAt(f.cmdProceed);
               });
  student.Proceed().Choose(4);
  module.Run();
  EXPECT_TRUE(overlapsCounter);
  EXPECT_EQ(hit, f.cmdProceed);
  EXPECT_TRUE(student.Finished());
  EXPECT_EQ(student.dialogs.size(), 2u);
}

// ---- Captions and texts fit their controls -----------------------------------------------------

// Whether a text, broken at its blanks to a width as the platform breaks captions, fits a box;
// the last line may lose the part below its base line (its descent).
bool FitsWrapped(const QFontMetrics& fm, const QString& text, const QRect& box) {
  for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    if (fm.horizontalAdvance(word) > box.width()) return false;
  const QRect need = fm.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text);
  return need.height() - fm.descent() <= box.height();
}

// Whether a button as drawn has caption ink on the rim just inside its bevel: a caption cut at
// the button's sides (or top and bottom) runs over it.
bool InkOnRim(const QImage& img) {
  constexpr int kInset = 3;
  auto ink = [&](int x, int y) { return qGray(img.pixel(x, y)) < 140; };
  const int right = img.width() - 1 - kInset, bottom = img.height() - 1 - kInset;
  for (int y = kInset; y <= bottom; ++y)
    if (ink(kInset, y) || ink(right, y)) return true;
  for (int x = kInset; x <= right; ++x)
    if (ink(x, kInset) || ink(x, bottom)) return true;
  return false;
}

TEST(Captions, EveryButtonCaptionOfEveryFormFitsItsButton) {
  kwtest::AllForms all;
  for (QWidget* form : all.forms) {
    form->grab().save(
        QString::fromStdString(kwtest::ArtefactPath("form-" + form->objectName().toStdString() + ".png")));
    for (QPushButton* b : kwtest::ShownChildren<QPushButton>(form)) {
      const QString caption = b->text().isEmpty() ? b->property("caption").toString() : b->text();
      EXPECT_FALSE(InkOnRim(b->grab().toImage())) << kwtest::NameOf(b) << " '" << caption.toStdString() << "'";
    }
  }
}

TEST(Captions, EveryLabelTextOfEveryFormFitsItsLabel) {
  kwtest::AllForms all;
  for (QWidget* form : all.forms)
    for (QLabel* l : kwtest::ShownChildren<QLabel>(form)) {
      if (l->objectName() == "caption" || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
      const QRect box = l->contentsRect();
      const QFontMetrics fm = l->fontMetrics();
      const bool fits = l->wordWrap() ? FitsWrapped(fm, l->text(), box)
                                      : fm.boundingRect(box, Qt::AlignLeft, l->text()).width() <= box.width();
      EXPECT_TRUE(fits) << kwtest::NameOf(l) << " '" << l->text().toStdString() << "' in " << box.width() << "x"
                        << box.height() << " " << l->font().family().toStdString();
    }
}

// ---- Padded captions show their intended lines ---------------------------------------------

// The ink of a rendered caption, line by line: each line's leftmost and rightmost ink column and
// its widest run of inkless columns between them.
struct InkLine {
  int left = 0, right = 0, widestGap = 0;
};
std::vector<InkLine> InkLines(const QImage& img, const QRect& area) {
  auto ink = [&](int x, int y) { return qGray(img.pixel(x, y)) < 150; };
  auto rowHasInk = [&](int y) {
    for (int x = area.left(); x <= area.right(); ++x)
      if (ink(x, y)) return true;
    return false;
  };
  std::vector<InkLine> lines;
  for (int y = area.top(); y <= area.bottom();) {
    if (!rowHasInk(y)) {
      ++y;
      continue;
    }
    const int top = y;
    while (y <= area.bottom() && rowHasInk(y)) ++y;
    std::vector<bool> column(static_cast<size_t>(img.width()), false);
    for (int x = area.left(); x <= area.right(); ++x)
      for (int r = top; r < y; ++r)
        if (ink(x, r)) column[static_cast<size_t>(x)] = true;
    InkLine line{-1, -1, 0};
    int gap = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!column[static_cast<size_t>(x)]) {
        ++gap;
        continue;
      }
      if (line.left < 0)
        line.left = x;
      else
        line.widestGap = std::max(line.widestGap, gap);
      line.right = x;
      gap = 0;
    }
    lines.push_back(line);
  }
  return lines;
}

// Captions whose runs of blanks padded them to break on the classic fonts show the lines they
// were padded for, each line's ink as wide as its text, centred where the caption is centred,
// and no gap wider than a blank between words.
TEST(Captions, PaddedCaptionsShowTheirLinesWithoutTheirBlanks) {
  struct Padded {
    const char* form;
    const char* control;  // a button's caption or a label's name
    std::vector<const char*> lines;
    bool centred;
  };
  const Padded table[] = {
      {"frmCorrect", "Try a Different   Problem", {"Try a Different", "Problem"}, true},
      {"frmCorrect", "        Return to          MAIN MENU", {"Return to", "MAIN MENU"}, true},
      {"frmMainMenu", "      Test       Mode", {"Test", "Mode"}, true},
      {"frmMainMenu", "Practice Mode", {"Practice", "Mode"}, true},
      {"frmTestResults", "  Show Test Results Again", {"Show Test", "Results Again"}, true},
      {"frmTestResults", "Label1_0", {"Test", "Prob."}, false},
      // Its five parts do not fit its two lines each on its own, but all on one.
      {"frmPassword", "Label2", {"Allowable password characters: A - Z and 0 - 9"}, false},
  };
  kwtest::AllForms all;
  for (const Padded& row : table) {
    SCOPED_TRACE(std::string(row.form) + " '" + row.control + "'");
    QWidget* control = nullptr;
    for (QWidget* form : all.forms) {
      if (form->objectName() != row.form) continue;
      for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->property("caption").toString() == row.control) control = b;
      for (QLabel* l : form->findChildren<QLabel*>())
        if (l->objectName() == row.control) control = l;
    }
    ASSERT_NE(control, nullptr);
    // The text's own widget: a button's caption label, or the label.
    auto* text = qobject_cast<QLabel*>(control);
    if (text == nullptr) text = control->findChild<QLabel*>("caption");
    ASSERT_NE(text, nullptr);
    const QImage img = control->grab().toImage();
    img.save(QString::fromStdString(kwtest::ArtefactPath("padded-" + std::to_string(&row - table + 1) + ".png")));
    const QRect area = text->contentsRect().translated(text->mapTo(control, QPoint(0, 0)));
    const QFontMetrics fm = text->fontMetrics();
    const std::vector<InkLine> lines = InkLines(img, area);
    ASSERT_EQ(lines.size(), row.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(row.lines[i]);
      const InkLine& ink = lines[i];
      const int advance = fm.horizontalAdvance(QString(row.lines[i]));
      EXPECT_NEAR(ink.right - ink.left + 1, advance, 4);
      if (row.centred)
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, area.left() + area.width() / 2.0, 2);
      else
        EXPECT_LE(ink.left - area.left(), 2);
      EXPECT_LE(ink.widestGap, fm.horizontalAdvance(' ') + 3);
    }
  }
}

// No caption or label of any form shows a run of blanks, but for a typist's two blanks after a
// sentence and the practice counter's two blanks between its two counts on one line. Sentences
// keep their lines.
TEST(Captions, NoCaptionOfAnyFormShowsARunOfBlanks) {
  kwtest::AllForms all;
  const QRegularExpression run(QStringLiteral("[^.!?\\s]  +\\S| {3,}|^  |  $"));
  for (QWidget* form : all.forms) {
    for (QPushButton* b : form->findChildren<QPushButton*>())
      EXPECT_FALSE(b->text().contains(run)) << kwtest::NameOf(b) << " '" << b->text().toStdString() << "'";
    for (QLabel* l : form->findChildren<QLabel*>()) {
      if (l == display::frmVNK().lblPracticeResults) continue;
      EXPECT_FALSE(l->text().contains(run)) << kwtest::NameOf(l) << " '" << l->text().toStdString() << "'";
    }
  }
  const QLabel* sentences = nullptr;
  for (QWidget* form : all.forms)
    if (auto* l = form->findChild<QLabel*>("lblMenu1")) sentences = l;
  ASSERT_NE(sentences, nullptr);
  EXPECT_FALSE(sentences->text().contains('\n'));
  EXPECT_TRUE(sentences->text().contains("that type.  Each"));
}

// ---- List boxes show whole rows ---------------------------------------------------------------

// Filled with more entries than it can show, every list box of every form shows only whole rows.
TEST(ListBoxes, EveryListBoxOfEveryFormShowsWholeRowsOnly) {
  kwtest::AllForms all;
  int lists = 0;
  for (QWidget* form : all.forms)
    for (QListView* list : kwtest::ShownChildren<QListView>(form)) {
      SCOPED_TRACE(kwtest::NameOf(list));
      ++lists;
      QStringList rows;
      for (int i = 1; i <= 60; ++i) rows.push_back(QString("Entry %1 Xg").arg(i));
      kwtest::FillRows(*list, rows);
      QApplication::processEvents();
      const int whole = kwtest::RowsShownWhole(*list);
      EXPECT_GE(whole, 1);
      EXPECT_LT(whole, rows.size());
      form->grab().save(QString::fromStdString(kwtest::ArtefactPath("list-" + kwtest::NameOf(list) + ".png")));
    }
  EXPECT_GT(lists, 0);
}

class CounterLine : public kwtest::ModuleTest {};

// The counter is one line of its label, from two-digit counts to 9,999 problems, and lies within
// the form.
TEST_F(CounterLine, TheCounterStaysOnOneLine) {
  struct Case {
    long before;  // problems attempted and correct before the one answered
    const char* shown;
  };
  const Case cases[] = {
      {9, " Practice Probs Attempted: 10  Correct: 10 "},
      {99, " Practice Probs Attempted: 100  Correct: 100 "},
      {196, " Practice Probs Attempted: 197  Correct: 197 "},
      {9998, " Practice Probs Attempted: 9999  Correct: 9999 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    random.Push({0.1f, 0.5f, 0.1f, 0.9f, 0.1f});  // key 1, boxes 3, 1, 4, 2
    kwtest::IndexTestModule module;
    kwtest::ScriptedStudent student;
    display::FrmVNK& f = display::frmVNK();
    QString text;
    int need = 0, room = 0, lines = 0;
    QRect at;
    student.AnswerBox(2)
        .When([] { return shell::FrmCorrect::Current() != nullptr && shell::FrmCorrect::Current()->isVisible(); },
              [&] {
                QLabel* l = f.lblPracticeResults;
                text = l->text();
                need = l->fontMetrics().horizontalAdvance(text);
                // A framed label indents its text by half an x unless told otherwise.
                const int indent = l->indent() >= 0         ? l->indent()
                                   : l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance('x') / 2
                                                         : 0;
                const QRect textRoom = l->contentsRect().adjusted(indent, 0, 0, 0);
                room = textRoom.width();
                // The lines the label lays its text out in, as it draws it.
                lines = l->fontMetrics()
                            .boundingRect(textRoom, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                            .height() /
                        l->fontMetrics().lineSpacing();
                at = l->geometry();
                f.grab().save(QString::fromStdString(
                    kwtest::ArtefactPath("counter-line-" + std::to_string(c.before + 1) + ".png")));
              })
        .Choose(4);
    shell::gProbsAttempted = c.before;
    shell::gProbsCorrect = c.before;
    module.Run();
    EXPECT_EQ(text.toStdString(), c.shown);
    EXPECT_LE(need, room) << text.toStdString();
    EXPECT_EQ(lines, 1);
    EXPECT_LE(at.right(), f.lblPracticeResults->parentWidget()->width());
  }
}

// ---- The verdict pictures ----------------------------------------------------------------------

// Both verdict pictures show whole in the dialog's picture box: at every density each is no larger
// than the box, and the box drawn on the screen holds every pixel of the picture's ink.
TEST(VerdictPictures, EachShowsWholeInItsBox) {
  kwtest::Seams seams;
  shell::FrmCorrect dlg;
  for (const platform::Surface* source : {dlg.picCorrect, dlg.picIncorrect}) {
    SCOPED_TRACE(source->objectName().toStdString());
    ASSERT_FALSE(source->Pictures().empty());
    for (const QImage& density : source->Pictures()) {
      const QSizeF logical = QSizeF(density.size()) / density.devicePixelRatio();
      EXPECT_LE(logical.width(), dlg.picResult->width()) << "at " << density.devicePixelRatio() << "x";
      EXPECT_LE(logical.height(), dlg.picResult->height()) << "at " << density.devicePixelRatio() << "x";
    }
    dlg.picResult->SetPicture(source->Pictures());
    dlg.show();
    const QImage shown = dlg.picResult->grab().toImage();
    dlg.grab().save(QString::fromStdString(kwtest::ArtefactPath("verdict-" + source->objectName().toStdString() + ".png")));
    EXPECT_EQ(kwtest::Ink(shown), kwtest::Ink(source->Picture()));
    dlg.hide();
  }
}

// ---- Message box titles -----------------------------------------------------------------------

// Answers the next real message box with its only or first button, clicked where it is shown, and notes
// the title the box gave the window system.
class BoxAnswerer : public QObject {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      timer_.stop();
      title = box->windowTitle();
      seen = true;
      kwtest::ClickAt(box->buttons().front());
    });
    timer_.start(5);
  }
  bool seen = false;
  QString title;

 private:
  QTimer timer_;
};

class MessageBoxTitle : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMsgBoxHandler(nullptr); }
  void TearDown() override { shell::UnloadAllForms(); }
  kwtest::Seams seams;  // only its end-of-program seam: the boxes here are real
};

// A title left empty must show none: the window system puts the program's file name in an
// empty one, so the window gets a blank.
bool ShowsNoTitle(const QString& title) { return !title.isEmpty() && title.trimmed().isEmpty(); }

TEST_F(MessageBoxTitle, AnEmptyTitleShowsNoneAndAnOmittedOneTheShortTitle) {
  const struct {
    std::optional<std::string> given;
    const char* shown;  // nullptr: no title
  } cases[] = {{std::string(), nullptr}, {std::nullopt, "Kestrel-OS"}, {std::string("Password"), "Password"}};
  for (const auto& c : cases) {
    BoxAnswerer answer;
    EXPECT_EQ(platform::MsgBox("Text", platform::vbOKOnly, c.given), platform::vbOK);
    ASSERT_TRUE(answer.seen);
    if (c.shown)
      EXPECT_EQ(answer.title.toStdString(), c.shown);
    else
      EXPECT_TRUE(ShowsNoTitle(answer.title)) << "'" << answer.title.toStdString() << "'";
  }
}

TEST_F(MessageBoxTitle, DoProblemWithNothingSelectedAsksWithoutATitle) {
  shell::FrmPracticeMenu& menu = shell::frmPracticeMenu();
  menu.show();
  BoxAnswerer answer;
  kwtest::ClickAt(menu.cmdDoProblem);
  ASSERT_TRUE(answer.seen);
  EXPECT_TRUE(ShowsNoTitle(answer.title)) << "'" << answer.title.toStdString() << "'";
  EXPECT_TRUE(menu.isVisible());
}

// ---- The second press of a double click ----------------------------------------------------------

// Counts the mouse events of one kind that reach an object (or, installed on the application,
// every sighting of them before the program's own filters).
class MouseCount : public QObject {
 public:
  explicit MouseCount(QEvent::Type type) : type_(type) {}
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) ++n;
    return false;
  }

 private:
  QEvent::Type type_;
};

// A window whose first button, once clicked, goes and leaves a second one in its place, the way a
// new problem's answer box takes the place of the verdict dialog's button. The second press of a
// quick double click must not reach what appeared; a press made later, or away from the first,
// or after a click that moved nothing on, must.
TEST(SecondPress, APressThatEndsADoubleClickDoesNotReachWhatTheFirstClickBroughtUp) {
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  const struct {
    const char* what;
    bool movesOn;  // the first button's handler marks its click
    int after;     // ms from the first press to the second
    int away;      // pixels to the right of the first press
    bool reaches;
  } cases[] = {
      {"the second half of a double click", true, interval / 3, 0, false},
      {"the second half, a little away", true, interval / 3, near, false},
      {"a press after the double-click time", true, interval + 50, 0, true},
      {"a quick press further away", true, interval / 3, near + 20, true},
      {"a double click on a button that moved nothing on", false, interval / 3, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setGeometry(100, 100, 400, 200);
    auto* first = new QPushButton("First", &window);
    auto* next = new QPushButton("Next", &window);
    for (QPushButton* b : {first, next}) b->setGeometry(50, 50, 200, 60);
    next->hide();
    int nextClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&, movesOn = c.movesOn] {
      if (movesOn) platform::MarkInputMovedOn();
      first->hide();
      next->show();
    });
    QObject::connect(next, &QPushButton::clicked, [&] { ++nextClicks; });
    window.show();
    MouseCount pressesAtNext(QEvent::MouseButtonPress), releasesAtNext(QEvent::MouseButtonRelease);
    MouseCount doubleClicksAtNext(QEvent::MouseButtonDblClick), doubleClicksMade(QEvent::MouseButtonDblClick);
    next->installEventFilter(&pressesAtNext);
    next->installEventFilter(&releasesAtNext);
    next->installEventFilter(&doubleClicksAtNext);
    qApp->installEventFilter(&doubleClicksMade);

    const QPoint at = first->mapToGlobal(first->rect().center());
    const int t0 = kwtest::FreshMouseTime();
    kwtest::WindowSystemMouse(QEvent::MouseButtonPress, at, t0);
    kwtest::WindowSystemMouse(QEvent::MouseButtonRelease, at, t0 + 40);
    ASSERT_TRUE(next->isVisible());
    const QPoint second = at + QPoint(c.away, 0);
    kwtest::WindowSystemMouse(QEvent::MouseButtonPress, second, t0 + c.after);
    kwtest::WindowSystemMouse(QEvent::MouseButtonRelease, second, t0 + c.after + 40);
    qApp->removeEventFilter(&doubleClicksMade);

    EXPECT_EQ(nextClicks, c.reaches ? 1 : 0);
    if (!c.reaches) {
      EXPECT_GE(doubleClicksMade.n, 1) << "the window system made a double click of it";
      EXPECT_EQ(pressesAtNext.n + releasesAtNext.n + doubleClicksAtNext.n, 0);
    }
    if (!c.movesOn) {
      EXPECT_GE(doubleClicksAtNext.n, 1) << "an ordinary double click is delivered whole";
    }
    // A later deliberate click always acts.
    const int t1 = t0 + c.after + 40 + 2 * interval;
    kwtest::WindowSystemMouse(QEvent::MouseButtonPress, at, t1);
    kwtest::WindowSystemMouse(QEvent::MouseButtonRelease, at, t1 + 40);
    EXPECT_EQ(nextClicks, c.reaches ? 2 : 1);
  }
}

}  // namespace

}  // namespace desktop_rules_test
