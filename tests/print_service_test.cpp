// The records report through a real print service: a cupsd of the test's own (its own settings,
// socket and spool, nothing of the machine's touched) with one test printer that writes each
// printout to a file. The printout must reach that file, or, when the service refuses it, stops
// before it printed or will not say what became of it, be saved as a PDF in the data folder with a
// message that says what happened and what may still happen; the program never hands the service a
// printout twice. Without the service's client library it is saved the same way.
#include "platform/Printer.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"
#include "records/Files.h"
#include "records/Identity.h"
#include "records/RecordsDisplay.h"
#include "records/frmRecords.h"
#include "shell/frmDPIAlert.h"
#include "support/ChildProcess.h"
#include "support/RecordFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace print_service_test {

namespace {

namespace fs = std::filesystem;
using kwtest::ReadAll;
using kwtest::Stu;
using kwtest::WriteAll;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kPrinter = "kwtest";
// What a teacher is told when the service stops before it says what became of a printout.
constexpr const char* kStopped =
    "The print service stopped before it said whether the printer kwtest printed the printout: it may have printed "
    "it, and the print service may print it when it is back, even if it did.";

// What the DPI dialog prints first: a line every printout of its instructions holds.
constexpr const char* kInstructionsHeading = "Windows XP - Steps to Change DPI Setting";
constexpr const char* kReportTitle = "STUDENT RECORDS: All Students";

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  path.copy(at.sun_path, sizeof at.sun_path - 1);
  return at;
}

// A new connection to the socket at path, or -1.
int Connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_un at = SocketAddress(path);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) return fd;
  ::close(fd);
  return -1;
}

