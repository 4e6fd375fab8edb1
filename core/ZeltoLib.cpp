// ZeltoLib: construction, message boxes, help, versions, paths and the update broadcast.
#include "core/ZeltoLib.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/PaintGuard.h"
#include "core/TraceFiles.h"
#include "platform/Cursor.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/gdi/ScreenMetrics.h"
#include "trace/OtdrDataList.h"

namespace {

constexpr int32_t kCaptionText = 133;
constexpr int32_t kDriveNotReadyText = 141;
// The short and the full version are separate constants, so a new version number has to be entered
// in both.
const char kVersion[] = "2.55";
const char kFullVersion[] = "2.55.01";
const char kReportHelpName[] = "REPORT";
const char kHelpExtension[] = ".HLP";
const char kIniExtension[] = ".INI";

// Copies text into a new buffer of size bytes, cut at a whole character.
void CopyCut(char* to, size_t size, const char* text) {
  // The buffer needs at least one byte for the terminator, and a null text gives an empty string.
  // Two double-byte characters into 4 bytes: the first fits (2 + 1), the second would need 5
  // bytes, so the copy stops after 2 bytes rather than splitting it.
  size_t n = 0;
  if (text) {
    const size_t len = std::strlen(text);
    while (n < len && n + 1 < size) {
      // A lead byte at the very end of the text has no partner and counts as one byte, so n cannot
      // pass len.
      const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[n])) && n + 1 < len ? 2 : 1;
      if (n + step + 1 > size) break;
      n += step;
    }
    std::memcpy(to, text, n);
  }
  to[n] = 0;
}

// "a" "/" "b" "c" into out, or "" when it does not fit.
void JoinInto(char* out, size_t size, const char* dir, const char* name, const char* ext) {
  // snprintf returns the length the whole path would have, so a result of size or more means it
  // was cut. A cut path could name another file, hence the empty string. None of the inputs may
  // lie in out.
  const int n = std::snprintf(out, size, "%s/%s%s", dir, name, ext);
  if (n < 0 || static_cast<size_t>(n) >= size) out[0] = 0;
}

}  // namespace

// Indexed by help topic. Topics 0 to 3 hold 0 because ShowHelp handles them without a context
// number. Numbers may repeat between the two sections since each belongs to its own help file:
// topics 4 and 55 both hold 10000, the first for the program's file, the second for the report's.
const int32_t HelpContextTable[kHelpTopicCount] = {
    0,     0,     0,     0,                                              // 0-3
    10000, 10040, 10024, 10041, 10043, 10030, 10029, 10026,              // 4-11
    10112, 10113, 10111, 10110, 10109, 10108, 10107, 10106,              // 12-19
    10045, 10046, 10052, 10051, 10050, 10049, 10048, 10047,              // 20-27
    10053, 10054, 10055, 10060, 10059, 10058, 10057, 10056,              // 28-35
    10061, 10062, 10065, 10066, 10068, 10069, 10070, 10071,              // 36-43
    10072, 10073, 10074, 10063, 10067, 10076, 10078, 10079,              // 44-51
    10080, 10081, 10082,                                                 // 52-54
    10000, 10002, 10013, 10027, 10038, 10039, 10040, 10041,              // 55-62, report file
    10042, 10044, 10045, 10046, 10047, 10048, 10067, 10052,              // 63-70
    10053, 10054, 10049, 10050, 10055, 10056, 10057, 10066,              // 71-78
    10059, 10060, 10061, 10062, 10063, 10064, 10068, 10069,              // 79-86
    10070, 10071, 10072,                                                 // 87-89
};

// A directory exactly as long as the buffer counts as too long, since the terminator needs a byte:
// 16 characters into 16 bytes give ".".
void ComputeProgramDirectory(char* out, size_t size) {
  if (!out || size == 0) return;
  const std::string dir = platform::ProgramDirectory();
  // A directory we cannot name, or one too long for the buffer, is never cut short: a cut
  // path would name some other directory.
  const char* text = dir.empty() || dir.size() >= size ? "." : dir.c_str();
  std::snprintf(out, size, "%s", text);
}

namespace {
// The wait cursor lasts as long as this object holds a value.
std::optional<platform::WaitCursor> g_waitCursor;
}

// Calls are not counted: after two begins, a single end already removes the wait cursor. An end
// without a begin does nothing.
void BeginWaitCursor() {
  if (!g_waitCursor) g_waitCursor.emplace();
}

void EndWaitCursor() { g_waitCursor.reset(); }

platform::Point CenteredWindowOrigin(int32_t width, int32_t height) {
  const platform::ScreenMetrics screen = platform::GetScreenMetrics();
  const int32_t top = (screen.heightPixels - height) / 2;
  // Only the top is held at 0, which keeps the upper edge of a tall window on the screen: height
  // 1200 on 1080 pixels gives -60, so 0. A window wider than the screen still gets a negative left
  // and hangs over both sides equally.
  return platform::Point{(screen.widthPixels - width) / 2, top < 0 ? 0 : top};
}

