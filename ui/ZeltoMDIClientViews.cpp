// ZeltoMDIClient: the view windows and the main window's placement, and the choice of the
// current trace.
#include <memory>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIChildTraceView.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kTraceViewIcon = 111;
constexpr int32_t kTraceViewTitle = 3;  // "Trace View"

// The receiver each view registers as, by ViewKind 1..4.
int32_t ReceiverOfView(int32_t kind) {
  switch (kind) {
    case ViewTraceView: return ReceiverTraceView;
    case ViewMarkerView: return ReceiverMarkerView;
    case ViewOverview: return ReceiverOverview;
    case ViewEventList: return ReceiverEventList;
    default: return -1;
  }
}

bool IsViewKind(int32_t kind) { return kind >= ViewTraceView && kind <= ViewEventList; }

WindowLayout StoredLayout(int32_t kind) {
  return gAppData && kind >= 0 && kind < ZeltoAppData::kWindowLayoutCount ? gAppData->WindowLayouts[kind]
                                                                           : WindowLayout{};
}

}  // namespace

platform::Window* ZeltoMDIClient::GetView(int32_t kind) const {
  if (kind == ViewMainWindow) return Parent();
  if (!IsViewKind(kind)) return nullptr;
  return dynamic_cast<platform::Window*>(GetUpdateReceiver(ReceiverOfView(kind)));
}

void ZeltoMDIClient::ShowView(int32_t kind, const WindowLayout& layout) {
  platform::Window* window = GetView(kind);
  if (IsViewKind(kind) && layout.ShowState == ShowNothing) {
    if (window) window->PostClose();  // it closes once the command has returned
    return;
  }
  if (kind != ViewMainWindow && !IsViewKind(kind)) return;
  if (!window && kind == ViewTraceView) {
    auto* view = new ZeltoMDIChildTraceView(*this, gZeltoLib ? gZeltoLib->GetText(kTraceViewTitle) : "");
    view->SetIcon(kTraceViewIcon);
    if (!view->Create()) return;
    window = view;
  }
  if (!window) return;  // the marker view, the overview and the event list come later
  const WindowLayout place = gZeltoLib ? gZeltoLib->CheckWindowLayout(kind, layout) : layout;
  if (layout.ShowState == ShowMaximize && kind != ViewMarkerView) {
    window->ShowWindow(platform::kSwShowMaximized);
  } else if (layout.ShowState == ShowMinimize) {
    window->ShowWindow(platform::kSwShowMinimized);
  } else {
    window->SetWindowPos(platform::ZOrder::Top, place.X, place.Y, place.Width, place.Height,
                         platform::kSwpNoZOrder | platform::kSwpNoActivate);
    window->ShowWindow(platform::kSwShowNormal);
  }
}

void ZeltoMDIClient::ToggleView(int32_t kind) {
  WindowLayout layout = StoredLayout(kind);
  layout.ShowState = GetView(kind) ? ShowNothing : ShowNormal;
  ShowView(kind, layout);
}

void ZeltoMDIClient::CmDefaultExecute() {
  const int32_t last = gAppData ? gAppData->CurrentWindow : -1;
  for (int32_t kind = ViewMainWindow; kind <= ViewEventList; ++kind)
    if (kind != last) ShowView(kind, StoredLayout(kind));
  // The view that was active at the end of the last run comes last, on top.
  if (last >= ViewMainWindow && last <= ViewEventList) ShowView(last, StoredLayout(last));
}

void ZeltoMDIClient::CmTraceView() { ToggleView(ViewTraceView); }

void ZeltoMDIClient::CmSelectTrace(int32_t id) {
  const int32_t slot = id - CmSelectTrace0Id;
  if (!gOtdrDataList || !gOtdrDataList->GetTrace(slot)) return;  // an empty slot: nothing to show
  gOtdrDataList->Select(slot);
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdTraceList);
}
