#include "core/GlobalObject.h"

#include <cstring>

#include "analysis/EventAnalyzer.h"
#include "core/IniFile.h"
#include "core/PaintGuard.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/MessageBox.h"
#include "report/MasterFile.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/ReportText.h"
#include "trace/OtdrDataList.h"
#include "trace/ProgramTraceServices.h"
#include "trace/TraceServices.h"

GlobalObject* gGlobalObject = nullptr;
ZeltoLib* gZeltoLib = nullptr;
ZeltoResource* gZeltoResource = nullptr;
ZeltoAppData* gAppData = nullptr;
OtdrDataList* gOtdrDataList = nullptr;
ReportFlow* gReportFlow = nullptr;
IniFile* gIniFile = nullptr;
EventAnalyzer* gEventAnalyzer = nullptr;
const platform::Window* gFrameWindow = nullptr;

namespace {

UpdateReceiver* g_receivers[ReceiverKindCount] = {};
// The trace services in force before the program's own were installed.
TraceServices* g_previousTraceServices = nullptr;

// The report model's hooks into the texts, the settings and the message boxes.
const char* ReportTextFromLib(int32_t textId) { return gZeltoLib ? gZeltoLib->GetText(textId) : ""; }
int32_t DistanceUnitFromSettings() { return gAppData ? gAppData->DistanceUnit : 0; }
void ShowReportError(const char* text) {
  if (gZeltoLib) gZeltoLib->ShowMessage(text, platform::kMbOk | platform::kMbIconError);
}
// "Failed to write into the file."
constexpr int32_t kSettingsNotWrittenText = 140;
// Installed into the library only while the controller exists.
int32_t ReportModeFromFlow() { return gReportFlow->GetMode(); }

}  // namespace

UpdateReceiver* GetUpdateReceiver(int32_t kind) {
  return kind >= 0 && kind < ReceiverKindCount ? g_receivers[kind] : nullptr;
}

void SetUpdateReceiver(int32_t kind, UpdateReceiver* receiver) {
  if (kind >= 0 && kind < ReceiverKindCount) g_receivers[kind] = receiver;
}

GlobalObject::GlobalObject() {
  gZeltoLib = nullptr;
  gZeltoResource = nullptr;
  gAppData = nullptr;
  gOtdrDataList = nullptr;
  gReportFlow = nullptr;
  gIniFile = nullptr;
  gEventAnalyzer = nullptr;
  gFrameWindow = nullptr;
  for (UpdateReceiver*& r : g_receivers) r = nullptr;
}

GlobalObject::~GlobalObject() { DestroyAll(); }

KeywordTable GlobalObject::GetKeywordTable(int32_t index) const {
  return index >= 0 && index < KeywordTableCount ? tables_[index] : nullptr;
}

void GlobalObject::CreateAll() {
  scratch_ = std::make_unique<char[]>(kScratchBufferSize);
  programDirectory_ = std::make_unique<char[]>(kProgramDirectorySize);
  if (programDirectoryOverride_.empty()) {
    ComputeProgramDirectory(programDirectory_.get(), kProgramDirectorySize);
  } else if (programDirectoryOverride_.size() < kProgramDirectorySize) {
    std::memcpy(programDirectory_.get(), programDirectoryOverride_.c_str(), programDirectoryOverride_.size() + 1);
  }  // a given directory that does not fit leaves none, so no file is read or written elsewhere
  for (int32_t i = 0; i < KeywordTableCount; ++i) tables_[i] = ::GetKeywordTable(i);

  PaintGuard::GuardWindowPaints();  // a message asked for while a window paints waits for the paint
  gZeltoLib = new ZeltoLib();  // texts in Japanese and English, language English
  SetReportTextSource(ReportTextFromLib);
  SetReportErrorSink(ShowReportError);
  gZeltoResource = new ZeltoResource();
  gAppData = new ZeltoAppData();
  SetMasterDistanceUnitSource(DistanceUnitFromSettings);
  gOtdrDataList = new OtdrDataList();  // eight empty slots, no current trace
  g_previousTraceServices = SetTraceServices(&ProgramTraceServices());
  delete InstallGlobalReportData(new ReportData());
  gReportFlow = new ReportFlow();
  SetUpdateReceiver(ReceiverReportFlow, gReportFlow);  // for the whole run: it forwards to the master window
  ConnectReportFlowToClient(true);
  gZeltoLib->SetReportModeSource(ReportModeFromFlow);
  gIniFile = new IniFile();
  gEventAnalyzer = new EventAnalyzer();

  // A missing or unreadable file leaves the defaults.
  gIniFile->Load();
  gZeltoLib->LoadTextOverrides();
  const char* userTitle = gZeltoLib->GetText(LanguageUser, 1);
  // The language also goes into the Language setting without marking it changed; no window
  // exists yet to hear the broadcast.
  gZeltoLib->SetLanguage(userTitle && userTitle[0] ? LanguageUser : gAppData->Language);
}

void GlobalObject::DestroyAll() {
  // A failed save keeps the old files whole, but the changed settings are gone: the user is told.
  if (gIniFile && gIniFile->NeedsSaving() && !gIniFile->Save() && gZeltoLib)
    gZeltoLib->ShowMessage(gZeltoLib->GetText(kSettingsNotWrittenText), platform::kMbOk | platform::kMbIconError);

  if (gZeltoLib) gZeltoLib->SetReportModeSource(nullptr);
  if (GetUpdateReceiver(ReceiverReportFlow) == gReportFlow) SetUpdateReceiver(ReceiverReportFlow, nullptr);
  ConnectReportFlowToClient(false);
  delete gReportFlow;
  gReportFlow = nullptr;
  delete InstallGlobalReportData(nullptr);
  // The list closes its traces while the settings still exist.
  delete gOtdrDataList;
  gOtdrDataList = nullptr;
  if (&GetTraceServices() == &ProgramTraceServices()) SetTraceServices(g_previousTraceServices);
  g_previousTraceServices = nullptr;
  SetMasterDistanceUnitSource(nullptr);
  delete gAppData;
  gAppData = nullptr;
  delete gZeltoResource;
  gZeltoResource = nullptr;
  SetReportErrorSink(nullptr);
  SetReportTextSource(nullptr);
  delete gZeltoLib;
  gZeltoLib = nullptr;
  delete gIniFile;
  gIniFile = nullptr;
  delete gEventAnalyzer;
  gEventAnalyzer = nullptr;
  scratch_.reset();
  programDirectory_.reset();
  for (KeywordTable& t : tables_) t = nullptr;
}