// Whether a service listens on the socket at path.
bool Listening(const std::string& path) {
  const int fd = Connect(path);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// The service's settings for a policy that refuses the operations named (IPP names, blank
// separated) to the test's user and allows it everything else. An address rule would not do: the
// service lets its own machine past every one, so the refusal names a user the test's is not.
std::string Refusing(const std::string& operations) {
  return "<Policy default>\n  <Limit " + operations +
         ">\n    AuthType Default\n    Require user kwtest-nobody\n  </Limit>\n"
         "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

// Writes each printout to the file its address names and adds a line to that name with ".log"
// added; while that name with ".hold" added exists, it waits before it prints, as a printer that
// takes its time, and while the name with ".after" added exists, it waits once it has printed, as
// a printer that has the whole printout but has not said so yet. While the name with ".fail"
// added exists, it fails, as a printer that cannot be reached.
constexpr const char* kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct kwfile "Unknown" "Test printer"'; exit 0; }
out=${DEVICE_URI#kwfile:}
while [ -e "$out.hold" ]; do sleep 0.05; done
[ -e "$out.fail" ] && exit 1
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
mv "$out.part" "$out"
echo "job $1" >>"$out.log"
while [ -e "$out.after" ]; do sleep 0.05; done
exit 0
)";

// A print service of the test's own, reached through CUPS_SERVER while it lives.
class PrivateService {
 public:
  // settings: lines added to the service's own settings.
  explicit PrivateService(const std::string& root, const std::string& settings = {}) : root_(root) {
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
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                                        settings);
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
  // How many printouts the printer has printed.
  int Printed() const {
    const std::string log = ReadAll(Output() + ".log");
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }
  std::string Spool() const { return root_ + "/spool"; }
  // How many printouts the service was handed (it keeps a record of each in its spool).
  int Jobs() const {
    int jobs = 0;
    for (const auto& e : fs::directory_iterator(Spool())) jobs += e.path().filename().c_str()[0] == 'c';
    return jobs;
  }
  // How many documents the service holds in its spool.
  int Spooled() const {
    int documents = 0;
    for (const auto& e : fs::directory_iterator(Spool())) documents += e.path().filename().c_str()[0] == 'd';
    return documents;
  }

  // How many printouts the program handed the service: the jobs it made, as its access log counts
  // them (its spool keeps a job's record only once it writes its state down).
  int Submitted() const {
    const std::string log = ReadAll(root_ + "/access_log");
    int jobs = 0;
    for (std::size_t at = 0; (at = log.find(" Create-Job successful-", at)) != std::string::npos; ++at) ++jobs;
    return jobs;
  }

  // What the service logged of its work: its refusals among it.
  std::string Log() const { return ReadAll(root_ + "/error_log"); }
  bool Refused(const std::string& operation) const {
    return Log().find("Returning HTTP Forbidden for " + operation + " ") != std::string::npos;
  }

  // Whether the service's queues hold no printout (it printed, cancelled or dropped each).
  bool QueueEmpty() {
    std::string queue = "?";
    return Admin("lpstat", {"-o"}, &queue) && queue.empty();
  }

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

  // Runs one of the service's own commands (lpadmin, cupsreject, ...) against it; what it
  // printed goes to out.
  bool Admin(const QString& command, const QStringList& args, std::string* out = nullptr) {
    QProcess p;
    p.start(command, args);
    const bool ran = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out) *out = p.readAllStandardOutput().toStdString();
    return ran;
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

// A relay on a socket of its own between the program and the test's print service, reached
// through CUPS_SERVER while it lives, that changes the service's answers as a print service of
// another make, or a connection that breaks, might: the service itself does its work as ever.
enum class Twist {
  // Every answer that says the request was taken says it as "successful-ok-ignored-or-substituted-
  // attributes": taken, with some attribute passed over.
  OkIgnored,
  // The answer to a printout's document is cut short: the connection breaks once the service has
  // the whole document, in the middle of its answer (its head passed on, the rest lost). (An answer
  // lost whole reads as plain OK to the service's client library.)
  DocumentAnswerCut,
  // The service offers no way to sign in but a password, as one on another machine does (on this
  // one it would take the user's own word from the system).
  PasswordOnly,
};

class Relay {
 public:
  Relay(const std::string& at, const std::string& service, Twist twist) : service_(service), twist_(twist) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = SocketAddress(at);
    ready_ = listener_ >= 0 && ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(listener_, 16) == 0 && ::pipe2(wake_, O_CLOEXEC) == 0;
    if (!ready_) return;
    if (const char* before = std::getenv("CUPS_SERVER")) saved_ = before;
    ::setenv("CUPS_SERVER", at.c_str(), 1);
    thread_ = std::thread([this] { Run(); });
  }

  ~Relay() {
    if (thread_.joinable()) {
      const char stop = 0;
      (void)!::write(wake_[1], &stop, 1);
      thread_.join();
    }
    for (Pair& p : pairs_) Close(p);
    for (int fd : {listener_, wake_[0], wake_[1]})
      if (fd >= 0) ::close(fd);
    if (saved_) ::setenv("CUPS_SERVER", saved_->c_str(), 1);
  }

  bool Ready() const { return ready_; }

 private:
  // One connection of the program's, and the relay's own to the service.
  struct Pair {
    int program = -1;
    int service = -1;
    std::string fromService;    // the service's bytes not yet passed on
    std::size_t bodyLeft = 0;   // of the answer being passed on; none: at the next answer's head
    bool documentSent = false;  // the program sent a document (its length unknown: chunked)
    std::string requestTail;    // the last bytes the program sent, to find a header split in two
  };

  static bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  static void Close(Pair& p) {
    for (int* fd : {&p.program, &p.service})
      if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
      }
  }

  // Passes on what the program sent; false when the pair is done.
  bool FromProgram(Pair& p) {
    char buffer[65536];
    const ssize_t n = ::read(p.program, buffer, sizeof buffer);
    if (n <= 0) return false;
    p.requestTail.append(buffer, static_cast<std::size_t>(n));
    if (p.requestTail.find("\r\nTransfer-Encoding: chunked\r\n") != std::string::npos) p.documentSent = true;
    if (p.requestTail.size() > 64) p.requestTail.erase(0, p.requestTail.size() - 64);
    return WriteAll(p.service, buffer, static_cast<std::size_t>(n));
  }

  // Passes on what the service answered, answer by answer, with the twist; false when the pair
  // is done.
  bool FromService(Pair& p) {
    char buffer[65536];
    const ssize_t n = ::read(p.service, buffer, sizeof buffer);
    if (n <= 0) return false;
    p.fromService.append(buffer, static_cast<std::size_t>(n));
    for (;;) {
      if (p.bodyLeft > 0) {
        const std::size_t k = std::min(p.bodyLeft, p.fromService.size());
        if (k == 0) return true;
        if (!WriteAll(p.program, p.fromService.data(), k)) return false;
        p.fromService.erase(0, k);
        p.bodyLeft -= k;
        continue;
      }
      const std::size_t end = p.fromService.find("\r\n\r\n");
      if (end == std::string::npos) return true;
      const std::size_t bodyAt = end + 4;
      const std::string head = p.fromService.substr(0, bodyAt);
      const int code = std::atoi(head.c_str() + head.find(' ') + 1);
      // "100 Continue": the service waits for the document; no body follows.
      if (code >= 100 && code < 200) {
        if (!WriteAll(p.program, head.data(), head.size())) return false;
        p.fromService.erase(0, bodyAt);
        continue;
      }
      if (twist_ == Twist::DocumentAnswerCut && p.documentSent) {
        WriteAll(p.program, head.data(), head.size());
        return false;
      }
      const std::size_t length = head.find("Content-Length: ");
      const std::size_t body = length == std::string::npos ? 0 : std::strtoul(head.c_str() + length + 16, nullptr, 10);
      if (twist_ == Twist::OkIgnored && head.find("application/ipp") != std::string::npos && body >= 4) {
        // Version (2 bytes), then the status: plain OK becomes OK with attributes ignored.
        if (p.fromService.size() < bodyAt + 4) return true;
        if (p.fromService[bodyAt + 2] == 0 && p.fromService[bodyAt + 3] == 0) p.fromService[bodyAt + 3] = 1;
      }
      std::string passed = head;
      if (const std::size_t ways = passed.find("\r\nWWW-Authenticate: ");
          twist_ == Twist::PasswordOnly && ways != std::string::npos)
        passed.replace(ways, passed.find("\r\n", ways + 2) - ways, "\r\nWWW-Authenticate: Basic realm=\"CUPS\"");
      if (!WriteAll(p.program, passed.data(), passed.size())) return false;
      p.fromService.erase(0, bodyAt);
      p.bodyLeft = body;
    }
  }

  void Run() {
    for (;;) {
      std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const Pair& p : pairs_) {
        fds.push_back({p.program, POLLIN, 0});
        fds.push_back({p.service, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents) return;
      for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        const bool program = fds[2 + 2 * i].revents != 0, service = fds[3 + 2 * i].revents != 0;
        if ((program && !FromProgram(p)) || (service && !FromService(p))) Close(p);
      }
      pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.program < 0; }),
                   pairs_.end());
      if (fds[1].revents) {
        Pair p;
        p.program = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        p.service = Connect(service_);
        if (p.program >= 0 && p.service >= 0)
          pairs_.push_back(std::move(p));
        else
          Close(p);
      }
    }
  }

  std::string service_;
  Twist twist_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  bool ready_ = false;
  std::optional<std::string> saved_;
  std::vector<Pair> pairs_;
  std::thread thread_;
};

