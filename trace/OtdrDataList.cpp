#include "trace/OtdrDataList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kLayoutText = 137;          // "The format of the file is out of order."
constexpr int32_t kInvalidNameText = 138;     // "This is an invalid file name."
constexpr int32_t kReadFailedText = 139;      // "Failed to readout the file."
constexpr int32_t kWriteFailedText = 140;     // "Failed to write into the file."
constexpr int32_t kNotVtdText = 510;          // "%s.%s is not VTD file format."
constexpr int32_t kMarkersLostText = 511;
constexpr int32_t kChangeToVtdText = 512;
constexpr int32_t kSaveAnywayText = 513;

int32_t ShowBox(const char* text, uint32_t style) {
  return gZeltoLib ? gZeltoLib->ShowMessage(text, style) : 0;
}

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

bool HasYMarkers(const ZeltoOtdrData& trace) {
  for (int32_t i = 0; i < trace.UsedEventCount(); ++i) {
    const OtdrEventData& e = trace.Events[i];
    if (e.GetMarker(MarkerY1) >= 0 || e.GetMarker(MarkerY3) >= 0) return true;
  }
  return false;
}

}  // namespace

OtdrDataList::~OtdrDataList() { CloseAll(); }

ZeltoOtdrData* OtdrDataList::GetTrace(int32_t slot) const {
  slot = ResolveSlot(slot);
  return slot >= 0 && slot < kSlotCount ? Slots[slot] : nullptr;
}

int32_t OtdrDataList::GetCount() const {
  int32_t n = 0;
  for (const ZeltoOtdrData* t : Slots)
    if (t) ++n;
  return n;
}

int32_t OtdrDataList::FindByPath(const char* path) const {
  if (!path) return -1;
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (Slots[i] && std::strcmp(Slots[i]->Path, path) == 0) return i;
  return -1;
}

int32_t OtdrDataList::FirstFreeSlot() const {
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (!Slots[i]) return i;
  return -1;
}

bool OtdrDataList::Holds(const ZeltoOtdrData* trace) const {
  for (const ZeltoOtdrData* t : Slots)
    if (t == trace) return true;
  return false;
}

int32_t OtdrDataList::Open(const char* path, int32_t slot) {
  if (!path) return 0;
  // A record keeps at most kTracePathLength bytes of its path: a longer one could never be
  // found again, and saving under the cut name would write some other file.
  if (std::strlen(path) > static_cast<size_t>(kTracePathLength)) {
    ShowBox(Text(kInvalidNameText), platform::kMbOk | platform::kMbIconWarning);
    return 0;
  }
  const int32_t open = FindByPath(path);
  if (open >= 0) {
    Select(open);
    return 1;
  }
  if (slot == -1) slot = FirstFreeSlot();
  if (slot < 0 || slot >= kSlotCount || Slots[slot]) return 0;

  auto trace = std::make_unique<ZeltoOtdrData>();
  DataFileRW io;
  if (!io.Load(path, *trace)) {
    const int32_t result = io.GetResult();
    const int32_t text = result == DataFileNotSupported ? kInvalidNameText
                         : result == DataFileLayout     ? kLayoutText
                                                        : kReadFailedText;
    ShowBox(Text(text), platform::kMbOk | platform::kMbIconWarning);
    return 0;
  }
  Slots[slot] = trace.release();
  Select(slot);
  return 1;
}

