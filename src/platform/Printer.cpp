#include "platform/Printer.h"

#include "platform/Geometry.h"
#include "platform/PlatformState.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder of the printout when no printer is installed (the data folder), as bytes; empty
// when there is none.
std::string FallbackFolder() {
  const std::string& folder = gPlatformState.printFallbackFolder;
  std::string dir = folder.empty() ? ProgramFolder() : folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A file name that is new in the folder, so an earlier printout is never overwritten.
std::string NewPdfPath(const std::string& folder) {
  const std::string stem = "printout-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toStdString();
  std::string path = folder + stem + ".pdf";
  struct stat st {};
  for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n) path = folder + stem + "-" + std::to_string(n) + ".pdf";
  return path;
}

// The toolkit takes file names as text, which cannot hold every name a folder may have (bytes
// that are not valid UTF-8). Such a file is named through the link the kernel keeps for the
// folder opened here; folderFd keeps it open while the file is in use.
QString ToolkitPath(const std::string& path, int& folderFd) {
  const QString plain = QFile::decodeName(QByteArray::fromStdString(path));
  if (QFile::encodeName(plain).toStdString() == path) return plain;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return plain;
  return QString("/proc/self/fd/%1/").arg(folderFd) +
         QFile::decodeName(QByteArray::fromStdString(path.substr(slash + 1)));
}

QPrinterInfo SystemPrinter() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (!names.isEmpty()) info = QPrinterInfo::printerInfo(names.first());
  }
  return info;
}

class QtPrintJob : public PrintJob {
 public:
  // No PDF file prints to the system printer; a fallback PDF file without a folder cannot be
  // written, which the first line printed reports.
  QtPrintJob(std::optional<std::string> pdfPath, bool fallback) : pdfPath_(std::move(pdfPath)), fallback_(fallback) {
    if (pdfPath_ && !pdfPath_->empty()) qtPdfPath_ = ToolkitPath(*pdfPath_, folderFd_);
    if (!pdfPath_) {
      printerName_ = SystemPrinter().printerName();
      printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName_), QPrinter::HighResolution);
    } else {
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(qtPdfPath_);
    }
    // Positions count from the paper's corner, on a portrait letter page.
    printer_->setFullPage(true);
    printer_->setPageSize(QPageSize(QPageSize::Letter));
    printer_->setPageOrientation(QPageLayout::Portrait);
    SetFont("Courier New", 12, false);
  }

  ~QtPrintJob() override {
    // A document dropped without EndDoc is not sent.
    if (painter_.isActive()) Discard();
    if (folderFd_ >= 0) ::close(folderFd_);
  }

  void BeginDoc(const std::string& title) override { printer_->setDocName(Decode1252(title)); }

  void SetFont(const std::string& classicName, double points, bool bold) override {
    QFont f(QString::fromStdString(FaceFor(classicName)));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setKerning(false);
    font_ = f;
  }

  double LineHeight() const override { return QFontMetricsF(font_, printer_.get()).height() / printer_->resolution(); }

  void PrintAt(double xInches, double yInches, const std::string& text) override {
    Start();
    if (pagePending_) {
      if (!printer_->newPage()) Fail("The printer could not start a new page.");
      pagePending_ = false;
    }
    painter_.setFont(font_);
    const double dpi = printer_->resolution();
    const QFontMetricsF m(font_, printer_.get());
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
    const bool ended = painter_.end();
    if (!ended || printer_->printerState() == QPrinter::Error) Fail("The printer could not finish the document.");
    if (fallback_)
      MsgBox("No printer is installed, so the printout was saved as a PDF file:\r\n" + PathText(*pdfPath_));
  }

  void Abort() override {
    if (painter_.isActive()) Discard();
    pagePending_ = false;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw PrintError(PrintFault::Other, kPrinterErrorNumber, what); }

  void Start() {
    if (painter_.isActive()) return;
    if (pdfPath_ && pdfPath_->empty())
      Fail(
          "No printer is installed, and the printout cannot be saved as a PDF file: the program's folder cannot "
          "be found.");
    if (!pdfPath_) {
      const QPrinterInfo info = QPrinterInfo::printerInfo(printerName_);
      if (info.isNull()) throw PrintError(PrintFault::NotReady, kPrinterErrorNumber, "The printer does not answer.");
      // The queue reports an error when it has stopped: the printer is off or cannot be reached.
      if (info.state() == QPrinter::Error)
        throw PrintError(PrintFault::NotReady, kPrinterErrorNumber, "The printer is not ready.");
    }
    if (!painter_.begin(printer_.get())) Fail("The printer could not start the document.");
    pagePending_ = false;
  }

  void Discard() {
    printer_->abort();
    painter_.end();
    if (!qtPdfPath_.isEmpty()) QFile::remove(qtPdfPath_);
  }

  std::optional<std::string> pdfPath_;  // bytes
  QString qtPdfPath_;                   // the same file as the toolkit opens it
  int folderFd_ = -1;
  bool fallback_;
  QString printerName_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QFont font_;
  bool pagePending_ = false;
};

}  // namespace

std::unique_ptr<PrintJob> OpenPrintJob() {
  if (gPlatformState.printerFactory) return gPlatformState.printerFactory();
  if (SystemPrinter().isNull()) {
    const std::string folder = FallbackFolder();
    return std::make_unique<QtPrintJob>(folder.empty() ? std::string() : NewPdfPath(folder), true);
  }
  return std::make_unique<QtPrintJob>(std::nullopt, false);
}

void SetPrinterFactory(std::function<std::unique_ptr<PrintJob>()> factory) {
  gPlatformState.printerFactory = std::move(factory);
}

void SetPrintFallbackFolder(const std::string& folder) { gPlatformState.printFallbackFolder = folder; }

std::unique_ptr<PrintJob> MakePdfPrintJob(const std::string& path) { return std::make_unique<QtPrintJob>(path, false); }

}  // namespace platform
