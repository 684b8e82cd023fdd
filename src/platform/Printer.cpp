#include "platform/Printer.h"

#include "platform/Geometry.h"
#include "platform/PlatformState.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

QString FallbackFolder() {
  const std::string& folder = gPlatformState.printFallbackFolder;
  if (!folder.empty()) return QString::fromStdString(folder);
  return QCoreApplication::applicationDirPath();
}

// A file name that is new in the folder, so an earlier printout is never overwritten.
QString NewPdfPath() {
  const QDir dir(FallbackFolder());
  const QString stem = "printout-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
  QString path = dir.filePath(stem + ".pdf");
  for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QString("%1-%2.pdf").arg(stem).arg(n));
  return path;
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
  // An empty path prints to the system printer.
  explicit QtPrintJob(const QString& pdfPath, bool fallback) : pdfPath_(pdfPath), fallback_(fallback) {
    if (pdfPath_.isEmpty()) {
      printerName_ = SystemPrinter().printerName();
      printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName_), QPrinter::HighResolution);
    } else {
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(pdfPath_);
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
      MsgBox("No printer is installed, so the printout was saved as a PDF file:\r\n" +
             Encode1252(QDir::toNativeSeparators(pdfPath_)));
  }

  void Abort() override {
    if (painter_.isActive()) Discard();
    pagePending_ = false;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw PrintError(PrintFault::Other, kPrinterErrorNumber, what); }

  void Start() {
    if (painter_.isActive()) return;
    if (pdfPath_.isEmpty()) {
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
    if (!pdfPath_.isEmpty()) QFile::remove(pdfPath_);
  }

  QString pdfPath_;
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
  if (SystemPrinter().isNull()) return std::make_unique<QtPrintJob>(NewPdfPath(), true);
  return std::make_unique<QtPrintJob>(QString(), false);
}

void SetPrinterFactory(std::function<std::unique_ptr<PrintJob>()> factory) {
  gPlatformState.printerFactory = std::move(factory);
}

void SetPrintFallbackFolder(const std::string& folder) { gPlatformState.printFallbackFolder = folder; }

std::unique_ptr<PrintJob> MakePdfPrintJob(const std::string& path) {
  return std::make_unique<QtPrintJob>(QString::fromStdString(path), false);
}

}  // namespace platform