bool OtdrDataList::ConfirmMarkerLoss(const ZeltoOtdrData& trace, const char* path) const {
  if (FileTypeOfPath(path) == FileTypeVtd || !HasYMarkers(trace)) return true;
  const std::string name = platform::PathFileName(path);
  const std::string ext = platform::PathExtension(path);
  const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
  // The texts come from the text tables, whose user row only takes texts with exactly the
  // conversions of the built-in ones, so text 510 is a two-"%s" format here.
  const char* format = Text(kNotVtdText);
  const int n = std::snprintf(nullptr, 0, format, stem.c_str(), ext.c_str());
  std::string question(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(question.data(), question.size() + 1, format, stem.c_str(), ext.c_str());
  question += '\n';
  question += Text(kMarkersLostText);
  question += '\n';
  question += Text(kChangeToVtdText);
  question += "\n\n";
  question += Text(kSaveAnywayText);
  return ShowBox(question.c_str(), platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
}

int32_t OtdrDataList::Save(const char* path, int32_t slot) {
  ZeltoOtdrData* trace = GetTrace(slot);
  if (!trace) return 0;
  // The record's own path is copied first: the save rewrites that buffer.
  const std::string target = path ? path : trace->Path;
  if (!ConfirmMarkerLoss(*trace, target.c_str())) return 0;
  DataFileRW io;
  // A name the record cannot keep whole is refused like a failed write (see Open).
  if (target.size() > static_cast<size_t>(kTracePathLength) || !io.Save(target.c_str(), *trace)) {
    ShowBox(Text(kWriteFailedText), platform::kMbOk | platform::kMbIconError);
    return 0;
  }
  trace->Modified = 0;
  return 1;
}

int32_t OtdrDataList::Attach(ZeltoOtdrData* trace, int32_t slot) {
  if (!trace || Holds(trace)) return 0;
  if (slot == -1) slot = FirstFreeSlot();
  if (slot < 0 || slot >= kSlotCount || Slots[slot]) return 0;
  Slots[slot] = trace;
  CurrentSlot = slot;
  CurrentTrace = trace;
  GetTraceServices().Settings().Approximation = trace->IsTwoPointMethod();
  return 1;
}

void OtdrDataList::Select(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount || slot == CurrentSlot || !Slots[slot]) return;
  ZeltoOtdrData* next = Slots[slot];
  ZeltoAppData& settings = GetTraceServices().Settings();
  if (settings.LoadZoomMode == 0 && CurrentTrace && CurrentTrace->Header && next->Header &&
      CurrentTrace->Header->DistanceRange == next->Header->DistanceRange) {
    next->ViewState.XZoom = CurrentTrace->ViewState.XZoom;
    next->ViewState.YZoom = CurrentTrace->ViewState.YZoom;
    next->ViewState.XOffset = CurrentTrace->ViewState.XOffset;
    next->ViewState.YOffset = CurrentTrace->ViewState.YOffset;
  }
  CurrentSlot = slot;
  CurrentTrace = next;
  settings.Approximation = next->IsTwoPointMethod();
}

void OtdrDataList::Close(int32_t slot) {
  slot = ResolveSlot(slot);
  if (slot < 0 || slot >= kSlotCount || !Slots[slot]) return;
  ZeltoOtdrData* trace = Slots[slot];
  if (slot == CurrentSlot) {
    int32_t next = -1;
    for (int32_t i = slot + 1; i < kSlotCount && next < 0; ++i)
      if (Slots[i]) next = i;
    for (int32_t i = 0; i < slot && next < 0; ++i)
      if (Slots[i]) next = i;
    if (next >= 0) {
      Select(next);
    } else {
      CurrentSlot = -1;
      CurrentTrace = nullptr;
    }
  }
  Slots[slot] = nullptr;
  if (Owns == 1) delete trace;
}

void OtdrDataList::CloseByPath(const char* path) {
  const int32_t slot = FindByPath(path);
  if (slot >= 0) Close(slot);
}

void OtdrDataList::CloseAll() {
  while (GetCount() > 0) {
    // The current slot first, as the user would close them; a list without a current trace
    // (never made by the operations here) is emptied from the lowest slot.
    int32_t slot = CurrentSlot;
    for (int32_t i = 0; i < kSlotCount && slot < 0; ++i)
      if (Slots[i]) slot = i;
    Close(slot);
  }
}

void OtdrDataList::DetachAll() {
  for (ZeltoOtdrData*& t : Slots) t = nullptr;
  CurrentSlot = -1;
  CurrentTrace = nullptr;
}