// Runs in a fresh copy of the test program, in a session of its own whose terminal is one no one
// types at: prints a page and writes what it is told. A printout that waits for a password there
// never ends (the test gives up on it).
[[maybe_unused]] const bool printWithTerminalRegistered = kwtest::RegisterChildEntry("print-with-terminal", [] {
  if (::setsid() < 0) return 2;
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) return 3;
  // The first terminal a session leader opens becomes its own.
  if (::open(::ptsname(terminal), O_RDWR | O_CLOEXEC) < 0) return 4;
  platform::SetMsgBoxHandler([](const platform::MessageBoxRequest& m) {
    std::printf("message: %s\n", m.text.c_str());
    return platform::vbOK;
  });
  platform::SetPrintFallbackFolder(std::getenv("KW_PRINT_FOLDER"));
  try {
    auto job = platform::OpenPrintJob();
    job->BeginDoc("Student Records");
    job->PrintAt(0.75, 0.3, kReportTitle);
    job->EndDoc();
  } catch (const platform::PrintError& e) {
    std::printf("error: %s\n", e.what());
    return 5;
  }
  return 0;
});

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
    return Said();
  }

  // The same for the DPI dialog's "Print These Instructions", with the Windows XP steps chosen.
  std::vector<std::string> PrintInstructions() {
    seams.messages.clear();
    shell::FrmDPIAlert d;
    d.optWinVersion[1]->setChecked(true);
    d.show();
    kwtest::ClickAt(d.cmdPrint);
    d.hide();
    return Said();
  }

  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& m : seams.messages)
      if (m.text.rfind("Turn printer on", 0) != 0) said.push_back(m.text);
    return said;
  }

  // A print service of the test's own in a folder of its own, with these settings added, started,
  // with its test printer the default.
  void StartService(const std::string& folder, const std::string& settings) {
    service_.emplace(tmp_.path().toStdString() + "/" + folder, settings);
    std::string why;
    ASSERT_TRUE(service_->Start(why)) << why;
    ASSERT_TRUE(service_->AddDefaultPrinter());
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

  // The message says why and where the PDF went, and the PDF holds the printout (the report,
  // unless another is named).
  void ExpectSavedInstead(const std::vector<std::string>& said, const std::string& why,
                          const std::string& holds = kReportTitle) {
    ExpectSaved(said, why + " The printout was saved as a PDF file:\r\n", holds);
  }

  // The same for a printout the service has or may have printed: the PDF is a copy, to print only
  // if the printout does not come out.
  void ExpectCopySaved(const std::vector<std::string>& said, const std::string& what,
                       const std::string& holds = kReportTitle) {
    ExpectSaved(said, what + " A copy was saved as a PDF file, to print only if the printout does not come out:\r\n",
                holds);
  }

  void ExpectSaved(const std::vector<std::string>& said, const std::string& before, const std::string& holds) {
    const auto pdfs = SavedPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], before + platform::PathText(pdfs[0]));
    EXPECT_NE(PdfText(pdfs[0]).find(holds), std::string::npos);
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

