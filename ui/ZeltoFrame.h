// The main window: an MDI frame with the tool bar of picture buttons along the top, the status
// bar along the bottom and the MDI client between. It has no commands of its own (they reach
// the client); it re-captions itself when the language changes and sets the LSA and TPA
// buttons when the current trace or its approximation changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/UpdateBroadcast.h"
#include "platform/MdiFrame.h"

namespace platform {
class StatusBar;
class ToolBar;
}  // namespace platform

class BalloonHelpWindow;
class ZeltoMDIClient;
class ZeltoTButtonGadget;

class ZeltoFrame : public platform::MdiFrame, public UpdateReceiver {
 public:
  // The class name keeps the program to one running instance.
  static constexpr const char* kClassName = "ZeltoClass";

  // Placed by the stored main-window layout, maximised or minimised as it says.
  ZeltoFrame(const char* caption, int32_t menuResourceId, ZeltoMDIClient& client, bool trackMenuSelection);
  ~ZeltoFrame() override;

  const char* ClassName() const { return kClassName; }

  void SetupWindow() override;
  void CleanupWindow() override;
  // The application decides (its close query asks the windows through CanCloseWindows).
  bool CanClose() override;
  bool CanCloseWindows();

  void UpdateView(int32_t code) override;
  // "<product name> <text 2>" in the current language.
  void UpdateCaption();
  // LSA down while the approximation setting is 0, TPA down otherwise.
  void UpdateApproximationButtons();
  // The FileVersion text of the program's version data ("" without one), cut to size - 1.
  static void GetFileVersion(char* buffer, size_t size);

  // Makes the tool bar (or empties it) and fills it with the buttons in their order.
  void BuildToolBar();
  static void RemoveGadgets(platform::ToolBar& bar);

  platform::ToolBar* GetToolBar() const { return toolBar_; }
  platform::StatusBar* GetStatusBar() const { return statusBar_; }
  BalloonHelpWindow* GetBalloon() const { return balloon_; }
  // The buttons whose state others set; null before the tool bar is built.
  ZeltoTButtonGadget* CursorLinkButton() const { return cursorLink_; }
  ZeltoTButtonGadget* SlopeFitButton() const { return slopeFit_; }
  ZeltoTButtonGadget* SetReferenceButton() const { return setReference_; }
  ZeltoTButtonGadget* LsaButton() const { return lsa_; }
  ZeltoTButtonGadget* TpaButton() const { return tpa_; }

 private:
  ZeltoTButtonGadget* cursorLink_ = nullptr;
  ZeltoTButtonGadget* slopeFit_ = nullptr;
  ZeltoTButtonGadget* setReference_ = nullptr;
  ZeltoTButtonGadget* lsa_ = nullptr;
  ZeltoTButtonGadget* tpa_ = nullptr;
  // Children of the frame, deleted with it.
  BalloonHelpWindow* balloon_ = nullptr;
  platform::ToolBar* toolBar_ = nullptr;
  platform::StatusBar* statusBar_ = nullptr;
};
