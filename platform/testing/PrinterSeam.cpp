/*
 * Keeps two process-wide chains of scoped objects, one for printer lists and one for dialog
 * scripts. The newest of each kind is in force and its destructor restores the one it hid, so they
 * must be destroyed in the reverse order of their construction. Scripted answers are used up in
 * order, and departures from the script go to ReportFailure.
 */
#include "platform/testing/PrinterSeam.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform::testing {
namespace {

ScopedPrinterList* g_list = nullptr;
ScriptedPrinterDialogs* g_dialogs = nullptr;

const char* KindName(PrinterDialog kind) {
  switch (kind) {
    case PrinterDialog::Setup: return "set-up";
    case PrinterDialog::Print: return "print";
    case PrinterDialog::FileName: return "file name";
  }
  return "?";
}

}  // namespace

ScopedPrinterList::ScopedPrinterList(std::vector<PrinterEntry> printers, std::string spoolDir)
    : printers_(std::move(printers)), spoolDir_(std::move(spoolDir)), outer_(g_list) {
  g_list = this;
  // The reread must follow the assignment to g_list, or it would not find this list. The
  // destructor keeps the same order for the list it restores.
  RereadPrinters();
}

ScopedPrinterList::~ScopedPrinterList() {
  g_list = outer_;
  RereadPrinters();
}

void ScopedPrinterList::Set(std::vector<PrinterEntry> printers) { printers_ = std::move(printers); }

std::string ScopedPrinterList::NextJobFile(const std::string& device) {
  if (spoolDir_.empty()) return std::string();
  // The number counts the jobs of the whole list, not of one device: a first job on A gives
  // A-1.pdf, the next on B gives B-2.pdf.
  std::string file = JoinPath(spoolDir_, device + "-" + std::to_string(jobs_.size() + 1) + ".pdf");
  jobs_.push_back(file);
  return file;
}

ScopedPrinterList* ActivePrinterList() { return g_list; }

ScriptedPrinterDialogs::ScriptedPrinterDialogs() : outer_(g_dialogs) { g_dialogs = this; }

ScriptedPrinterDialogs::~ScriptedPrinterDialogs() {
  for (size_t i = next_; i < expected_.size(); ++i)
    ReportFailure(std::string("expected ") + KindName(expected_[i].first) + " dialog not shown");
  g_dialogs = outer_;
}

ScriptedPrinterDialogs& ScriptedPrinterDialogs::Expect(PrinterDialog kind, PrinterDialogAnswer answer) {
  expected_.emplace_back(kind, std::move(answer));
  return *this;
}

PrinterDialogAnswer ScriptedPrinterDialogs::Answer(const PrinterDialogCall& call) {
  shown_.push_back(call);
  PrinterDialogAnswer cancelled;
  cancelled.ok = false;
  if (next_ >= expected_.size()) {
    ReportFailure(std::string("unexpected ") + KindName(call.kind) + " dialog on \"" + Cp932ToUtf8(call.device) + "\"");
    return cancelled;
  }
  // An expectation is used up even when the kind differs, so the next dialog is compared with the
  // next entry.
  const auto& e = expected_[next_++];
  if (e.first != call.kind) {
    ReportFailure(std::string(KindName(call.kind)) + " dialog where a " + KindName(e.first) + " dialog was expected");
    return cancelled;
  }
  return e.second;
}

ScriptedPrinterDialogs* ActivePrinterDialogScript() { return g_dialogs; }

}  // namespace platform::testing
