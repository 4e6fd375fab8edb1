// Test seams for printing: a printer list that stands in for CUPS (with each printer's
// state), jobs for those printers written into a spool directory as PDF files, and scripted
// answers for the printer dialogs, in the manner of ScriptedMessageBoxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Printer.h"

namespace platform::testing {

class ScopedPrinterList {
 public:
  // While alive the system's printers are `printers` (CUPS is never asked); the list is read at
  // once. A job for one of them is written as a PDF file (A4, 600 pixels per inch) into
  // spoolDir; without a spool directory such a job does not start.
  explicit ScopedPrinterList(std::vector<PrinterEntry> printers, std::string spoolDir = "");
  ~ScopedPrinterList();
  ScopedPrinterList(const ScopedPrinterList&) = delete;
  ScopedPrinterList& operator=(const ScopedPrinterList&) = delete;

  // The list the next read finds (RereadPrinters, the background reading, a print).
  void Set(std::vector<PrinterEntry> printers);
  // The spool files written so far, in order.
  const std::vector<std::string>& Jobs() const { return jobs_; }

  // For the printer service.
  const std::vector<PrinterEntry>& Printers() const { return printers_; }
  // The file for the next job on that printer; "" when jobs cannot start.
  std::string NextJobFile(const std::string& device);

 private:
  std::vector<PrinterEntry> printers_;
  std::string spoolDir_;
  std::vector<std::string> jobs_;
  ScopedPrinterList* outer_ = nullptr;
};

// The printer list in force, or null.
ScopedPrinterList* ActivePrinterList();

enum class PrinterDialog { Setup, Print, FileName };

struct PrinterDialogAnswer {
  bool ok = true;
  std::string device;           // Setup, Print: the printer chosen; "" keeps the current one
  bool landscape = false;       // Setup
  int32_t fromPage = 0;         // Print: the range chosen, 0 and 0 for all pages
  int32_t toPage = 0;
  std::string file;             // FileName, and Print on the PDF printer: the file (CP932)
};

struct PrinterDialogCall {
  PrinterDialog kind = PrinterDialog::Setup;
  std::string device;           // the printer the dialog opened on
  int32_t minPage = 0;          // Print: the range offered (0 and 0: none)
  int32_t maxPage = 0;
};

class ScriptedPrinterDialogs {
 public:
  // Active from construction to destruction; a dialog that was not expected, or of another
  // kind, fails the test and is cancelled, as is an expected dialog that never came.
  ScriptedPrinterDialogs();
  ~ScriptedPrinterDialogs();
  ScriptedPrinterDialogs(const ScriptedPrinterDialogs&) = delete;
  ScriptedPrinterDialogs& operator=(const ScriptedPrinterDialogs&) = delete;

  ScriptedPrinterDialogs& Expect(PrinterDialog kind, PrinterDialogAnswer answer);
  const std::vector<PrinterDialogCall>& Shown() const { return shown_; }
  size_t Pending() const { return expected_.size() - next_; }

  // Called by the printer service for every dialog while this script is active.
  PrinterDialogAnswer Answer(const PrinterDialogCall& call);

 private:
  std::vector<std::pair<PrinterDialog, PrinterDialogAnswer>> expected_;
  size_t next_ = 0;
  std::vector<PrinterDialogCall> shown_;
  ScriptedPrinterDialogs* outer_ = nullptr;
};

ScriptedPrinterDialogs* ActivePrinterDialogScript();

}  // namespace platform::testing
