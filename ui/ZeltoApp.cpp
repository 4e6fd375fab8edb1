/*
 * Takes the program from start to exit. OwlMain admits one instance, creates the global objects,
 * runs a ZeltoApp within their lifetime and destroys them after it. The application hooks into the
 * platform's message loop while it exists: Run creates the frame, applies the settings, reopens
 * the remembered traces or those named as arguments, then enters the loop. CanClose stores state
 * that the next start reads back. A help mode flag, set and cleared in the message hook, turns the
 * next command into a help request.
 */
#include "ui/ZeltoApp.h"

#include <cstring>
#include <exception>
#include <string>

#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/TraceFiles.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/MessageDlg.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/MdiChild.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Printer.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ProgramPictures.h"
#include "ui/ZeltoAboutDlg.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

ZeltoApp* gZeltoApp = nullptr;

namespace {

constexpr int32_t kMenuResourceKind = 1;
constexpr int32_t kAboutResourceKind = 24;
constexpr int32_t kExitQuestionText = 135;
constexpr int32_t kHelpTopicContents = 0;
constexpr int32_t kHelpTopicUsing = 2;
constexpr int32_t kHelpTopicKeyContents = 3;
constexpr int32_t kProgramHelpFile = 0;

// What CanClose stores for the active view: the views' update kinds in the order of the stored
// values 1 to 4.
constexpr int32_t kViewReceivers[] = {ReceiverTraceView, ReceiverMarkerView, ReceiverOverview, ReceiverEventList};
constexpr int32_t kNoActiveView = 255;

// Gives the active child's place in kViewReceivers plus one, so ReceiverOverview at index 2 is
// stored as 3; no child, or one outside the list, gives 255. The null test comes before the loop
// because a null receiver could match a view kind that has none registered.
int32_t ActiveViewCode(const ZeltoFrame* frame) {
  platform::MdiChild* child = frame ? frame->GetActiveChild() : nullptr;
  auto* receiver = dynamic_cast<UpdateReceiver*>(child);
  if (!receiver) return kNoActiveView;
  for (int32_t i = 0; i < 4; ++i)
    if (GetUpdateReceiver(kViewReceivers[i]) == receiver) return i + 1;
  return kNoActiveView;
}

bool AnyUnsavedChanges() {
  const ZeltoOtdrData* traces[OtdrDataList::kSlotCount] = {};
  if (gOtdrDataList)
    for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot) traces[slot] = gOtdrDataList->GetTrace(slot);
  return HasUnsavedChanges(gIniFile && gIniFile->NeedsSaving(), GlobalReportData(), traces);
}

std::string ProgramHelpFile() { return gZeltoLib ? gZeltoLib->GetHelpFilePath(kProgramHelpFile) : std::string(); }

}  // namespace

// ---- The entry

int OwlMain(int argc, char* argv[], const StartOptions& options) {
  platform::Application::Ensure();
  // Lives until OwlMain returns, so the instance is still held while DestroyAll saves the INI
  // files.
  platform::SingleInstance instance(options.instanceKey ? options.instanceKey : ZeltoFrame::kClassName);
  if (!instance.Acquire()) return 0;  // the running one has been brought to the front

  GlobalObject global;
  gGlobalObject = &global;
  if (options.programDirectory) global.UseProgramDirectory(options.programDirectory);
  global.CreateAll();

  // The application lives inside the try block: its destructor still uses the global library, and
  // so has to run before DestroyAll, after an exception too. The result stays -1 when Run does not
  // finish.
  int result = -1;
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
      if (argv && argv[i]) args.emplace_back(argv[i]);
    ZeltoApp app(std::move(args));
    result = app.Run(options.started);
  } catch (const std::exception& e) {
    platform::ShowMessageBox(nullptr, platform::Utf8ToCp932(e.what()).c_str(), "Exception", platform::kMbOk);
    result = -1;
  } catch (...) {
    platform::ShowMessageBox(nullptr, "Unknown exception", "Exception", platform::kMbOk);
    result = -1;
  }

  global.DestroyAll();  // saves the INI files when they changed
  gGlobalObject = nullptr;
  return result;
}

