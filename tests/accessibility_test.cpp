// What a screen reader hears: the display engine writes, beside what it draws, a linear text of
// it (fractions "3/10", powers "x^2", roots "square root of (5x)", symbols by name), and the
// problem form hands it on through the accessibility interface: the question's text, each answer
// box's letter and content, each figure's kind and labels, the verdict dialog. Checked in the
// process, and through the real accessibility stack (an X server, a session bus, the AT-SPI
// registry) by a reader in another process, as a screen reader meets it.
#include "support/ChildProcess.h"
#include "support/ModuleTestSupport.h"
#include "support/VirtualDisplay.h"

#include "display/Internal.h"
#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "records/ProblemTypes.h"
#include "shell/Contract.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Chr;
using platform::Surface;

// ---- The linear text of the notation ------------------------------------------------------------

TEST(SpeakableMarkup, WritesTheNotationOutLinearly) {
  struct Case {
    std::string markup, spoken;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"x^2^+1",                    "x^2+1"},
      {"2^n+1^",                    "2^(n+1)"},
      {"x^2^y",                     "x^2 y"},
      {"`5x`",                      "square root of (5x)"},
      {"3`2`",                      "3 square root of 2"},
      {"`x^2^+9`",                  "square root of (x^2+9)"},
      {"2" + Chr(249) + "r",        "2 pi r"},
      {"x " + Chr(132) + " 5",      "x is less than or equal to 5"},
      {"y" + Chr(131) + "0",        "y is greater than or equal to 0"},
      {Chr(217) + "BAC = 40",       "angle BAC = 40"},
      {"6 " + Chr(141) + " 7",      "6 times 7"},
      {"\\rred\\z text",            "red text"},
      {"~quoted~",                  "\"quoted\""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(display::SpeakableMarkup(c.markup), c.spoken) << c.markup;
}

TEST(SpeakableMarkup, ParenthesisesTheCompoundPartsOfAFraction) {
  EXPECT_EQ(display::SpeakableFraction("3", "10"), "3/10");
  EXPECT_EQ(display::SpeakableFraction("-2.5", "x"), "-2.5/x");
  EXPECT_EQ(display::SpeakableFraction("x+1", "x-1"), "(x+1)/(x-1)");
  EXPECT_EQ(display::SpeakableFraction("x^2^", "4"), "(x^2)/4");
  EXPECT_EQ(display::SpeakableRoot("2"), "square root of 2");
}

// ---- What the engine says beside what it draws --------------------------------------------------

class Speech : public kwtest::ProblemFormTest {};

// Everything a line shows, in its reading order, with the notation written out.
TEST_F(Speech, TheLessonReadsInRowsWithItsNotationWrittenOut) {
  display::SetTextPos(3, 1);
  display::PrintText("What is ");
  display::PrintFraction("3", "10");
  display::PrintText(" + ");
  display::PrintFraction("x+1", "2");
  display::PrintLine("?");
  display::AdvanceLines();
  display::SetTextPos(7, 1);
  display::PrintRichText("Solve x^2^ = 49 and y " + Chr(132) + " 2" + Chr(249) + ".");
  display::SetTextPos(9, 1);
  display::PrintText("Simplify ");
  display::PrintRadicalExpression("`5x` + 3`2`");
  display::PrintLine("");
  const std::vector<std::string> lines = lesson().SpokenLines();
  ASSERT_EQ(lines.size(), 3u) << lesson().SpokenText().toStdString();
  EXPECT_EQ(lines[0], "What is 3/10 + (x+1)/2 ?");
  EXPECT_EQ(lines[1], "Solve x^2 = 49 and y is less than or equal to 2 pi .");
  EXPECT_EQ(lines[2], "Simplify square root of (5x) + 3 square root of 2");
  // The plain transcript still holds each piece as drawn.
  EXPECT_NE(lesson().TranscriptText().find("10"), std::string::npos);
}

TEST_F(Speech, AnAnswerBoxIsNamedByItsLetterAndWhatItShows) {
  display::gChoiceCount = 5;
  display::picAnswerSetParameters(2, 10, 2, 21, 0, 15, 60, 10);
  display::ShowAnswerBoxes();
  display::LocateAnswerCell(2, 1.5, 4);
  display::PrintAnswerFraction(2, "3", "10");
  display::LocateAnswerCell(3, 1.5, 4);
  display::vqPrintExponentExpression(3, "x^n+1^", 14);
  display::LocateAnswerCell(4, 1.5, 4);
  display::PrintAnswerRadicalExpression(4, "2`3`");
  display::LocateAnswerCell(5, 1.5, 4);
  display::PrintAnswerText(5, "None of the above");
  auto name = [this](int k) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().picAnswer[static_cast<size_t>(k)]);
    EXPECT_EQ(i->role(), QAccessible::Button);
    return i->text(QAccessible::Name).toStdString();
  };
  EXPECT_EQ(name(2), "B: 3/10");
  EXPECT_EQ(name(3), "C: x^(n+1)");
  EXPECT_EQ(name(4), "D: 2 square root of 3");
  EXPECT_EQ(name(5), "E: None of the above");
  // Cleared, a box says nothing but its letter.
  form().picAnswer[2]->Cls();
  EXPECT_EQ(name(2), "B: ");
}