void CenterWindowOnScreen(platform::Window& window) {
  const platform::Rect outer = window.GetWindowRect();
  platform::Point at = CenteredWindowOrigin(outer.right - outer.left, outer.bottom - outer.top);
  // A child window is placed in its parent's client coordinates.
  platform::Window* parent = window.Parent();
  // A popup may have a parent too, but it is placed in screen coordinates, so its point stays
  // unconverted.
  if (parent && !(window.Style() & platform::kWsPopup)) at = parent->ScreenToClient(at);
  // The flags make the call a pure move: the zero size and the Top order are ignored, and the
  // window is not activated.
  window.SetWindowPos(platform::ZOrder::Top, at.x, at.y, 0, 0,
                      platform::kSwpNoSize | platform::kSwpNoZOrder | platform::kSwpNoActivate);
}

ZeltoLib::ZeltoLib() = default;
ZeltoLib::~ZeltoLib() = default;

int32_t ZeltoLib::ResourceIdOf(int32_t kind) const {
  const ZeltoAppData* s = Settings();
  return ZeltoString::ResourceIdOf(kind, s ? s->ApplicationType : 0);
}

// One buffer serves every caller, so a returned text lasts only until the next use. The fallback,
// for when the global object has no buffer to give, has the same size, so callers can rely on
// kScratchBufferSize either way.
char* ZeltoLib::Scratch() {
  if (gGlobalObject && gGlobalObject->GetScratchBuffer()) return gGlobalObject->GetScratchBuffer();
  if (!ownScratch_) ownScratch_ = std::make_unique<char[]>(GlobalObject::kScratchBufferSize);
  return ownScratch_.get();
}

const char* ZeltoLib::ProgramDirectory() const {
  return gGlobalObject ? gGlobalObject->GetProgramDirectory() : ".";
}

// Null while no settings object exists; callers here then fall back to application type 0.
const ZeltoAppData* ZeltoLib::Settings() const { return gAppData; }

// ---- Message boxes

int32_t ZeltoLib::ShowMessage(const char* text, uint32_t style) { return ShowMessageOwned(gFrameWindow, text, style); }

int32_t ZeltoLib::ShowMessageOwned(const platform::Window* owner, const char* text, uint32_t style) {
  return platform::ShowMessageBox(owner, text ? text : "", GetText(kCaptionText), style);
}

int32_t ZeltoLib::ShowMessageDialog(const char* text, int32_t helpTopic, uint32_t buttonMask) {
  return ShowMessageDialogOwned(gFrameWindow, text, helpTopic, buttonMask);
}

int32_t ZeltoLib::ShowMessageDialogOwned(const platform::Window* owner, const char* text, int32_t helpTopic,
                                         uint32_t buttonMask) {
  // Caption and message are copied into the request's fixed buffers and may be cut there. The
  // plain box used without a runner shows the same cut message, offers Cancel only if the mask
  // asks for it and has no use for the help topic.
  MessageDlgRequest request;
  CopyCut(request.Caption, sizeof request.Caption, GetText(kCaptionText));
  CopyCut(request.Message, sizeof request.Message, text);
  request.HelpTopic = helpTopic;
  request.ButtonMask = buttonMask;
  if (dialogRunner_) return dialogRunner_->RunMessageDialog(owner, request);
  const uint32_t style = (buttonMask & kMessageDlgCancel) ? platform::kMbOkCancel : platform::kMbOk;
  return platform::ShowMessageBox(owner, request.Message, request.Caption, style);
}

// Returns the previous runner so that a caller can put it back. Nothing is deleted here: a runner
// must stay alive until it is replaced.
MessageDialogRunner* ZeltoLib::SetMessageDialogRunner(MessageDialogRunner* runner) {
  MessageDialogRunner* old = dialogRunner_;
  dialogRunner_ = runner;
  return old;
}

void ZeltoLib::ShowMessageOnce(const char* text) {
  if (!messageOncePending_) return;
  // Lowered before the box opens, because a modal box keeps dispatching messages and a handler run
  // meanwhile could call this again and stack a second box.
  messageOncePending_ = false;
  if (!PaintGuard::IsPainting()) {
    ShowMessage(text, platform::kMbOk);
    return;
  }
  // No modal box inside a paint or a printed page: the box waits for the paint to end. The
  // services object outlives every paint.
  PaintGuard::RunWhenNotPainting([this, message = std::string(text ? text : "")] {
    // Uses the captured copy, since the caller's text may be gone by the time the paint ends.
    ShowMessage(message.c_str(), platform::kMbOk);
  });
}

int32_t ZeltoLib::CheckDriveReady(const char* directory, const platform::Window* owner) {
  std::vector<std::string> names;
  const char* dir = directory && *directory ? directory : ".";
  // The listing serves purely as a probe; the names are not used. Each Retry probes again, and any
  // other answer gives up with 0. A directory without subfolders is no failure as long as the
  // listing itself succeeds.
  while (!platform::ListDirectory(dir, "*", platform::ListKind::Directories, names)) {
    const int32_t answer =
        ShowMessageOwned(owner, GetText(kDriveNotReadyText), platform::kMbRetryCancel | platform::kMbIconError);
    if (answer != platform::kIdRetry) return 0;
  }
  return 1;
}

