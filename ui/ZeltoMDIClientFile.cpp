// ZeltoMDIClient: the File menu (new, open, close, save, save as, convert) and the two pair
// modes of the Trace menu. The dialogs only fill their requests; the files are read and written
// here, through the trace lists, and no file is ever deleted after a write that did not happen:
// every writer replaces its target only once the whole file is there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoCloseDlg.h"
#include "dialogs/ZeltoConvertFileDlg.h"
#include "dialogs/ZeltoFAppointDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "dialogs/ZeltoTraceInfoDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Cursor.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIChildBothEnds.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kOpenTypes[] = {FileTypeTra, FileTypeTrb, FileType5, FileType4, FileTypeNoExtension,
                                  FileTypeWav, FileTypeVtd, FileTypeSor, FileTypeAll, -1};
constexpr int32_t kConvertSourceTypes[] = {FileTypeTra, FileTypeTrb, FileType5, FileType4,
                                           FileTypeNoExtension, FileTypeWav, FileTypeVtd, -1};
constexpr int32_t kConvertTargetTypes[] = {FileTypeVtd, FileTypeSor, FileTypeBmp, -1};
constexpr int32_t kMaxConvertedFiles = 100;
constexpr int32_t kDifferenceMode = 1;
constexpr int32_t kBothEndsMode = 2;
constexpr int32_t kSaveAsBitmapSet = 0;
constexpr int32_t kConvertBitmapSet = 1;

enum Texts : int32_t {
  kOpenCaptionText = 66,
  kSaveCaptionText = 67,
  kNewQuestionText = 134,
  kLayoutText = 137,
  kInvalidNameText = 138,
  kReadFailedText = 139,
  kWarningText = 142,
  kClearScreenText = 163,
  kInUseText = 217,
  kClearScreenConfirmText = 411,
  kOverwriteLossText = 423,
  kOverwriteThisText = 424,
  kFileExistsText = 455,
  kConvertCaptionText = 470,
  kDiskFullText = 556,
};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