TEST_F(Speech, AFigureSaysWhatItIsAndItsLabels) {
  display::PlaceGraph(5, 24, 14, 9.5);
  form().picGraph->setVisible(true);
  display::DrawCoordinatePlane(-6.5, 6.5, 6.5, -6.5, 1, 0);
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().picGraph);
  EXPECT_EQ(i->role(), QAccessible::Graphic);
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "coordinate grid, marked y, x");
}

TEST_F(Speech, TheQuestionIsStaticTextWithItsTextInterface) {
  display::SetTextPos(3, 1);
  display::PrintLine("Find x.");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(form().pnlLesson);
  EXPECT_EQ(i->role(), QAccessible::StaticText);
  ASSERT_NE(i->textInterface(), nullptr);
  EXPECT_EQ(i->textInterface()->text(0, -1).toStdString(), "Find x.");
  EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "Find x.");
}

// ---- Every type: what the transcript shows, the screen reader hears -------------------------------

// The numbers (as digit runs) and the symbols each piece of a transcript shows, as a screen
// reader must hear them: a drawn symbol by its spoken name, any other sign as itself.
std::set<std::string> MarksOf(const Surface& box) {
  std::set<std::string> marks;
  for (const Surface::TranscriptEntry& piece : box.Transcript()) {
    std::string digits;
    for (char ch : piece.text + " ") {
      const int code = static_cast<unsigned char>(ch);
      if (std::isdigit(code)) {
        digits += ch;
        continue;
      }
      if (!digits.empty()) marks.insert(digits);
      digits.clear();
      if (code >= 128 && display::IsSymbolCode(code)) {
        const std::string word = platform::Trim(display::SpokenSymbol(code));
        if (!word.empty()) marks.insert(word);
      } else if (code >= 128) {
        marks.insert(platform::Decode1252(std::string(1, ch)).toStdString());
      } else if (std::string("+-=<>()/*%$^|[]").find(ch) != std::string::npos) {
        marks.insert(std::string(1, ch));
      }
    }
  }
  return marks;
}

// The marks of what box shows that what was heard lacks.
std::string Missing(const Surface& box, const std::string& heard) {
  std::string missing;
  for (const std::string& m : MarksOf(box))
    if (heard.find(m) == std::string::npos) missing += " [" + m + "]";
  return missing;
}

// What the form shows now, box by box, and what each says to the accessibility interface.
struct FormShown {
  std::string question;  // the lesson panel's transcript
  std::array<std::string, 6> boxes;
  std::vector<Surface*> figures;
};

FormShown WhatTheFormShows() {
  display::FrmVNK& f = display::frmVNK();
  FormShown s;
  s.question = f.pnlLesson->TranscriptText();
  for (size_t k = 1; k <= 5; ++k)
    if (f.picAnswer[k]->isVisible()) s.boxes[k] = f.picAnswer[k]->TranscriptText();
  for (QWidget* w : f.findChildren<QWidget*>())
    if (auto* box = dynamic_cast<Surface*>(w);
        box && box->isVisible() && box->GetPresentation() == Surface::Presentation::Figure)
      s.figures.push_back(box);
  return s;
}

std::string NameOf(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString();
}

// What a run over every type does at each step; any step may be left out.
struct Steps {
  // While the answer is awaited; box 1 is clicked after it.
  std::function<void(int type)> look;
  // While the verdict dialog is up.
  std::function<void(int type, shell::FrmCorrect& d)> verdict;
  // Whether to see the explanation of this type rather than leave at once.
  std::function<bool(int type)> explain;
  // While each explanation page waits at "Click to Proceed".
  std::function<void(int type)> page;
};

