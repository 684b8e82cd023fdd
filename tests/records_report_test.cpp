// The printed records report: what each page holds, page breaks, the rows, and a printer that is
// not ready, out of paper or failing otherwise, through a scripted print job and through a PDF.
#include "platform/Printer.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/RecordsReport.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace records_report_test {

namespace {

using kwtest::Stu;
using kwtest::Two;
using kwtest::WriteAll;

using namespace records;
using platform::PrintFault;

std::string Rec(int student, const std::string& mmddyy, int mode, int type, int att, int cor, int mins) {
  return kwtest::ResultRecordBytes(99, student, mmddyy, mode, type, att, cor, mins);
}

const std::string kMarks = "                                                   #   #   %       # ";
const std::string kHeads = "       Name            Date         Lesson        Att Cor Cor Grd Min";
const std::string kRules = "--------------------- ------ -------------------- --- --- --- --- ---";

// What a print job was asked to do, one entry per step that went through.
struct Step {
  std::string kind;  // "begin", "font", "line", "page", "end", "abort"
  std::string text;
  double y = 0;
};

// A print job that logs its steps and throws the scripted faults: fault[k] is thrown by the k-th
// attempt of a step (counting from 1, attempts that threw included).
struct Script {
  std::vector<Step> steps;
  std::map<int, PrintFault> faults;
  int attempts = 0;
  double lineHeight = 0.25;
  int jobs = 0;
};

class ScriptedJob : public platform::PrintJob {
 public:
  explicit ScriptedJob(Script& s) : s_(s) {}
  void BeginDoc(const std::string& title) override { Do("begin", title); }
  void SetFont(const std::string& name, double points, bool bold) override {
    Do("font", name + " " + std::to_string(static_cast<int>(points)) + (bold ? " bold" : ""));
  }
  double LineHeight() const override { return s_.lineHeight; }
  void PrintAt(double, double y, const std::string& text) override { Do("line", text, y); }
  void NewPage() override { Do("page", ""); }
  void EndDoc() override { Do("end", ""); }
  void Abort() override { s_.steps.push_back({"abort", "", 0}); }

 private:
  void Do(const char* kind, const std::string& text, double y = 0) {
    const auto f = s_.faults.find(++s_.attempts);
    if (f != s_.faults.end()) throw platform::PrintError(f->second, 482, "scripted fault");
    s_.steps.push_back({kind, text, y});
  }
  Script& s_;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    folder_ = tmp_.path().toStdString();
    gDataPath = folder_ + "/";
    WriteAll(In("students.dat"), Stu("Bo Diaz", "2 ") + Stu("Ann Lee", "1 "));
    LoadLessonNames();
    gSortType = 1;
    gSortDirection = 1;
    platform::SetPrinterFactory([this] {
      ++script_.jobs;
      return std::make_unique<ScriptedJob>(script_);
    });
  }
  void TearDown() override { kwtest::FreshRun(); }
  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& s : script_.steps) out.push_back(s.kind == "line" ? s.text : "<" + s.kind + ">");
    return out;
  }
  kwtest::Seams seams;
  Script script_;
  QTemporaryDir tmp_;
  std::string folder_;
};

// 51 records of student 1 whose report rows sort in file order.
std::string FiftyOne() {
  std::string file;
  for (int i = 1; i <= 51; ++i) file += Rec(1, "01" + Two(i % 28 + 1) + Two(i / 28 + 10), 99, 13, 10, i % 11, i);
  return file;
}

TEST_F(ReportTest, FiftyRowsAPageAndAFormFeedBeforeTheNext) {
  WriteAll(In("records.dat"), FiftyOne());
  PrintStudentRecords(-1);

  ASSERT_GE(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "Turn printer on and align to top of page.");
  EXPECT_EQ(seams.messages[0].title, "Printing Student Records");
  EXPECT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(script_.jobs, 1);

  const std::vector<std::string> lines = Lines();
  // begin, font, 5 header lines, 50 rows, form feed, 5 header lines, 1 row, end.
  ASSERT_EQ(lines.size(), 2u + 55 + 1 + 6 + 1);
  EXPECT_EQ(lines[0], "<begin>");
  EXPECT_EQ(lines[1], "<font>");
  EXPECT_EQ(script_.steps[1].text, "Courier New 12");
  const std::string title1 = "STUDENT RECORDS: All Students" + std::string(20, ' ') + "Page 1";
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7),
            (std::vector<std::string>{title1, "", kMarks, kHeads, kRules}));
  EXPECT_EQ(lines[57], "<page>");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 58, lines.begin() + 63),
            (std::vector<std::string>{"STUDENT RECORDS: All Students" + std::string(20, ' ') + "Page 2", "", kMarks,
                                      kHeads, kRules}));
  EXPECT_EQ(lines.back(), "<end>");
  // Rows in order (name, then year, month and day), 70 characters each.
  EXPECT_EQ(lines[7], "Ann Lee               010210 D = R x T             10  1   10  D  1   ");
  EXPECT_EQ(lines[63], "Ann Lee               012411 D = R x T             10  7   70  C  51  ");
  for (std::size_t i = 7; i < 57; ++i) EXPECT_EQ(lines[i].size(), 70u) << i;

  // Every line of a page lies on the page, one line apart, each page from the same top.
  const double first = script_.steps[2].y;
  const double pitch = script_.steps[3].y - first;
  EXPECT_GT(pitch, 0.15);
  EXPECT_EQ(script_.steps[58].y, first);
  for (std::size_t i = 3; i < 57; ++i) EXPECT_NEAR(script_.steps[i].y - script_.steps[i - 1].y, pitch, 1e-9);
  EXPECT_LE(script_.steps[56].y + pitch, 11.0);
}

