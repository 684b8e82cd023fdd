#pragma once
// The printer, behind a seam. A print job draws lines of single-byte text at positions in
// inches on a portrait letter page (8.5 x 11, origin at the paper's top-left corner). The real
// job prints to the default printer; with no printer installed it writes a PDF file into the
// fallback folder and says where. Tests install a factory that prints to a PDF file of their own.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// What went wrong, as far as a caller cares: a printer that does not answer and one out of paper
// can be waited for; anything else cannot.
enum class PrintFault { NotReady, OutOfPaper, Other };

// The classic number of a printer failure.
inline constexpr int kPrinterErrorNumber = 482;

class PrintError : public std::runtime_error {
 public:
  PrintError(PrintFault fault, int number, const std::string& what)
      : std::runtime_error(what), fault_(fault), number_(number) {}
  PrintFault Fault() const { return fault_; }
  int Number() const { return number_; }

 private:
  PrintFault fault_;
  int number_;
};

// One document. Nothing reaches the printer before the first line, so a document that prints
// nothing sends nothing. Every step may throw PrintError; a step that threw can be tried again.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // Names the document (the printer queue shows it).
  virtual void BeginDoc(const std::string& title) = 0;
  // A classic face name ("Courier New"), as the screen maps it.
  virtual void SetFont(const std::string& classicName, double points, bool bold) = 0;
  // Height of one line in the current font, in inches: how far a line moves the position down.
  virtual double LineHeight() const = 0;
  // Prints text (1252 bytes) with its top-left corner at (x, y) inches from the page's corner.
  virtual void PrintAt(double xInches, double yInches, const std::string& text) = 0;
  // Ends the page (a form feed); later lines land on a fresh page.
  virtual void NewPage() = 0;
  // Ends the document and sends it.
  virtual void EndDoc() = 0;
  // Abandons the document: nothing of it is sent.
  virtual void Abort() = 0;
};

// A job on the printer in use: the installed factory's, else the real printer's.
std::unique_ptr<PrintJob> OpenPrintJob();
// Tests install a factory; nullptr restores the real printer.
void SetPrinterFactory(std::function<std::unique_ptr<PrintJob>()> factory);
// Where the real job writes its PDF when no printer is installed (the data folder).
void SetPrintFallbackFolder(const std::string& folder);
// The print service's client library, loaded at the first printout; tests name another (one
// that does not exist: a machine without it); empty restores the real one.
void SetPrintServiceLibrary(const std::string& library);
// A job that writes the document to a PDF file at path (replaced when it exists). For tests.
std::unique_ptr<PrintJob> MakePdfPrintJob(const std::string& path);

}  // namespace platform
