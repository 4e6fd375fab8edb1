/*
 * Lets the user designate the two files of a two-waveform analysis, and holds the loop that
 * alternates between the two open dialogs. CmReference runs that loop for one file, writes the
 * chosen path straight into the caller's Data and has ShowPath display it, so a later cancel does
 * not bring the earlier path back. CanClose leaves the decision to PairFits, which loads both
 * files and compares them. TwoTraceMode in the settings selects the group captions and how strict
 * that comparison is.
 */
#include "dialogs/ZeltoFAppointDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Cursor.h"
#include "platform/DialogTemplate.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/controls/Static.h"
#include "report/ReportData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 50;
constexpr int32_t kMismatchHelpTopic = 51;
constexpr int32_t kCaptionText = 114;
constexpr int32_t kOpenCaptionText = 66;
constexpr int32_t kOpenDlgKind = 36;
constexpr int32_t kDifferenceMode = 1;
constexpr int32_t kBothEndsMode = 2;
// BuildFileFilter receives this table without a count, so the closing -1 has to stay last; it is
// copied into the request together with the types.
const int32_t kOpenTypes[] = {0, 1, 3, 2, 4, 5, 10, 12, 6, -1};

const platform::ControlTemplate kControls[] = {
    {kFAppointDlgFirstGroup, ControlKind::GroupBox, 161, "Test Site1", 9, 6, 180, 57, 0},
    {kFAppointDlgFirstNameCaption, ControlKind::Static, 117, "File Name", 15, 15, 60, 8, platform::kSsNoWrap},
    {0, ControlKind::GroupBox, kNoText, "", 12, 21, 126, 18, 0},
    {kFAppointDlgFirstPath, ControlKind::Static, kNoText, "", 15, 27, 120, 9, platform::kSsNoWrap},
    {kFAppointDlgFirstOpen, ControlKind::Button, 119, "Open", 141, 27, 42, 12, 0},
    {kFAppointDlgFirstLabelCaption, ControlKind::Static, 118, "Label", 15, 42, 60, 8, platform::kSsNoWrap},
    {kFAppointDlgFirstLabel, ControlKind::Static, kNoText, "", 15, 51, 168, 8, platform::kSsNoWrap},
    {kFAppointDlgSecondGroup, ControlKind::GroupBox, 162, "Test Site2", 9, 69, 180, 57, 0},
    {kFAppointDlgSecondNameCaption, ControlKind::Static, 117, "File Name", 15, 78, 60, 8, platform::kSsNoWrap},
    {0, ControlKind::GroupBox, kNoText, "", 12, 84, 126, 18, 0},
    {kFAppointDlgSecondPath, ControlKind::Static, kNoText, "", 15, 90, 120, 9, platform::kSsNoWrap},
    {kFAppointDlgSecondOpen, ControlKind::Button, 119, "Open", 141, 90, 42, 12, 0},
    {kFAppointDlgSecondLabelCaption, ControlKind::Static, 118, "Label", 15, 105, 60, 8, platform::kSsNoWrap},
    {kFAppointDlgSecondLabel, ControlKind::Static, kNoText, "", 15, 114, 168, 8, platform::kSsNoWrap},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 198, 9, 63, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 198, 24, 63, 12, 0},
    {kFAppointDlgNormalMode, ControlKind::Button, 120, "Normal Mode", 198, 39, 63, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 198, 54, 63, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kFAppointDlgTemplateId, kCaptionText, "2-Waveform Analysis Define File",
    platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame, 20, 20, 270, 134, kControls,
    std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// The difference display needs only the same file type and distance range; the both-ends
// composition also needs equal wavelength, fiber type and pulse width. Two files that differ in
// pulse width alone therefore pass for the first and fail for the second. A trace without a header
// never matches.
bool SameMeasurement(const ZeltoOtdrData& a, const ZeltoOtdrData& b, bool bothEnds) {
  if (!a.Header || !b.Header) return false;
  if (a.FileType != b.FileType || a.Header->DistanceRange != b.Header->DistanceRange) return false;
  if (!bothEnds) return true;
  return a.Header->Wavelength == b.Header->Wavelength && a.FiberType == b.FiberType &&
         a.Header->PulseWidth == b.Header->PulseWidth;
}

}  // namespace

// Each round builds a new dialog on the same request, and the previous one is destroyed before the
// next opens. What a dialog left in the request is therefore what the other one starts from.
int32_t RunOpenDialogPair(platform::Window* owner, FileDialogRequest& request, int32_t* labelListFirst) {
  for (;;) {
    int32_t result = 2;
    if (labelListFirst && *labelListFirst != 0) {
      ZeltoLabelOpenDlg dlg(owner, &request);
      result = dlg.Execute();
    } else {
      ZeltoOpenDlg dlg(owner, &request, gZeltoLib ? gZeltoLib->ResourceIdOf(kOpenDlgKind) : kOpenDlgTemplateId);
      result = dlg.Execute();
    }
    // Without a setting to flip, or without settings at all, even a 4 goes back to the caller;
    // CmReference treats it like any other result than 1, as no choice.
    if (result != 4 || !labelListFirst || !gAppData) return result;
    *labelListFirst = *labelListFirst != 0 ? 0 : 1;
    // The flip is written through a pointer, past any setter, so the settings have to be marked as
    // modified by hand.
    gAppData->Modified = 1;
  }
}

int32_t RunTraceOpenDialogs(platform::Window* owner, FileDialogRequest& request) {
  // The pointer leads into the settings themselves, so the dialog used last is also the one that
  // opens next time.
  return RunOpenDialogPair(owner, request, gAppData ? &gAppData->LabelOpenAnalysisDlg : nullptr);
}