bool AskOk(const char* question) {
  return gZeltoLib &&
         gZeltoLib->ShowMessage(question, platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk;
}

void Tell(const std::string& text, uint32_t icon) {
  if (gZeltoLib) gZeltoLib->ShowMessage(text.c_str(), platform::kMbOk | icon);
}

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// A full disk is named only when the bytes failed; a file that could not be made, or a
// bitmap that could not be drawn, is a failed write.
int32_t OutputFailureMessage(OutputResult result) {
  return result == OutputResult::WriteFailed ? kDiskFullText : OutputFailureText(result);
}

// The trace list's words for a file that does not load.
int32_t LoadFailureText(int32_t result) {
  return result == DataFileNotSupported ? kInvalidNameText : result == DataFileLayout ? kLayoutText : kReadFailedText;
}

// The request's type list and the filter text, with the entry of the type stored in the
// setting named by selector (0 FileType, 1 FromFileFilter, 2 ToFileFilter) chosen.
void FillTypes(FileDialogRequest& request, const int32_t* types, int32_t selector) {
  size_t n = 0;
  for (; types[n] >= 0 && n + 1 < FileDialogRequest::kTypeCount; ++n) request.FileTypes[n] = types[n];
  request.FileTypes[n] = -1;
  request.SelectedType =
      BuildFileFilter(request.FileTypes, request.FilterText, sizeof request.FilterText, selector, *gAppData);
}

void CopyText(char* to, size_t size, const char* text) { std::snprintf(to, size, "%s", text ? text : ""); }

// The file name without its directory and extension.
std::string StemOf(const std::string& path) {
  std::string name = platform::PathFileName(path);
  const std::string extension = platform::PathExtension(path);
  if (!extension.empty()) name.resize(name.size() - extension.size() - 1);
  else if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

struct Conversion {
  std::string source;
  std::string target;
};

// The bitmap of one source, drawn by the conversion's bitmap set. A source that does not load
// is named, and ends the run like a failed write.
bool ConvertToBitmap(const platform::Window* window, const Conversion& c) {
  ZeltoAppData& settings = *gAppData;
  settings.BitmapSetInUse = kConvertBitmapSet;  // the loader takes the set's waveform state
  auto record = std::make_unique<ZeltoOtdrData>();
  DataFileRW io;
  const bool loaded = io.Load(c.source.c_str(), *record) == 1;
  OutputResult result = OutputResult::NoTrace;
  const bool written =
      loaded && gZeltoLib->SaveTraceBitmap(window, c.target.c_str(), record.get(), kConvertBitmapSet, &result);
  settings.BitmapSetInUse = -1;
  if (!loaded) Tell(c.source + "\n" + Text(LoadFailureText(io.GetResult())), platform::kMbIconWarning);
  else if (!written) Tell(Text(OutputFailureMessage(result)), platform::kMbIconError);
  return written;
}

// One source through a trace list of its own into the target's format. The lists tell the user
// of a source that does not load and of a write that failed.
bool ConvertTrace(const Conversion& c, bool deleteSource) {
  OtdrDataList list;
  if (list.Open(c.source.c_str(), -1) != 1) return false;
  // Asked before the write: the write gives the target a new file of its own.
  const bool sameFile = c.source == c.target || platform::IsSameFile(c.source.c_str(), c.target.c_str());
  if (list.Save(c.target.c_str(), -1) != 1) return false;
  if (deleteSource && !sameFile) platform::DeleteFile(c.source.c_str());
  return true;
}

// Converts the sources of the list in order into the directory. Every target is named first:
// when any exists the user is asked once, before anything is written. A failure ends the run;
// what was converted before it stays.
void ConvertFiles(const platform::Window* window, const char* list, const char* directory, int32_t type,
                  bool deleteSource) {
  std::vector<PathListEntry> entries(kMaxConvertedFiles);
  const int32_t count = SplitPathList(list, entries.data(), kMaxConvertedFiles);
  std::vector<Conversion> runs;
  bool anyExists = false;
  for (int32_t i = 0; i < count; ++i) {
    Conversion c{entries[i], gZeltoLib->MakePath(directory, StemOf(entries[i]).c_str(), type)};
    anyExists = anyExists || platform::FileExists(c.target.c_str());
    runs.push_back(std::move(c));
  }
  if (anyExists && !AskOk(Text(kFileExistsText))) return;

  ZeltoAppData& settings = *gAppData;
  // The conversion's own lists leave the settings' method on their traces; it stays the
  // current trace's.
  const int32_t approximation = settings.Approximation;
  std::vector<std::string> written;
  {
    platform::WaitCursor wait;
    for (const Conversion& c : runs) {
      // Two sources of one name ("x.TRA", "x.tra") meet in one target: the first one stays.
      const bool taken = std::any_of(written.begin(), written.end(), [&](const std::string& w) {
        return w == c.target || platform::IsSameFile(w.c_str(), c.target.c_str());
      });
      if (taken) {
        Tell(c.target + "\n" + Text(kInUseText), platform::kMbIconWarning);
        continue;
      }
      const bool ok = type == FileTypeBmp ? ConvertToBitmap(window, c) : ConvertTrace(c, deleteSource);
      if (!ok) break;
      written.push_back(c.target);
    }
  }
  settings.Approximation = approximation;
}

// Opens the pair into slots 0 and 1 with their roles; true when both are there.
bool OpenPair(OtdrDataList& list, const ZeltoFAppointDlg::Data& data, int32_t firstRole, int32_t secondRole) {
  if (list.Open(data.Paths[0], 0) != 1 || !list.GetTrace(0)) return false;
  list.GetTrace(0)->PairRole = firstRole;
  if (list.Open(data.Paths[1], 1) != 1 || !list.GetTrace(1)) return false;
  list.GetTrace(1)->PairRole = secondRole;
  return true;
}

}  // namespace

std::vector<int32_t> SaveAsFileTypes(const ZeltoOtdrData& trace) {
  std::vector<int32_t> types;
  if (trace.TraceKind != TraceKindBothEnds) {
    types.push_back(trace.FileType);
    for (int32_t type : {FileTypeVtd, FileTypeSor, FileTypeBmp})
      if (type != trace.FileType) types.push_back(type);
  }
  if (trace.UsedEventCount() > 0) types.push_back(FileTypeCsv2);
  types.push_back(-1);
  return types;
}

std::string DifferenceTracePath(const char* dataDirectory, const ZeltoOtdrData& standard) {
  const bool usable = dataDirectory && dataDirectory[0] && platform::DirectoryExists(dataDirectory);
  const std::string directory = usable ? std::string(dataDirectory) : platform::PathDirectory(standard.Path);
  return JoinTracePath(directory.c_str(), "DIFF", standard.FileType);
}

bool ZeltoMDIClient::MayRun(void (ZeltoMDIClient::*enabler)(platform::CommandEnabler&), int32_t id) {
  if (!gOtdrDataList || !gAppData || !gZeltoLib) return false;
  platform::CommandEnabler ce(id);
  ce.NoteHandler();
  (this->*enabler)(ce);
  return ce.Enabled();
}

void ZeltoMDIClient::CmFileNew() {
  if (!MayRun(&ZeltoMDIClient::CeNoReport, CmFileNewId) || !AskOk(Text(kNewQuestionText))) return;
  gOtdrDataList->CloseAll();
  Broadcast(UpdTraceList);
}

void ZeltoMDIClient::CmFileOpen() {
  if (!MayRun(&ZeltoMDIClient::CeNoReport, CmFileOpenId)) return;
  ZeltoAppData& settings = *gAppData;
  if (settings.TwoTraceMode == kDifferenceMode) return CmDifferentialDisplay();
  if (settings.TwoTraceMode == kBothEndsMode) return CmBothEnds();
  auto request = std::make_unique<FileDialogRequest>();
  CopyText(request->Caption, sizeof request->Caption, Text(kOpenCaptionText));
  CopyText(request->Directory, sizeof request->Directory, settings.DataDirectory);
  FillTypes(*request, kOpenTypes, 0);
  request->WaveformState = settings.LoadZoomMode;
  request->ShowWaveformChoice = 1;
  if (RunOpenDialogPair(this, *request, &settings.LabelOpenNormalDlg) != 1) return;
  settings.SetDataDirectory(request->Directory);
  settings.SetFileType(FileDialogTypeOf(*request, request->SelectedType));
  settings.SetLoadZoomMode(request->WaveformState);
  OpenFiles(request->Path);
}

void ZeltoMDIClient::CmFileClose() {
  if (!MayRun(&ZeltoMDIClient::CeTraceNoReport, CmFileCloseId)) return;
  ZeltoCloseDlg dialog(this, *gOtdrDataList);
  if (dialog.Execute() != 1) return;
  // By slot: a difference trace may bear the path of an opened file.
  if (CloseChosenTraces(*gOtdrDataList, dialog.Chosen())) Broadcast(UpdTraceList);
}

void ZeltoMDIClient::CmTraceInformation() {
  if (!MayRun(&ZeltoMDIClient::CeTraceInformation, CmTraceInformationId)) return;
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  struct InfoText {
    char (TraceInfoData::*text)[TraceInfoData::kTextSize];
    const char* (OtdrFileData::*get)() const;
    void (OtdrFileData::*set)(const char*);
  };
  static constexpr InfoText kTexts[kTraceInfoTextCount] = {
      {&TraceInfoData::CableId, &OtdrFileData::GetCableId, &OtdrFileData::SetCableId},
      {&TraceInfoData::FiberId, &OtdrFileData::GetFiberId, &OtdrFileData::SetFiberId},
      {&TraceInfoData::OriginatingLocation, &OtdrFileData::GetOriginatingLocation,
       &OtdrFileData::SetOriginatingLocation},
      {&TraceInfoData::TerminatingLocation, &OtdrFileData::GetTerminatingLocation,
       &OtdrFileData::SetTerminatingLocation},
      {&TraceInfoData::CableCode, &OtdrFileData::GetCableCode, &OtdrFileData::SetCableCode},
      {&TraceInfoData::Operator, &OtdrFileData::GetInfoOperator, &OtdrFileData::SetInfoOperator},
  };
  TraceInfoData before;
  for (const InfoText& t : kTexts) CopyTraceInfoText(before.*t.text, TraceInfoData::kTextSize, (trace.*t.get)());
  TraceInfoData data = before;
  {
    ZeltoTraceInfoDlg dialog(this, data);
    if (dialog.Execute() != 1) return;
  }
  if (gOtdrDataList->CurrentTrace != &trace) return;  // closed while the dialog was open
  // Only a text the user changed is stored: that marks the trace modified, and a longer
  // text that was left alone keeps its whole length.
  for (const InfoText& t : kTexts)
    if (std::strcmp(data.*t.text, before.*t.text) != 0) (trace.*t.set)(data.*t.text);
}

void ZeltoMDIClient::CmFileSave() {
  if (!MayRun(&ZeltoMDIClient::CeFileSave, CmFileSaveId)) return;
  if (!AskOk(gZeltoLib->JoinTexts(kWarningText, kOverwriteLossText, kOverwriteThisText))) return;
  gOtdrDataList->Save(nullptr, -1);
}

void ZeltoMDIClient::CmFileSaveAs() {
  if (!MayRun(&ZeltoMDIClient::CeTraceNoReport, CmFileSaveAsId)) return;
  ZeltoAppData& settings = *gAppData;
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  const std::vector<int32_t> types = SaveAsFileTypes(trace);
  if (types.size() < 2) return;  // nothing this trace can be written as
  auto request = std::make_unique<FileDialogRequest>();
  CopyText(request->Caption, sizeof request->Caption, Text(kSaveCaptionText));
  CopyText(request->Path, sizeof request->Path, trace.Path);
  CopyText(request->Directory, sizeof request->Directory, settings.DataDirectory);
  CopyText(request->Label, sizeof request->Label, trace.Label);
  FillTypes(*request, types.data(), 0);
  request->SelectedType = 0;
  {
    ZeltoSaveDlg dialog(this, request.get());
    if (dialog.Execute() != 1) return;
  }
  if (gOtdrDataList->CurrentTrace != &trace) return;  // closed while the dialog was open
  const std::string path = request->Path;
  if (platform::FileExists(path.c_str()) && !AskOk(Text(kFileExistsText))) return;

  OutputResult result = OutputResult::Written;
  if (FileDialogTypeOf(*request, request->SelectedType) == FileTypeBmp) {
    bool written;
    {
      platform::WaitCursor wait;
      written = gZeltoLib->SaveTraceBitmap(this, path.c_str(), &trace, kSaveAsBitmapSet, &result);
    }
    if (!written) Tell(Text(OutputFailureMessage(result)), platform::kMbIconError);
    return;
  }
  settings.SetDataDirectory(request->Directory);
  const int32_t pathType = FileTypeOfPath(path.c_str());
  if (pathType == FileTypeCsv || pathType == FileTypeCsv2) {
    // The event list goes out as a copy: the trace stays the file it was, unsaved changes and all.
    bool written;
    {
      platform::WaitCursor wait;
      written = gZeltoLib->ExportEventListCsv(path.c_str(), &result);
    }
    if (!written) Tell(Text(OutputFailureMessage(result)), platform::kMbIconError);
    return;
  }
  char previousLabel[sizeof trace.Label];
  std::memcpy(previousLabel, trace.Label, sizeof previousLabel);
  const bool renamed = path != trace.Path;
  trace.SetLabel(request->Label);
  const bool relabelled = std::strcmp(previousLabel, trace.Label) != 0;
  int32_t saved;
  {
    platform::WaitCursor wait;
    saved = gOtdrDataList->Save(path.c_str(), -1);
  }
  if (saved != 1) {
    // Nothing was written: the trace keeps what it had.
    std::memcpy(trace.Label, previousLabel, sizeof previousLabel);
    return;
  }
  if (renamed) Broadcast(UpdFileName);
  if (relabelled) Broadcast(UpdLabel);
}

void ZeltoMDIClient::CmFileConvert() {
  if (!MayRun(&ZeltoMDIClient::CeNoReport, CmFileConvertId)) return;
  ZeltoAppData& settings = *gAppData;
  auto source = std::make_unique<FileDialogRequest>();
  auto target = std::make_unique<FileDialogRequest>();
  CopyText(source->Caption, sizeof source->Caption, Text(kConvertCaptionText));
  CopyText(source->Directory, sizeof source->Directory, settings.FromDataDirectory);
  FillTypes(*source, kConvertSourceTypes, 1);
  CopyText(target->Caption, sizeof target->Caption, Text(kConvertCaptionText));
  CopyText(target->Directory, sizeof target->Directory, settings.ToDataDirectory);
  FillTypes(*target, kConvertTargetTypes, 2);
  target->DeleteSource = settings.ConvCheckStat;
  {
    ZeltoConvertFileDlg dialog(this, source.get(), target.get());
    if (dialog.Execute() != 1) return;
  }
  settings.SetFromDataDirectory(source->Directory);
  settings.SetFromFileFilter(FileDialogTypeOf(*source, source->SelectedType));
  const int32_t type = FileDialogTypeOf(*target, target->SelectedType);
  ConvertFiles(this, source->Path, target->Directory, type, target->DeleteSource == 1);
  settings.SetToDataDirectory(target->Directory);
  settings.SetToFileFilter(type);
  settings.SetConvCheckStat(target->DeleteSource);
}

bool ZeltoMDIClient::ClosePresentTraces() {
  if (gOtdrDataList->GetCount() == 0) return true;
  if (!AskOk(gZeltoLib->JoinTexts(kClearScreenText, kClearScreenConfirmText))) return false;
  gOtdrDataList->CloseAll();
  Broadcast(UpdTraceList);
  return true;
}

void ZeltoMDIClient::CmDifferentialDisplay() {
  if (!gOtdrDataList || !gAppData || !gZeltoLib || !ClosePresentTraces()) return;
  OtdrDataList& list = *gOtdrDataList;
  gAppData->TwoTraceMode = kDifferenceMode;
  ZeltoFAppointDlg::Data data;
  ZeltoFAppointDlg dialog(this, &data);
  if (dialog.Execute() != 1) {
    gAppData->TwoTraceMode = 0;
  } else if (OpenPair(list, data, PairRoleStd, PairRoleComp)) {
    const ZeltoOtdrData& standard = *list.GetTrace(0);
    auto difference = std::make_unique<ZeltoOtdrData>(standard);
    difference->MakeDifference(standard, *list.GetTrace(1));
    const std::string path = DifferenceTracePath(gAppData->DataDirectory, standard);
    // A name the record cannot hold whole is none: a save then asks for one.
    CopyText(difference->Path, sizeof difference->Path, path.size() <= size_t{kTracePathLength} ? path.c_str() : "");
    difference->Modified = 1;
    list.Close(2);
    if (list.Attach(difference.get(), 2) == 1) difference.release();
    list.Select(0);
  }
  Broadcast(UpdTraceList);
}

void ZeltoMDIClient::CmBothEnds() {
  if (!gOtdrDataList || !gAppData || !gZeltoLib || !ClosePresentTraces()) return;
  OtdrDataList& list = *gOtdrDataList;
  gAppData->TwoTraceMode = kBothEndsMode;
  ZeltoFAppointDlg::Data data;
  ZeltoFAppointDlg dialog(this, &data);
  bool both = false;
  if (dialog.Execute() != 1) {
    gAppData->TwoTraceMode = 0;
  } else {
    platform::WaitCursor wait;
    both = OpenPair(list, data, PairRoleSite1, PairRoleSite2);
    // An open view leaves the list owning nothing: a first file without its partner would be
    // nobody's.
    if (!both && list.Owns == 0)
      if (ZeltoOtdrData* lone = list.GetTrace(0)) {
        list.Close(0);
        delete lone;
      }
  }
  // The menus follow the mode, also when the pair did not come together.
  Broadcast(UpdTraceList);
  if (both) ShowBothEndsView(*this);
}
