#include "platform/Printer.h"

#include "platform/CupsClient.h"
#include "platform/Geometry.h"
#include "platform/PlatformState.h"
#include "platform/Program.h"
#include "platform/RecordFile.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How long the print service has to take a printout and finish it before the program says what
// became of it; a printout still in its queue then is left to it.
constexpr int kServiceAnswerMs = 3000;
constexpr int kJobFinishMs = 5000;

// The folder of the printout when no printer is installed (the data folder), as bytes; empty
// when there is none.
std::string FallbackFolder() {
  const std::string& folder = gPlatformState.printFallbackFolder;
  std::string dir = folder.empty() ? ProgramFolder() : folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Writes bytes as a new file at path (replace: or over the one there), whole and synced; on
// failure nothing is left of it and the errno value is returned.
int WriteWholeFile(const std::string& path, const QByteArray& bytes, bool replace) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (replace ? O_TRUNC : O_EXCL);
  // As other programs make files: the umask and the folder's default ACL decide, so a copy in a
  // folder a class shares is the group's as its records are.
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return errno;
  int error = 0;
  for (qsizetype at = 0; at < bytes.size() && error == 0;) {
    const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at));
    if (n > 0)
      at += n;
    else if (n < 0 && errno != EINTR)
      error = errno;
    else if (n == 0)
      error = EIO;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

// Saves a printout as a new PDF file in the folder, never over an earlier one; the path, or
// empty with the errno value in error.
std::string SaveNewPdf(const std::string& folder, const QByteArray& bytes, int& error) {
  const std::string stem = "printout-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toStdString();
  for (int n = 1; n < 1000; ++n) {
    const std::string path = folder + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
    error = WriteWholeFile(path, bytes, false);
    if (error != EEXIST) return error == 0 ? path : std::string();
  }
  return {};
}

// ---- The print service (CUPS) ----

// The print service's client, loaded at the first printout; null when its library is missing.
const cups::Client* PrintClient() {
  const std::string& library = gPlatformState.printServiceLibrary;
  return cups::LoadClient(library.empty() ? cups::kLibraryName : library);
}

// Why nothing can be printed without the client.
std::string NoClientWords() {
  const std::string& library = gPlatformState.printServiceLibrary;
  return "Printing needs the print service's library " + (library.empty() ? std::string(cups::kLibraryName) : library) +
         ", which is not installed.";
}

// The program has no way to ask for the print service's password: the library's own way reads
// it from a terminal, where the program would wait unseen with its windows frozen. Declined, the
// service's request for one is a refusal like any other.
const char* NoPassword(const char*, cups::Http*, const char*, const char*, void*) { return nullptr; }