// In a folder a class shares (umask 002), the saved copy is the group's to read and remove, as the
// records beside it are.
TEST_F(PrintReport, APdfSavedInTheDataFolderGetsWhatTheUmaskLeaves) {
  platform::SetPrintServiceLibrary("libkw-no-such-print-client.so.2");
  const mode_t before = ::umask(002);
  PrintAll();
  ::umask(before);
  const auto pdfs = SavedPdfs();
  ASSERT_EQ(pdfs.size(), 1u);
  struct stat st {};
  ASSERT_EQ(::stat(pdfs[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(PrintService, APrintoutIsPrintedOrSavedWithAMessageThatSaysWhatHappened) {
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  const std::string refused = std::string("The printout did not reach the printer ") + kPrinter + ": ";

  // Accepted and printed: the report reaches the printer, and nothing else is said or saved.
  EXPECT_TRUE(PrintAll().empty());
  ASSERT_TRUE(kwtest::WaitFor([&] { return fs::exists(service_->Output()); }, 10000));
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);
  EXPECT_TRUE(SavedPdfs().empty());
  fs::remove(service_->Output());

  // The queue rejects printouts.
  ASSERT_TRUE(service_->Admin("cupsreject", {kPrinter}));
  ExpectSavedInstead(PrintAll(), refused + "the printer is not accepting printouts now.");
  ASSERT_TRUE(service_->Admin("cupsaccept", {kPrinter}));

  // The service stops once it has the printout, while the printer is still waiting to print it:
  // whether it printed is not known, and a copy is kept in case it does not come out.
  WriteAll(service_->Output() + ".hold", "");
  const int before = service_->Spooled();
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (service_->Spooled() > before) {
      stopper.stop();
      service_->Stop();
    }
  });
  stopper.start(10);
  ExpectCopySaved(PrintAll(), kStopped);
  EXPECT_FALSE(fs::exists(service_->Output()));

  // A service that is set up but does not answer is no missing printer.
  ExpectSavedInstead(PrintAll(), "The print service does not answer.");

  // The service back: the printout it kept is printed, as the teacher was told it may be.
  ASSERT_TRUE(service_->Start(why)) << why;
  fs::remove(service_->Output() + ".hold");
  ASSERT_TRUE(kwtest::WaitFor([&] { return fs::exists(service_->Output()); }, 30000));
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);
  EXPECT_EQ(service_->Printed(), 2);

  // A service that answers without a printer: only then is none installed.
  ASSERT_TRUE(service_->Admin("lpadmin", {"-x", kPrinter}));
  ExpectSavedInstead(PrintAll(), "No printer is installed.");
}