TEST_F(ReportTest, FiftyRowsNeedNoSecondPage) {
  const std::string all = FiftyOne();
  WriteAll(In("records.dat"), all.substr(0, 50 * 25));
  PrintStudentRecords(1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u + 55 + 1);
  EXPECT_EQ(lines[2], "STUDENT RECORDS: Ann Lee              " + std::string(20, ' ') + "Page 1");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<page>"), 0);
}

TEST_F(ReportTest, RowColumnsAndDirection) {
  WriteAll(In("records.dat"),
           Rec(2, "031524", 99, 14, 10, 9, 4) + Rec(1, "110599", 98, 0, 5, 4, 12) + Rec(7, "020124", 99, 3, 3, 3, 2));
  gSortDirection = 2;
  PrintStudentRecords(-1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u + 5 + 3 + 1);
  // Decreasing by the whole line: Bo, Ann, then the blank name of an unknown number.
  EXPECT_EQ(lines[7], "Bo Diaz               031524 Word problems: Additio10  9   90  A  4   ");
  EXPECT_EQ(lines[8], "Ann Lee               110599 Test...various prob ty5   4   80  B  12  ");
  EXPECT_EQ(lines[9], std::string(22, ' ') + "020124 Probability           3   3   100    2   ");
  // 9 of 10: "10", "9", "90" and "A" in columns 52, 56, 60 and 64.
  EXPECT_EQ(lines[7].substr(51, 2), "10");
  EXPECT_EQ(lines[7].substr(55, 1), "9");
  EXPECT_EQ(lines[7].substr(59, 2), "90");
  EXPECT_EQ(lines[7].substr(63, 1), "A");
}

TEST_F(ReportTest, NoRecordsTouchNoPrinter) {
  WriteAll(In("records.dat"), Rec(2, "031524", 99, 14, 10, 9, 4));
  PrintStudentRecords(1);
  ASSERT_EQ(seams.messages.size(), 1u);
  EXPECT_EQ(seams.messages[0].text, "No records found.");
  EXPECT_EQ(script_.jobs, 0);
}

// A student list too large to read names nobody: the teacher hears why before the rows go out
// without names.
TEST_F(ReportTest, AStudentListTooLargeToReadIsToldBeforeTheReportIsPrinted) {
  std::string roster;
  for (long long i = 0; i <= records::kMaxListRecords; ++i) roster += Stu("Ann Lee", "1 ");
  WriteAll(In("students.dat"), roster);
  WriteAll(In("records.dat"), Rec(1, "031524", 99, 14, 10, 9, 4));
  PrintStudentRecords(-1);
  ASSERT_EQ(seams.messages.size(), 2u);
  EXPECT_EQ(seams.messages[0].text,
            "The records are listed without the students' names. The file students.dat was not read: it holds "
            "100,001 records; such a file holds at most 100,000. It was left as it is. Only deleting all students "
            "(\"Erase All Students\" in Managing Student Names) can bring it under that, and that erases the records "
            "of all students in records.dat too: to keep them, first copy records.dat out of the data folder.");
  EXPECT_EQ(seams.messages[1].text, "Turn printer on and align to top of page.");
  EXPECT_EQ(script_.jobs, 1);
}

