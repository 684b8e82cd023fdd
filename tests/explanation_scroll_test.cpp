// Keys and the wheel scroll a shown explanation page: the keys whatever has the focus in the
// problem form, the wheel anywhere over the page or its bar, a notch a text line.
#include "support/Keys.h"
#include "support/ModuleTestSupport.h"
#include "support/ScriptedStudent.h"
#include "support/TestModules.h"
#include "support/TestSupport.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "shell/Contract.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace explanation_scroll_test {

namespace {

using display::FrmVNK;

// A module whose explanation is 60 numbered lines, far more than the viewport shows.
class ExplanationScroll : public kwtest::ModuleTest {
 protected:
  // Runs one problem: the answer, the explanation (look runs while it waits at "Click to
  // Proceed"; it must leave the page by a press of the button), then back to the practice menu.
  // atQuestion runs while the answer is awaited.
  void Run(const std::function<void()>& atQuestion, const std::function<void()>& look) {
    random.Push(kwtest::ArrangementDraws({1, 2, 3, 4}, 4));
    kwtest::OpenIndexModule m;
    m.explain = [](kwtest::OpenIndexModule&) {
      for (int i = 1; i <= 60; ++i) display::ExpPrintLine("Line " + std::to_string(i));
    };
    kwtest::ScriptedStudent student;
    student.When(kwtest::AnswerAwaited, atQuestion).AnswerBox(1).Choose(3).AtExplanation(look).Choose(4);
    m.Run();
    EXPECT_TRUE(student.Finished());
  }

  // The problem form as the active window, as a student working in it has it.
  static QWindow* ActiveForm() {
    FrmVNK& f = display::frmVNK();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&f] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
    return QGuiApplication::focusWindow();
  }

  // A key pressed and released, as the window system hands it to the focused window.
  static void Key(Qt::Key key) {
    QTest::keyClick(QGuiApplication::focusWindow(), key);
    QApplication::processEvents();
  }
};

// Whether a press of a key reaches a window or any control of it.
class KeyPressReaching : public QObject {
 public:
  KeyPressReaching(QWidget* window, Qt::Key key) : key_(key) {
    window->installEventFilter(this);
    for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  bool reached = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key_) reached = true;
    return false;
  }

 private:
  Qt::Key key_;
};

// Stands in for the toolkit's bridge to a screen reader: it takes every key press and release the
// window system hands a window, the reader gets it (noted here), and the program gets a copy of it
// afterwards, as the bridge hands it on once the reader has let it pass.
class ReaderBridge : public QObject {
 public:
  ReaderBridge() { qApp->installEventFilter(this); }
  ~ReaderBridge() override { qApp->removeEventFilter(this); }
  std::vector<int> pressed;  // the keys the reader got pressed

 protected:
  bool eventFilter(QObject* target, QEvent* e) override {
    if (!e->spontaneous() || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->type() == QEvent::KeyPress) pressed.push_back(k->key());
    QCoreApplication::postEvent(
        target, new QKeyEvent(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                              k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count()));
    return true;
  }
};