// A service that keeps no record of finished printouts: the printout it printed and forgot is
// told as handed over with its outcome unknown, and the copy kept is said to be one.
TEST_F(PrintService, AServiceWithoutJobHistoryIsToldTheOutcomeIsNotKnown) {
  service_.emplace(tmp_.path().toStdString() + "/cups-no-history", "PreserveJobHistory No\n");
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  const std::string unknown = std::string("The printout was handed to the print service for the printer ") + kPrinter +
                              ", but the service keeps no record of it now, so whether it printed is not known.";
  // The service forgets a finished printout soon after it finishes, not in the same instant: asked
  // in between, it says the printout printed, and the program rightly says nothing. Such a printout
  // is printed again, until the program asks too late; each one printed once.
  int prints = 0;
  const auto printUntilForgotten = [&] {
    std::vector<std::string> said;
    for (int tries = 0; tries < 10 && said.empty(); ++tries) {
      said = PrintAll();
      ++prints;
      if (said.empty()) {
        EXPECT_TRUE(SavedPdfs().empty());
      }
    }
    return said;
  };
  ExpectCopySaved(printUntilForgotten(), unknown);
  EXPECT_TRUE(kwtest::WaitFor([&] { return service_->Printed() == prints; }, 10000));
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);

  // Where no copy can be saved, that is said too, and the printout is not called stopped: the
  // service had it.
  const std::string gone = data_ + "gone/";
  platform::SetPrintFallbackFolder(gone);
  EXPECT_EQ(printUntilForgotten(),
            std::vector<std::string>{unknown + " No copy could be saved as a PDF file in the folder " +
                                     platform::PathText(gone) + " (" + platform::ErrorWords(ENOENT) + ")."});
  EXPECT_TRUE(kwtest::WaitFor([&] { return service_->Printed() == prints; }, 10000));
  EXPECT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 10000));
  EXPECT_EQ(service_->Printed(), prints);
}

// A queue that holds every new printout: the printout is told as held there until released, no
// copy is made, and it prints once when released.
TEST_F(PrintService, AQueueThatHoldsNewPrintoutsIsToldItHoldsThisOne) {
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  ASSERT_TRUE(service_->Admin("lpadmin", {"-p", kPrinter, "-o", "job-hold-until-default=indefinite"}));
  const std::vector<std::string> said = PrintAll();
  EXPECT_EQ(said, std::vector<std::string>{std::string("The printout is held in the queue of the printer ") + kPrinter +
                                           ", which holds new printouts until they are released there: it prints "
                                           "once it is released."});
  EXPECT_TRUE(SavedPdfs().empty());
  EXPECT_EQ(service_->Printed(), 0);

  // Released in the queue, as the teacher was told: it prints, once.
  std::string queue;
  ASSERT_TRUE(service_->Admin("lpstat", {"-o", kPrinter}, &queue));
  const std::string job = queue.substr(0, queue.find(' '));
  ASSERT_EQ(job.rfind(std::string(kPrinter) + "-", 0), 0u) << queue;
  ASSERT_TRUE(service_->Admin("lp", {"-i", QString::fromStdString(job), "-H", "resume"}));
  ASSERT_TRUE(kwtest::WaitFor([&] { return service_->Printed() == 1; }, 10000));
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);
}

