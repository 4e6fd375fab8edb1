/*
 * Keeps a list of the system's printers, lets the user set one up, and prints a Printout to a
 * queue or a PDF file. The list is read on first use, before each print and, while a change
 * handler is set, by a timer through a pool thread; every result is stored by Apply on the main
 * thread, which posts a notice if something changed. Printer copies its entry from that list and
 * caches the page measures, which must be refreshed after each change of printer, paper or
 * orientation. Test lists and scripts take the place of CUPS and the dialogs at fixed points along
 * the same path.
 */
#include "platform/Printer.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printout.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/PrinterDc.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform {
namespace {

constexpr int kRereadIntervalMs = 5000;
// Used both for the writer and for the reported pixels per inch, which must agree.
constexpr int kPdfResolution = 600;
const char kPdfDriver[] = "PDF";
const char kPdfPort[] = "FILE:";
const char kCupsDriver[] = "CUPS";

// One read of the system's printers: the entries and, beside each, the queue's own name.
struct PrinterList {
  std::vector<PrinterEntry> printers;
  std::vector<std::string> queues;  // UTF-8; empty for the PDF printer
};

// The kept list and the change listener; touched on the main thread only.
struct ListState {
  bool read = false;
  PrinterList list;
  std::function<void(const char*)> handler;
  QTimer* timer = nullptr;
  // Set while a pool read is under way, so that timer ticks do not pile up reads behind a slow
  // CUPS.
  bool backgroundBusy = false;
  // A background result older than the last read made here is dropped.
  uint64_t generation = 0;
  // While a set-up or print runs (its dialogs run the event loop), notices wait: a handler
  // that replaces the printer object must not delete the one that is printing.
  int busy = 0;
  // One flag, not a count: several changes during a print lead to one notice at its end.
  bool noticeWaiting = false;
};

ListState& State() {
  static ListState state;
  return state;
}

// CUPS is asked by one thread at a time.
std::mutex g_cupsMutex;

PrinterEntry PdfEntry() { return PrinterEntry{kPdfPrinterName, kPdfDriver, kPdfPort, PrinterState::Idle, false}; }

PrinterState StateOf(QPrinter::PrinterState s) {
  switch (s) {
    case QPrinter::Idle: return PrinterState::Idle;
    case QPrinter::Active: return PrinterState::Printing;
    // A state Qt does not name as idle or active counts as an error, which makes IsReady refuse
    // the printer.
    default: return PrinterState::Error;
  }
}

// Safe to run off the main thread: it touches nothing but CUPS (through Qt) and its result.
PrinterList ReadCups() {
  // Held for the whole read, because a read on the main thread can overlap one in the pool.
  std::lock_guard<std::mutex> lock(g_cupsMutex);
  PrinterList out;
  const QString defaultName = QPrinterInfo::defaultPrinterName();
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    PrinterEntry e;
    e.device = Utf8ToCp932(info.printerName().toStdString());
    e.driver = info.makeAndModel().isEmpty() ? kCupsDriver : Utf8ToCp932(info.makeAndModel().toStdString());
    e.port = Utf8ToCp932(info.location().toStdString());
    e.state = StateOf(info.state());
    // With no system default the name is empty; the first test keeps a nameless queue from being
    // marked as default.
    e.isDefault = !defaultName.isEmpty() && info.printerName() == defaultName;
    out.printers.push_back(std::move(e));
    out.queues.push_back(info.printerName().toStdString());
  }
  return out;
}

PrinterList ReadSeam(const testing::ScopedPrinterList& seam) {
  PrinterList out;
  for (const PrinterEntry& e : seam.Printers()) {
    out.printers.push_back(e);
    // The queue name is filled in here as for a real printer; Choose recognises a test printer by
    // a non-empty queue while a test list is active.
    out.queues.push_back(Cp932ToUtf8(e.device));
  }
  return out;
}