// A connection to the print service, null when it does not answer in time. The server is looked
// up anew each time, so a change of it (CUPS_SERVER) holds at once. (Both settings are the
// calling thread's own in the library.)
struct Connection {
  explicit Connection(const cups::Client& client) : api(client) {
    api.cupsSetServer(nullptr);
    api.cupsSetPasswordCB2(&NoPassword, nullptr);
    http = api.httpConnect2(api.cupsServer(), api.ippPort(), nullptr, AF_UNSPEC, api.cupsEncryption(), 1,
                            kServiceAnswerMs, nullptr);
  }
  ~Connection() {
    if (http) api.httpClose(http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  const cups::Client& api;
  cups::Http* http = nullptr;
};

// Whether the service took a request: any success, not only plain OK.
bool Succeeded(int status) { return status >= cups::kStatusOk && status <= cups::kStatusLastSuccess; }

// Whether the service answered a request with a refusal, as against failing or not answering at
// all (the statuses the library also gives a connection that broke).
bool Refusal(int status) {
  return (status >= cups::kStatusFirstClientError && status < cups::kStatusFirstServerError) ||
         status >= cups::kStatusAuthenticationCanceled;
}

// Whether this machine is set up to print through a print service, whether it answers or not: a
// server named for it, or printers of its own in the service's settings.
bool ServiceSetUp() {
  if (const char* named = std::getenv("CUPS_SERVER"); named && *named) return true;
  struct stat st {};
  return ::stat("/etc/cups/printers.conf", &st) == 0 && st.st_size > 0;
}

// What the service says of its printers: whether it answered, and the printer to use (the
// default, else the first) with its state.
struct PrinterLookup {
  bool answered = false;
  std::string name;
  bool accepting = true;
  bool stopped = false;
};

PrinterLookup LookUpPrinter(const Connection& c, const std::string& wanted = {}) {
  PrinterLookup out;
  if (!c.http) return out;
  const cups::Client& api = c.api;
  cups::Dest* dests = nullptr;
  const int count = api.cupsGetDests2(c.http, &dests);
  const int status = api.cupsLastError();
  out.answered = count > 0 || Succeeded(status) || status == cups::kStatusNotFound;
  cups::Dest* dest = nullptr;
  if (!wanted.empty())
    dest = api.cupsGetDest(wanted.c_str(), nullptr, count, dests);
  else {
    dest = api.cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest && count > 0) dest = &dests[0];
  }
  if (dest) {
    out.name = dest->name;
    const char* accepting = api.cupsGetOption("printer-is-accepting-jobs", dest->numOptions, dest->options);
    out.accepting = !accepting || std::string_view(accepting) != "false";
    const char* state = api.cupsGetOption("printer-state", dest->numOptions, dest->options);
    out.stopped = state && std::atoi(state) == cups::kPrinterStopped;
  }
  api.cupsFreeDests(count, dests);
  return out;
}

// The service's refusal in plain words.
std::string RefusalWords(int status) {
  switch (status) {
    case cups::kStatusNotAcceptingJobs: return "the printer is not accepting printouts now";
    case cups::kStatusNotFound: return "the printer is no longer installed";
    case cups::kStatusForbidden:
    case cups::kStatusNotAuthorized:
    case cups::kStatusNotAuthenticated: return "this user may not print there";
    case cups::kStatusFormatNotSupported: return "the printer cannot print this kind of document";
    case cups::kStatusAuthenticationCanceled:
      return "the print service asks for a user name and password, which this program does not give";
    case cups::kStatusServiceUnavailable:
    case cups::kStatusInternal: return "the print service stopped answering";
    default: return "the print service refused it";
  }
}

// What the service says of a job it was handed.
struct JobStatus {
  // The job's state; the service knows no such job; it answers but will not say; no answer.
  enum class Heard { State, Unknown, Refused, NoAnswer };
  Heard heard = Heard::NoAnswer;
  int state = 0;
  std::string holdUntil;  // when a held job is to print ("indefinite": once released), if given
  bool incoming = false;  // the service still waits for the rest of the printout
};

JobStatus AskJob(const Connection& c, int job) {
  const cups::Client& api = c.api;
  cups::Ipp* request = api.ippNewRequest(cups::kOpGetJobAttributes);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
  api.ippAddString(request, cups::kTagOperation, cups::kTagUri, "job-uri", nullptr, uri.c_str());
  api.ippAddString(request, cups::kTagOperation, cups::kTagName, "requesting-user-name", nullptr, api.cupsUser());
  cups::Ipp* response = api.cupsDoRequest(c.http, request, "/");
  const int status = api.cupsLastError();
  JobStatus out;
  if (response && Succeeded(status)) {
    out.heard = JobStatus::Heard::Refused;
    if (cups::IppAttribute* a = api.ippFindAttribute(response, "job-state", cups::kTagEnum)) {
      out.heard = JobStatus::Heard::State;
      out.state = api.ippGetInteger(a, 0);
    }
    if (cups::IppAttribute* a = api.ippFindAttribute(response, "job-hold-until", cups::kTagZero))
      if (const char* until = api.ippGetString(a, 0, nullptr)) out.holdUntil = until;
    if (cups::IppAttribute* a = api.ippFindAttribute(response, "job-state-reasons", cups::kTagZero))
      for (int i = 0; i < api.ippGetCount(a); ++i)
        if (const char* reason = api.ippGetString(a, i, nullptr); reason && std::string_view(reason) == "job-incoming")
          out.incoming = true;
  } else if (response && status == cups::kStatusNotFound) {
    // The service answers but has forgotten the job: it keeps no record of finished ones (or it
    // was purged), so whether it printed cannot be learnt.
    out.heard = JobStatus::Heard::Unknown;
  } else if (response || Refusal(status)) {
    // An answer that refuses the question (its policy keeps jobs' states from this user, or wants
    // a password): the service is there, it only does not say.
    out.heard = JobStatus::Heard::Refused;
  }
  api.ippDelete(response);
  return out;
}

// Whether the service cancelled the job.
bool CancelJob(const Connection& c, const std::string& printer, int job) {
  return Succeeded(c.api.cupsCancelJob2(c.http, printer.c_str(), job, 0));
}

// What became of a printout handed to the printer: nothing to say (printed, or still in its
// queue), or words, and whether a PDF copy is kept: none when the printout is known to be in the
// queue, where a copy could only print it a second time.
struct SendOutcome {
  std::string words;
  enum class Copy { None, Instead, InCase };
  Copy copy = Copy::None;  // instead of the printout (it is not printed), or in case it was not
};

SendOutcome NotPrinted(const std::string& printer, const std::string& why) {
  return {"The printout did not reach the printer " + printer + ": " + why + ".", SendOutcome::Copy::Instead};
}

// What the service says of a job it has, asked again and again for a few seconds, with the
// screen kept drawn but no input taken. refused: the service's status when it did not take the
// printout's end, which tells nothing of the job by itself: the job may be whole in the queue
// (the answer was lost on its way back), or still wait for the rest of the printout.
SendOutcome FollowJob(const Connection& c, const std::string& printer, int job, std::optional<int> refused) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const JobStatus asked = AskJob(c, job);
    switch (asked.heard) {
      case JobStatus::Heard::NoAnswer:
        // The service went away once it had the printout: whether the printer had it already is
        // not known, and the service starts again what it had not seen finish, printed or not.
        return {"The print service stopped before it said whether the printer " + printer +
                    " printed the printout: it may have printed it, and the print service may print it when it is "
                    "back, even if it did.",
                SendOutcome::Copy::InCase};
      case JobStatus::Heard::Unknown:
        return {"The printout was handed to the print service for the printer " + printer +
                    ", but the service keeps no record of it now, so whether it printed is not known.",
                SendOutcome::Copy::InCase};
      case JobStatus::Heard::Refused:
        if (!refused)
          return {"The printout was handed to the print service for the printer " + printer +
                      ", but the service does not say what became of it, so whether it printed is not known.",
                  SendOutcome::Copy::InCase};
        // Only a cancelled job is surely not printed.
        if (CancelJob(c, printer, job)) return NotPrinted(printer, RefusalWords(*refused));
        return {"The printout may not have reached the printer " + printer + " whole (" + RefusalWords(*refused) +
                    "), and the print service would neither cancel it nor say what became of it, so whether it "
                    "prints is not known.",
                SendOutcome::Copy::InCase};
      case JobStatus::Heard::State: break;
    }
    const int state = asked.state;
    if (state == cups::kJobCompleted) return {};
    if (state == cups::kJobCanceled)
      return NotPrinted(printer,
                        refused ? RefusalWords(*refused) : "the printout was cancelled in the printer's queue");
    if (state == cups::kJobAborted)
      return NotPrinted(printer, refused ? RefusalWords(*refused) : "the print service could not print it");
    if (asked.incoming) {
      // The service waits for the rest of a printout that will not come: it never prints this one.
      // Cancelled so it leaves the queue now; refused, the service drops it when it stops waiting.
      CancelJob(c, printer, job);
      return NotPrinted(printer, refused ? RefusalWords(*refused) : "the print service did not get all of it");
    }
    if (state == cups::kJobHeld) {
      // Held by the queue's own setting: it prints when released there (or at its set time).
      if (asked.holdUntil == "indefinite")
        return {"The printout is held in the queue of the printer " + printer +
                ", which holds new printouts until they are released there: it prints once it is released."};
      if (asked.holdUntil == "auth-info-required")
        return {"The printout is held in the queue of the printer " + printer +
                " until the printer's user name and password are given there: it prints then."};
      if (!asked.holdUntil.empty() && asked.holdUntil != "no-hold")
        return {"The printout is held in the queue of the printer " + printer + " until " + asked.holdUntil +
                ", as that queue holds new printouts: it prints then, or once it is released there."};
      // Held without being asked to: the printer could not be reached, and the service tries later,
      // so the copy is only for a printout that never comes out.
      return {
          "The printer " + printer + " could not take the printout yet: the print service holds it to try again later.",
          SendOutcome::Copy::InCase};
    }
    if (waited.elapsed() >= kJobFinishMs) return {};
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(50);
  }
}

