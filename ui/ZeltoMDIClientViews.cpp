// ZeltoMDIClient: the view windows and the main window's placement, and the choice of the
// current trace.
#include <memory>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"
#include "platform/gdi/ScreenMetrics.h"
#include "ui/ZeltoMDIChildEventList.h"
#include "ui/ZeltoMDIChildMarkerView.h"
#include "ui/ZeltoMDIChildOverview.h"
#include "ui/ZeltoMDIChildTraceView.h"
#include "ui/ZeltoMDIClient.h"

namespace {

// Icon and caption text of each view, by ViewKind 1..4.
constexpr int32_t kViewIcons[] = {0, 111, 112, 113, 114};
// Entry 0 is only filler so that a kind can index the table directly; a kind outside 1..4 must be
// turned away before the lookup.
constexpr int32_t kViewTitles[] = {0, 3, 5, 16, 17};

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

// A new, not yet created view of a kind 1..4.
platform::MdiChild* MakeView(platform::MdiClient& client, int32_t kind) {
  // The title is looked up before the switch can reject a kind, so the caller has to check the
  // range first, as ShowView does with IsViewKind.
  const char* title = gZeltoLib ? gZeltoLib->GetText(kViewTitles[kind]) : "";
  switch (kind) {
    case ViewTraceView: return new ZeltoMDIChildTraceView(client, title);
    case ViewMarkerView: return new ZeltoMDIChildMarkerView(client, title);
    case ViewOverview: return new ZeltoMDIChildOverview(client, title);
    case ViewEventList: return new ZeltoMDIChildEventList(client, title);
    default: return nullptr;
  }
}

}  // namespace

// Position and size are set for any layout, but the maximized style needs both a maximized layout
// and mayMaximize. If mayMaximize is false, a maximized layout adds no style bit.
void SetViewPlacement(platform::Window& view, int32_t kind, bool mayMaximize) {
  WindowLayout layout;
  if (gZeltoLib) layout = gZeltoLib->GetWindowLayout(kind);
  view.SetPlacement(layout.X, layout.Y, layout.Width, layout.Height);
  if (layout.ShowState == ShowMaximize && mayMaximize) {
    view.SetStyle(view.Style() | platform::kWsMaximize);
  } else if (layout.ShowState == ShowMinimize) {
    view.SetStyle(view.Style() | platform::kWsMinimize);
  }
}

// Until the client window has been created, the result is a default MdiClientArea, so callers must
// cope with that.
MdiClientArea ZeltoMDIClient::ClientArea() {
  if (!gMdiClient || !gMdiClient->IsCreated()) return MdiClientArea{};
  const platform::Rect r = gMdiClient->GetClientRect();
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  return MdiClientArea{r.right - r.left, r.bottom - r.top, m.borderWidth, m.captionHeight};
}

// Views are found through the update receivers, with no pointer kept here. The cast yields null
// when no receiver is registered or when it isn't a window, which ShowView and ToggleView take to
// mean that the view isn't open.
platform::Window* ZeltoMDIClient::GetView(int32_t kind) const {
  if (kind == ViewMainWindow) return Parent();
  if (!IsViewKind(kind)) return nullptr;
  return dynamic_cast<platform::Window*>(GetUpdateReceiver(ReceiverOfView(kind)));
}

// Opens, closes or rearranges one window. ShowNothing closes views only; for the main window it
// falls through to the last branch, which shows it at normal size.
void ZeltoMDIClient::ShowView(int32_t kind, const WindowLayout& layout) {
  platform::Window* window = GetView(kind);
  if (IsViewKind(kind) && layout.ShowState == ShowNothing) {
    if (window) window->PostClose();  // it closes once the command has returned
    return;
  }
  if (kind != ViewMainWindow && !IsViewKind(kind)) return;
  if (!window && IsViewKind(kind)) {
    platform::MdiChild* view = MakeView(*this, kind);
    view->SetIcon(kViewIcons[kind]);
    if (!view->Create()) return;
    window = view;
  }
  if (!window) return;
  const WindowLayout place = gZeltoLib ? gZeltoLib->CheckWindowLayout(kind, layout) : layout;
  // The state is read from the requested layout, while the checked copy supplies just the
  // coordinates. A marker view asked to maximize ends up in the last branch, at its checked normal
  // position.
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

// The stored position is kept but its show state is overridden, so a view stored as maximized
// reopens at normal size.
void ZeltoMDIClient::ToggleView(int32_t kind) {
  WindowLayout layout = StoredLayout(kind);
  layout.ShowState = GetView(kind) ? ShowNothing : ShowNormal;
  ShowView(kind, layout);
}

void ZeltoMDIClient::CmDefaultExecute() {
  // Without application data, -1 matches no kind: the loop then handles every window and the final
  // call is skipped. With 2, the order is main window, 1, 3, 4, then 2.
  const int32_t last = gAppData ? gAppData->CurrentWindow : -1;
  for (int32_t kind = ViewMainWindow; kind <= ViewEventList; ++kind)
    if (kind != last) ShowView(kind, StoredLayout(kind));
  // The view that was active at the end of the last run comes last, on top.
  if (last >= ViewMainWindow && last <= ViewEventList) ShowView(last, StoredLayout(last));
}

void ZeltoMDIClient::CmTraceView() { ToggleView(ViewTraceView); }

// Command ids run consecutively from CmSelectTrace0Id, so that id plus 3 means slot 3. The
// selection is changed before the broadcast so that receivers responding to it find the new trace
// current.
void ZeltoMDIClient::CmSelectTrace(int32_t id) {
  const int32_t slot = id - CmSelectTrace0Id;
  if (!gOtdrDataList || !gOtdrDataList->GetTrace(slot)) return;  // an empty slot: nothing to show
  gOtdrDataList->Select(slot);
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdTraceList);
}
