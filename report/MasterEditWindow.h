// The master set-up windows of a report: an MDI child along the bottom of the MDI client whose
// pages edit the global report's master directly. MasterSetupWindow is what every master window
// shares (its frame, the close command it hands back to the report controller when it goes, the
// report's analysis set-up); MasterEditWindow is the Reference Distance window with the event
// tables of both test sites and the master check.
#pragma once

#include <cstdint>

#include "platform/MdiChild.h"
#include "report/ReportFlowHost.h"

class MakeMasterWindow;
class CheckMasterWindow;
struct FileDialogRequest;
class ReportData;

// How a master window is left (the value ReportFlow::PostCommand gets).
enum MasterCloseCommand : int32_t {
  MasterCloseEnd = 0,
  MasterCloseCalculate = 1,
  MasterCloseSwitchMethod = 4,
};

class MasterSetupWindow : public platform::MdiChild, public ReportMasterWindow {
 public:
  // receiverKind: the update-receiver slot the open window is named by.
  MasterSetupWindow(platform::MdiClient& client, const char* caption, int32_t receiverKind);
  // Broadcasts that the master window closed, then hands the close command to the controller.
  ~MasterSetupWindow() override;

  int32_t GetCloseCommand() const { return closeCommand_; }
  // Sets the close command and asks the window to close (once the current handler returned).
  void CloseWith(int32_t command);
  // A window that never opened hands nothing back: the caller ends the report itself.
  void Abandon() { handBack_ = false; }
  int32_t CellWidth() const { return cw_; }
  int32_t CellHeight() const { return ch_; }

  void SetupWindow() override;
  void CleanupWindow() override;

  // The open dialog of a master file over owner: the label-open one or the plain one as the
  // report last chose, switching on the user's request. 1 when a file was chosen.
  static int32_t RunMasterOpenDialog(platform::Window& owner, FileDialogRequest& request);

 protected:
  // The report's analysis settings in their dialog over this window; on OK the values that
  // differ are written back. 0 Cancel, 1 OK with nothing changed, 2 OK and changed.
  int32_t RunAnalysisSetup();
  // The question before switching the method (texts first and second): OK closes the window
  // with the switch command. 1 when it closes.
  int32_t AskSwitchMethod(int32_t first, int32_t second);

  int32_t closeCommand_ = MasterCloseEnd;
  int32_t cw_ = 8;
  int32_t ch_ = 16;

 private:
  int32_t receiverKind_;
  bool handBack_ = true;
};

// Page numbers.
enum MasterEditPage : int32_t { MasterPageSite1 = 1, MasterPageSite2 = 2, MasterPageCheck = 3 };

class MasterEditWindow final : public MasterSetupWindow {
 public:
  MasterEditWindow(platform::MdiClient& client, const char* caption);
  ~MasterEditWindow() override;

  // The command routine of the pages' buttons.
  enum Code : int32_t {
    CmdEnableNext = 0,
    CmdLoadMaster = 3,
    CmdSaveMaster = 4,
    CmdCondition = 5,
    CmdNext = 6,
    CmdCancel = 7,
    CmdHelp = 8,
    CmdMarker = 9,
  };
  void DoCommand(int32_t code);
  void ShowPage(int32_t page);
  int32_t GetPage() const { return page_; }
  void EnableNext() { DoCommand(CmdEnableNext); }

  // The tab strip the site pages draw at their top and hand their clicks to.
  void PaintTabs(platform::Dc& dc, int32_t page);
  void ClickTabs(const platform::Point& p);

  // The master event the check page marks; -1 none.
  int32_t GetHighlighted() const { return highlighted_; }
  void SetHighlighted(int32_t event) { highlighted_ = event; }

  MakeMasterWindow& SitePage(int32_t site) { return site == 2 ? *site2_ : *site1_; }
  CheckMasterWindow& CheckPage() { return *check_; }
  // The columns a page shows at once, from this window's width.
  int32_t VisibleColumns() const;
  // The size the window was made with; the pages take it.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The master file as the user picked it: read into the report, the tables reloaded; 1 read.
  int32_t ReadMasterFile(const char* path);

  void UpdateView(int32_t code) override;
  int32_t HasTraces() override;
  void ReanalyseTraces() override;
  void SetupWindow() override;

 private:
  void LoadMaster();
  void SaveMaster();
  void Condition();
  // The order check of the distances; 1 when they ascend on every site.
  int32_t CheckOrder();

  MakeMasterWindow* site1_ = nullptr;
  MakeMasterWindow* site2_ = nullptr;
  CheckMasterWindow* check_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t highlighted_ = -1;
  int32_t page_ = MasterPageSite1;
};

// The open Reference Distance window, or null.
MasterEditWindow* OpenMasterEditWindow();
// Creates and shows it over the MDI client on the global report; 1 when open.
int32_t CreateMasterEditWindow(platform::MdiClient& client);
