// The focus mark in a list: none as the window opens, whatever row is current; once the keyboard
// moves the focus or the row, the mark shows on the current row, and never over a pixel of its
// text. In every list of the program's windows and in any view of rows.
#include "support/DataFolder.h"
#include "support/Keys.h"
#include "support/TestSupport.h"
#include "support/UnderOpenbox.h"

#include "platform/Desktop.h"
#include "platform/FormKit.h"
#include "records/SignIn.h"
#include "records/frmRecords.h"
#include "records/frmStudents.h"
#include "shell/Contract.h"
#include "shell/frmCorrect.h"
#include "shell/frmTestResults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace list_focus_mark_test {

namespace {

struct RowPixels {
  int mark = 0;           // pixels the mark added to the row
  int inkCovered = 0;     // pixels of the row's text it changed
  bool leftEdge = false;  // the mark's left side is whole
};

// The current row of view as drawn with the mark (the window as the keyboard left it) against the
// same row drawn without it.
RowPixels MarkOnCurrentRow(QAbstractItemView* view) {
  const QRect logical = view->visualRect(view->currentIndex());
  const QImage marked = view->viewport()->grab().toImage();
  // The grab's pixels are the screen's: ratio times the logical ones.
  const qreal ratio = marked.devicePixelRatio();
  const QRect row(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                  QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
  QWidget* window = view->window();
  const bool keyboard = window->testAttribute(Qt::WA_KeyboardFocusChange);
  window->setAttribute(Qt::WA_KeyboardFocusChange, false);
  const QImage plain = view->viewport()->grab().toImage();
  window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
  RowPixels seen;
  // The row's ground: where no text reaches, at its right end.
  const long ground = kwtest::ColorAt(plain, row.right() - platform::kFocusMarkPx - 1, row.center().y());
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) {
      const long before = kwtest::ColorAt(plain, x, y), after = kwtest::ColorAt(marked, x, y);
      if (before != ground && after != before) ++seen.inkCovered;
      if (after != before && after == platform::kFocusMark) ++seen.mark;
    }
  // Its outer edge at the left runs the row's whole height.
  seen.leftEdge = kwtest::AllPixels(marked, row.left(), row.top(), row.left(), row.bottom(), platform::kFocusMark);
  return seen;
}

class ListFocusMark : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

TEST_F(ListFocusMark, ShowsOnlyAfterKeyboardUseAndNeverOverTheText) {
  kwtest::DataFolder folder;
  folder.Write("students.dat", "Ann Lee              5 99Period 3 Algebra     5 99Bill Ito             5 99");
  struct Case {
    const char* window;
    std::function<std::unique_ptr<QWidget>(QAbstractItemView*&)> make;
  };
  const Case cases[] = {
      {"single-user sign-in",
       [](QAbstractItemView*& list) {
         auto d = std::make_unique<records::FrmLogin>(records::SignInHooks{});
         d->Form_Load();
         list = d->lstStudents;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"network sign-in",
       [](QAbstractItemView*& list) {
         auto d = std::make_unique<records::FrmNetworkLogin>(records::SignInHooks{});
         d->lstClasses->addItems({"Period 3 Algebra", "Period 4 Geometry"});
         list = d->lstClasses;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"roster editor",
       [](QAbstractItemView*& list) {
         auto d = std::make_unique<records::FrmStudents>();
         d->Form_Load();
         list = d->lstStudents;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"records management",
       [](QAbstractItemView*& list) {
         auto d = std::make_unique<records::FrmRecords>();
         list = d->lstStudents;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"test results",
       [](QAbstractItemView*& list) {
         // A test of three problems, which the window lists as it comes up.
         shell::gTestLength = 3;
         for (std::size_t k = 1; k <= 3; ++k) {
           shell::gTestProblemTypes[k] = static_cast<int>(k + 6);
           shell::gTestAnswers[k] = "B";
           shell::gTestCorrectAnswers[k] = k == 2 ? "C" : "B";
         }
         auto d = std::make_unique<shell::FrmTestResults>();
         list = d->List1;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
      {"a view over a model",
       [](QAbstractItemView*& list) {
         auto d = std::make_unique<platform::FixedForm>();
         d->setFixedSize(300, 200);
         auto* view = new QListView(d.get());
         view->setGeometry(20, 20, 200, 120);
         auto* rows = new QStringListModel({"Ann Lee", "Period 3 Algebra", "Bill Ito"}, view);
         view->setModel(rows);
         platform::NewButton(d.get(), "cmdOK", "OK", {3600, 2400, 900, 375});
         list = view;
         return std::unique_ptr<QWidget>(std::move(d));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    QAbstractItemView* list = nullptr;
    std::unique_ptr<QWidget> owned = c.make(list);
    QWidget& window = *list->window();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    ASSERT_GT(list->model()->rowCount(), 0);
    // As the window opens: the list has the focus and its first row is current, as a form that
    // marks the first name has it, and no mark shows.
    list->setFocus(Qt::ActiveWindowFocusReason);
    list->setCurrentIndex(list->model()->index(0, 0));
    RowPixels opened = MarkOnCurrentRow(list);
    EXPECT_EQ(opened.mark, 0) << "a mark before any key";
    // A key in the list brings it up, beside the text.
    kwtest::PressKey(Qt::Key_Down);
    RowPixels moved = MarkOnCurrentRow(list);
    EXPECT_TRUE(moved.leftEdge);
    EXPECT_GT(moved.mark, 4 * platform::kFocusMarkPx);
    EXPECT_EQ(moved.inkCovered, 0);
    list->window()->grab().save(QString::fromStdString(
        kwtest::ArtefactPath(std::string("list-focus-") + list->objectName().toStdString() + ".png")));
    window.hide();
    // Tab into the list brings it up too.
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(kwtest::WaitFor([&window] { return QApplication::activeWindow() == &window; }));
    list->clearFocus();
    ASSERT_TRUE(kwtest::TabTo(list));
    RowPixels tabbed = MarkOnCurrentRow(list);
    EXPECT_TRUE(tabbed.leftEdge);
    EXPECT_EQ(tabbed.inkCovered, 0);
    window.hide();
  }
}

// ---- The real windows under openbox, at scale 1 and 2 -------------------------------------------

struct Scale {
  const char* name;
  const char* screen;
  const char* factor;  // empty: none
};

void PrintTo(const Scale& s, std::ostream* os) { *os << s.name; }

class RealWindows : public ::testing::TestWithParam<Scale> {};

// The sign-in's list before any key and after one, and the verdict picture, as the X server shows
// them; the copy leaves its screen pictures among the artefacts.
TEST_P(RealWindows, ListMarkAndVerdictPictureAsTheScreenShowsThem) {
  kwtest::Desktop desktop;
  desktop.screen = GetParam().screen;
  if (*GetParam().factor) desktop.env["QT_SCALE_FACTOR"] = GetParam().factor;
  kwtest::ExpectPassesOnDesktop(
      {.entry = "real-window-pictures", .timeoutMs = 60000, .desktop = desktop, .marker = "real windows looked at"});
}

INSTANTIATE_TEST_SUITE_P(Scales, RealWindows,
                         ::testing::Values(Scale{"Scale1", "1024x768", ""}, Scale{"Scale2", "2048x1536", "2"}),
                         [](const auto& p) { return std::string(p.param.name); });

int gFailures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++gFailures;
}

// The whole screen as the X server has it, frames and all.
void SaveScreen(const QWidget* w, const std::string& name) {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  w->screen()->grabWindow(0).save(QString::fromStdString(
      kwtest::ArtefactPath("real-" + name + "-scale" + std::string(factor && *factor ? factor : "1") + ".png")));
}

int RunRealWindowPictures() {
  kwtest::XView x;
  if (!kwtest::CopyIsOnTheDesktop(x)) return 1;
  kwtest::DataFolder folder;
  folder.Write("students.dat", "Ann Lee              5 99Period 3 Algebra     5 99Bill Ito             5 99");
  {
    records::FrmLogin d(records::SignInHooks{});
    d.Form_Load();
    QListWidget* list = d.lstStudents;
    d.show();
    // Up on the screen for its pictures, and active for the key: each waited for, and said, apart.
    Check(kwtest::WaitFor([&] { return x.Up(&d); }, 10000), "sign-in up (managed and mapped)");
    const bool active = kwtest::WaitFor([&] { return QApplication::activeWindow() == &d; }, 10000);
    Check(active,
          std::string("sign-in active (the window manager names it active: ") + (x.ActiveIs(&d) ? "yes" : "no") + ")");
    list->setFocus(Qt::ActiveWindowFocusReason);
    list->setCurrentRow(0);
    Check(QTest::qWaitForWindowExposed(&d), "sign-in drawn");
    QApplication::processEvents();
    SaveScreen(&d, "signin-opened");
    Check(MarkOnCurrentRow(list).mark == 0, "no mark on the first row as the sign-in opens");
    kwtest::PressKey(Qt::Key_Down);
    QApplication::processEvents();
    SaveScreen(&d, "signin-keyed");
    const RowPixels keyed = MarkOnCurrentRow(list);
    Check(keyed.leftEdge && keyed.mark > 0, "the mark after a key");
    Check(keyed.inkCovered == 0, "the mark covers none of the text");
    d.hide();
  }
  {
    shell::FrmCorrect d;
    d.picResult->SetPicture(d.picIncorrect->Pictures());
    d.show();
    Check(kwtest::WaitFor([&] { return x.Up(&d); }, 10000) && QTest::qWaitForWindowExposed(&d), "verdict dialog up");
    QApplication::processEvents();
    SaveScreen(&d, "verdict");
    const QImage shown = d.picResult->grab().toImage();
    const qreal ratio = d.picResult->devicePixelRatioF();
    const QImage* source = nullptr;
    for (const QImage& density : d.picIncorrect->Pictures())
      if (density.devicePixelRatio() == ratio) source = &density;
    Check(source != nullptr && kwtest::Ink(shown) == kwtest::Ink(*source), "the verdict picture shows whole");
    d.hide();
  }
  std::printf("real windows looked at\n");
  return gFailures == 0 ? 0 : 1;
}

[[maybe_unused]] const bool registered = kwtest::RegisterChildEntry("real-window-pictures", RunRealWindowPictures);

}  // namespace

}  // namespace list_focus_mark_test
