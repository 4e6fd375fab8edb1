// The both-ends view: one fibre measured from both of its ends. Trace A (site 1) and trace B
// (site 2) come in as slots 0 and 1 of the trace list; the user sets the fibre length (A's far
// end), sees B reversed against A in the trace view and composes both into one both-ends trace.
// While it is open the window owns A, B and the composite and the trace list owns nothing.
// At most one exists; it receives the update broadcast.
#pragma once

#include <cstdint>

#include "core/UpdateBroadcast.h"
#include "platform/MdiChild.h"

class ZeltoOtdrData;
class ZeltoTButton;
class ZeltoTEdit;
namespace platform {
class MdiClient;
}  // namespace platform

// Control ids.
inline constexpr int32_t kBothEndsEdit = 100;
inline constexpr int32_t kBothEndsLengthOk = 200;
inline constexpr int32_t kBothEndsLengthCancel = 201;
inline constexpr int32_t kBothEndsCompose = 202;
inline constexpr int32_t kBothEndsShowPair = 203;
inline constexpr int32_t kBothEndsNormalMode = 204;
inline constexpr int32_t kBothEndsHelp = 205;

class ZeltoMDIChildBothEnds : public platform::MdiChild, public UpdateReceiver {
 public:
  // Closes the marker view, turns event editing on and takes the list's ownership; the traces
  // are taken from slots 0 and 1 when the window is created.
  explicit ZeltoMDIChildBothEnds(platform::MdiClient& client, const char* title = nullptr);
  // Gives the list its records' ownership back (emptied), restores event editing and the
  // marker view as they were, leaves the two-trace mode and deletes A, B and the composite.
  ~ZeltoMDIChildBothEnds() override;

  // The open both-ends view, or null.
  static ZeltoMDIChildBothEnds* Open();

  // Drops the records held and takes slots 0 (A) and 1 (B) of the trace list again.
  void TakeTraces();
  void UpdateView(int32_t code) override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;

  // State for the window's tests.
  int32_t Length() const { return length_; }
  int32_t PreviousLength() const { return previousLength_; }
  bool CompositeShown() const { return compositeShown_ != 0; }
  ZeltoOtdrData* TraceA() const { return traceA_; }
  ZeltoOtdrData* TraceB() const { return traceB_; }
  ZeltoOtdrData* Composite() const { return composite_; }
  ZeltoTEdit* LengthEdit() const { return edit_; }
  // 200..205; null for any other id.
  ZeltoTButton* Button(int32_t id) const;

 protected:
  void SetupWindow() override;
  void CleanupWindow() override;
  bool EvCommand(int32_t id) override;

 private:
  void SetCaptions();
  void Refresh();
  void ShowLength();
  void UpdateButtons();
  void EditCommand();
  void ButtonCommand(int32_t id);
  void ApplyTypedLength();
  void SetLengthFromCursor();
  void UndoLength();
  void StartComposite();
  void ShowPair();
  void ShowComposite();
  // Deletes the records held but the two given, taking any still in the list out of it.
  void DropTraces(const ZeltoOtdrData* keepA, const ZeltoOtdrData* keepB);
  // The focus to the next (step 1) or previous (-1) enabled member of the Tab ring.
  void MoveFocus(int32_t fromId, int32_t step);
  platform::Window* RingMember(int32_t id) const;
  void InvalidateCells(bool distance, bool ior);

  ZeltoTEdit* edit_ = nullptr;
  ZeltoTButton* buttons_[6] = {};  // 200, 201, 202, 203, 205, 204
  int32_t refocus_ = 0;
  int32_t length_ = 0;  // 10^-6 km from A's start to the far end; 0 none
  int32_t cellWidth_ = 8;
  int32_t cellHeight_ = 16;
  int32_t buttonHeight_ = 24;
  int32_t buttonWidth_ = 80;
  int32_t editWidth_ = 80;
  int32_t editHeight_ = 24;
  int32_t compositeShown_ = 0;
  int32_t markerViewClosed_ = 0;
  int32_t savedEventEditMode_ = 0;
  int32_t previousLength_ = 0;
  int32_t composedLength_ = 0;
  ZeltoOtdrData* traceA_ = nullptr;
  ZeltoOtdrData* traceB_ = nullptr;
  ZeltoOtdrData* composite_ = nullptr;
  platform::MdiClient* client_ = nullptr;
};

// What the Trace menu's both-ends command does once the pair is in slots 0 and 1: an open view
// takes the new pair, else a new view is made on the client and shown. Returns the view (null
// when it could not be made).
ZeltoMDIChildBothEnds* ShowBothEndsView(platform::MdiClient& client);
