// The screen check, the DPI dialog and its printout, and the printer seam behind it.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "support/VirtualDisplay.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Printer.h"
#include "platform/Program.h"
#include "platform/Surface.h"
#include "shell/App.h"
#include "shell/Cycle.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"
#include "shell/frmDPIAlert.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dpi_test {

using namespace shell;

namespace {

// Text of a PDF as pdftotext lays it out; pages are separated by form feeds.
std::string PdfText(const QString& path, const QStringList& extra = {"-layout"}) {
  QProcess p;
  p.start("pdftotext", extra + QStringList{path, "-"});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return "<pdftotext failed>";
  return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

struct PdfLine {
  double xMin, yMin, yMax;
  // The line as printed in a fixed-pitch face: each word at the column its position gives,
  // so runs of blanks come back.
  std::string text;
};

QString Unescape(QString s) {
  return s.replace("&quot;", "\"")
      .replace("&apos;", "'")
      .replace("&lt;", "<")
      .replace("&gt;", ">")
      .replace("&amp;", "&");
}

// Each printed line with its box in points, from pdftotext's word boxes. Columns count from
// half an inch, where every line of the instructions starts.
std::vector<PdfLine> PdfLines(const QString& path) {
  const QString html = QString::fromStdString(PdfText(path, {"-bbox-layout"}));
  std::vector<PdfLine> lines;
  static const QRegularExpression lineRe(
      "<line xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">(.*?)</line>",
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression wordRe("<word xMin=\"([0-9.]+)\" [^>]*xMax=\"([0-9.]+)\"[^>]*>(.*?)</word>");
  for (auto it = lineRe.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    struct Word {
      double x;
      QString text;
    };
    std::vector<Word> words;
    double inked = 0;
    int chars = 0;
    for (auto w = wordRe.globalMatch(m.captured(4)); w.hasNext();) {
      const auto wm = w.next();
      const QString text = Unescape(wm.captured(3));
      words.push_back({wm.captured(1).toDouble(), text});
      inked += wm.captured(2).toDouble() - wm.captured(1).toDouble();
      chars += static_cast<int>(text.size());
    }
    const double pitch = chars ? inked / chars : 1;
    QString text;
    for (const Word& w : words) {
      const int column = static_cast<int>(std::lround((w.x - 36.0) / pitch));
      if (text.size() < column)
        text += QString(column - text.size(), ' ');
      else if (!text.isEmpty())
        text += ' ';
      text += w.text;
    }
    lines.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), text.toStdString()});
  }
  return lines;
}

// Watches for the DPI dialog while the check runs: counts the dialogs, lets the test look at
// each one, then closes it with its own button. A dialog left open too long is closed so the
// run cannot hang.
class DpiDialogWatcher {
 public:
  explicit DpiDialogWatcher(std::function<void(FrmDPIAlert&)> look = nullptr) : look_(std::move(look)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(5);
  }
  int opened = 0;
  bool hung = false;

 private:
  void Tick() {
    auto* d = dynamic_cast<FrmDPIAlert*>(QApplication::activeModalWidget());
    if (!d) return;
    if (d != current_) {
      current_ = d;
      ticks_ = 0;
      ++opened;
      if (look_) look_(*d);
      QMetaObject::invokeMethod(
          d->cmdClose, [b = d->cmdClose] { b->click(); }, Qt::QueuedConnection);
    } else if (++ticks_ > 2000) {
      hung = true;
      d->done(0);
    }
  }
  std::function<void(FrmDPIAlert&)> look_;
  QTimer timer_;
  FrmDPIAlert* current_ = nullptr;
  int ticks_ = 0;
};

class ScreenCheck : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

// Characters that take their cells exactly, and some that do not.
constexpr platform::CharacterAdvances kFitting{16, 16};
constexpr platform::CharacterAdvances kProportional{8, 30};