// ---- The application

ZeltoApp::ZeltoApp(std::vector<std::string> args) : args_(std::move(args)), showCommand_(platform::kSwShowNormal) {
  gZeltoApp = this;
  gMdiClient = nullptr;
  // Each of these setters returns the handler it replaces, kept for the destructor to put back.
  // The lambdas capture this, so they must not stay installed longer than the object.
  oldHook_ = platform::Application::SetPreDispatchHook([this](const platform::AppMessage& m) { return ProcessAppMsg(m); });
  oldHandler_ = platform::Application::SetCommandHandler([this](int32_t id) { return Responses().Dispatch(*this, id); });
  oldEnabler_ = platform::Application::SetCommandEnabler(
      [this](platform::CommandEnabler& ce) { Responses().Enable(*this, ce); });
  platform::SetPrinterChangeHandler([this](const char* section) { EvWinIniChange(section); });
  // Questions with a help topic show the program's own dialog, Help button included.
  if (gZeltoLib) {
    dialogLib_ = gZeltoLib;
    oldDialogRunner_ = dialogLib_->SetMessageDialogRunner(MessageDlg::Runner());
  }
}

ZeltoApp::~ZeltoApp() {
  platform::SetPrinterChangeHandler(nullptr);
  // The old runner goes back only if the global library is still the one that was given the new
  // runner; the pointers are compared before dialogLib_ is used, as that library may be gone.
  if (dialogLib_ && dialogLib_ == gZeltoLib) dialogLib_->SetMessageDialogRunner(oldDialogRunner_);
  platform::Application::SetPreDispatchHook(oldHook_);
  platform::Application::SetCommandHandler(oldHandler_);
  platform::Application::SetCommandEnabler(oldEnabler_);
  // The frame goes after the handlers are off, so commands raised by its destruction do not reach
  // this object, while gZeltoApp is still set for code that runs during it.
  frame_.reset();
  printer_.reset();
  if (gZeltoApp == this) gZeltoApp = nullptr;
}

const platform::ResponseTable<ZeltoApp>& ZeltoApp::Responses() {
  static const platform::ResponseTable<ZeltoApp> table({
      {CmHelpContentsId, &ZeltoApp::CmHelpContents},
      {CmHelpUsingId, &ZeltoApp::CmHelpUsing},
      {CmAboutId, &ZeltoApp::CmAbout},
  });
  return table;
}

int32_t ZeltoApp::Run(const std::function<void(ZeltoApp&)>& started) {
  InitMainWindow();
  InitInstance();
  if (started) started(*this);
  // The frame may be gone already (closed during the start): then there is nothing to run.
  if (!frame_ || !frame_->IsCreated()) return 0;
  return platform::Application::Run();
}

void ZeltoApp::InitMainWindow() {
  RegisterProgramPictures();
  // Maximised as the last run left it, unless the start asked for a hidden or minimised window.
  const WindowLayout layout = gZeltoLib->GetWindowLayout(ViewMainWindow);
  if (layout.ShowState == ShowMaximize && showCommand_ != platform::kSwHide &&
      showCommand_ != platform::kSwShowMinNoActive)
    showCommand_ = platform::kSwShowMaximized;
  auto* client = new ZeltoMDIClient();
  gMdiClient = client;
  frame_ = std::make_unique<ZeltoFrame>("ZeltoApp", gZeltoLib->ResourceIdOf(kMenuResourceKind), *client, true);
  platform::Application::SetMainWindow(frame_.get());
}

