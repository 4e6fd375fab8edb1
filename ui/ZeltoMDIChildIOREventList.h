// "Setting of Section IOR": a modal pop-up that lists the current trace's events and sets the
// IOR of each section (from an event to the next one). A value reaches the trace as soon as it
// is applied (Enter, Approve); Close keeps the values and tells the views, Cancel puts back
// what the trace had when the window opened. Run it with Execute: 1 after Close, 2 after Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "ui/ZeltoMDIChildEventList.h"  // EventListRows

class DspEventList;
class ZeltoOtdrData;
class ZeltoTButton;
class ZeltoTEdit;
namespace platform {
class ListBox;
class ScrollBar;
class Static;
}  // namespace platform

inline constexpr int32_t kIorListId = 200;
inline constexpr int32_t kIorStaticId = 300;
inline constexpr int32_t kIorEditId = 400;
inline constexpr int32_t kIorApproveId = 500;
inline constexpr int32_t kIorCloseId = 600;
inline constexpr int32_t kIorCancelId = 700;
inline constexpr int32_t kIorHelpId = 800;
inline constexpr int32_t kIorSpinId = 900;
inline constexpr double kLowestIor = 1.0;
inline constexpr double kHighestIor = 1.99999;
inline constexpr double kIorStep = 0.00001;

// An IOR as typed: what "%lf" reads, or NaN when it reads nothing.
double ReadIorText(const std::string& text);
// Held in 1.0 .. 1.99999; not a number becomes 1.0.
double ClampIor(double value);

class ZeltoMDIChildIOREventList : public platform::Window {
 public:
  explicit ZeltoMDIChildIOREventList(platform::Window* parent);
  ~ZeltoMDIChildIOREventList() override;

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;
  // The window manager's close acts as Cancel.
  void EvClose() override;

  platform::ListBox& List() const { return *list_; }
  ZeltoTEdit& IorEdit() const { return *edit_; }
  platform::Static& LabelStatic() const { return *label_; }
  platform::Static& NumberStatic() const { return *number_; }
  ZeltoTButton& ButtonOf(int32_t id) const;
  platform::ScrollBar& SpinBar() const { return *spin_; }
  int32_t SelectedEvent() const { return selectedEvent_; }

 protected:
  void SetupWindow() override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;

 private:
  void Layout();
  void Fill();
  void ShowSelection();
  void SelectionChanged();
  void EditFocusGained();
  void EditFocusLost();
  void EditKey();
  void Approve();
  void CloseKeep();
  void CancelRestore();
  void Help();
  void Spin(int32_t code);
  void SetEditValue(double value);

  bool helpFocus_ = false;
  platform::ListBox* list_ = nullptr;
  platform::Static* label_ = nullptr;
  platform::Static* number_ = nullptr;
  ZeltoTEdit* edit_ = nullptr;
  ZeltoTButton* approve_ = nullptr;
  ZeltoTButton* close_ = nullptr;
  ZeltoTButton* cancel_ = nullptr;
  ZeltoTButton* help_ = nullptr;
  platform::ScrollBar* spin_ = nullptr;
  int32_t w_ = 8, h_ = 16, rowPitch_ = 24;
  int32_t order_[8] = {};
  std::vector<double> savedIors_;
  int32_t savedPerSectionIor_ = 0;
  std::string labelText_;
  std::unique_ptr<DspEventList> texts_;
  EventListRows rows_;
  int32_t selectedLine_ = -1;
  int32_t startOffset_ = 0;
  int32_t selectedEvent_ = 0;
  int32_t lastApproved_ = 0;
  bool apply_ = false;
};