TEST_F(ScreenCheck, OnlyCharactersThatMisfitTheirCellsOpenTheWarningAndOnlyAtTheFirstActivation) {
  const struct {
    long dpi;
    platform::CharacterAdvances advances;
    int dialogs;
  } cases[] = {
      {96, kFitting, 0},
      // A desktop scaled as a whole: more dpi, the same characters in the same cells.
      {120, kFitting, 0},
      {144, kFitting, 0},
      {192, kFitting, 0},
      // A face that is not fixed-pitch, one wide character, a face drawn larger or smaller.
      {96, kProportional, 1},
      {96, {16, 17}, 1},
      {120, {16.5, 16.5}, 1},
      {96, {15.5, 16}, 1},
      // Over a 40-column line: 0.8 of a pixel is within, a whole pixel is not.
      {96, {16.02, 16.02}, 0},
      {96, {16.03, 16.03}, 1},
      // No screen: nothing to measure, no dialog.
      {-1, kProportional, 0},
  };
  display::gScreenColumns = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, advances " + std::to_string(c.advances.narrowest) + ".." +
                 std::to_string(c.advances.widest));
    gMainMenuActivated = 0;
    long reads = 0;
    SetScreenDpiSource([&reads, dpi = c.dpi] {
      ++reads;
      return dpi;
    });
    SetLessonCharactersSource([a = c.advances] { return a; });
    SetOsVersionSource([] { return OsVersion{6, 1}; });
    gWindowsVersion = "";
    DpiDialogWatcher watcher;
    CheckScreenDpi();
    EXPECT_EQ(watcher.opened, c.dialogs);
    EXPECT_EQ(gScreenDpi, c.dpi);
    EXPECT_EQ(gMainMenuActivated, -1);
    // The version is classified whatever the screen.
    EXPECT_EQ(gWindowsVersion, "7");

    // Returning to the main menu later runs nothing again.
    CheckScreenDpi();
    CheckScreenDpi();
    EXPECT_EQ(watcher.opened, c.dialogs);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(watcher.hung);
  }
}

TEST_F(ScreenCheck, TheWarningShownIsTheScreenDisplayWarningWithTheSystemsVersionSelected) {
  SetScreenDpiSource([] { return 96L; });
  SetLessonCharactersSource([] { return kProportional; });
  SetOsVersionSource([] { return OsVersion{5, 1}; });
  std::string caption, top;
  int selected = -1;
  DpiDialogWatcher watcher([&](FrmDPIAlert& d) {
    caption = d.windowTitle().toStdString();
    top = d.lblTop->text().toStdString();
    selected = d.SelectedVersion();
  });
  CheckScreenDpi();
  ASSERT_EQ(watcher.opened, 1);
  EXPECT_EQ(caption, "Screen Display Warning");
  EXPECT_EQ(selected, 1);
  EXPECT_NE(top.find("are shown for Windows XP."), std::string::npos);
}

TEST_F(ScreenCheck, OnThisSystemNoVersionIsSelectedAndNoInstructionsAreShown) {
  SetScreenDpiSource([] { return 96L; });
  SetLessonCharactersSource([] { return kProportional; });
  int selected = -1;
  bool hasPicture = true;
  std::string top;
  DpiDialogWatcher watcher([&](FrmDPIAlert& d) {
    selected = d.SelectedVersion();
    hasPicture = d.picInstructions->HasPicture();
    top = d.lblTop->text().toStdString();
  });
  CheckScreenDpi();
  ASSERT_EQ(watcher.opened, 1);
  EXPECT_EQ(gWindowsVersion, "NOTA");
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(hasPicture);
  EXPECT_EQ(top.find("are shown for"), std::string::npos);
  EXPECT_NE(top.find("one of the choices in the box to the left."), std::string::npos);
}

// A screen too small for the problem form at its scale shows the lessons in part: the warning says
// so, in whole, and only then (the form is 884 x 679 inside a classic frame of 8 x 30).
TEST_F(ScreenCheck, AScreenTooSmallForTheProblemFormOpensTheWarningSayingSo) {
  const struct {
    int width, height;
    int dialogs;
  } cases[] = {
      {1024, 768, 0},
      {892, 709, 0},
      {891, 709, 1},
      {892, 708, 1},
      // A laptop at 125 %, a netbook, a large screen at 300 %, in the pixels a window meets.
      {1093, 614, 1},
      {1024, 600, 1},
      {853, 533, 1},
  };
  SetScreenDpiSource([] { return 96L; });
  SetLessonCharactersSource([] { return kFitting; });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    platform::SetScreenOverride(platform::ScreenSize{c.width, c.height});
    gMainMenuActivated = 0;
    std::string top;
    bool wholeText = false;
    DpiDialogWatcher watcher([&](FrmDPIAlert& d) {
      top = d.lblTop->text().toStdString();
      const QRect room = d.lblTop->contentsRect();
      wholeText = d.lblTop->heightForWidth(room.width()) <= room.height();
    });
    CheckScreenDpi();
    EXPECT_EQ(watcher.opened, c.dialogs);
    if (c.dialogs == 0) continue;
    EXPECT_NE(top.find("This screen is too small for the lessons"), std::string::npos) << top;
    EXPECT_NE(top.find("about 892 x 709 pixels"), std::string::npos) << top;
    EXPECT_EQ(top.find("DPI setting"), std::string::npos) << top;
    EXPECT_TRUE(wholeText);
  }
}