void ZeltoApp::InitInstance() {
  // Creating the frame sets up the client, the menu bar and the tool bar.
  frame_->Create();
  frame_->ShowWindow(showCommand_);
  platform::AcceptDroppedFiles(*frame_, [this](const std::vector<platform::DroppedFile>& files) { EvDropFiles(files); });

  char fileVersion[ZeltoAppData::kVersionTextLength + 1] = {};
  // The stored VersionText is compared before it is overwritten below: stored 0.9 with file
  // version 1.0 resets the settings, while 0.9 with 0.10, or with an empty file version, keeps
  // them.
  ZeltoFrame::GetFileVersion(fileVersion, sizeof fileVersion);
  // Settings of a pre-release build are not carried into a release.
  if (std::strncmp(gAppData->VersionText, "0.", 2) == 0 && fileVersion[0] && std::strncmp(fileVersion, "0.", 2) != 0)
    gAppData->SetDefaults();
  if (gMdiClient) gMdiClient->CmDefaultExecute();

  BeginWaitCursor();
  TakeArguments();
  gAppData->SetVersionText(fileVersion);
  gZeltoLib->SetCursorLink(gAppData->CursorLink);
  gZeltoLib->SetSlopeFit(gAppData->SlopeFit);
  if (frame_) frame_->UpdateApproximationButtons();
  ReopenTraces();
  EndWaitCursor();
}

void ZeltoApp::TakeArguments() {
  if (args_.empty()) return;
  // One argument is enough to drop the whole remembered list, even if none proves usable. Skipped
  // arguments take no slot: if the first of two is left out, the second goes to slot 0. Those
  // beyond kTraceSlots are ignored.
  for (int32_t slot = 0; slot < ZeltoAppData::kTraceSlots; ++slot) gAppData->SetDataFile(slot, "");
  int32_t stored = 0;
  for (const std::string& arg : args_) {
    if (stored >= ZeltoAppData::kTraceSlots) break;
    // A name CP932 cannot hold, or a full path too long for the remembered list, is left out:
    // stored cut or converted it would name another file.
    std::string cp932;
    if (!platform::Utf8ToCp932Exact(arg, cp932) || cp932.empty()) continue;
    const std::string full = platform::FullPath(cp932);
    if (full.empty() || full[0] != '/' || full.size() > ZeltoAppData::kPathLength) continue;
    gAppData->SetDataFile(stored++, full.c_str());
  }
}

void ZeltoApp::ReopenTraces() {
  // Each path opens in the slot it was stored under, so gaps between the slots stay.
  for (int32_t slot = 0; slot < ZeltoAppData::kTraceSlots; ++slot) {
    const std::string path = gAppData->DataFile[slot];
    if (!path.empty()) gOtdrDataList->Open(path.c_str(), slot);
  }
  // The remembered slot is selected only if a trace is open there; a negative one selects nothing.
  const int32_t current = gAppData->CurrentDataFile;
  if (gOtdrDataList->GetTrace(current) && current >= 0) gOtdrDataList->Select(current);
  if (gOtdrDataList->GetCount() > 0) gZeltoLib->BroadcastUpdate(UpdTraceList);
}

bool ZeltoApp::CanClose() {
  // The traces and the current slot are stored here only with DebugMode 1, an empty slot as an
  // empty path, so that the next start finds the same slots. This and the active view are stored
  // before the questions below, and stay stored if the user then cancels.
  if (gAppData->DebugMode == 1) {
    for (int32_t slot = 0; slot < ZeltoAppData::kTraceSlots; ++slot) {
      const ZeltoOtdrData* t = gOtdrDataList->GetTrace(slot);
      gAppData->SetDataFile(slot, t ? t->Path : "");
    }
    gAppData->SetCurrentDataFile(gOtdrDataList->GetCurrentSlot());
  }
  gAppData->SetCurrentWindow(ActiveViewCode(frame_.get()));

  if (AnyUnsavedChanges() &&
      gZeltoLib->ShowMessage(gZeltoLib->GetText(kExitQuestionText), platform::kMbOkCancel | platform::kMbIconQuestion) !=
          platform::kIdOk)
    return false;
  if (frame_ && !frame_->CanCloseWindows()) return false;
  // Help is closed last, once nothing here can refuse the exit any more, so a cancelled exit
  // leaves it open.
  if (helpUsed_) platform::Help().Quit(frame_.get(), ProgramHelpFile().c_str());
  return true;
}