// Hands the PDF to the printer and waits a little for the service to finish it.
SendOutcome SendToPrinter(const cups::Client& api, const std::string& printer, const std::string& title,
                          const QByteArray& pdf) {
  Connection c(api);
  if (!c.http) return NotPrinted(printer, "the print service does not answer");
  const PrinterLookup found = LookUpPrinter(c, printer);
  if (!found.answered) return NotPrinted(printer, "the print service does not answer");
  if (found.name.empty()) return NotPrinted(printer, RefusalWords(cups::kStatusNotFound));
  if (!found.accepting) return NotPrinted(printer, RefusalWords(cups::kStatusNotAcceptingJobs));
  const int job = api.cupsCreateJob(c.http, printer.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) return NotPrinted(printer, RefusalWords(api.cupsLastError()));
  const bool sent =
      api.cupsStartDocument(c.http, printer.c_str(), job, title.c_str(), cups::kFormatPdf, 1) == cups::kHttpContinue &&
      api.cupsWriteRequestData(c.http, pdf.constData(), static_cast<std::size_t>(pdf.size())) == cups::kHttpContinue &&
      Succeeded(api.cupsFinishDocument(c.http, printer.c_str()));
  return FollowJob(c, printer, job, sent ? std::nullopt : std::optional<int>(api.cupsLastError()));
}

