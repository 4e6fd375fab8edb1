// Printing. The printers are the system's (CUPS) queues and "Print to file (PDF)", which is
// always there and always ready: with no CUPS printer it is the default, so a machine without
// printers still prints, into a PDF file whose name the print asks for.
//
// The list of printers is read from CUPS once and then kept: readiness is answered from it,
// so no enabler ever waits on CUPS. It is read again in the background while someone listens
// for changes, and before every print; a list that changed posts a change notice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DrawTypes.h"

namespace platform {

class Printout;
class Window;

inline constexpr char kPdfPrinterName[] = "Print to file (PDF)";

enum class PrinterState { Idle, Printing, Error };

// A printer as the system lists it. Names are CP932.
struct PrinterEntry {
  std::string device;  // the queue's name, or kPdfPrinterName
  std::string driver;
  std::string port;
  PrinterState state = PrinterState::Idle;
  bool isDefault = false;
  friend bool operator==(const PrinterEntry&, const PrinterEntry&) = default;
};

// The printers as last read: the CUPS queues, then the PDF printer. Only the very first call
// reads CUPS.
std::vector<PrinterEntry> KnownPrinters();
// The default printer of that list: CUPS's default, else the PDF printer.
PrinterEntry DefaultPrinter();
// Reads the system's list now; when it differs from the last one a change notice is posted,
// which the event loop delivers.
void RereadPrinters();
// Who hears change notices, with the section name "windows" as the original platform named
// it. While one is set the list is re-read in the background every few seconds.
void SetPrinterChangeHandler(std::function<void(const char* section)> handler);

// The page range of a job. A printout may change it at any time, even while it prints.
struct PrintData {
  int32_t MinPage = -1;
  int32_t MaxPage = -1;
  int32_t FromPage = -1;
  int32_t ToPage = -1;
};

class Printer {
 public:
  // A print stops after this many pages, whatever the printout says.
  static constexpr int32_t kMaxPages = 32000;

  // The default printer.
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  const std::string& DeviceName() const;
  const std::string& DriverName() const;
  const std::string& PortName() const;
  bool IsPdf() const;
  // From the kept list: the PDF printer always; a CUPS printer while it is listed and not in
  // error.
  bool IsReady() const;

  // The printable page in device units and the device's pixels per inch.
  DeviceCaps PageCaps() const;
  Extent PageSize() const;
  int32_t PixelsPerInchX() const;
  int32_t PixelsPerInchY() const;
  bool IsLandscape() const;

  PrintData& Data();
  const PrintData& Data() const;

  // The set-up dialog: printer (the PDF printer always among them), paper and orientation.
  // True on OK; the choice then holds for later prints.
  bool Setup(const Window* owner);

  // Prints the printout. With prompt the print dialog comes first (printer, page range when the
  // printout offers one, and the file name for the PDF printer); without it only the PDF
  // printer asks, for its file name. The pages run from the first of the range while
  // printout.HasPage holds, at most kMaxPages. True only when the job was started and, for a
  // file, completely written; a cancelled dialog, a printer that is gone or in error, or a
  // failed write give false, and no PDF file is left half-written.
  bool Print(const Window* owner, Printout& printout, bool prompt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