// Where the check of a screen found it too small, choosing a version shows that version's steps and
// nothing else: the screen's own reason stays at the top, so a screen at 96 DPI is never told its
// DPI setting is at fault. Where it opened for the characters, each version has its own
// introduction, as before. Chosen by a click on each option, whatever the system's version was.
TEST_F(ScreenCheck, AScreenTooSmallKeepsItsReasonWhenAVersionIsChosen) {
  struct Case {
    const char* what;
    bool tooSmall;
    OsVersion system;
  };
  const Case cases[] = {{"too small, no version of its own", true, {6, 2}},
                        {"too small, the system's XP selected", true, {5, 1}},
                        {"characters misfit, no version of its own", false, {6, 2}}};
  const char* shown[] = {"", "are shown for Windows XP.", "are shown for Windows Vista.", "are shown for Windows 7."};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMainMenuActivated = 0;
    SetScreenDpiSource([] { return 96L; });
    SetLessonCharactersSource([] { return kProportional; });
    SetOsVersionSource([v = c.system] { return v; });
    platform::SetScreenOverride(c.tooSmall ? platform::ScreenSize{1024, 600} : platform::ScreenSize{1024, 768});
    std::string opened;
    std::vector<std::string> tops;
    std::vector<bool> pictures;
    DpiDialogWatcher watcher([&](FrmDPIAlert& d) {
      opened = d.lblTop->text().toStdString();
      for (int i : {3, 1, 2}) {
        QRadioButton* o = d.optWinVersion[static_cast<size_t>(i)];
        QStyleOptionButton look;
        look.initFrom(o);
        look.text = o->text();
        kwtest::ClickAt(o, o->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &look, o).center());
        const platform::Surface* source = i == 1 ? d.picWinXP : i == 2 ? d.picWinVista : d.picWin7;
        pictures.push_back(d.SelectedVersion() == i && d.picInstructions->Picture() == source->Picture());
        tops.push_back(d.lblTop->text().toStdString());
      }
    });
    CheckScreenDpi();
    ASSERT_EQ(watcher.opened, 1);
    ASSERT_EQ(tops.size(), 3u);
    for (size_t n = 0; n < 3; ++n) EXPECT_TRUE(pictures[n]) << "the steps of the version chosen " << n;
    if (c.tooSmall) {
      EXPECT_NE(opened.find("This screen is too small for the lessons"), std::string::npos) << opened;
      for (const std::string& top : tops) {
        EXPECT_EQ(top, opened);
        EXPECT_EQ(top.find("DPI setting"), std::string::npos) << top;
      }
    } else {
      EXPECT_NE(opened.find("do not fit their places"), std::string::npos) << opened;
      const int order[] = {3, 1, 2};
      for (size_t n = 0; n < 3; ++n) {
        EXPECT_NE(tops[n].find("It appears that your screen's DPI setting"), std::string::npos) << tops[n];
        EXPECT_NE(tops[n].find(shown[order[n]]), std::string::npos) << tops[n];
      }
    }
  }
}

// ---- A scaled desktop ----------------------------------------------------------------------

using Environment = std::vector<std::pair<const char*, std::string>>;

// Runs body in a fresh copy of the test program whose toolkit starts with these variables set
// (empty value: unset); body reports on stderr, which must match want.
void InFreshProgram(const Environment& environment, const std::function<void()>& body, const char* want) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const auto& [variable, value] : environment) {
    const char* before = std::getenv(variable);
    saved.emplace_back(variable, before ? std::optional<std::string>(before) : std::nullopt);
    if (!value.empty())
      setenv(variable, value.c_str(), 1);
    else
      unsetenv(variable);
  }
  EXPECT_EXIT(
      {
        body();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), want);
  for (const auto& [variable, value] : saved) {
    if (value)
      setenv(variable, value->c_str(), 1);
    else
      unsetenv(variable);
  }
}

void InFreshProgram(const char* variable, const char* value, const std::function<void()>& body, const char* want) {
  InFreshProgram({{variable, value}}, body, want);
}

// A font configuration that offers one proportional face and nothing else, as on a system where
// the lessons' fixed-pitch face is missing; empty when that face is not installed.
std::string OnlyAProportionalFace(const QTemporaryDir& dir) {
  const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!QFile::exists(face) || !QDir(dir.path()).mkpath("fonts") ||
      !QFile::link(face, dir.filePath("fonts/DejaVuSans-Bold.ttf")))
    return {};
  const QString conf = dir.filePath("fonts.conf");
  QFile f(conf);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(QString("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                  "  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n</fontconfig>\n")
              .arg(dir.filePath("fonts"), dir.filePath("cache"))
              .toUtf8());
  return conf.toStdString();
}