TEST_F(ExplanationScroll, KeysScrollThePageWhateverHasTheFocus) {
  struct Step {
    Qt::Key key;
    int value;  // the scroll bar's value after it: how far down the page has moved
  };
  // The viewport shows 520 pixels, 20 lines of 25: a page keeps one of them in sight.
  constexpr int kLine = 25, kPage = 19 * kLine;
  const std::vector<Step> steps = {
      {Qt::Key_Down, kLine},
      {Qt::Key_Down, 2 * kLine},
      {Qt::Key_Up, kLine},
      {Qt::Key_PageDown, kLine + kPage},
      {Qt::Key_PageDown, kLine + 2 * kPage},
      {Qt::Key_PageUp, kLine + kPage},
      {Qt::Key_End, -1},
      {Qt::Key_PageDown, -1},
      {Qt::Key_Down, -1},
      {Qt::Key_Home, 0},
      {Qt::Key_Up, 0},
      {Qt::Key_PageUp, 0},
  };
  struct Case {
    const char* what;
    bool onProceed;
    bool reader;  // a screen reader's bridge takes the keys first
  };
  const Case cases[] = {
      {"the focus on Click to Proceed", true, false},
      {"no control has the focus", false, false},
      {"the focus on Click to Proceed, a screen reader on", true, true},
      {"no control has the focus, a screen reader on", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool onProceed = c.onProceed;
    std::optional<ReaderBridge> bridge;
    if (c.reader) bridge.emplace();
    bool keyReachedQuestion = false;
    Run(
        [&] {
          // No explanation is shown: the keys are left to whatever has the focus.
          ActiveForm();
          KeyPressReaching down(&display::frmVNK(), Qt::Key_Down);
          Key(Qt::Key_Down);
          keyReachedQuestion = down.reached;
        },
        [&] {
          FrmVNK& f = display::frmVNK();
          QScrollBar& bar = *f.vScrollExpWindow;
          const platform::Surface& page = *f.picExpWindowScrolling;
          ActiveForm();
          EXPECT_EQ(f.picExpWindowMain->height(), 520);
          if (onProceed)
            f.cmdProceed->setFocus();
          else if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
          ASSERT_EQ(bar.value(), 0);
          ASSERT_GT(bar.maximum(), kLine + 2 * kPage);
          for (const Step& step : steps) {
            SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
            if (bridge) bridge->pressed.clear();
            Key(step.key);
            const int want = step.value < 0 ? bar.maximum() : step.value;
            EXPECT_EQ(bar.value(), want);
            EXPECT_EQ(page.Top(), -want) << "the page itself moved";
            // The reader hears the press, as it hears any key: a key the program takes for a
            // shortcut never reaches it pressed.
            if (bridge) {
              EXPECT_EQ(bridge->pressed, std::vector<int>{step.key});
            }
          }
          // Held, a key goes on scrolling: a line a repeat, each heard.
          Key(Qt::Key_End);
          if (bridge) bridge->pressed.clear();
          kwtest::HoldKey(Qt::Key_Up, 3);
          EXPECT_EQ(bar.value(), bar.maximum() - 4 * kLine);
          if (bridge) {
            EXPECT_EQ(bridge->pressed, std::vector<int>(4, Qt::Key_Up));
          }
          EXPECT_EQ(shell::gResponse, "0") << "no scrolling key proceeds";
          if (onProceed) {
            // A key on the button still presses it.
            Key(Qt::Key_Space);
            EXPECT_EQ(shell::gResponse, "1");
          }
          if (shell::gResponse == "0") kwtest::ClickAt(f.cmdProceed);
        });
    EXPECT_TRUE(keyReachedQuestion);
  }
}

// A wheel turn at a point of the form, delivered to whatever widget lies on top there; returns
// the scroll bar's value after it.
int WheelAt(QWidget* over, QPoint at, int angle) {
  kwtest::WheelAt(over, at, angle);
  return display::frmVNK().vScrollExpWindow->value();
}

TEST_F(ExplanationScroll, OneWheelNotchMovesOneLineOverThePageAndOverTheBar) {
  Run([] {},
      [&] {
        FrmVNK& f = display::frmVNK();
        QScrollBar& bar = *f.vScrollExpWindow;
        QWidget* viewport = f.picExpWindowMain;
        ActiveForm();
        struct Place {
          const char* name;
          QWidget* over;
          QPoint at;
        };
        const Place places[] = {
            {"the middle of the page", viewport, viewport->rect().center()},
            {"the page's top left", viewport, QPoint(6, 6)},
            {"the page's bottom right", viewport, QPoint(viewport->width() - 6, viewport->height() - 6)},
            {"the bar's trough", &bar, bar.rect().center()},
            {"the bar's down arrow", &bar, QPoint(bar.width() / 2, bar.height() - 4)},
        };
        for (const Place& place : places) {
          SCOPED_TRACE(place.name);
          EXPECT_TRUE(kwtest::ReachesAt(place.over, place.at));
          const int start = bar.value();
          // Towards the student: a line down; away: a line up.
          EXPECT_EQ(WheelAt(place.over, place.at, -120), start + 25);
          EXPECT_EQ(WheelAt(place.over, place.at, -120), start + 50);
          EXPECT_EQ(WheelAt(place.over, place.at, 120), start + 25);
          // A finer wheel moves a line once its turns add up to a notch.
          EXPECT_EQ(WheelAt(place.over, place.at, -60), start + 25);
          EXPECT_EQ(WheelAt(place.over, place.at, -60), start + 50);
          EXPECT_EQ(f.picExpWindowScrolling->Top(), -bar.value());
        }
        // At the ends the page stops.
        Key(Qt::Key_End);
        EXPECT_EQ(WheelAt(viewport, viewport->rect().center(), -120), bar.maximum());
        Key(Qt::Key_Home);
        EXPECT_EQ(WheelAt(viewport, viewport->rect().center(), 120), 0);
        kwtest::ClickAt(f.cmdProceed);
      });
}

}  // namespace

}  // namespace explanation_scroll_test