// The service stops just after the printer had the whole printout, before it heard so: whether it
// printed is not known, the copy is said to be one, and the program hands the service the
// printout once, whatever the service then does with it.
TEST_F(PrintService, TheServiceStoppedJustAfterThePrinterHadThePrintout) {
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  WriteAll(service_->Output() + ".after", "");
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (service_->Printed() > 0) {
      stopper.stop();
      service_->Stop();
    }
  });
  stopper.start(10);
  ExpectCopySaved(PrintAll(), kStopped);
  EXPECT_EQ(service_->Printed(), 1);
  EXPECT_EQ(service_->Jobs(), 1);

  // Back, the service prints again what it had not seen finish, as the teacher was told it may;
  // the program sent it once.
  ASSERT_TRUE(service_->Start(why)) << why;
  fs::remove(service_->Output() + ".after");
  std::string queue = "?";
  ASSERT_TRUE(kwtest::WaitFor([&] { return service_->Admin("lpstat", {"-o"}, &queue) && queue.empty(); }, 30000))
      << queue;
  EXPECT_EQ(service_->Jobs(), 1);
}

// A printer that cannot be reached, on a queue that tries again later: the printout is still in
// the queue, so the copy made is said to be one, and it prints once the printer is back.
TEST_F(PrintService, APrinterTheServiceTriesAgainLaterIsToldSo) {
  service_.emplace(tmp_.path().toStdString() + "/cups-retry", "JobRetryInterval 1\n");
  std::string why;
  ASSERT_TRUE(service_->Start(why)) << why;
  ASSERT_TRUE(service_->AddDefaultPrinter());
  ASSERT_TRUE(service_->Admin("lpadmin", {"-p", kPrinter, "-o", "printer-error-policy=retry-job"}));
  WriteAll(service_->Output() + ".fail", "");
  ExpectCopySaved(PrintAll(), std::string("The printer ") + kPrinter +
                                  " could not take the printout yet: the print service holds it to try again later.");
  EXPECT_EQ(service_->Printed(), 0);
  fs::remove(service_->Output() + ".fail");
  ASSERT_TRUE(kwtest::WaitFor([&] { return service_->Printed() == 1; }, 30000));
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);
}

// A service whose policy keeps the state of printouts from this user: it prints the printout, and
// the teacher is told the service does not say what became of it, not that it stopped, with a copy
// in case. The DPI dialog's instructions are told alike.
TEST_F(PrintService, AServiceThatDoesNotSayWhatBecameOfAPrintoutIsToldSo) {
  StartService("cups-no-state", Refusing("Get-Job-Attributes"));
  const std::string notSaid = std::string("The printout was handed to the print service for the printer ") + kPrinter +
                              ", but the service does not say what became of it, so whether it printed is not known.";
  ExpectCopySaved(PrintAll(), notSaid);
  EXPECT_TRUE(service_->Refused("Get-Job-Attributes"));
  ASSERT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 20000));
  EXPECT_EQ(service_->Printed(), 1);
  EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);

  ExpectCopySaved(PrintInstructions(), notSaid, kInstructionsHeading);
  ASSERT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 20000));
  EXPECT_EQ(service_->Printed(), 2);
  EXPECT_EQ(service_->Submitted(), 2);
  EXPECT_NE(PdfText(service_->Output()).find(kInstructionsHeading), std::string::npos);
}

// A service that will not take the printout's document (its policy refuses it to this user) and
// may refuse to cancel the job or to say what became of it: the teacher is told what the service
// says of the job, and the copy is the printout only where the job is known not to print.
TEST_F(PrintService, APrintoutTheServiceDidNotTakeIsToldByWhatItSaysOfTheJob) {
  const std::string notReached = std::string("The printout did not reach the printer ") + kPrinter +
                                 ": this user may not print there.";
  const struct {
    const char* refused;
    std::string said;
    bool instead;  // the copy is the printout
  } cases[] = {
      // The job waits in the queue for the document that never comes: the service drops it.
      {"Send-Document Cancel-Job", notReached, true},
      // The service does not say, but it cancels the job.
      {"Send-Document Get-Job-Attributes", notReached, true},
      {"Send-Document Cancel-Job Get-Job-Attributes",
       std::string("The printout may not have reached the printer ") + kPrinter +
           " whole (this user may not print there), and the print service would neither cancel it nor say what "
           "became of it, so whether it prints is not known.",
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    // A job that waits for more of its printout is dropped a second after its last part.
    StartService("cups-refusing-" + std::to_string(++n), "MultipleOperationTimeout 1\n" + Refusing(c.refused));
    if (c.instead)
      ExpectSavedInstead(PrintAll(), c.said);
    else
      ExpectCopySaved(PrintAll(), c.said);
    const std::string refused = c.refused;
    EXPECT_EQ(service_->Refused("Cancel-Job"), refused.find("Cancel-Job") != std::string::npos);
    EXPECT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 30000)) << service_->Log();
    EXPECT_EQ(service_->Printed(), 0);
    EXPECT_EQ(service_->Submitted(), 1) << ReadAll(service_->Spool() + "/../access_log");
  }
}