// The check as the real screen and fonts give it: a desktop scaled as a whole, by a pixel ratio
// or by a font dpi (which the toolkit turns into a pixel ratio), draws the lesson font's
// characters exactly one 16-pixel cell wide and gets no warning; nor does a font dpi with the
// toolkit's scaling off, since the lessons' fonts are sized in pixels. Only characters that do not
// fit their cells, as a proportional face standing in for the missing fixed-pitch one draws them,
// open it.
TEST(ScaledScreen, AScaledDesktopGetsNoWarningAndCharactersThatMisfitTheirCellsDo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fonts = OnlyAProportionalFace(dir);
  const struct {
    Environment environment;
    const char* want;
  } cases[] = {
      {{{"QT_FONT_DPI", ""}, {"QT_SCALE_FACTOR", ""}}, "ratio 1, dpi 96, widths 16.000..16.000, dialogs 0"},
      {{{"QT_SCALE_FACTOR", "1.25"}}, "ratio 1.25, dpi 120, widths 16.000..16.000, dialogs 0"},
      {{{"QT_SCALE_FACTOR", "1.5"}}, "ratio 1.5, dpi 144, widths 16.000..16.000, dialogs 0"},
      {{{"QT_SCALE_FACTOR", "2"}}, "ratio 2, dpi 192, widths 16.000..16.000, dialogs 0"},
      {{{"QT_FONT_DPI", "120"}}, "ratio 1.25, dpi 120, widths 16.000..16.000, dialogs 0"},
      {{{"QT_FONT_DPI", "120"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}},
       "ratio 1, dpi 120, widths 16.000..16.000, dialogs 0"},
      {{{"FONTCONFIG_FILE", fonts}}, "ratio 1, dpi 96, widths [0-9.]+..[0-9.]+, dialogs 1"},
  };
  for (const auto& c : cases) {
    if (c.environment[0].first == std::string("FONTCONFIG_FILE") && fonts.empty()) {
      ADD_FAILURE() << "DejaVu Sans Bold (fonts-dejavu-core) is not installed";
      continue;
    }
    std::string trace;
    for (const auto& [variable, value] : c.environment) trace += std::string(variable) + "=" + value + " ";
    SCOPED_TRACE(trace);
    InFreshProgram(
        c.environment,
        [] {
          kwtest::Seams seams;
          SetScreenDpiSource(nullptr);
          SetLessonCharactersSource(nullptr);
          display::gScreenColumns = 40;
          gMainMenuActivated = 0;
          DpiDialogWatcher watcher;
          CheckScreenDpi();
          CheckScreenDpi();
          const platform::CharacterAdvances a = MeasureLessonCharacters();
          std::fprintf(stderr, "ratio %g, dpi %ld, widths %.3f..%.3f, dialogs %d\n",
                       QGuiApplication::primaryScreen()->devicePixelRatio(), gScreenDpi, a.narrowest, a.widest,
                       watcher.opened);
        },
        c.want);
  }
}

// Which sides of a bordered box show on the screen's picture: from a point inside, past the
// white, the next pixel must be the border's red. Returns "LTRB" with - for a lost side.
std::string BorderSides(const QImage& screen, const QRect& box) {
  auto white = [&](QPoint p) { return qGray(screen.pixel(p)) > 235; };
  auto red = [&](QPoint p) {
    const QRgb c = screen.pixel(p);
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
  };
  // Below the counter's one line of text, and right of its end.
  const QPoint start(box.left() + box.width() * 9 / 10, box.top() + box.height() * 3 / 4);
  const QPoint steps[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  const char names[4] = {'L', 'T', 'R', 'B'};
  std::string sides;
  for (int i = 0; i < 4; ++i) {
    QPoint p = start;
    while (screen.rect().contains(p) && white(p)) p += steps[i];
    sides += screen.rect().contains(p) && red(p) ? names[i] : '-';
  }
  return sides;
}

TEST(ScaledScreen, TheCounterKeepsItsWholeBorderWhenTheWindowIsScaled) {
  for (const char* factor : {"1", "1.0416667", "1.25", "1.5"}) {
    SCOPED_TRACE(factor);
    InFreshProgram(
        "QT_SCALE_FACTOR", factor,
        [factor] {
          kwtest::Seams seams;
          LoadProblemForm();
          display::FrmVNK& f = display::frmVNK();
          platform::ShowPainted(f);
          // The window painted as the screen gets it, in the screen's own pixels.
          const QImage screen = f.grab().toImage();
          screen.save(QString::fromStdString(kwtest::ArtefactPath(std::string("scaled-") + factor + ".png")));
          const qreal dpr = f.devicePixelRatioF();
          const QRect logical(f.lblPracticeResults->mapTo(&f, QPoint(0, 0)), f.lblPracticeResults->size());
          const QRect box(QPoint(int(logical.left() * dpr), int(logical.top() * dpr)),
                          QSize(int(logical.width() * dpr), int(logical.height() * dpr)));
          std::fprintf(stderr, "border %s\n", BorderSides(screen, box).c_str());
        },
        "border LTRB");
  }
}

// ---- On a real X server --------------------------------------------------------------------

// The program as a student starts it on a 2048 x 1536 X desktop scaled to 200 %, and on one whose
// font dpi is set to 120: the splash, "Click to Continue" clicked where it lies, the main menu, and
// no warning; scaled to 300 %, where the problem form no longer fits, the warning.
TEST(ScaledScreen, UnderXTheProgramStartsToTheMainMenuWarnedOnlyWhereTheFormDoesNotFit) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "needs Xvfb, which scripts/install-deps.sh installs";
  kwtest::Started x;
  const int display = kwtest::StartX(x, xvfb, "2048x1536");
  ASSERT_GE(display, 0) << "Xvfb did not come up";
  const struct {
    const char* variable;
    const char* value;
    const char* said;
  } cases[] = {{"QT_SCALE_FACTOR", "2", "main menu up, ratio 2, dpi 192, warnings 0"},
               {"QT_FONT_DPI", "120", "main menu up, ratio 1.25, dpi 120, warnings 0"},
               {"QT_SCALE_FACTOR", "3", "main menu up, ratio 3, dpi 288, warnings 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    kwtest::EnvironmentChanges env = {{"DISPLAY", ":" + std::to_string(display)},
                                      {"QT_QPA_PLATFORM", "xcb"},
                                      {"QT_SCALE_FACTOR", std::nullopt},
                                      {"QT_FONT_DPI", std::nullopt}};
    env[c.variable] = c.value;
    const kwtest::ProgramOutcome out = kwtest::RunChildEntryProcess("screen-start", env);
    EXPECT_TRUE(out.exited) << out.out << out.err;
    EXPECT_EQ(out.code, 0) << out.out << out.err;
    EXPECT_NE(out.out.find(c.said), std::string::npos) << out.out << out.err;
  }
}

}  // namespace

}  // namespace dpi_test