// ---- Help

bool ZeltoLib::ShowHelp(const platform::Window* window, int32_t topic) {
  // Also protects the table lookups below from a bad index.
  if (topic < 0 || topic >= kHelpTopicCount) return false;
  platform::HelpService& help = platform::Help();
  // Each path is copied out of the scratch buffer before the next one is built there.
  const std::string programFile = GetHelpFilePath(0);
  switch (topic) {
    case 0:
    case 3:
      return help.ShowContents(window, programFile.c_str());
    case 1: {
      // Both quits run before their results are combined; calling them inside the || would skip
      // the report file whenever the first succeeded.
      const bool quitProgram = help.Quit(window, programFile.c_str());
      const std::string reportFile = GetHelpFilePath(1);
      const bool quitReport = help.Quit(window, reportFile.c_str());
      return quitProgram || quitReport;
    }
    case 2:
      return help.ShowHelpOnHelp(window, programFile.c_str());
    default:
      break;
  }
  if (topic < kFirstReportHelpTopic) return help.ShowContext(window, programFile.c_str(), HelpContextTable[topic]);
  const std::string reportFile = GetHelpFilePath(1);
  return help.ShowContext(window, reportFile.c_str(), HelpContextTable[topic]);
}

// ---- Versions and names

const char* ZeltoLib::GetVersionText() {
  // Built on the first call and kept, so the pointer stays valid for the life of this object,
  // unlike texts in the scratch buffer.
  if (!versionText_) {
    versionText_ = std::make_unique<char[]>(kVersionTextSize);
    std::snprintf(versionText_.get(), kVersionTextSize, "%s", kVersion);
  }
  return versionText_.get();
}

const char* ZeltoLib::GetFullVersionText() {
  if (!fullVersionText_) {
    fullVersionText_ = std::make_unique<char[]>(kVersionTextSize);
    std::snprintf(fullVersionText_.get(), kVersionTextSize, "%s", kFullVersion);
  }
  return fullVersionText_.get();
}

// The name also forms the INI and help file names. An application type without a row gives an
// empty name, not null.
const char* ZeltoLib::GetApplicationName() const {
  const ZeltoAppData* s = Settings();
  const char* name = KeywordTextById(::GetKeywordTable(KwProductName), s ? s->ApplicationType : 0);
  return name ? name : "";
}

// ---- Paths

const char* ZeltoLib::GetIniFilePath() {
  // The path is fixed at the first call; a later change of application type does not alter it. A
  // path that does not fit is kept as an empty string.
  if (!iniPath_) {
    iniPath_ = std::make_unique<char[]>(kIniPathSize);
    JoinInto(iniPath_.get(), kIniPathSize, ProgramDirectory(), GetApplicationName(), kIniExtension);
  }
  return iniPath_.get();
}

// Built anew in the scratch buffer on each call, so the result must be copied before anything else
// uses that buffer.
const char* ZeltoLib::GetHelpFilePath(int32_t which) {
  char* out = Scratch();
  if (which == 0) {
    JoinInto(out, GlobalObject::kScratchBufferSize, ProgramDirectory(), GetApplicationName(), kHelpExtension);
  } else if (which == 1) {
    JoinInto(out, GlobalObject::kScratchBufferSize, ProgramDirectory(), kReportHelpName, kHelpExtension);
  }
  return out;
}

const char* ZeltoLib::MakePath(const char* directory, const char* name, int32_t fileType) {
  // The path is completed in its own string before the scratch buffer is written, so directory or
  // name may themselves point into that buffer.
  std::string path = JoinTracePath(directory, name, fileType);
  char* out = Scratch();
  // A path that leaves no room for its terminator becomes empty instead of being cut.
  if (path.size() >= GlobalObject::kScratchBufferSize) path.clear();
  std::memcpy(out, path.c_str(), path.size() + 1);
  return out;
}

// ---- Trace items

int32_t ZeltoLib::AppendTraceMenuItems(platform::Menu& menu, TraceItemPictures& pictures) {
  // Cleared before the early return, so no picture of an earlier menu remains when there is no
  // trace list.
  for (platform::Bitmap& p : pictures) p = platform::Bitmap();
  if (!gOtdrDataList || !gAppData) return 0;
  return ::AppendTraceMenuItems(menu, pictures, *gOtdrDataList, *gAppData);
}

// ---- Update broadcast

void ZeltoLib::BroadcastUpdate(int32_t code) {
  // The reference is read again for each receiver: an earlier receiver (or a nested
  // broadcast) may have closed a later one.
  for (int32_t kind = 0; kind < ReceiverBroadcastCount; ++kind) {
    // A receiver that broadcasts from UpdateView starts a full nested round that includes itself:
    // if kind 5 does so, kinds 0 to 7 get the nested code before the outer round goes on with 6
    // and 7. Such a broadcast therefore needs a condition that ends it, or the calls recurse
    // without end.
    if (UpdateReceiver* r = GetUpdateReceiver(kind)) r->UpdateView(code);
  }
}