// Runs one practice problem of each type, seeded, through the steps: looks at the problem,
// answers box 1, sees the explanation when asked, and leaves for the practice menu. Returns how
// many types went that whole way.
int ForEachTypeShown(unsigned seed, const Steps& steps) {
  platform::RandomSource& before = platform::CurrentRandomSource();
  int done = 0;
  for (int type = 1; type <= records::kProblemTypeCount; ++type) {
    platform::DefaultRandom rng(seed + static_cast<unsigned>(type));
    platform::SetRandomSource(&rng);
    bool looked = false, left = false, busy = false, clicking = false;
    int dialogs = 0;
    auto click = [&clicking](QObject* context, std::function<QWidget*()> target) {
      clicking = true;
      QMetaObject::invokeMethod(
          context,
          [&clicking, target] {
            kwtest::ClickAt(target());
            clicking = false;
          },
          Qt::QueuedConnection);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (busy || clicking) return;
      busy = true;
      shell::FrmCorrect* d = shell::FrmCorrect::Current();
      if (d != nullptr && d->isVisible()) {
        ++dialogs;
        if (dialogs == 1 && steps.verdict) steps.verdict(type, *d);
        const bool explain = dialogs == 1 && steps.explain && steps.explain(type);
        left = !explain;
        click(d, [d, explain] { return d->cmdOption[explain ? 2 : 3]; });
      } else if (dialogs > 0 && display::FrmVNKLoaded() && display::frmVNK().cmdProceed->isVisible() &&
                 shell::gResponse == "0" && QApplication::activeModalWidget() == nullptr) {
        if (steps.page) steps.page(type);
        click(&tick, [] { return display::frmVNK().cmdProceed; });
      } else if (!looked && kwtest::AnswerAwaited()) {
        looked = true;
        if (steps.look) steps.look(type);
        click(&tick, [] { return display::frmVNK().picAnswer[1]; });
      }
      busy = false;
    });
    tick.start(0);
    shell::RunPractice(type);
    done += looked && left ? 1 : 0;
  }
  platform::SetRandomSource(&before);
  return done;
}

// In the process: every number and symbol each box shows is in what it says.
class EveryType : public kwtest::WithRealDrivers<kwtest::ModuleTest> {};

TEST_F(EveryType, TheQuestionBoxesAndFiguresSayEveryNumberAndSymbolTheyShow) {
  Steps steps;
  steps.look = [](int type) {
    SCOPED_TRACE("type " + std::to_string(type));
    display::FrmVNK& f = display::frmVNK();
    const FormShown s = WhatTheFormShows();
    const std::string question = NameOf(f.pnlLesson);
    EXPECT_EQ(Missing(*f.pnlLesson, question), "") << s.question << "\nheard: " << question;
    for (size_t k = 1; k <= 5; ++k) {
      if (!f.picAnswer[k]->isVisible()) continue;
      const std::string name = NameOf(f.picAnswer[k]);
      EXPECT_EQ(name.substr(0, 3), kwtest::BoxLetter(static_cast<int>(k)) + ": ");
      EXPECT_EQ(Missing(*f.picAnswer[k], name), "") << s.boxes[k] << "\nheard: " << name;
    }
    for (Surface* figure : s.figures) {
      const std::string name = NameOf(figure);
      EXPECT_EQ(Missing(*figure, name), "") << figure->TranscriptText() << "\nheard: " << name;
    }
  };
  // Every explanation page says what it shows.
  steps.explain = [](int) { return true; };
  int pages = 0;
  steps.page = [&pages](int type) {
    SCOPED_TRACE("explanation of type " + std::to_string(type));
    ++pages;
    Surface& page = *display::frmVNK().picExpWindowScrolling;
    const std::string heard = NameOf(&page);
    EXPECT_EQ(Missing(page, heard), "") << page.TranscriptText() << "\nheard: " << heard;
  };
  EXPECT_EQ(ForEachTypeShown(20261213u, steps), records::kProblemTypeCount);
  EXPECT_GE(pages, records::kProblemTypeCount);
}

// ---- Through the real accessibility stack ---------------------------------------------------------