namespace kwtest {
namespace dpi_test {

using namespace ::dpi_test;

// A left click at the middle of a widget, delivered to whatever lies there.
void ClickMiddle(QWidget* target) {
  QWidget* window = target->window();
  const QPoint at = target->mapTo(window, target->rect().center());
  QWidget* hit = window->childAt(at);
  if (!hit) hit = window;
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, at));
}

// Run by the test above in a copy of the test program on its own X server: starts the standard
// edition as main does, clicks through the splash, closes any screen warning (counting it), and
// says what came up.
int RunScreenStart() {
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  SetProgramFolderOverride(dir.path().toStdString());
  gEdition = 1;
  int warnings = 0;
  bool splash = false;
  QTimer student;
  QObject::connect(&student, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* logo = dynamic_cast<FrmLogo*>(modal); logo && logo->Command1->isVisible()) {
      splash = true;
      QMetaObject::invokeMethod(
          logo, [b = logo->Command1] { ClickMiddle(b); }, Qt::QueuedConnection);
      student.stop();
      student.start(5);
    } else if (auto* warning = dynamic_cast<FrmDPIAlert*>(modal)) {
      ++warnings;
      QMetaObject::invokeMethod(
          warning, [b = warning->cmdClose] { b->click(); }, Qt::QueuedConnection);
    }
  });
  student.start(5);
  StartProgram();
  FrmMainMenu& m = frmMainMenu();
  const bool up = QTest::qWaitFor(
      [&] { return gMainMenuActivated == -1 && m.isVisible() && m.windowHandle() && m.windowHandle()->isExposed(); },
      30000);
  // The check runs inside the menu's first activation and is done only once a warning it opened
  // was closed: by now any warning has been counted.
  std::printf("%s, ratio %g, dpi %ld, warnings %d%s\n", up ? "main menu up" : "no main menu", m.devicePixelRatioF(),
              gScreenDpi, warnings, splash ? "" : ", no splash");
  student.stop();
  UnloadAllForms();
  return up && splash ? 0 : 1;
}

[[maybe_unused]] const bool screenStartRegistered = RegisterChildEntry("screen-start", RunScreenStart);

}  // namespace dpi_test
}  // namespace kwtest