// Keeps only the pointer: data must outlive the dialog, which reads its paths for display and for
// the check and writes new choices into it.
ZeltoFAppointDlg::ZeltoFAppointDlg(platform::Window* parent, Data* data, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      data_(data),
      paths_{new platform::Static(this, kFAppointDlgFirstPath), new platform::Static(this, kFAppointDlgSecondPath)},
      labels_{new platform::Static(this, kFAppointDlgFirstLabel), new platform::Static(this, kFAppointDlgSecondLabel)} {
  HelpTopic = kHelpTopic;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
}

void ZeltoFAppointDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  const bool difference = gAppData && gAppData->TwoTraceMode == kDifferenceMode;
  // Difference mode puts texts 115 and 116 in place of the template's 161 and 162, so this has to
  // follow ApplyTemplateTexts.
  SetControlText(*this, kFAppointDlgFirstGroup, Text(difference ? 115 : 161));
  SetControlText(*this, kFAppointDlgSecondGroup, Text(difference ? 116 : 162));
  for (int32_t which = 0; which < 2; ++which) ShowPath(which);
}

bool ZeltoFAppointDlg::Find(int32_t id) {
  switch (id) {
    case kFAppointDlgFirstOpen: CmReference(0); return true;
    case kFAppointDlgSecondOpen: CmReference(1); return true;
    case kFAppointDlgNormalMode: CmNormalMode(); return true;
    default: return ZeltoDialog::Find(id);
  }
}

// Shortens a local copy to fit the control. The full path stays in Data, because the label and the
// later load need it.
void ZeltoFAppointDlg::ShowPath(int32_t which) {
  char shown[kPathSize];
  std::snprintf(shown, sizeof shown, "%s", data_->Paths[which]);
  AbbreviatePathFor(*paths_[which], shown, sizeof shown);
  paths_[which]->SetText(shown);
  // An unset file is not read at all, and a file that yields no label shows an empty line.
  const char* label = data_->Paths[which][0] ? ReadFileLabel(data_->Paths[which], 0, GlobalReportData()) : nullptr;
  labels_[which]->SetText(label ? label : "");
}

void ZeltoFAppointDlg::CmReference(int32_t which) {
  if (!gAppData) return;
  ZeltoAppData& settings = *gAppData;
  auto request = std::make_unique<FileDialogRequest>();
  std::snprintf(request->Caption, sizeof request->Caption, "%s", Text(kOpenCaptionText));
  // Each of the two files has its own remembered directory, so choosing one does not move the
  // starting place of the other.
  std::snprintf(request->Directory, sizeof request->Directory, "%s", which == 0 ? settings.BothEndsUpDir : settings.BothEndsDownDir);
  std::copy(std::begin(kOpenTypes), std::end(kOpenTypes), request->FileTypes);
  request->SelectedType = BuildFileFilter(kOpenTypes, request->FilterText, sizeof request->FilterText, 0, settings);
  request->WaveformState = settings.LoadZoomMode;
  request->ShowWaveformChoice = 1;
  request->HelpIndex = -1;
  // Leaving here keeps the path, the directories, the file type and the zoom mode as they were;
  // only the choice between the two open dialogs may have changed.
  if (RunTraceOpenDialogs(this, *request) != 1) return;
  if (which == 0) settings.SetBothEndsUpDir(request->Directory);
  else settings.SetBothEndsDownDir(request->Directory);
  // SelectedType is a position in the list of types, so it is turned into a type id before it is
  // stored.
  settings.SetFileType(FileDialogTypeOf(*request, request->SelectedType));
  settings.SetLoadZoomMode(request->WaveformState);
  std::snprintf(data_->Paths[which], kPathSize, "%s", request->Path);
  ShowPath(which);
}

// The mode is set to 0 before the dialog ends. The result is 2, so TwoTraceMode is what tells the
// caller that single-trace mode was asked for.
void ZeltoFAppointDlg::CmNormalMode() {
  if (gAppData) gAppData->TwoTraceMode = 0;
  EndDialog(2);
}

// Decides in two stages: first whether both files load and match, then, for both ends only,
// whether both traces hold events. One message at most is shown, and the mismatch comes first.
bool ZeltoFAppointDlg::PairFits() {
  const bool bothEnds = gAppData && gAppData->TwoTraceMode == kBothEndsMode;
  bool fits = false;
  bool events = true;
  {
    // The inner block ends the wait cursor before a message box can appear.
    platform::WaitCursor wait;
    const char* a = data_->Paths[0];
    const char* b = data_->Paths[1];
    // Two names of one file (a link, "./") are the same file too.
    if (std::strcmp(a, b) != 0 && !platform::IsSameFile(a, b)) {
      auto first = std::make_unique<ZeltoOtdrData>();
      auto second = std::make_unique<ZeltoOtdrData>();
      DataFileRW rw;
      // The order matters: the second file is loaded only if the first succeeded, and
      // SameMeasurement sees only traces that were both loaded.
      fits = rw.Load(a, *first) == 1 && rw.Load(b, *second) == 1 && SameMeasurement(*first, *second, bothEnds);
      events = first->UsedEventCount() > 0 && second->UsedEventCount() > 0;
    }
  }
  if (!fits) {
    if (gZeltoLib)
      gZeltoLib->ShowMessageDialogOwned(this, gZeltoLib->JoinTexts(164, 412), kMismatchHelpTopic,
                                        kMessageDlgOk | kMessageDlgHelp);
  } else if (bothEnds && !events) {
    if (gZeltoLib) gZeltoLib->ShowMessageOwned(this, Text(356), platform::kMbOk);
    fits = false;
  }
  if (!fits) paths_[1]->SetText("");
  return fits;
}

// No result is kept, so every attempt to close that asks here loads and compares the files again.
bool ZeltoFAppointDlg::CanClose() { return PairFits(); }