bool HasPyatspi() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import pyatspi"});
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(AccessibilityStack, AScreenReaderHearsEveryProblemItsFocusedBoxAndTheVerdict) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  if (xvfb.isEmpty() || session.isEmpty() || !QFile::exists("/usr/libexec/at-spi-bus-launcher") || !HasPyatspi())
    GTEST_SKIP() << "needs Xvfb, dbus, at-spi2-core and python3-pyatspi, which scripts/install-deps.sh installs";
  kwtest::Started x;
  const int display = kwtest::StartX(x, xvfb);
  ASSERT_GE(display, 0) << "Xvfb did not come up";
  const kwtest::ProgramOutcome out = kwtest::RunProgram(session.toStdString(),
                                                        {{"DISPLAY", ":" + std::to_string(display)},
                                                         {"QT_QPA_PLATFORM", "xcb"},
                                                         {"QT_ACCESSIBILITY", "1"},
                                                         {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
                                                         {"KW_CHILD_ENTRY", "screen-reader"},
                                                         {"KW_ARTEFACTS", kwtest::ArtefactPath("screen-reader.txt")}},
                                                        {"--", QCoreApplication::applicationFilePath().toStdString()},
                                                        150000);
  EXPECT_TRUE(out.exited) << out.out << out.err;
  EXPECT_EQ(out.code, 0) << out.out << out.err;
  EXPECT_NE(out.out.find("heard " + std::to_string(records::kProblemTypeCount) + " types"), std::string::npos)
      << out.out << out.err;
}

}  // namespace

// ---- The program as the screen reader's side reads it ---------------------------------------------

namespace kwtest {

namespace {

// The reader in another process, spoken to a line at a time.
class Reader {
 public:
  bool Start() {
    process_.setProgram("/usr/bin/python3");
    process_.setArguments({KW_ATSPI_READER, QCoreApplication::applicationName()});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    const QJsonObject hello = Next(40000);
    return hello.value("ready").toBool();
  }
  QJsonObject Ask(const char* what) {
    process_.write(QByteArray(what) + "\n");
    return Next(20000);
  }
  ~Reader() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }

 private:
  // The next line the reader says; the program keeps answering the reader meanwhile.
  QJsonObject Next(int ms) {
    // Not QTest::qWaitFor, which sleeps between its looks: every question the reader asks the
    // program in the meantime would wait for that sleep.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
    deadline.start(ms);
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && deadline.isActive()) loop.exec();
    if (!process_.canReadLine()) return {};
    return QJsonDocument::fromJson(process_.readLine()).object();
  }
  QProcess process_;
};

struct Failures {
  int count = 0;
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++count;
    std::printf("FAILED %s\n", what.c_str());
  }
};

// Whether the events heard, within the time, include one that heard() accepts.
bool Hears(Reader& reader, const std::function<bool(const QJsonObject& event)>& heard, int ms = 10000) {
  bool found = false;
  (void)QTest::qWaitFor(
      [&] {
        for (const QJsonValue& e : reader.Ask("events").value("events").toArray()) found = found || heard(e.toObject());
        return found;
      },
      ms);
  return found;
}

// An event of this kind from a source of this name.
std::function<bool(const QJsonObject&)> Event(const QString& type, const QString& name) {
  return [type, name](const QJsonObject& e) {
    return e["type"].toString().startsWith(type) && e["name"].toString() == name &&
           (type != "object:state-changed:focused" || e["detail"].toInt() == 1);
  };
}