TEST_F(ReportTest, NotReadyAndOutOfPaperRetryTheFailedLineOnOK) {
  WriteAll(In("records.dat"), FiftyOne());
  // Attempts: 1 begin, 2 font, 3..7 header, 8 first row, ... 58 form feed.
  script_.faults = {{8, PrintFault::NotReady},
                    {9, PrintFault::NotReady},
                    {20, PrintFault::OutOfPaper},
                    {59, PrintFault::NotReady},
                    {67, PrintFault::OutOfPaper}};
  int beeps = 0;
  platform::SetBeepHandler([&] { ++beeps; });
  seams.answer = platform::vbOK;
  PrintStudentRecords(-1);

  std::vector<std::string> texts;
  for (const auto& m : seams.messages) texts.push_back(m.text);
  const std::string notReady = "Turn printer on, then click OK continue.";
  const std::string noPaper = "Printer is out of paper.\rInsert paper, then click OK to continue";
  EXPECT_EQ(texts, (std::vector<std::string>{"Turn printer on and align to top of page.", notReady, notReady, noPaper,
                                             notReady, noPaper}));
  EXPECT_EQ(seams.messages[1].style, platform::vbOKCancel);
  EXPECT_EQ(seams.messages[1].title, platform::kShortTitle);
  EXPECT_EQ(seams.messages[3].style, platform::vbOKCancel);
  EXPECT_EQ(beeps, 5);
  // The same document as without faults: every line once, in order, then the end.
  Script clean;
  platform::SetPrinterFactory([&] { return std::make_unique<ScriptedJob>(clean); });
  seams.messages.clear();
  PrintStudentRecords(-1);
  ASSERT_EQ(script_.steps.size(), clean.steps.size());
  for (std::size_t i = 0; i < clean.steps.size(); ++i) {
    EXPECT_EQ(script_.steps[i].kind, clean.steps[i].kind) << i;
    EXPECT_EQ(script_.steps[i].text, clean.steps[i].text) << i;
    EXPECT_EQ(script_.steps[i].y, clean.steps[i].y) << i;
  }
}

TEST_F(ReportTest, CancelAbandonsTheDocumentAtOnce) {
  WriteAll(In("records.dat"), FiftyOne());
  for (PrintFault fault : {PrintFault::NotReady, PrintFault::OutOfPaper}) {
    script_ = Script();
    script_.faults = {{12, fault}};  // the fifth row
    seams.messages.clear();
    seams.answer = platform::vbCancel;
    PrintStudentRecords(-1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 5 + 4 + 1);
    EXPECT_EQ(lines.back(), "<abort>");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<end>"), 0);
    ASSERT_EQ(seams.messages.size(), 2u);
  }
}

TEST_F(ReportTest, AnyOtherFailureIsReportedAndTheProgramGoesOn) {
  WriteAll(In("records.dat"), FiftyOne());
  for (int at : {1, 4, 30, 58, 65}) {  // begin, a header line, a row, the form feed, the end
    script_ = Script();
    script_.faults = {{at, PrintFault::Other}};
    seams.messages.clear();
    seams.answer = platform::vbOK;
    EXPECT_NO_THROW(PrintStudentRecords(-1)) << "the program must not end";
    ASSERT_EQ(seams.messages.size(), 2u);
    // What went wrong in words, and no number the teacher cannot use.
    EXPECT_EQ(seams.messages[1].text, "scripted fault\rThe printout was stopped.");
    EXPECT_EQ(seams.messages[1].style, platform::vbOKOnly);
    const auto lines = Lines();
    EXPECT_EQ(lines.back(), "<abort>") << "at " << at;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<end>"), 0);
  }
}

// The real PDF job: two pages, the second with its own header and the last row.
TEST_F(ReportTest, ToAPdfFile) {
  WriteAll(In("records.dat"), FiftyOne());
  const std::string pdf = In("report.pdf");
  platform::SetPrinterFactory([&] { return platform::MakePdfPrintJob(pdf); });
  PrintStudentRecords(1);

  QProcess p;
  p.start("pdftotext", QStringList{"-layout", QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  ASSERT_EQ(p.exitCode(), 0);
  const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 2);
  ASSERT_TRUE(pages.size() == 2 || pages[2].trimmed().isEmpty());
  const auto linesOf = [](const QString& page) {
    QStringList out;
    for (const QString& l : page.split('\n'))
      if (!l.trimmed().isEmpty()) out.append(l.trimmed());
    return out;
  };
  const QStringList one = linesOf(pages[0]);
  const QStringList two = linesOf(pages[1]);
  ASSERT_EQ(one.size(), 4 + 50);  // the empty line does not show
  ASSERT_EQ(two.size(), 4 + 1);
  EXPECT_TRUE(one[0].startsWith("STUDENT RECORDS: Ann Lee")) << one[0].toStdString();
  EXPECT_TRUE(one[0].endsWith("Page 1"));
  EXPECT_TRUE(two[0].endsWith("Page 2"));
  EXPECT_EQ(one[2].simplified(), QString::fromStdString(kHeads).simplified());
  EXPECT_EQ(one[3], QString::fromStdString(kRules));
  EXPECT_EQ(one[4].simplified(), "Ann Lee 010210 D = R x T 10 1 10 D 1");
  EXPECT_EQ(two[4].simplified(), "Ann Lee 012411 D = R x T 10 7 70 C 51");
}

}  // namespace

}  // namespace records_report_test
