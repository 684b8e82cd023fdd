// Start-up in each edition, the main menu's menus and keys, and clearing this run's records.
#include "support/RecordFixtures.h"
#include "support/ScriptedRandom.h"
#include "support/TestSupport.h"

#include "display/DisplayState.h"
#include "display/PictureStore.h"
#include "platform/Random.h"
#include "records/Identity.h"
#include "shell/App.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmCorrect.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace startup_test {

using namespace shell;

namespace {

using kwtest::WaitFor;

// A menu's entries top to bottom: "-" for a separator, "(off)" after a disabled entry.
std::vector<std::string> Entries(const QMenu* m) {
  std::vector<std::string> out;
  for (const QAction* a : m->actions()) {
    if (a->isSeparator()) {
      out.push_back("-");
      continue;
    }
    out.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
  }
  return out;
}

// Counts the key presses that reach a widget itself (after every filter in front of it).
class KeyCounter : public QObject {
 public:
  int presses = 0;
  std::vector<QString> texts;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      ++presses;
      texts.push_back(static_cast<QKeyEvent*>(e)->text());
    }
    return false;
  }
};

// Answers the modal forms that come up as a person would: clicks the named button of a form it
// knows, dismisses any other, and notes each form by name in the order they came.
class ModalAnswerer : public QObject {
 public:
  explicit ModalAnswerer(std::map<std::string, std::string> buttons = {}) : buttons_(std::move(buttons)) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(5);
  }
  std::vector<std::string> seen;
  // Looks at each form once, before it is answered.
  std::function<void(QWidget*)> look;

 private:
  void Tick() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || m->property("kwAnswered").toBool()) return;
    m->setProperty("kwAnswered", true);
    const std::string name = m->objectName().toStdString();
    seen.push_back(name);
    if (look) look(m);
    const auto known = buttons_.find(name);
    QPushButton* b = known == buttons_.end() ? nullptr
                                             : m->findChild<QPushButton*>(QString::fromStdString(known->second));
    if (b) {
      QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
    } else if (auto* d = qobject_cast<QDialog*>(m)) {
      QMetaObject::invokeMethod(
          d, [d] { d->done(0); }, Qt::QueuedConnection);
    }
  }
  std::map<std::string, std::string> buttons_;
  QTimer timer_;
};

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SetProgramFolderOverride(dir.path().toStdString());
    SetScreenDpiSource([] { return 96L; });
    display::gScreenColumns = 0;
    platform::SetRandomSource(&random);
  }
  void TearDown() override { kwtest::FreshRun(); }
  QTemporaryDir dir;
  kwtest::Seams seams;
  kwtest::ScriptedRandom random;
};

