// A small MDI program for the frame tests: a client and an application with command tables,
// a frame with a bar built at run time, a tool bar, a status bar and views.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/MdiChild.h"
#include "platform/MdiClient.h"
#include "platform/MdiFrame.h"
#include "platform/Menu.h"
#include "platform/ResponseTable.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/Window.h"
#include "platform/testing/WindowDriver.h"

class QMdiSubWindow;

namespace mditest {

using platform::CommandEnabler;
using platform::ResponseTable;

// Command ids shaped like the program's.
inline constexpr int32_t kCmNew = 10021;
inline constexpr int32_t kCmSave = 10025;   // enabler greys it unless a trace is "open"
inline constexpr int32_t kCmExit = 10030;
inline constexpr int32_t kCmTraceView = 10041;  // check-only enabler
inline constexpr int32_t kCmSelect0 = 10053;    // picture items, handler given the id
inline constexpr int32_t kCmZoomIn = 10527;     // tool-bar button, enabler on `zoomable`
inline constexpr int32_t kCmLsa = 10538;        // tool-bar button, enabler sets its state
inline constexpr int32_t kCmNoHandler = 10027;  // in the bar, handled by nobody
inline constexpr int32_t kCmViewLocal = 10600;  // handled by the view only
inline constexpr int32_t kCmHelpAbout = 10123;  // the application's
inline constexpr int32_t kCmDefaultExecute = 10050;  // in the View menu's pop-up
// Tool-bar pictures: a dark square on the button face.
inline constexpr int32_t kPictureZoomIn = 10;
inline constexpr int32_t kPictureLsa = 22;
inline constexpr int32_t kPictureSize = 16;

struct Client : platform::MdiClient {
  std::vector<int32_t> ran;
  bool traceOpen = false;
  bool traceViewOpen = false;
  bool zoomable = true;
  bool lsa = false;
  int32_t current = 0;
  std::function<void(int32_t)> onRun;  // called with each command it runs

  void CmNew() { Ran(kCmNew); }
  void CmSave() { Ran(kCmSave); }
  void CmExit() { Ran(kCmExit); }
  void CmTraceView() { Ran(kCmTraceView); }
  void CmSelect(int32_t id) { Ran(id); }
  void CmDefaultExecute() { Ran(kCmDefaultExecute); }
  void Ran(int32_t id) {
    ran.push_back(id);
    if (onRun) onRun(id);
  }
  void CmZoomIn() { Ran(kCmZoomIn); }
  void CmLsa() { Ran(kCmLsa); }
  void CeSave(CommandEnabler& ce) { ce.Enable(traceOpen); }
  void CeTraceView(CommandEnabler& ce) { ce.SetCheck(traceViewOpen); }
  void CeSelect(CommandEnabler& ce) { ce.SetCheck(ce.Id() - kCmSelect0 == current); }
  void CeZoomIn(CommandEnabler& ce) { ce.Enable(zoomable); }
  void CeLsa(CommandEnabler& ce) { ce.SetCheck(lsa); }