// The printout's destination: a file of the caller's, the system printer, or, without one, a new
// file in the data folder.
enum class Destination { File, Printer, Fallback };

class PdfPrintJob : public PrintJob {
 public:
  // fallbackWhy: why a fallback printout is not printed ("No printer is installed").
  PdfPrintJob(Destination to, std::string target, std::string fallbackWhy = {})
      : to_(to), target_(std::move(target)), fallbackWhy_(std::move(fallbackWhy)) {
    NewWriter();
    SetFont("Courier New", 12, false);
  }

  ~PdfPrintJob() override {
    // A document dropped without EndDoc is not sent.
    if (painter_.isActive()) painter_.end();
  }

  void BeginDoc(const std::string& title) override {
    title_ = title;
    writer_->setTitle(Decode1252(title));
  }

  void SetFont(const std::string& classicName, double points, bool bold) override {
    QFont f(QString::fromStdString(FaceFor(classicName)));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setKerning(false);
    font_ = f;
  }

  double LineHeight() const override { return QFontMetricsF(font_, writer_.get()).height() / writer_->resolution(); }

  void PrintAt(double xInches, double yInches, const std::string& text) override {
    Start();
    if (pagePending_) {
      if (!writer_->newPage()) Fail("The printer could not start a new page.");
      pagePending_ = false;
    }
    painter_.setFont(font_);
    const double dpi = writer_->resolution();
    const QFontMetricsF m(font_, writer_.get());
    painter_.drawText(QPointF(xInches * dpi, yInches * dpi + m.ascent()), Decode1252(text));
  }

  void NewPage() override {
    Start();
    // The page itself starts with its first line, so a form feed just before the end of the
    // document leaves no blank sheet.
    pagePending_ = true;
  }

  void EndDoc() override {
    if (!painter_.isActive()) return;
    pagePending_ = false;
    if (!painter_.end()) Fail("The printout could not be made.");
    const QByteArray pdf = buffer_.data();
    Reset();
    if (to_ == Destination::File) {
      if (const int error = WriteWholeFile(target_, pdf, true))
        Fail("The printout could not be saved as a PDF file (" + ErrorWords(error) + "):\r\n" + PathText(target_));
      return;
    }
    if (to_ == Destination::Printer) {
      const cups::Client* api = PrintClient();
      if (!api) return SaveInDataFolder(NoClientWords(), pdf);
      const SendOutcome sent = SendToPrinter(*api, target_, title_, pdf);
      switch (sent.copy) {
        case SendOutcome::Copy::Instead: return SaveInDataFolder(sent.words, pdf);
        case SendOutcome::Copy::InCase: return SaveCopyInDataFolder(sent.words, pdf);
        case SendOutcome::Copy::None:
          if (!sent.words.empty()) MsgBox(sent.words);
          return;
      }
      return;
    }
    SaveInDataFolder(fallbackWhy_, pdf);
  }

