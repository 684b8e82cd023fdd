// The records report through a real print service: a cupsd of the test's own (its own settings,
// socket and spool, nothing of the machine's touched) with one test printer that writes each
// printout to a file. The printout must reach that file, or, when the service refuses it or stops
// before it printed, be saved as a PDF in the data folder with a message that says what happened
// and what may still happen. Without the service's client library it is saved the same way.
#include "platform/Printer.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/frmRecords.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace print_service_test {

namespace {

namespace fs = std::filesystem;
using kwtest::ReadAll;
using kwtest::Stu;
using kwtest::WriteAll;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kPrinter = "kwtest";

// Whether a service listens on the socket at path.
bool Listening(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  path.copy(at.sun_path, sizeof at.sun_path - 1);
  const bool up = ::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
  ::close(fd);
  return up;
}

// Writes each printout to the file its address names; while that file's name with ".hold" added
// exists, it waits, as a printer that takes its time.
constexpr const char* kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct kwfile "Unknown" "Test printer"'; exit 0; }
out=${DEVICE_URI#kwfile:}
while [ -e "$out.hold" ]; do sleep 0.05; done
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
mv "$out.part" "$out"
)";

// A print service of the test's own, reached through CUPS_SERVER while it lives.
class PrivateService {
 public:
  explicit PrivateService(const std::string& root) : root_(root) {
    fs::create_directories(root_ + "/spool");
    fs::create_directories(root_ + "/bin/backend");
    fs::create_directories(root_ + "/out");
    fs::create_directories(root_ + "/tmp");
    // The printer runs as the service's own user, which must write here.
    fs::permissions(root_ + "/out", fs::perms::all);
    fs::permissions(root_ + "/tmp", fs::perms::all);
    for (const char* part : {"filter", "daemon", "notifier", "monitor", "cgi-bin", "driver"})
      if (fs::exists(std::string("/usr/lib/cups/") + part))
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + part, root_ + "/bin/" + part);
    WriteAll(root_ + "/bin/backend/kwfile", kBackend);
    fs::permissions(root_ + "/bin/backend/kwfile", fs::perms::owner_all | fs::perms::group_read |
                                                       fs::perms::group_exec | fs::perms::others_read |
                                                       fs::perms::others_exec);
    WriteAll(root_ + "/cupsd.conf", "Listen " + Socket() +
                                        "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    WriteAll(root_ + "/cups-files.conf",
             "ServerRoot " + root_ + "\nServerBin " + root_ + "/bin\nRequestRoot " + root_ + "/spool\nCacheDir " +
                 root_ + "/cache\nStateDir " + root_ + "/state\nTempDir " + root_ + "/tmp\nErrorLog " + root_ +
                 "/error_log\nAccessLog " + root_ + "/access_log\nPageLog " + root_ + "/page_log\n");
    const char* before = std::getenv("CUPS_SERVER");
    if (before) saved_ = before;
    ::setenv("CUPS_SERVER", Socket().c_str(), 1);
  }

  ~PrivateService() {
    Stop();
    if (saved_)
      ::setenv("CUPS_SERVER", saved_->c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
  }

  std::string Socket() const { return root_ + "/cups.sock"; }
  std::string Output() const { return root_ + "/out/printout.pdf"; }
  std::string Spool() const { return root_ + "/spool"; }

  // Starts the service and waits until it answers; false (with why) when it does not.
  bool Start(std::string& why) {
    cupsd_.setProgram(kCupsd);
    cupsd_.setArguments({"-f", "-c", QString::fromStdString(root_ + "/cupsd.conf"), "-s",
                         QString::fromStdString(root_ + "/cups-files.conf")});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start();
    if (!cupsd_.waitForStarted(10000)) return (why = "cupsd did not start"), false;
    const bool up = kwtest::WaitFor([&] { return Listening(Socket()); }, 15000);
    if (!up) why = "cupsd did not answer: " + cupsd_.readAll().toStdString() + ReadAll(root_ + "/error_log");
    return up;
  }

  void Stop() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(15000)) cupsd_.kill();
    cupsd_.waitForFinished(5000);
  }

  // Runs one of the service's own commands (lpadmin, cupsreject, ...) against it.
  bool Admin(const QString& command, const QStringList& args) {
    QProcess p;
    p.start(command, args);
    return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  bool AddDefaultPrinter() {
    return Admin("lpadmin", {"-p", kPrinter, "-E", "-v", QString::fromStdString("kwfile:" + Output()), "-m", "raw"}) &&
           Admin("lpadmin", {"-d", kPrinter});
  }

 private:
  std::string root_;
  std::optional<std::string> saved_;
  QProcess cupsd_;
};