  static const ResponseTable<Client>& Responses() {
    static const ResponseTable<Client> table({
        {kCmNew, &Client::CmNew},
        {kCmSave, &Client::CmSave, &Client::CeSave},
        {kCmExit, &Client::CmExit},
        {kCmTraceView, &Client::CmTraceView, &Client::CeTraceView},
        {kCmSelect0, &Client::CmSelect, &Client::CeSelect},
        {kCmSelect0 + 1, &Client::CmSelect, &Client::CeSelect},
        {kCmZoomIn, &Client::CmZoomIn, &Client::CeZoomIn},
        {kCmLsa, &Client::CmLsa, &Client::CeLsa},
        {kCmDefaultExecute, &Client::CmDefaultExecute, &Client::CeSave},
    });
    return table;
  }
  bool EvCommand(int32_t id) override { return Responses().Dispatch(*this, id); }
  void EvCommandEnable(CommandEnabler& ce) override { Responses().Enable(*this, ce); }
};

struct View : platform::MdiChild {
  View(platform::MdiClient& client, const char* caption, bool* destroyed = nullptr)
      : platform::MdiChild(client, caption), destroyed_(destroyed) {}
  // Where the entries go when the view is gone by the time a test reads them.
  std::vector<std::string>* outliving = nullptr;
  ~View() override {
    if (destroyed_) *destroyed_ = true;
  }
  std::vector<std::string> log;
  bool canClose = true;
  void CmLocal() { log.push_back("local"); }
  static const ResponseTable<View>& Responses() {
    static const ResponseTable<View> table({{kCmViewLocal, &View::CmLocal}});
    return table;
  }
  bool EvCommand(int32_t id) override { return Responses().Dispatch(*this, id); }
  void EvCommandEnable(CommandEnabler& ce) override { Responses().Enable(*this, ce); }
  bool CanClose() override {
    Note("CanClose");
    return canClose;
  }
  void CleanupWindow() override {
    Note("Cleanup");
    platform::MdiChild::CleanupWindow();
  }
  void Note(const char* what) {
    log.push_back(what);
    if (outliving) outliving->push_back(what);
  }

 private:
  bool* destroyed_;
};

// A child window inside a view that takes the focus, as a control does.
struct Control : platform::Window {
  explicit Control(platform::Window* parent) : platform::Window(parent) {
    SetStyle(platform::kWsChild | platform::kWsVisible | platform::kWsTabStop);
    SetPlacement(4, 4, 60, 20);
  }
};

// The application's own commands (Help), and every command and enabling the route ends with.
class AppCommands {
 public:
  AppCommands() {
    oldHandler_ = platform::Application::SetCommandHandler([this](int32_t id) {
      if (id != kCmHelpAbout) return false;
      ran.push_back(id);
      return true;
    });
    oldEnabler_ = platform::Application::SetCommandEnabler([](CommandEnabler& ce) {
      if (ce.Id() == kCmHelpAbout) ce.NoteHandler();
    });
  }
  ~AppCommands() {
    platform::Application::SetCommandHandler(oldHandler_);
    platform::Application::SetCommandEnabler(oldEnabler_);
  }
  std::vector<int32_t> ran;

 private:
  platform::Application::CommandHandler oldHandler_;
  platform::Application::CommandEnablerHandler oldEnabler_;
};

// The program: its client, frame with the bar of MakeBar, a tool bar (Zoom In, a separator of
// 6, LSA), a status bar with every indicator, shown on the offscreen screen.
class MdiProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  View* AddView(const char* caption, platform::Rect r, bool* destroyed = nullptr, uint32_t extraStyle = 0);
  static QMdiSubWindow* SubOf(platform::Window& w);
  // A control made in the view and given the focus, as the user's click gives it.
  Control* FocusedControlIn(View& view);

  AppCommands app;
  Client* client = nullptr;
  std::unique_ptr<platform::MdiFrame> frame;
  platform::ToolBar* tools = nullptr;
  platform::StatusBar* status = nullptr;
};

// Where a window's outer rectangle lies in its parent's client area.
platform::Rect InParent(const platform::Window& w);
bool Same(const platform::Rect& a, const platform::Rect& b);
std::string Show(const platform::Rect& r);

// File (New, Save\tCtrl+S greyed at first, a command nobody handles, Exit), View (Trace View,
// a separator, two picture items and the pop-up Default with Execute, enabled like Save), Help
// (About).
std::unique_ptr<platform::Menu> MakeBar(const char* fileTitle = "&File", const char* viewTitle = "&View");

// The picture of a trace item: a solid block in one colour.
platform::Bitmap Block(int32_t width, int32_t height, platform::Colour colour);
// A tool-bar picture: a black 8 x 8 square in the middle of a 16 x 16 face-grey picture.
platform::Bitmap Glyph();

}  // namespace mditest