  void Abort() override {
    if (painter_.isActive()) painter_.end();
    Reset();
  }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw PrintError(PrintFault::Other, kPrinterErrorNumber, what); }

  void NewWriter() {
    writer_.reset();
    if (buffer_.isOpen()) buffer_.close();
    buffer_.setData(QByteArray());
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    writer_->setResolution(1200);
    // Positions count from the paper's corner, on a portrait letter page.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    if (!title_.empty()) writer_->setTitle(Decode1252(title_));
  }

  // Ready for the next document: what this one drew is gone.
  void Reset() {
    NewWriter();
    pagePending_ = false;
  }

  void Start() {
    if (painter_.isActive()) return;
    if (to_ == Destination::Fallback && target_.empty())
      Fail(fallbackWhy_ + " The printout cannot be saved as a PDF file: the program's folder cannot be found.");
    if (to_ == Destination::Printer) {
      // A printer stopped in its queue is waited for, as one that is switched off.
      const cups::Client* api = PrintClient();
      if (api && LookUpPrinter(Connection(*api), target_).stopped)
        throw PrintError(PrintFault::NotReady, kPrinterErrorNumber, "The printer is not ready.");
    }
    if (!buffer_.isOpen() && !buffer_.open(QIODevice::WriteOnly)) Fail("The printout could not be made.");
    if (!painter_.begin(writer_.get())) Fail("The printout could not be made.");
    pagePending_ = false;
  }

  // Saves the printout in the data folder, since it cannot be printed, and says so and why.
  void SaveInDataFolder(const std::string& why, const QByteArray& pdf) {
    const std::string folder = FallbackFolder();
    if (folder.empty())
      Fail(why + " The printout cannot be saved as a PDF file: the program's folder cannot be found.");
    int error = 0;
    const std::string path = SaveNewPdf(folder, pdf, error);
    if (path.empty())
      Fail(why + " The printout could not be saved as a PDF file in the folder " + PathText(folder) + " (" +
           ErrorWords(error) + ").");
    MsgBox(why + " The printout was saved as a PDF file:\r\n" + PathText(path));
  }

  // Keeps a PDF copy of a printout the print service has, or may have, in case it never comes
  // out; the printout itself is not stopped, so a copy that cannot be saved is only said.
  void SaveCopyInDataFolder(const std::string& what, const QByteArray& pdf) {
    const std::string folder = FallbackFolder();
    if (folder.empty()) {
      MsgBox(what + " No copy could be saved as a PDF file: the program's folder cannot be found.");
      return;
    }
    int error = 0;
    const std::string path = SaveNewPdf(folder, pdf, error);
    if (path.empty())
      MsgBox(what + " No copy could be saved as a PDF file in the folder " + PathText(folder) + " (" +
             ErrorWords(error) + ").");
    else
      MsgBox(what + " A copy was saved as a PDF file, to print only if the printout does not come out:\r\n" +
             PathText(path));
  }

  Destination to_;
  std::string target_;  // the file (bytes), or the printer's name
  std::string fallbackWhy_;
  std::string title_;
  QBuffer buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QFont font_;
  bool pagePending_ = false;
};

}  // namespace

std::unique_ptr<PrintJob> OpenPrintJob() {
  if (gPlatformState.printerFactory) return gPlatformState.printerFactory();
  const cups::Client* api = PrintClient();
  if (!api) return std::make_unique<PdfPrintJob>(Destination::Fallback, FallbackFolder(), NoClientWords());
  const PrinterLookup found = LookUpPrinter(Connection(*api));
  if (!found.name.empty()) return std::make_unique<PdfPrintJob>(Destination::Printer, found.name);
  // "No printer" only when the service said so, or none is set up; a service set up here that
  // does not answer may well have printers.
  const std::string why = found.answered || !ServiceSetUp() ? "No printer is installed."
                                                            : "The print service does not answer.";
  return std::make_unique<PdfPrintJob>(Destination::Fallback, FallbackFolder(), why);
}

void SetPrinterFactory(std::function<std::unique_ptr<PrintJob>()> factory) {
  gPlatformState.printerFactory = std::move(factory);
}

void SetPrintFallbackFolder(const std::string& folder) { gPlatformState.printFallbackFolder = folder; }

void SetPrintServiceLibrary(const std::string& library) { gPlatformState.printServiceLibrary = library; }

std::unique_ptr<PrintJob> MakePdfPrintJob(const std::string& path) {
  return std::make_unique<PdfPrintJob>(Destination::File, path);
}

}  // namespace platform