TEST_F(StartUpTest, EachEditionShowsItsSplashThenTheMainMenuWithItsMenus) {
  const std::vector<std::string> helpMenu = {"&Program Overview", "-", "&Technical Support", "-",
                                             "&About Numbrook Kestrel/Wendle Math"};
  const struct {
    int edition;
    const char* splashEdition;
    const char* signIn;  // the edition's sign-in form, after the splash
    bool recordEntriesEnabled;
    std::string dataPath;
  } cases[] = {{1, "Standard Edition", "", false, "/prog/"},
               {2, "Single User Version", "frmLogin", true, "/prog/"},
               {3, "Network Recordkeeping Edition", "frmNetworkLogin", false, "/prog/../"}};
  ASSERT_TRUE(QDir(dir.path()).mkpath("prog"));
  SetProgramFolderOverride(dir.path().toStdString() + "/prog");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    gEdition = c.edition;
    gMainMenuActivated = 0;
    std::vector<std::string> splash;
    bool menuUpDuringSplash = true;
    // The sign-in is skipped; a first run's welcome and roster editor are left at once.
    ModalAnswerer answerer({{"frmLogo", "Command1"},
                            {"frmWelcome", "cmdOK"},
                            {"frmStudents", "cmdMenu"},
                            {"frmLogin", "cmdSkip"},
                            {"frmNetworkLogin", "cmdSkip"}});
    answerer.look = [&](QWidget* w) {
      if (auto* f = dynamic_cast<FrmLogo*>(w)) {
        splash = {f->lblProgramName->text().toStdString(), f->Label2[0]->text().toStdString(),
                  f->lblVersion->text().toStdString(), f->Label1->text().toStdString()};
        menuUpDuringSplash = MainMenuLoaded() && frmMainMenu().isVisible();
      }
    };
    StartProgram();
    ASSERT_FALSE(answerer.seen.empty()) << "the splash never came up";
    EXPECT_EQ(answerer.seen.front(), "frmLogo");
    EXPECT_EQ(std::count(answerer.seen.begin(), answerer.seen.end(), "frmLogo"), 1);
    if (*c.signIn) {
      EXPECT_NE(std::find(answerer.seen.begin(), answerer.seen.end(), c.signIn), answerer.seen.end());
    }
    EXPECT_EQ(splash,
              (std::vector<std::string>{"Kestrel/Wendle Math", "OSTREL SERIES", c.splashEdition, "Release 5.0"}));
    EXPECT_FALSE(menuUpDuringSplash) << "the splash comes before the main menu";
    EXPECT_TRUE(records::gStudentName.empty());

    FrmMainMenu& m = frmMainMenu();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(m.Caption(), "Numbrook Software Series");
    EXPECT_EQ(m.lblTitle->text().toStdString(), "Kestrel/Wendle Math");
    EXPECT_EQ(m.lblSeries->text().toStdString(), "Ostrel Series");
    EXPECT_EQ(m.cmdPractice->property("caption").toString().toStdString(), "Practice Mode");
    EXPECT_EQ(m.cmdTest->property("caption").toString().toStdString(), "      Test       Mode");
    EXPECT_EQ(m.cmdExit->property("caption").toString().toStdString(), " End Program");
    EXPECT_EQ(m.Width(), 13005);
    EXPECT_EQ(m.Height(), 10395);
    EXPECT_EQ(display::gScreenColumns, 40);
    EXPECT_EQ(records::gDataPath, dir.path().toStdString() + c.dataPath);
    EXPECT_EQ(gProblemTypeNames[13], "D = R x T");

    std::vector<std::string> bar;
    for (const QAction* a : m.MenuBar()->actions()) bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Records", "&Help"}));
    EXPECT_EQ(Entries(m.mnuFile), std::vector<std::string>{"E&xit"});
    const std::string off = c.recordEntriesEnabled ? "" : " (off)";
    EXPECT_EQ(Entries(m.mnuRecords),
              (std::vector<std::string>{"Manage Student &Names" + off, "-", "Manage Student &Records" + off, "-",
                                        "See Session Records", "Clear Session Records"}));
    EXPECT_EQ(Entries(m.mnuHelp), helpMenu);

    // The first activation runs the screen check once; nothing comes up at 96 dpi.
    EXPECT_TRUE(WaitFor([] { return gMainMenuActivated == -1; }));
    EXPECT_EQ(gScreenDpi, 96);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    UnloadAllForms();
  }
}

// Notes the widgets of the main menu painted while it is hidden, where nobody sees them.
class OffScreenPaints : public QObject {
 public:
  OffScreenPaints() { qApp->installEventFilter(this); }
  ~OffScreenPaints() override { qApp->removeEventFilter(this); }
  std::set<const QWidget*> painted;
  // Called at the first of them.
  std::function<void()> atFirst;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || !o->isWidgetType() || !MainMenuLoaded()) return false;
    const auto* w = static_cast<const QWidget*>(o);
    FrmMainMenu& m = frmMainMenu();
    if (w->window() != &m || m.isVisible()) return false;
    painted.insert(w);
    if (painted.size() == 1 && atFirst) atFirst();
    return false;
  }
};

std::vector<const QWidget*> MainMenuControls(FrmMainMenu& m) {
  return {m.lblSeries, m.lblTitle, m.lblMainMenu, m.cmdPractice, m.cmdTest, m.cmdExit, m.MenuBar()};
}

// While the splash, already painted, waits for its click, the main menu gets its window and each
// of its controls is painted where nobody sees it, so it comes up at once after the click; the
// symbol glyph sheet is not decoded for any of it.
TEST_F(StartUpTest, WhileTheSplashWaitsTheMainMenuIsMadeReadyOffScreen) {
  gEdition = 1;
  gMainMenuActivated = 0;
  OffScreenPaints offScreen;
  bool readyBeforeClick = false, hiddenBeforeClick = false;
  QElapsedTimer splashUp;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* splash = dynamic_cast<FrmLogo*>(QApplication::activeModalWidget());
    if (!splash || !MainMenuLoaded()) return;
    if (!splashUp.isValid()) splashUp.start();
    FrmMainMenu& m = frmMainMenu();
    // A person reads the splash for a while; without the menu made ready, click anyway.
    const auto controls = MainMenuControls(m);
    readyBeforeClick =
        m.testAttribute(Qt::WA_WState_Created) &&
        std::all_of(controls.begin(), controls.end(), [&](const QWidget* c) { return offScreen.painted.count(c); });
    if (!readyBeforeClick && splashUp.elapsed() < 3000) return;
    watch.stop();
    hiddenBeforeClick = !m.isVisible();
    kwtest::ClickAt(splash->Command1);
  });
  watch.start(5);
  StartProgram();
  EXPECT_TRUE(readyBeforeClick);
  EXPECT_TRUE(hiddenBeforeClick);
  EXPECT_TRUE(frmMainMenu().isVisible());
}