// The PDF printer closes every list and is the default when no queue is.
void Complete(PrinterList& list) {
  // The first default wins: flags {no, yes, yes} become {no, yes, no} and PDF is not the default.
  // With {no, no} the PDF entry becomes it.
  bool haveDefault = false;
  for (PrinterEntry& e : list.printers) {
    if (haveDefault) e.isDefault = false;  // one default at most
    haveDefault = haveDefault || e.isDefault;
  }
  PrinterEntry pdf = PdfEntry();
  pdf.isDefault = !haveDefault;
  list.printers.push_back(pdf);
  // The empty queue name is what marks the PDF printer, and the push keeps both vectors the same
  // length.
  list.queues.push_back(std::string());
}

// The handler runs later from the event loop, not inside the caller that found the change. The
// busy count is tested on delivery rather than here, as a print may start while the notice is
// queued. Without an application object the notice is dropped.
void PostChangeNotice() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [] {
        ListState& s = State();
        if (s.busy > 0) {
          s.noticeWaiting = true;
          return;
        }
        // A copy: the handler may set another handler.
        auto handler = s.handler;
        if (handler) handler("windows");
      },
      Qt::QueuedConnection);
}

// Marks a set-up or print as running; a notice that came meanwhile is posted at its end.
struct BusyScope {
  BusyScope() { ++State().busy; }
  ~BusyScope() {
    ListState& s = State();
    // Only the outermost scope releases the notice. It is queued again, so the handler runs after
    // the set-up or print has returned to the event loop.
    if (--s.busy == 0 && s.noticeWaiting) {
      s.noticeWaiting = false;
      PostChangeNotice();
    }
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Complete must come before the comparison, because the kept list already holds the PDF entry and
// would otherwise differ each time. The first read fills the list without counting as a change.
void Apply(PrinterList list) {
  ListState& s = State();
  Complete(list);
  const bool changed = s.read && list.printers != s.list.printers;
  s.list = std::move(list);
  s.read = true;
  if (changed) PostChangeNotice();
}

void EnsureRead() {
  if (!State().read) RereadPrinters();
}

void BackgroundReread() {
  ListState& s = State();
  // A test list is in memory, so it is read at once and the thread is left out.
  if (testing::ActivePrinterList()) {
    RereadPrinters();
    return;
  }
  if (s.backgroundBusy) return;
  s.backgroundBusy = true;
  // Remembers which read was the latest at the start. If it is 4 here and RereadPrinters makes it
  // 5 meanwhile, the pool's result is older than the kept list and is thrown away.
  const uint64_t generation = s.generation;
  QThreadPool::globalInstance()->start([generation] {
    PrinterList list = ReadCups();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The result goes back to the main thread, since State() may be touched only there.
    QMetaObject::invokeMethod(
        app,
        [list = std::move(list), generation]() mutable {
          ListState& st = State();
          // Cleared before the result is judged, so a dropped result does not block the next timer
          // tick.
          st.backgroundBusy = false;
          if (generation == st.generation && !testing::ActivePrinterList()) Apply(std::move(list));
        },
        Qt::QueuedConnection);
  });
}

// Returns the first entry with that device name, reading the list if that has not happened yet.
// The pointer leads into the kept list and holds only until the next Apply, so copy the entry
// before anything rereads. The queue is written only when a match is found.
const PrinterEntry* FindEntry(const std::string& device, std::string* queue = nullptr) {
  EnsureRead();
  const PrinterList& l = State().list;
  for (size_t i = 0; i < l.printers.size(); ++i) {
    if (l.printers[i].device != device) continue;
    if (queue) *queue = l.queues[i];
    return &l.printers[i];
  }
  return nullptr;
}

QWidget* DialogParent(const Window* owner) {
  Application::Ensure();
  if (owner)
    if (QWidget* w = detail::WidgetOf(*owner)) return w->window();
  return QApplication::activeWindow();
}

// The scripted answer while a script runs; none when the real dialog is to be shown. Under
// the tests' rule against real modal boxes an unscripted dialog fails and counts as cancelled.
std::optional<testing::PrinterDialogAnswer> ScriptedAnswer(const testing::PrinterDialogCall& call) {
  // Three outcomes for the caller: an answer to use, an answer with ok false, or nullopt, which
  // alone leads to the real dialog.
  if (testing::ScriptedPrinterDialogs* script = testing::ActivePrinterDialogScript()) return script->Answer(call);
  if (testing::RealMessageBoxesForbidden()) {
    testing::ReportFailure("unexpected printer dialog on \"" + Cp932ToUtf8(call.device) + "\"");
    testing::PrinterDialogAnswer cancelled;
    cancelled.ok = false;
    return cancelled;
  }
  return std::nullopt;
}

QPageLayout::Orientation OrientationOf(bool landscape) {
  return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The device of a PDF page exactly as PrinterDc::CreatePdf makes it.
DeviceCaps PdfCaps(bool landscape) {
  // The buffer only gives the writer somewhere to write; no page is drawn, and the writer is just
  // asked for its pixel size at this resolution and orientation.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationOf(landscape), QMarginsF(0, 0, 0, 0)));
  DeviceCaps caps;
  caps.widthPixels = writer.width();
  caps.heightPixels = writer.height();
  caps.pixelsPerInchX = caps.pixelsPerInchY = kPdfResolution;
  caps.isPrinter = true;
  caps.textCaps = kTextCapCharPrecision | kTextCapStrokePrecision | kTextCapStrokeClip;
  return caps;
}

void ShowPrintError(const Window* owner, const std::string& text) {
  ShowMessageBox(owner, text.c_str(), "Print", kMbOk | kMbIconError);
}

// The file a PDF print goes to, asked for with a save dialog; "" when cancelled.
std::string AskPdfFileName(const Window* owner, const std::string& device) {
  testing::PrinterDialogCall call{testing::PrinterDialog::FileName, device, 0, 0};
  if (auto answer = ScriptedAnswer(call)) return answer->ok ? answer->file : std::string();
  QFileDialog dialog(DialogParent(owner), QString::fromUtf8(kPdfPrinterName));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter("PDF (*.pdf)");
  dialog.setDefaultSuffix("pdf");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  const std::string utf8 = dialog.selectedFiles().front().toStdString();
  std::string cp932;
  // Names are handed on in CP932, so one that does not convert exactly would name a different
  // file. It is refused, and the inexact conversion serves only for the message.
  if (!Utf8ToCp932Exact(utf8, cp932)) {
    ShowPrintError(owner, "This file name cannot be used:\n" + Utf8ToCp932(utf8));
    return std::string();
  }
  return cp932;
}

}  // namespace

// Returns a copy, so a later reread does not change what the caller holds.
std::vector<PrinterEntry> KnownPrinters() {
  EnsureRead();
  return State().list.printers;
}

PrinterEntry DefaultPrinter() {
  EnsureRead();
  for (const PrinterEntry& e : State().list.printers)
    if (e.isDefault) return e;
  // Complete marks one entry as default in every list it finishes; this is only the fallback.
  return PdfEntry();
}

void RereadPrinters() {
  // Raised before reading, so a pool read already under way counts as outdated even if it finishes
  // later.
  ++State().generation;
  if (testing::ScopedPrinterList* seam = testing::ActivePrinterList()) {
    Apply(ReadSeam(*seam));
  } else {
    Application::Ensure();
    Apply(ReadCups());
  }
}

// Polling runs only while a handler is set. Replacing one handler by another keeps the running
// timer, and an empty function stops it. The timer needs the application object, so without one
// the handler is stored but no timer starts.
void SetPrinterChangeHandler(std::function<void(const char* section)> handler) {
  ListState& s = State();
  s.handler = std::move(handler);
  if (s.handler && !s.timer && QCoreApplication::instance()) {
    s.timer = new QTimer(QCoreApplication::instance());
    QObject::connect(s.timer, &QTimer::timeout, [] { BackgroundReread(); });
    s.timer->start(kRereadIntervalMs);
  } else if (!s.handler && s.timer) {
    delete s.timer;
    s.timer = nullptr;
  }
}

struct Printer::Impl {
  PrinterEntry entry;
  std::string queue;  // UTF-8 name of a CUPS queue
  bool standIn = false;  // a printer of the test list: its jobs go to the spool directory
  QPageSize::PageSizeId paper = QPageSize::A4;
  bool landscape = false;
  // Derived from entry, paper and landscape by UpdateCaps; call that after changing any of them,
  // as PageCaps and PageSize only return this copy.
  DeviceCaps caps;
  PrintData data;

  // Both tests are needed: a CUPS queue might bear the same name, but its queue string is not
  // empty.
  bool IsPdf() const { return entry.device == kPdfPrinterName && queue.empty(); }

  // UpdateCaps and Print both use this, so the page that was measured is the page that gets
  // printed.
  void Configure(QPrinter& printer) const {
    printer.setPrinterName(QString::fromStdString(queue));
    printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(OrientationOf(landscape));
  }

  void UpdateCaps() {
    // Test printers write PDF files too, so they take the PDF page measures and CUPS is not asked.
    if (IsPdf() || standIn) {
      caps = PdfCaps(landscape);
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer);
    // At least 1, so size and resolution stay positive when the device reports 0.
    caps.widthPixels = std::max(1, printer.width());
    caps.heightPixels = std::max(1, printer.height());
    caps.pixelsPerInchX = caps.pixelsPerInchY = std::max(1, printer.resolution());
    caps.isPrinter = true;
    caps.textCaps = kTextCapCharPrecision | kTextCapStrokePrecision | kTextCapStrokeClip;
  }

  void Choose(const PrinterEntry& e, const std::string& q) {
    entry = e;
    queue = q;
    standIn = testing::ActivePrinterList() != nullptr && !q.empty();
    paper = QPageSize::A4;
    if (!IsPdf() && !standIn) {
      const QPageSize size = QPrinterInfo::printerInfo(QString::fromStdString(q)).defaultPageSize();
      if (size.isValid()) paper = size.id();
    }
    UpdateCaps();
  }

  // Takes the listed printer of that name ("" or the current one: no change); false when no
  // printer has that name.
  bool Switch(const std::string& device) {
    // Returning early for the current printer skips Choose and so keeps the paper the user set.
    if (device.empty() || device == entry.device) return true;
    std::string q;
    const PrinterEntry* e = FindEntry(device, &q);
    if (!e) return false;
    Choose(*e, q);
    return true;
  }
};

Printer::Printer() : impl_(std::make_unique<Impl>()) {
  const PrinterEntry def = DefaultPrinter();
  std::string queue;
  // The entry does not carry its queue name, so it is looked up again by device.
  FindEntry(def.device, &queue);
  impl_->Choose(def, queue);
}

Printer::~Printer() = default;

const std::string& Printer::DeviceName() const { return impl_->entry.device; }
const std::string& Printer::DriverName() const { return impl_->entry.driver; }
const std::string& Printer::PortName() const { return impl_->entry.port; }
bool Printer::IsPdf() const { return impl_->IsPdf(); }

// Asks the kept list, not the copied entry, whose state dates from when the printer was chosen. A
// printer that has left the list is not ready; PDF always is.
bool Printer::IsReady() const {
  if (impl_->IsPdf()) return true;
  const PrinterEntry* e = FindEntry(impl_->entry.device);
  return e && e->state != PrinterState::Error;
}

DeviceCaps Printer::PageCaps() const { return impl_->caps; }
Extent Printer::PageSize() const { return Extent{impl_->caps.widthPixels, impl_->caps.heightPixels}; }
int32_t Printer::PixelsPerInchX() const { return impl_->caps.pixelsPerInchX; }
int32_t Printer::PixelsPerInchY() const { return impl_->caps.pixelsPerInchY; }
bool Printer::IsLandscape() const { return impl_->landscape; }
PrintData& Printer::Data() { return impl_->data; }
const PrintData& Printer::Data() const { return impl_->data; }

// Returns true only when the settings were accepted. A cancelled dialog, or a scripted printer
// name that is not listed, leaves printer, paper and orientation as they were.
bool Printer::Setup(const Window* owner) {
  BusyScope busy;
  Impl& impl = *impl_;
  testing::PrinterDialogCall call{testing::PrinterDialog::Setup, impl.entry.device, 0, 0};
  if (auto answer = ScriptedAnswer(call)) {
    if (!answer->ok) return false;
    if (!impl.Switch(answer->device)) return false;
    impl.landscape = answer->landscape;
    impl.UpdateCaps();
    return true;
  }

  // The list as the dialog opened: a background read may replace the kept one meanwhile.
  EnsureRead();
  const PrinterList shown = State().list;
  const std::vector<PrinterEntry>& printers = shown.printers;
  QDialog dialog(DialogParent(owner));
  dialog.setWindowTitle("Printer Setup");
  auto* printerBox = new QComboBox(&dialog);
  for (const PrinterEntry& e : printers) printerBox->addItem(QString::fromStdString(Cp932ToUtf8(e.device)));
  for (size_t i = 0; i < printers.size(); ++i)
    if (printers[i].device == impl.entry.device) printerBox->setCurrentIndex(static_cast<int>(i));
  auto* paperBox = new QComboBox(&dialog);
  // Refills the paper list for the printer at index and selects the current paper if that printer
  // offers it; otherwise the first entry stays selected. PDF and test printers have no queue to
  // ask and offer A4 alone.
  auto fillPapers = [&](int index) {
    paperBox->clear();
    const std::string queue = index >= 0 ? shown.queues[static_cast<size_t>(index)] : std::string();
    QList<QPageSize> sizes;
    if (!queue.empty() && !testing::ActivePrinterList()) sizes = QPrinterInfo::printerInfo(QString::fromStdString(queue)).supportedPageSizes();
    if (sizes.isEmpty()) sizes.push_back(QPageSize(QPageSize::A4));
    for (const QPageSize& s : sizes) {
      paperBox->addItem(s.name(), static_cast<int>(s.id()));
      if (s.id() == impl.paper) paperBox->setCurrentIndex(paperBox->count() - 1);
    }
  };
  // The current index was set before the signal is connected, so the first fill has to be made by
  // hand.
  fillPapers(printerBox->currentIndex());
  QObject::connect(printerBox, &QComboBox::currentIndexChanged, &dialog, fillPapers);
  auto* portrait = new QRadioButton("Portrait", &dialog);
  auto* landscape = new QRadioButton("Landscape", &dialog);
  (impl.landscape ? landscape : portrait)->setChecked(true);
  auto* orientation = new QVBoxLayout;
  orientation->addWidget(portrait);
  orientation->addWidget(landscape);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow("Printer", printerBox);
  form->addRow("Paper", paperBox);
  form->addRow("Orientation", orientation);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;

  const int index = printerBox->currentIndex();
  // Must come before the paper is taken over, because Choose resets paper to the printer's
  // default. The same printer is not chosen again.
  if (index >= 0 && static_cast<size_t>(index) < printers.size() && printers[index].device != impl.entry.device)
    impl.Choose(printers[index], shown.queues[static_cast<size_t>(index)]);
  if (paperBox->currentIndex() >= 0) impl.paper = static_cast<QPageSize::PageSizeId>(paperBox->currentData().toInt());
  impl.landscape = landscape->isChecked();
  impl.UpdateCaps();
  return true;
}

// Settles the printer, page range and file first, then prints along one of two paths: a PDF file,
// or a CUPS queue. False covers cancelling, an unusable printer and a failed job alike. A printer
// picked in the dialog stays selected afterwards, even if the print fails.
bool Printer::Print(const Window* owner, Printout& printout, bool prompt) {
  BusyScope busy;
  Impl& impl = *impl_;
  // Brings the printer states up to date for the IsReady test below.
  RereadPrinters();
  int32_t minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
  printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
  // The printout's own range applies when its start is above 0: 3 and 5 print pages 3 to 5, 3 and
  // 0 print from 3 up to kMaxPages, and a start of 0 prints from page 1.
  int32_t first = fromPage > 0 ? fromPage : 1;
  int32_t last = fromPage > 0 && toPage >= fromPage ? toPage : Printer::kMaxPages;
  std::string file;

  if (prompt) {
    testing::PrinterDialogCall call{testing::PrinterDialog::Print, impl.entry.device, minPage, maxPage};
    std::optional<testing::PrinterDialogAnswer> answer = ScriptedAnswer(call);
    if (!answer) {
      // The platform's own print dialog: printer, range, and the file for a PDF.
      QPrinter chosen(QPrinter::HighResolution);
      if (impl.IsPdf()) {
        chosen.setOutputFormat(QPrinter::PdfFormat);
      } else {
        impl.Configure(chosen);
      }
      if (maxPage > 0) chosen.setFromTo(std::max(fromPage, minPage), std::max(toPage, minPage));
      QPrintDialog dialog(&chosen, DialogParent(owner));
      if (maxPage > 0) {
        dialog.setMinMax(minPage, maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
      }
      answer.emplace();
      answer->ok = dialog.exec() == QDialog::Accepted;
      // Asked after the dialog has closed, since the user may have switched between a file and a
      // printer in it. A file name that CP932 cannot hold is cleared and then refused below like a
      // missing one.
      if (chosen.outputFormat() == QPrinter::PdfFormat) {
        answer->device = kPdfPrinterName;
        if (!Utf8ToCp932Exact(chosen.outputFileName().toStdString(), answer->file)) answer->file.clear();
      } else {
        answer->device = Utf8ToCp932(chosen.printerName().toStdString());
      }
      // Without an explicit range the answer keeps its page numbers unset, and the range worked
      // out from the printout stays in force.
      if (chosen.printRange() == QPrinter::PageRange) {
        answer->fromPage = chosen.fromPage();
        answer->toPage = chosen.toPage();
      }
    }
    if (!answer->ok) return false;
    if (!impl.Switch(answer->device)) return false;
    if (answer->fromPage > 0) {
      first = answer->fromPage;
      // An end before the start prints one page: 4 to 2 becomes 4 to 4.
      last = std::max(first, answer->toPage);
    }
    if (impl.IsPdf()) {
      file = answer->file;
      if (file.empty()) return false;
    }
  } else if (impl.IsPdf()) {
    // Even without a prompt a PDF needs a file name, so this one dialog still appears.
    file = AskPdfFileName(owner, impl.entry.device);
    if (file.empty()) return false;
  }
  // Tested only now, because the dialog may have changed the printer.
  if (!IsReady()) return false;

  const std::string& title = printout.Title();
  if (impl.IsPdf() || impl.standIn) {
    if (impl.standIn) {
      testing::ScopedPrinterList* seam = testing::ActivePrinterList();
      // The active test list names the file for each job; once that list is gone there is nowhere
      // to print to.
      file = seam ? seam->NextJobFile(impl.entry.device) : std::string();
      if (file.empty()) return false;
    }
    std::unique_ptr<PrinterDc> dc = PrinterDc::CreatePdf(file.c_str(), title.c_str(), impl.landscape);
    if (!dc->IsOpen()) return false;
    // Success takes at least one printed page and a document that closes properly. With no pages
    // EndDocument is not called, and the job is aborted.
    if (PrintPages(printout, *dc, first, last, kMaxPages) > 0 && dc->EndDocument()) return true;
    dc->Abort();
    return false;
  }

  QPrinter printer(QPrinter::HighResolution);
  impl.Configure(printer);
  printer.setDocName(QString::fromStdString(Cp932ToUtf8(title)));
  // Catches a queue that Qt cannot open under the configured name before a device context is made
  // on it.
  if (!printer.isValid()) return false;
  PrinterDc dc(printer);
  if (!dc.IsOpen()) return false;
  // The same rule as for a PDF: no pages or a failed end aborts the job instead of reporting
  // success.
  if (PrintPages(printout, dc, first, last, kMaxPages) > 0 && dc.EndDocument()) return true;
  dc.Abort();
  return false;
}

}  // namespace platform
