#include "ui/ZeltoMDIClient.h"

#include <memory>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "platform/FileDrop.h"
#include "platform/Menu.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"

ZeltoMDIClient* gMdiClient = nullptr;

namespace {

constexpr int32_t kMaxOpenedFiles = 10;

// The menu bar as rows: a pop-up begins with its title and ends with End; items name their
// command and text.
enum class Row { Popup, Item, Separator, End };
struct MenuRow {
  Row row;
  int32_t id;
  int32_t text;
  uint32_t flags;
};
constexpr MenuRow Popup(int32_t text) { return {Row::Popup, 0, text, 0}; }
constexpr MenuRow Item(int32_t id, int32_t text, uint32_t flags = 0) { return {Row::Item, id, text, flags}; }
constexpr MenuRow kSeparator{Row::Separator, 0, 0, 0};
constexpr MenuRow kEnd{Row::End, 0, 0, 0};

constexpr MenuRow kMenuBar[] = {
    Popup(357),  // &File
    Item(CmExitId, 365),
    kEnd,
    Popup(401),  // &Help
    Item(CmHelpContentsId, 402),
    Item(CmHelpUsingId, 403),
    kSeparator,
    Item(CmAboutId, 404),
    kEnd,
};

// Builds the menu of rows from `at` up to the End of its pop-up (or the table's end).
std::unique_ptr<platform::Menu> BuildMenu(const MenuRow* rows, size_t count, size_t& at) {
  auto menu = std::make_unique<platform::Menu>();
  while (at < count) {
    const MenuRow& r = rows[at++];
    switch (r.row) {
      case Row::Popup: {
        auto popup = BuildMenu(rows, count, at);
        menu->AppendPopup(std::move(popup), gZeltoLib->GetText(r.text), r.flags);
        break;
      }
      case Row::Item:
        menu->AppendString(r.id, gZeltoLib->GetText(r.text), r.flags);
        break;
      case Row::Separator:
        menu->AppendSeparator();
        break;
      case Row::End:
        return menu;
    }
  }
  return menu;
}

}  // namespace

ZeltoMDIClient::ZeltoMDIClient() { SetBkgndColour(platform::Colour(0, 0, 0)); }

ZeltoMDIClient::~ZeltoMDIClient() {
  if (gMdiClient == this) gMdiClient = nullptr;
}

ZeltoFrame* ZeltoMDIClient::Frame() const { return dynamic_cast<ZeltoFrame*>(Parent()); }

const platform::ResponseTable<ZeltoMDIClient>& ZeltoMDIClient::Responses() {
  static const platform::ResponseTable<ZeltoMDIClient> table({
      {CmExitId, &ZeltoMDIClient::CmExit},
      {CmTraceViewId, &ZeltoMDIClient::CmTraceView},
      {CmDefaultExecuteId, &ZeltoMDIClient::CmDefaultExecute},
      {CmSelectTrace0Id, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 1, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 2, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 3, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 4, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 5, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 6, &ZeltoMDIClient::CmSelectTrace},
      {CmSelectTrace0Id + 7, &ZeltoMDIClient::CmSelectTrace},
  });
  return table;
}

bool ZeltoMDIClient::EvCommand(int32_t id) { return Responses().Dispatch(*this, id); }

void ZeltoMDIClient::EvCommandEnable(platform::CommandEnabler& ce) { Responses().Enable(*this, ce); }

void ZeltoMDIClient::SetupWindow() {
  platform::MdiClient::SetupWindow();
  // Files dropped on the client are the application's to open, as those dropped on the frame.
  platform::AcceptDroppedFiles(*this, [](const std::vector<platform::DroppedFile>& files) {
    if (gZeltoApp) gZeltoApp->EvDropFiles(files);
  });
  BuildMenuBar();
  if (ZeltoFrame* frame = Frame()) frame->BuildToolBar();
  gMdiClient = this;
  SetUpdateReceiver(ReceiverMdiClient, this);
}

void ZeltoMDIClient::CleanupWindow() {
  if (gMdiClient == this) gMdiClient = nullptr;
  if (GetUpdateReceiver(ReceiverMdiClient) == this) SetUpdateReceiver(ReceiverMdiClient, nullptr);
  platform::MdiClient::CleanupWindow();
}

void ZeltoMDIClient::BuildMenuBar() {
  ZeltoFrame* frame = Frame();
  if (!frame || !gZeltoLib) return;
  size_t at = 0;
  frame->SetMenu(BuildMenu(kMenuBar, sizeof kMenuBar / sizeof kMenuBar[0], at));
}

void ZeltoMDIClient::UpdateView(int32_t) {}

void ZeltoMDIClient::OpenFiles(const char* list) {
  std::vector<PathListEntry> entries(kMaxOpenedFiles);
  const int32_t count = SplitPathList(list, entries.data(), kMaxOpenedFiles);
  std::vector<std::string> paths;
  for (int32_t i = 0; i < count; ++i) paths.emplace_back(entries[i]);
  OpenFiles(paths);
}

void ZeltoMDIClient::OpenFiles(const std::vector<std::string>& paths) {
  BeginWaitCursor();
  const size_t count = paths.size() < kMaxOpenedFiles ? paths.size() : kMaxOpenedFiles;
  for (size_t i = 0; i < count; ++i)
    if (gOtdrDataList) gOtdrDataList->Open(paths[i].c_str(), -1);  // a failure shows its own warning
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdTraceList);
  if (!GetView(ViewTraceView)) CmTraceView();
  EndWaitCursor();
}

void ZeltoMDIClient::CmExit() {
  if (ZeltoFrame* frame = Frame()) frame->CloseWindow();
}