// A student who clicks "Click to Continue" at once is not kept waiting while the main menu is
// made ready: the click is taken after the control being painted, the rest is given up, and the
// menu comes up whole all the same.
TEST_F(StartUpTest, AClickAtOnceGivesUpMakingTheMainMenuReady) {
  gEdition = 1;
  gMainMenuActivated = 0;
  OffScreenPaints offScreen;
  std::size_t paintedBeforeClick = 0;
  offScreen.atFirst = [&] {
    QTimer::singleShot(0, [&] {
      auto* splash = dynamic_cast<FrmLogo*>(QApplication::activeModalWidget());
      ASSERT_NE(splash, nullptr);
      paintedBeforeClick = offScreen.painted.size();
      kwtest::ClickAt(splash->Command1);
    });
  };
  StartProgram();
  FrmMainMenu& m = frmMainMenu();
  ASSERT_TRUE(m.isVisible());
  EXPECT_GE(paintedBeforeClick, 1u);
  EXPECT_EQ(offScreen.painted.size(), paintedBeforeClick) << "making the menu ready went on after the click";
  const auto controls = MainMenuControls(m);
  EXPECT_LT(
      std::count_if(controls.begin(), controls.end(), [&](const QWidget* c) { return offScreen.painted.count(c); }),
      static_cast<long>(controls.size()));
  ASSERT_TRUE(WaitFor([&] { return gMainMenuActivated == -1; }));
  const QImage shot = m.grab().toImage();
  shot.save(QString::fromStdString(kwtest::ArtefactPath("main_menu_after_a_click_at_once.png")));
  // The title and the two large buttons are drawn.
  for (const QWidget* c : {static_cast<const QWidget*>(m.lblTitle), static_cast<const QWidget*>(m.cmdPractice),
                           static_cast<const QWidget*>(m.cmdTest)}) {
    const QRect r = QRect(c->mapTo(&m, QPoint(0, 0)), c->size()) & shot.rect();
    EXPECT_GT(kwtest::CountPixels(shot, r.left(), r.top(), r.right(), r.bottom(), platform::palette::kBlack), 50)
        << c->objectName().toStdString();
  }
}

// In a fresh program: the splash and the verdict dialog leave the glyph sheet undecoded; the
// first pi drawn decodes it.
TEST_F(StartUpTest, TheGlyphSheetIsDecodedOnlyWhenFirstDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        using display::PictureStoreId;
        const bool before = display::PictureDecoded(PictureStoreId::Gallery, display::kGlyphSheetIndex);
        {
          FrmLogo splash;
          splash.show();
          QApplication::processEvents();
          FrmCorrect verdict;
        }
        const bool afterDialogs = display::PictureDecoded(PictureStoreId::Gallery, display::kGlyphSheetIndex);
        (void)display::GalleryPicture(display::kGlyphSheetIndex);
        const bool afterUse = display::PictureDecoded(PictureStoreId::Gallery, display::kGlyphSheetIndex);
        std::fprintf(stderr, "decoded %d %d %d\n", before, afterDialogs, afterUse);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "decoded 0 0 1");
}

