// The MDI client: the area that holds the views, and the program's command dispatcher. Every
// menu and tool-bar command is a row of its response table; it builds the menu bar from the
// current language's texts and opens the files it is handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "platform/MdiClient.h"
#include "platform/ResponseTable.h"

class ZeltoFrame;

class ZeltoMDIClient : public platform::MdiClient, public UpdateReceiver {
 public:
  ZeltoMDIClient();
  ~ZeltoMDIClient() override;

  void SetupWindow() override;
  void CleanupWindow() override;

  // Builds the bar from the current language's texts and puts it on the frame.
  void BuildMenuBar();
  void UpdateView(int32_t code) override;

  // Opens the traces of a list as the open dialogs return it (one full path, or a directory and
  // ";"-separated names), at most ten.
  void OpenFiles(const char* list);
  // The same for paths that are already whole (dropped files, whose names may hold ';').
  void OpenFiles(const std::vector<std::string>& paths);

  void CmExit();

  // ---- The views and the main window's placement (ZeltoMDIClientViews.cpp).
  // kind (ViewKind) 0 the main window, 1..4 the open view of that kind; null for any other.
  platform::Window* GetView(int32_t kind) const;
  // Opens (when closed), places and shows a view, or the main window, by the layout; a view
  // whose layout shows nothing is closed once the running command has returned.
  void ShowView(int32_t kind, const WindowLayout& layout);
  // Closes an open view; opens a closed one normal at its stored place.
  void ToggleView(int32_t kind);
  // Places the main window and the views by the stored layouts, the last active one on top.
  void CmDefaultExecute();
  void CmTraceView();
  // id: 10053 + the slot to make current.
  void CmSelectTrace(int32_t id);

  bool EvCommand(int32_t id) override;
  void EvCommandEnable(platform::CommandEnabler& ce) override;
  static const platform::ResponseTable<ZeltoMDIClient>& Responses();

  ZeltoFrame* Frame() const;
};

// The client while its window exists, else null.
extern ZeltoMDIClient* gMdiClient;