void ZeltoApp::SetHelpMode(bool on) {
  helpMode_ = on;
  if (frame_) frame_->SetCursor(on ? platform::CursorShape::Help : platform::CursorShape::Arrow);
}

bool ZeltoApp::ProcessAppMsg(const platform::AppMessage& m) {
  using platform::AppMessage;
  switch (m.kind) {
    case AppMessage::Command:
      // Holding F1 while choosing a command has the same effect as help mode. The command id
      // serves as the help context number.
      if (!helpMode_ && !platform::IsKeyDown(platform::kVkF1)) return false;
      // Help for the command instead of the command.
      SetHelpMode(false);
      platform::Help().ShowContext(frame_.get(), ProgramHelpFile().c_str(), m.value);
      return true;
    case AppMessage::MenuIdle:
      if (static_cast<uint32_t>(m.value) != platform::kVkF1) return false;
      // F1 on an open menu: the highlighted item is chosen, and its command comes back here.
      SetHelpMode(true);
      platform::ChooseHighlightedMenuItem();
      return true;
    case AppMessage::KeyDown:
      if (static_cast<uint32_t>(m.value) == platform::kVkF1) {
        if (!platform::IsKeyDown(platform::kVkShift)) gZeltoLib->ShowHelp(frame_.get(), kHelpTopicKeyContents);
        return true;
      }
      if (static_cast<uint32_t>(m.value) == platform::kVkEscape && helpMode_) {
        SetHelpMode(false);
        return true;
      }
      return false;
    case AppMessage::MouseMove:
    case AppMessage::InitMenu:
      if (!helpMode_) return false;
      // The mode is already on; the call renews the Help cursor, which pointer movement or an
      // opening menu could otherwise change.
      SetHelpMode(true);
      return true;
  }
  return false;
}

void ZeltoApp::CmHelpContents() { helpUsed_ = gZeltoLib->ShowHelp(frame_.get(), kHelpTopicContents); }

void ZeltoApp::CmHelpUsing() { helpUsed_ = gZeltoLib->ShowHelp(frame_.get(), kHelpTopicUsing); }

void ZeltoApp::CmAbout() {
  ZeltoAboutDlg about(frame_.get(), gZeltoLib->ResourceIdOf(kAboutResourceKind));
  about.Execute();
}

void ZeltoApp::EvDropFiles(const std::vector<platform::DroppedFile>& files) {
  for (const platform::DroppedFile& f : files) {
    // Looked up again for each file, so the loop ends if the frame is gone after the one before.
    ZeltoMDIClient* client = frame_ ? dynamic_cast<ZeltoMDIClient*>(&frame_->GetClient()) : nullptr;
    if (!client) return;
    client->OpenFiles(std::vector<std::string>{f.name});
  }
}

void ZeltoApp::EvWinIniChange(const char* section) {
  // Without a printer yet there is nothing to refresh: GetPrinter makes one on first use.
  if (!section || std::strcmp(section, "windows") != 0 || !printer_) return;
  // A ready printer that matches the default in device, driver and port is kept; a difference in
  // one of them, or a printer that is not ready, replaces it. References taken from GetPrinter end
  // with the old object.
  const platform::PrinterEntry def = platform::DefaultPrinter();
  if (printer_->IsReady() && printer_->DeviceName() == def.device && printer_->DriverName() == def.driver &&
      printer_->PortName() == def.port)
    return;
  printer_ = std::make_unique<platform::Printer>();
}

platform::Printer& ZeltoApp::GetPrinter() {
  if (!printer_) printer_ = std::make_unique<platform::Printer>();
  return *printer_;
}
