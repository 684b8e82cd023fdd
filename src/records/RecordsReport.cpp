#include "records/RecordsReport.h"

#include "platform/Printer.h"
#include "platform/Program.h"
#include "records/Files.h"
#include "records/RecordsDisplay.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace records {

namespace {

constexpr const char* kHeadMarks = "                                                   #   #   %       # ";
constexpr const char* kHeadNames = "       Name            Date         Lesson        Att Cor Cor Grd Min";
constexpr const char* kHeadRules = "--------------------- ------ -------------------- --- --- --- --- ---";

// The page: header lines and rows from this top margin, at a pitch that fits them all.
constexpr double kPageHeightInches = 11.0;
constexpr double kTopInches = 0.3;
constexpr double kLeftInches = 0.75;
constexpr int kLinesPerPage = 5 + kReportRowsPerPage;

// One printout: every step goes through Do, which offers retry or abandon on a printer that
// is not ready or out of paper, and abandons the printout on any other failure.
class Report {
 public:
  explicit Report(std::unique_ptr<platform::PrintJob> job) : job_(std::move(job)) {}

  bool Do(const std::function<void()>& step) {
    for (;;) {
      if (abandoned_) return false;
      try {
        step();
        return true;
      } catch (const platform::PrintError& e) {
        if (e.Fault() == platform::PrintFault::Other) {
          // Reported, and the program goes on: ending it would lose the session's records.
          platform::MsgBox(std::string(e.what()) + "\rThe printout was stopped.");
          Abandon();
          return false;
        }
        platform::Beep();
        const std::string text = e.Fault() == platform::PrintFault::NotReady
                                     ? "Turn printer on, then click OK continue."
                                     : "Printer is out of paper.\rInsert paper, then click OK to continue";
        if (platform::MsgBox(text, platform::vbOKCancel) != platform::vbOK) {
          Abandon();
          return false;
        }
      }
    }
  }

  bool Line(const std::string& text) {
    if (!Do([&] { job_->PrintAt(kLeftInches, kTopInches + pitch_ * line_, text); })) return false;
    ++line_;
    return true;
  }

  bool FormFeed() {
    if (!Do([&] { job_->NewPage(); })) return false;
    line_ = 0;
    return true;
  }

  bool Begin() {
    return Do([&] { job_->BeginDoc("Student Records"); }) && Do([&] { job_->SetFont("Courier New", 12, false); }) &&
           Do([&] {
             // The header and 50 rows fit the page whatever the font's own line height.
             pitch_ = std::min(job_->LineHeight(), (kPageHeightInches - 2 * kTopInches) / kLinesPerPage);
           });
  }

  bool End() {
    return Do([&] { job_->EndDoc(); });
  }

 private:
  void Abandon() {
    abandoned_ = true;
    try {
      job_->Abort();
    } catch (const platform::PrintError&) {
    }
  }

  std::unique_ptr<platform::PrintJob> job_;
  double pitch_ = 0.2;
  int line_ = 0;
  bool abandoned_ = false;
};

}  // namespace

std::string ReportTitleLine(const std::string& reportName, int page) {
  return "STUDENT RECORDS: " + reportName + std::string(20, ' ') + "Page " + std::to_string(page);
}

void PrintStudentRecords(int student) {
  const std::string reportName = student == -1 ? std::string("All Students") : GetStudentName(student);
  std::string error, notice;
  const int count = LoadRecordLines(student, KeyRule::WholeLine, &error, &notice);
  if (!notice.empty()) platform::MsgBox(notice);
  if (count == 0) {
    platform::MsgBox(error.empty() ? "No records found." : error);
    return;
  }
  platform::MsgBox("Turn printer on and align to top of page.", platform::vbOKOnly, "Printing Student Records");

  Report report(platform::OpenPrintJob());
  if (!report.Begin()) return;
  int page = 0;
  const auto header = [&] {
    ++page;
    if (page > 1 && !report.FormFeed()) return false;
    return report.Line(ReportTitleLine(reportName, page)) && report.Line("") && report.Line(kHeadMarks) &&
           report.Line(kHeadNames) && report.Line(kHeadRules);
  };
  if (!header()) return;
  int rows = 0;
  for (int k = 1; k <= count; ++k) {
    if (rows == kReportRowsPerPage) {
      if (!header()) return;
      rows = 0;
    }
    // Each row made as it is printed: the report holds the file once, never a copy of every row.
    if (!report.Line(FormatReportLine(RecordLineAt(k)))) return;
    ++rows;
  }
  report.End();
}

}  // namespace records