int RunScreenReaderChild() {
  FreshRun();
  Seams seams;
  QTemporaryDir dir;
  UseRealDrivers(dir);
  Reader reader;
  Failures failed;
  bool started = false;
  QFile artefact(qEnvironmentVariable("KW_ARTEFACTS"));
  const bool keep = artefact.open(QIODevice::WriteOnly | QIODevice::Text);
  int heardTypes = 0, pages = 0;
  Steps steps;
  steps.look = [&](int type) {
    display::FrmVNK& f = display::frmVNK();
    const std::string t = "type " + std::to_string(type) + ": ";
    // The toolkit joins the accessibility bus once it shows a window: the reader starts then.
    if (!started) {
      started = true;
      failed.Check(reader.Start(), "the reader found the program on the accessibility bus");
    }
    const FormShown shown = WhatTheFormShows();
    const QJsonObject tree = reader.Ask("tree");
    const QJsonObject question = tree["question"].toObject();
    const std::string text = question["text"].toString().toStdString();
    failed.Check(question["role"].toString() == "label", t + "the question is read as text");
    failed.Check(question["name"].toString().toStdString() == text, t + "the question's name is its text");
    failed.Check(Missing(*f.pnlLesson, text).empty(),
                 t + "the question lacks" + Missing(*f.pnlLesson, text) + ": " + text);
    std::string report = "type " + std::to_string(type) + "\nquestion: " + text + "\n";
    int boxes = 0;
    for (const QJsonValue& b : tree["boxes"].toArray()) {
      const std::string name = b["name"].toString().toStdString();
      const auto k = static_cast<size_t>(name[0] - 'A' + 1);
      ++boxes;
      failed.Check(b["role"].toString() == "push button", t + name + " is a button");
      failed.Check(k >= 1 && k <= 5 && Missing(*f.picAnswer[k], name).empty(),
                   t + name + " lacks some of " + shown.boxes[k]);
      report += "box: " + name + "\n";
    }
    int shownBoxes = 0;
    for (size_t k = 1; k <= 5; ++k) shownBoxes += f.picAnswer[k]->isVisible() ? 1 : 0;
    failed.Check(boxes == shownBoxes, t + "every shown box is heard");
    std::set<std::string> figures;
    for (const QJsonValue& g : tree["figures"].toArray()) {
      figures.insert(g.toString().toStdString());
      report += "figure: " + g.toString().toStdString() + "\n";
    }
    for (Surface* figure : shown.figures) {
      const std::string name = figure->SpokenName().toStdString();
      failed.Check(figures.count(name) == 1, t + "the figure is heard as " + name);
      failed.Check(Missing(*figure, name).empty(), t + "the figure lacks its labels: " + name);
    }
    if (keep) artefact.write(QByteArray::fromStdString(report + "\n"));
    if (type == 1) {
      // A key moves the focus over the boxes, and the screen reader hears the focused one.
      f.activateWindow();
      failed.Check(QTest::qWaitForWindowActive(&f, 10000), t + "the problem form is active");
      reader.Ask("events");
      QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
      // The question had the focus; the Tab takes it to a box.
      (void)QTest::qWaitFor(
          [] {
            auto* s = dynamic_cast<Surface*>(QApplication::focusWidget());
            return s != nullptr && s->GetPresentation() == Surface::Presentation::Choice;
          },
          5000);
      auto* focused = dynamic_cast<Surface*>(QApplication::focusWidget());
      failed.Check(focused && focused->GetPresentation() == Surface::Presentation::Choice,
                   t + "the Tab key focuses an answer box, not " +
                       (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("nothing")));
      if (focused)
        failed.Check(Hears(reader, Event("object:state-changed:focused", focused->SpokenName())),
                     t + "the focus on " + focused->SpokenName().toStdString() + " is heard");
    }
    ++heardTypes;
  };
  steps.verdict = [&](int type, shell::FrmCorrect& d) {
    // The verdict dialog is heard as a dialog whose name is its verdict.
    const QString name = d.lblInfo1->text() + " " + d.lblInfo2->text();
    failed.Check(Hears(reader, Event("window:activate", name)),
                 "type " + std::to_string(type) + ": the verdict is heard: " + name.toStdString());
  };
  // The explanation of a type with fractions: each page is read, and heard when it is shown.
  steps.explain = [](int type) { return type == 3; };
  steps.page = [&](int type) {
    const std::string t = "explanation of type " + std::to_string(type) + ": ";
    ++pages;
    Surface& page = *display::frmVNK().picExpWindowScrolling;
    failed.Check(Hears(reader,
                       [](const QJsonObject& e) {
                         return e["description"].toString() == "Explanation" &&
                                (e["type"].toString().startsWith("object:text-changed") ||
                                 e["type"].toString().startsWith("object:property-change:accessible-name"));
                       }),
                 t + "the page is heard when it is shown");
    const std::string text = reader.Ask("tree")["explanation"].toObject()["text"].toString().toStdString();
    failed.Check(!text.empty() && Missing(page, text).empty(),
                 t + "the page lacks" + Missing(page, text) + ": " + text);
    if (keep)
      artefact.write(
          QByteArray::fromStdString("explanation page of type " + std::to_string(type) + ":\n" + text + "\n\n"));
  };
  const int done = ForEachTypeShown(20261213u, steps);
  failed.Check(pages > 0, "an explanation page was read");
  failed.Check(done == records::kProblemTypeCount, "every type was answered and left");
  std::printf("heard %d types\n", heardTypes);
  return failed.count == 0 ? 0 : 1;
}

// Run by the test above in a copy of the test program on its own X server and session bus.
[[maybe_unused]] const bool screenReaderChildRegistered = RegisterChildEntry("screen-reader", RunScreenReaderChild);

}  // namespace

}  // namespace kwtest