// The service took the whole printout, but what the program heard at its end was no plain OK: an
// answer that took it with some attribute passed over, or an answer cut short (the connection
// broke), with or without a service that refuses to cancel. The job is in the queue, so the
// printout prints once, and nothing more is said or saved.
TEST_F(PrintService, APrintoutTheServiceTookIsNeitherCancelledNorCopied) {
  const struct {
    Twist twist;
    const char* refused;  // operations the service's policy refuses, if any
  } cases[] = {
      {Twist::OkIgnored, nullptr},
      {Twist::DocumentAnswerCut, nullptr},
      {Twist::DocumentAnswerCut, "Cancel-Job"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(n));
    StartService("cups-taken-" + std::to_string(++n), c.refused ? Refusing(c.refused) : std::string());
    Relay relay(tmp_.path().toStdString() + "/relay-" + std::to_string(n) + ".sock", service_->Socket(), c.twist);
    ASSERT_TRUE(relay.Ready());
    EXPECT_EQ(PrintAll(), std::vector<std::string>{});
    EXPECT_TRUE(SavedPdfs().empty());
    ASSERT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 20000));
    EXPECT_EQ(service_->Printed(), 1);
    EXPECT_EQ(service_->Submitted(), 1) << ReadAll(service_->Spool() + "/../access_log");
    EXPECT_NE(PdfText(service_->Output()).find(kReportTitle), std::string::npos);
    for (const std::string& pdf : SavedPdfs()) fs::remove(pdf);
  }
}

// A service that asks for a password, as a print server on another machine does: the program
// gives none, and never waits for one where the library would ask for it (a terminal, even one of
// its own), so the teacher is told what the service refused.
TEST_F(PrintService, AServiceThatAsksForAPasswordIsToldSoAndNoneIsWaitedFor) {
  const struct {
    const char* refused;
    std::string said;
    bool printed;
    const char* copy;
  } cases[] = {
      {"Get-Job-Attributes",
       std::string("The printout was handed to the print service for the printer ") + kPrinter +
           ", but the service does not say what became of it, so whether it printed is not known.",
       true, " A copy was saved as a PDF file, to print only if the printout does not come out:\r\n"},
      {"Create-Job",
       std::string("The printout did not reach the printer ") + kPrinter +
           ": the print service asks for a user name and password, which this program does not give.",
       false, " The printout was saved as a PDF file:\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    StartService("cups-password-" + std::to_string(++n), Refusing(c.refused));
    Relay relay(tmp_.path().toStdString() + "/relay-p" + std::to_string(n) + ".sock", service_->Socket(),
                Twist::PasswordOnly);
    ASSERT_TRUE(relay.Ready());
    const kwtest::ProgramOutcome out =
        kwtest::RunChildEntryProcess("print-with-terminal", {{"KW_PRINT_FOLDER", data_}}, 30000);
    EXPECT_TRUE(out.exited) << out.out << out.err;
    EXPECT_EQ(out.code, 0) << out.out << out.err;
    const auto pdfs = SavedPdfs();
    ASSERT_EQ(pdfs.size(), 1u) << out.out;
    EXPECT_EQ(out.out, "message: " + c.said + c.copy + platform::PathText(pdfs[0]) + "\n");
    EXPECT_NE(PdfText(pdfs[0]).find(kReportTitle), std::string::npos);
    fs::remove(pdfs[0]);
    ASSERT_TRUE(kwtest::WaitFor([&] { return service_->QueueEmpty(); }, 20000));
    EXPECT_EQ(service_->Printed(), c.printed ? 1 : 0);
  }
}

}  // namespace

}  // namespace print_service_test