// A data folder with two students' records, and a print service of the test's own, not started.
class PrintReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    // The service's own user passes through to the printer's output.
    fs::permissions(tmp_.path().toStdString(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    data_ = tmp_.path().toStdString() + "/data/";
    fs::create_directories(data_);
    records::gDataPath = data_;
    platform::SetPrintFallbackFolder(data_);
    WriteAll(data_ + "students.dat", Stu("Ann Lee", "1 ") + Stu("Bo Diaz", "2 "));
    WriteAll(data_ + "records.dat", kwtest::ResultRecordBytes(99, 1, "031524", 99, 13, 10, 9, 4, "O4") +
                                        kwtest::ResultRecordBytes(99, 2, "110599", 99, 14, 5, 4, 3, "O4"));
    records::LoadLessonNames();
    service_.emplace(tmp_.path().toStdString() + "/cups");
  }

  void TearDown() override {
    service_.reset();
    platform::SetPrintFallbackFolder("");
    platform::SetPrintServiceLibrary("");
  }

  // Print Records for All Students, clicked; the messages shown after "Turn printer on".
  std::vector<std::string> PrintAll() {
    seams.messages.clear();
    records::FrmRecords f;
    f.show();
    kwtest::ClickAt(f.cmdAll[2]);
    f.hide();
    std::vector<std::string> said;
    for (const auto& m : seams.messages)
      if (m.text.rfind("Turn printer on", 0) != 0) said.push_back(m.text);
    return said;
  }

  // The PDF files saved in the data folder.
  std::vector<std::string> SavedPdfs() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data_))
      if (e.path().extension() == ".pdf") out.push_back(e.path().string());
    return out;
  }

  // The text of a PDF file, as pdftotext reads it.
  static std::string PdfText(const std::string& path) {
    QProcess p;
    p.start("pdftotext", {QString::fromStdString(path), "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
  }

  // The message says why and where the PDF went, and the PDF holds the report.
  void ExpectSavedInstead(const std::vector<std::string>& said, const std::string& why) {
    const auto pdfs = SavedPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], why + " The printout was saved as a PDF file:\r\n" + platform::PathText(pdfs[0]));
    EXPECT_NE(PdfText(pdfs[0]).find("STUDENT RECORDS: All Students"), std::string::npos);
    fs::remove(pdfs[0]);
  }

  kwtest::Seams seams;
  QTemporaryDir tmp_;
  std::string data_;
  std::optional<PrivateService> service_;
};

// The same, with the service started by the test: it runs as the superuser.
class PrintService : public PrintReport {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "the test's own print service runs as the superuser, as CI does";
    if (!fs::exists(kCupsd) || QStandardPaths::findExecutable("lpadmin").isEmpty())
      GTEST_SKIP() << "needs the print service (cups), which scripts/install-deps.sh installs";
    PrintReport::SetUp();
  }
};

// A machine without the print service's client library: the printout is still made, saved as a
// PDF, and the message names what is missing.
TEST_F(PrintReport, WithoutThePrintServiceLibraryAPrintoutIsSavedAsAPdfAndSaidSo) {
  platform::SetPrintServiceLibrary("libkw-no-such-print-client.so.2");
  ExpectSavedInstead(PrintAll(),
                     "Printing needs the print service's library libkw-no-such-print-client.so.2, which is not "
                     "installed.");
}

TEST_F(PrintService, APrintoutIsPrintedOrSavedWithAMessageThatSaysWhatHappened) {
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  const std::string refused = std::string("The printout did not reach the printer ") + kPrinter + ": ";

  // Accepted and printed: the report reaches the printer, and nothing else is said or saved.
  EXPECT_TRUE(PrintAll().empty());
  ASSERT_TRUE(kwtest::WaitFor([&] { return fs::exists(service_->Output()); }, 10000));
  EXPECT_NE(PdfText(service_->Output()).find("STUDENT RECORDS: All Students"), std::string::npos);
  EXPECT_TRUE(SavedPdfs().empty());
  fs::remove(service_->Output());

  // The queue rejects printouts.
  ASSERT_TRUE(service_->Admin("cupsreject", {kPrinter}));
  ExpectSavedInstead(PrintAll(), refused + "the printer is not accepting printouts now.");
  ASSERT_TRUE(service_->Admin("cupsaccept", {kPrinter}));

  // The service stops once it has the printout, while the printer is still waiting to print it.
  WriteAll(service_->Output() + ".hold", "");
  const auto spooled = [&] {
    int documents = 0;
    for (const auto& e : fs::directory_iterator(service_->Spool())) documents += e.path().filename().c_str()[0] == 'd';
    return documents;
  };
  const int before = spooled();
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (spooled() > before) {
      stopper.stop();
      service_->Stop();
    }
  });
  stopper.start(10);
  ExpectSavedInstead(PrintAll(), std::string("The printout has not reached the printer ") + kPrinter +
                                     " yet: the print service stopped before the printer had it, and it may still "
                                     "be printed when the print service is back.");
  EXPECT_FALSE(fs::exists(service_->Output()));

  // A service that is set up but does not answer is no missing printer.
  ExpectSavedInstead(PrintAll(), "The print service does not answer.");

  // The service back: the printout it kept is printed, as the teacher was told it may be.
  ASSERT_TRUE(service_->Start(why)) << why;
  fs::remove(service_->Output() + ".hold");
  ASSERT_TRUE(kwtest::WaitFor([&] { return fs::exists(service_->Output()); }, 30000));
  EXPECT_NE(PdfText(service_->Output()).find("STUDENT RECORDS: All Students"), std::string::npos);

  // A service that answers without a printer: only then is none installed.
  ASSERT_TRUE(service_->Admin("lpadmin", {"-x", kPrinter}));
  ExpectSavedInstead(PrintAll(), "No printer is installed.");
}

}  // namespace

}  // namespace print_service_test
