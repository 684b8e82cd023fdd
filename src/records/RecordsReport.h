#pragma once
// The printed records report: a page header with the page number and three column heads, then
// one 70-character row per record, 50 rows a page, through the printer seam.
#include <string>
#include <string_view>

namespace records {

inline constexpr int kReportRowsPerPage = 50;

// Prints the records of one student (a roster number) or of all (-1), sorted by the whole
// RecordLine in the direction gSortDirection. A printer that is not ready or out of paper offers
// OK (try the failed line again) or Cancel (abandon the printout); any other failure is reported
// and the printout abandoned, and the program goes on.
void PrintStudentRecords(int student);

// The title line of a page: "STUDENT RECORDS: ", the report name, 20 blanks, "Page " and page.
std::string ReportTitleLine(const std::string& reportName, int page);

}  // namespace records