TEST_F(StartUpTest, TheDataFolderIsTheProgramsOwnFolderOrInTheNetworkEditionItsParent) {
  SetProgramFolderOverride(std::nullopt);
  // This test program stands in for the executable: its own folder, wherever it was copied.
  const std::string exe = QCoreApplication::applicationDirPath().toStdString();
  EXPECT_EQ(DataFolder(1), exe + "/");
  EXPECT_EQ(DataFolder(2), exe + "/");
  EXPECT_EQ(DataFolder(3), exe + "/../");
  const struct {
    const char* folder;
    int edition;
    const char* data;
  } cases[] = {{"/srv/kw", 1, "/srv/kw/"},
               {"/srv/kw/", 2, "/srv/kw/"},
               {"/srv/kw", 3, "/srv/kw/../"},
               {"/", 1, "/"},
               // A folder that could not be found is no data folder, never the root.
               {"", 1, ""},
               {"", 3, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    SetProgramFolderOverride(std::string(c.folder));
    EXPECT_EQ(DataFolder(c.edition), c.data);
  }
}

TEST_F(StartUpTest, TheThornKeyIsSwallowedByTheMainMenuAndOtherKeysPass) {
  FrmMainMenu& m = frmMainMenu();
  auto* edit = new QLineEdit(m.Client());
  edit->setGeometry(10, 10, 200, 30);
  m.show();
  QLineEdit elsewhere;  // a field in another window keeps every key
  elsewhere.show();
  KeyCounter onMenu, onOther;
  // The swallowed key opens the picture viewer modally; it is closed again at once.
  ModalAnswerer answerer;
  edit->installEventFilter(&onMenu);
  elsewhere.installEventFilter(&onOther);
  const QString thorn(QChar(0xFE));
  const QString yacute(QChar(0xFD));  // its neighbour passes

  const struct {
    QLineEdit* target;
    Qt::Key key;
    QString text;
    QString after;
  } cases[] = {{edit, Qt::Key_THORN, thorn, ""},
               {edit, Qt::Key_A, "a", "a"},
               {edit, Qt::Key_THORN, thorn, "a"},
               {edit, Qt::Key_Yacute, yacute, "a" + yacute},
               {&elsewhere, Qt::Key_THORN, thorn, thorn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    c.target->setFocus();
    QTest::sendKeyEvent(QTest::Click, c.target, c.key, c.text, Qt::NoModifier);
    EXPECT_EQ(c.target->text(), c.after);
  }
  // The swallowed presses never reached the field at all.
  EXPECT_EQ(onMenu.texts, (std::vector<QString>{"a", yacute}));
  EXPECT_EQ(onOther.presses, 1);
  // Each of the main menu's two opened the picture viewer; the other window's opened nothing.
  EXPECT_EQ(answerer.seen, (std::vector<std::string>{"frmViewpicGalleryImages", "frmViewpicGalleryImages"}));
}

TEST_F(StartUpTest, ClearingTheSessionRecordsAsksAndOnlyYesClears) {
  const std::vector<records::ResultRecord> two = {records::ResultRecord{},
                                                  kwtest::ParseResultRecord("O400000303119905001001001"),
                                                  kwtest::ParseResultRecord("O400000303119898003002004")};
  const struct {
    int answer;
    bool cleared;
  } cases[] = {{platform::vbYes, true}, {platform::vbNo, false}, {platform::vbCancel, false}};
  FrmMainMenu& m = frmMainMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    gSessionRecords = two;
    gSessionRecordCount = 2;
    seams.messages.clear();
    seams.answer = c.answer;
    m.mnuRecordsSessionClear->trigger();
    ASSERT_EQ(seams.messages.size(), 1u);
    EXPECT_EQ(seams.messages[0].text, "Are you sure you want to clear this session's records?");
    EXPECT_EQ(seams.messages[0].title, "Clear Session Records");
    EXPECT_EQ(seams.messages[0].style, platform::vbYesNoCancel);
    if (c.cleared) {
      EXPECT_EQ(gSessionRecordCount, 0);
      EXPECT_EQ(gSessionRecords.size(), 1u) << "no record kept";
    } else {
      EXPECT_EQ(gSessionRecordCount, 2);
      EXPECT_EQ(gSessionRecords, two);
    }
  }
  // Yes on an empty list leaves it empty.
  seams.answer = platform::vbYes;
  m.mnuRecordsSessionClear->trigger();
  EXPECT_EQ(gSessionRecordCount, 0);
}

TEST_F(StartUpTest, TheMainMenusWaysOutEndTheProgram) {
  // Each runs in a fresh copy of this test program, with the real end in place.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* way;
    std::function<void(FrmMainMenu&)> act;
  } cases[] = {{"close box", [](FrmMainMenu& m) { m.close(); }},
               {"File > Exit", [](FrmMainMenu& m) { m.mnuFileExit->trigger(); }},
               {"End Program", [](FrmMainMenu& m) { m.cmdExit->click(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    EXPECT_EXIT(
        {
          platform::SetEndProgramHandler(nullptr);
          FrmMainMenu& m = frmMainMenu();
          m.show();
          c.act(m);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace

}  // namespace startup_test