namespace dpi_test {

using namespace shell;

namespace {

TEST(WindowsVersion, ClassifiesOnlyXpVistaAndSeven) {
  const struct {
    int major, minor;
    const char* expected;
  } cases[] = {{5, 1, "XP"},   {6, 0, "VISTA"}, {6, 1, "7"},     {5, 0, "NOTA"}, {5, 2, "NOTA"},
               {6, 2, "NOTA"}, {6, 3, "NOTA"},  {10, 0, "NOTA"}, {0, 0, "NOTA"}, {1, 5, "NOTA"}};
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyWindowsVersion(c.major, c.minor), c.expected) << c.major << "." << c.minor;
}

// --- the dialog ---

class DpiDialog : public ::testing::Test {
 protected:
  kwtest::Seams seams;
};

TEST_F(DpiDialog, TheVersionSelectsItsOptionIgnoringCase) {
  const struct {
    const char* version;
    int option;
  } cases[] = {{"XP", 1}, {"xp", 1}, {"VISTA", 2}, {"Vista", 2}, {"7", 3}, {"NOTA", 0}, {"", 0}, {"2000", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    gWindowsVersion = c.version;
    FrmDPIAlert d;
    EXPECT_EQ(d.SelectedVersion(), c.option);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(d.optWinVersion[static_cast<size_t>(i)]->isChecked(), i == c.option);
  }
}

TEST_F(DpiDialog, ChoosingAVersionReplacesThePictureAndTheText) {
  FrmDPIAlert d;
  d.show();
  const struct {
    int option;
    platform::Surface* source;
    int height;
    const char* shown;
  } cases[] = {
      {1, d.picWinXP, 250, "are shown for Windows XP.  You can view the steps for Windows Vista or Windows 7 "},
      {3, d.picWin7, 250, "are shown for Windows 7.  You can view the steps for Windows XP or Windows Vista "},
      {2, d.picWinVista, 249, "are shown for Windows Vista.  You can view the steps for Windows XP or Windows 7 "},
      {1, d.picWinXP, 250, "are shown for Windows XP."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    QTest::mouseClick(d.optWinVersion[static_cast<size_t>(c.option)], Qt::LeftButton);
    EXPECT_EQ(d.SelectedVersion(), c.option);
    ASSERT_TRUE(d.picInstructions->HasPicture());
    EXPECT_EQ(d.picInstructions->Picture().width(), 616);
    EXPECT_EQ(d.picInstructions->Picture().height(), c.height);
    EXPECT_TRUE(d.picInstructions->Picture() == c.source->Picture());
    EXPECT_NE(d.lblTop->text().toStdString().find(c.shown), std::string::npos);
    EXPECT_FALSE(d.picWinXP->isVisible());
  }
}

TEST_F(DpiDialog, IntroductionHasThreeParagraphsAroundTheVersion) {
  FrmDPIAlert d;
  const std::string xp = d.IntroText(1);
  EXPECT_EQ(xp,
            "It appears that your screen's DPI setting may cause the overlapping of characters in the lessons of "
            "this program.  This problem can be corrected quite easily by changing your screen's DPI setting.  NOTE "
            "- The DPI setting is different from the screen's resolution.  The DPI setting is a number such as 96, "
            "while screen resolution is something like 1024 x 768.\r\n\r\nPlease follow the instructions below to "
            "change your screen's DPI setting.  The instructions are shown for Windows XP.  You can view the steps "
            "for Windows Vista or Windows 7 by selecting one of the choices in the box to the left.\r\n\r\nClick "
            "the button \"Print These Instructions\" to obtain a printed copy of the instructions that you can "
            "refer to when changing the DPI setting.");
  // The label shows the paragraph breaks as line breaks.
  d.optWinVersion[1]->setChecked(true);
  const QStringList paragraphs = d.lblTop->text().split("\n\n");
  ASSERT_EQ(paragraphs.size(), 3);
  EXPECT_FALSE(d.lblTop->text().contains('\r'));
}

TEST_F(DpiDialog, CaptionsAndGeometryFollowTheDesign) {
  FrmDPIAlert d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Screen Display Warning");
  EXPECT_EQ(d.width(), 11820 / 15);
  EXPECT_EQ(d.height(), 9255 / 15);
  EXPECT_EQ(d.cmdPrint->property("caption").toString().toStdString(), "Print These Instructions");
  EXPECT_EQ(d.cmdClose->text().toStdString(), "Close");
  EXPECT_EQ(d.lblWinVersion->text().toStdString(), "Windows Version");
  const char* options[] = {"", "XP", "Vista", "Windows 7"};
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(d.optWinVersion[static_cast<size_t>(i)]->text().toStdString(), options[i]);
  // The instruction box shows a whole 616-pixel picture inside its border.
  EXPECT_EQ(d.picInstructions->InnerWidthPx(), 616);
  EXPECT_EQ(d.picInstructions->InnerHeightPx(), 250);
  EXPECT_EQ(d.picAlert->Picture().size(), QSize(60, 63));
}

// --- printing ---

class DpiPrint : public DpiDialog {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath("dpi.pdf");
    platform::SetPrinterFactory([this] { return platform::MakePdfPrintJob(pdf.toStdString()); });
  }
  // Prints the instructions of the option (0 none) and returns the printed lines.
  std::vector<std::string> Print(int option) {
    FrmDPIAlert d;
    if (option) d.optWinVersion[static_cast<size_t>(option)]->setChecked(true);
    d.cmdPrint_Click();
    std::vector<std::string> lines;
    for (const PdfLine& line : PdfLines(pdf)) lines.push_back(line.text);
    return lines;
  }
  QTemporaryDir dir;
  QString pdf;
};

const std::vector<std::string> kXpLines = {
    "Windows XP - Steps to Change DPI Setting",
    "You don't want to be running one of the Numbrook programs when you",
    "perform these steps.  You should be looking at the Windows Desktop.",
    "1. Right click on the Desktop, and select \"Properties\" from the",
    "   choices shown.",
    "2. In the window that appears, click the \"Settings\" tab.  Then",
    "   click \"Advanced\".",
    "3. Look for \"DPI Setting\".  Change the DPI setting to Normal size (96 DPI).",
    "4. Click \"OK\".  You should then re-start your PC.",
    "NOTE - After you have re-started your PC,  please try running the",
    "       Numbrook program again.  It should run successfully.",
};

TEST_F(DpiPrint, AsksToTurnThePrinterOnThenPrintsTheXpSteps) {
  const std::vector<std::string> lines = Print(1);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Turn printer on, then click OK");
  EXPECT_EQ(seams.messages[0].title, "Change DPI Setting");
  EXPECT_EQ(seams.messages[0].style, platform::vbOKOnly);
  EXPECT_EQ(lines, kXpLines);
}

TEST_F(DpiPrint, EachVersionPrintsItsOwnSteps) {
  const std::vector<std::string> vista = Print(2);
  ASSERT_EQ(vista.size(), 11u);
  EXPECT_EQ(vista[0], "Windows Vista - Steps to Change DPI Setting");
  EXPECT_EQ(vista[3], "1. Right click on the Desktop, and select \"Personalize\" from the");
  EXPECT_EQ(vista[5], "2. In the Personalization window, go to the left pane and");
  EXPECT_EQ(vista[6], "   click on \"Adjust font size (DPI)\".");
  EXPECT_EQ(vista[7], "3. Click \"Default size (96 DPI)\".");

  const std::vector<std::string> seven = Print(3);
  const std::vector<std::string> expected = {
      "Windows 7 - Steps to Change DPI Setting",
      "You don't want to be running one of the Numbrook programs when you",
      "perform these steps.  You should be looking at the Windows Desktop.",
      "1. Right click on the Desktop, and select \"Screen Resolution\" from the",
      "   choices shown.",
      "2. In the window that appears, click the choice that says \"Make text",
      "   and other items larger or smaller\".  Then, click the choice \"Smaller\",",
      "   and then click \"Apply\".  You should then re-start your PC.",
      "NOTE - After you have re-started your PC,  please try running the",
      "       Numbrook program again.  It should run successfully.",
  };
  EXPECT_EQ(seven, expected);
}

// Line counts with the empty lines: 14, 14 and 13; the empty lines keep their place on paper.
TEST_F(DpiPrint, LinesStepDownFromOneInchAtHalfAnInchWithTheHeadingLarger) {
  const struct {
    int option;
    int lineCount;
    std::vector<int> empty;  // 1-based
  } cases[] = {{1, 14, {2, 5, 12}}, {2, 14, {2, 5, 12}}, {3, 13, {2, 5, 11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(static_cast<int>(DpiInstructionLines(c.option).size()), c.lineCount);
    Print(c.option);
    const std::vector<PdfLine> boxes = PdfLines(pdf);
    ASSERT_EQ(static_cast<int>(boxes.size()), c.lineCount - static_cast<int>(c.empty.size()));
    // Slot k of the page: the heading takes one 14-point line, every other line a 12-point one.
    const double heading = boxes[0].yMax - boxes[0].yMin;
    const double body = boxes[1].yMax - boxes[1].yMin;
    EXPECT_NEAR(heading / body, 14.0 / 12.0, 0.02);
    EXPECT_NEAR(boxes[0].yMin, 72.0, 1.0);
    EXPECT_NEAR(boxes[0].xMin, 36.0, 0.5);
    size_t b = 1;
    for (int line = 2; line <= c.lineCount; ++line) {
      if (std::find(c.empty.begin(), c.empty.end(), line) != c.empty.end()) continue;
      ASSERT_LT(b, boxes.size());
      const double top = 72.0 + heading + (line - 2) * body;
      EXPECT_NEAR(boxes[b].yMin, top, 1.0) << "line " << line;
      const int lead =
          static_cast<int>(DpiInstructionLines(c.option)[static_cast<size_t>(line - 1)].find_first_not_of(' '));
      EXPECT_NEAR(boxes[b].xMin, 36.0 + lead * 7.2, 0.5) << "line " << line;
      ++b;
    }
  }
}

TEST_F(DpiPrint, WithNothingSelectedTheMessageComesAndNothingIsPrinted) {
  const std::vector<std::string> lines = Print(0);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Turn printer on, then click OK");
  EXPECT_FALSE(QFile::exists(pdf));
}

// A job whose printer is switched off.
class OffPrinter : public platform::PrintJob {
 public:
  void BeginDoc(const std::string&) override {}
  void SetFont(const std::string&, double, bool) override {}
  double LineHeight() const override { return 0.2; }
  void PrintAt(double, double, const std::string&) override {
    throw platform::PrintError(platform::PrintFault::NotReady, platform::kPrinterErrorNumber, "off");
  }
  void NewPage() override {}
  void EndDoc() override {}
  void Abort() override {}
};

TEST_F(DpiPrint, AFailedPrintoutIsToldAndTheDialogStays) {
  platform::SetPrinterFactory([] { return std::make_unique<OffPrinter>(); });
  FrmDPIAlert d;
  d.optWinVersion[2]->setChecked(true);
  d.cmdPrint_Click();
  ASSERT_EQ(seams.messages.size(), 2u);
  EXPECT_NE(seams.messages[1].text.find("could not be printed"), std::string::npos);
  EXPECT_EQ(d.SelectedVersion(), 2);
}

// --- the printer seam ---

class PrintJobPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath("job.pdf");
  }
  std::unique_ptr<platform::PrintJob> Job() {
    auto job = platform::MakePdfPrintJob(pdf.toStdString());
    job->BeginDoc("test");
    job->SetFont("Courier New", 12, false);
    return job;
  }
  QTemporaryDir dir;
  QString pdf;
};

TEST_F(PrintJobPdf, NewPageStartsAFreshSheetButNotAfterTheLastLine) {
  auto job = Job();
  job->PrintAt(0.5, 1, "first page");
  job->NewPage();
  job->PrintAt(0.5, 1, "second page");
  job->NewPage();
  job->EndDoc();
  const QStringList pages = QString::fromStdString(PdfText(pdf)).split('\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0].trimmed().toStdString(), "first page");
  EXPECT_EQ(pages[1].trimmed().toStdString(), "second page");
}

TEST_F(PrintJobPdf, SingleByteTextIsPrintedAsItsCodePageCharacters) {
  auto job = Job();
  job->PrintAt(1, 1,
               "caf\xE9 \x80"
               "5 \x93quoted\x94");
  job->EndDoc();
  EXPECT_EQ(QString::fromStdString(PdfText(pdf)).trimmed(), QString::fromUtf8("café €5 “quoted”"));
}

TEST_F(PrintJobPdf, AnEmptyOrAbandonedDocumentLeavesNoFile) {
  {
    auto job = Job();
    job->EndDoc();
  }
  EXPECT_FALSE(QFile::exists(pdf));
  {
    auto job = Job();
    job->PrintAt(0.5, 1, "never sent");
    job->Abort();
    job->EndDoc();
  }
  EXPECT_FALSE(QFile::exists(pdf));
  {
    auto job = Job();
    job->PrintAt(0.5, 1, "dropped");
  }
  EXPECT_FALSE(QFile::exists(pdf));
}

// With no printer installed, the real printer writes a new PDF into the data folder and says where.
TEST_F(PrintJobPdf, WithoutAPrinterThePrintoutLandsInTheDataFolder) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed here";
  kwtest::Seams seams;
  platform::SetPrinterFactory(nullptr);
  platform::SetPrintFallbackFolder(dir.path().toStdString() + "/");
  for (const char* text : {"one", "two"}) {
    auto job = platform::OpenPrintJob();
    job->BeginDoc("test");
    job->PrintAt(0.5, 1, text);
    job->EndDoc();
  }
  platform::SetPrintFallbackFolder("");
  const QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2);
  ASSERT_EQ(seams.messages.size(), 2u);
  // Each message names one of the files; the second printout did not overwrite the first.
  for (const QString& f : files) {
    const std::string path = dir.filePath(f).toStdString();
    const int naming = static_cast<int>(std::count_if(seams.messages.begin(), seams.messages.end(), [&](const auto& m) {
      return m.text.find(path) != std::string::npos;
    }));
    EXPECT_EQ(naming, 1) << path << "\n" << seams.messages[0].text;
  }
  std::vector<std::string> printed;
  for (const QString& f : files)
    printed.push_back(QString::fromStdString(PdfText(dir.filePath(f))).trimmed().toStdString());
  std::sort(printed.begin(), printed.end());
  EXPECT_EQ(printed, (std::vector<std::string>{"one", "two"}));
}

TEST_F(PrintJobPdf, LineHeightFollowsTheFontSize) {
  auto job = Job();
  job->SetFont("Courier New", 12, true);
  const double twelve = job->LineHeight();
  job->SetFont("Courier New", 24, true);
  const double twentyFour = job->LineHeight();
  // The mono face is a little over one em high, and scales with the size.
  EXPECT_GT(twelve, 12.0 / 72);
  EXPECT_LT(twelve, 12.0 / 72 * 1.25);
  EXPECT_NEAR(twentyFour / twelve, 2.0, 0.02);
}

}  // namespace

}  // namespace dpi_test
