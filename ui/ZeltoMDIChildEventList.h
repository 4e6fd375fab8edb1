// The event list: an MDI child with the current trace's events as a table under two title
// lines, one line per event and a further line for an event's comment. Selecting a line makes
// its event current; the current event chosen elsewhere is selected here. While a total-table
// master is set up by marker editing, a right click on a line sets the connection type of the
// master event of that line. At most one exists; it receives the update broadcast.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/UpdateBroadcast.h"
#include "platform/MdiChild.h"

class DspEventList;
class ReportData;
class ZeltoOtdrData;
class ZeltoTListBox;
namespace platform {
class Dc;
class ListBox;
}  // namespace platform

inline constexpr int32_t kEventListBoxId = 200;

// The rows of an event list: for each line the event it shows (a comment line its event's),
// and for each event the line of its main row (-1: not listed). Start events are never listed.
struct EventListRows {
  std::vector<int32_t> EventOfLine;
  std::vector<int32_t> LineOfEvent;
  int32_t EventAt(int32_t line) const;
  int32_t LineOf(int32_t event) const;
};

// Empties the list and fills it with a line per listed event of trace (null: none), and with
// comments a line "      comment" under each event that has one.
EventListRows FillEventLines(platform::ListBox& list, DspEventList& texts, const ZeltoOtdrData* trace,
                             bool comments);
// Selects the line of the trace's current event unless the selected line already shows it.
void SelectCurrentEventLine(platform::ListBox& list, const EventListRows& rows, const ZeltoOtdrData* trace);
// The two title lines at 0, 0 and 0, lineHeight, black on the window's colour, font kind 2.
void DrawEventListTitles(platform::Dc& dc, const DspEventList& texts, platform::Colour back, int32_t lineHeight);

// What a line of the list stands for in the master being edited by markers: the site's REF
// entry or a master event.
struct MasterLineTarget {
  bool Valid = false;
  int32_t Site = 0;
  bool Ref = false;
  int32_t Event = -1;  // the master event when not Ref
};
// Whether the connection-type menu may open: a total-table report whose master is edited by
// markers, running, with a line selected that is not the last one.
bool MasterPopupAllowed(int32_t reportMode, int32_t masterMethod, int32_t reportRunning, int32_t selectedLine,
                        int32_t lineCount);
// The target of a line (by its position, comment lines counted) for the site being edited.
MasterLineTarget MasterTargetOfLine(const ReportData& report, int32_t line);
// The item (0..3) that shows the target's connector and used flags; -1 when they hold other values.
int32_t MasterCheckedItem(const ReportData& report, const MasterLineTarget& target);
// Stores item 0..3 as the target's connector and used flags.
void SetMasterType(ReportData& report, const MasterLineTarget& target, int32_t item);

class ZeltoMDIChildEventList : public platform::MdiChild, public UpdateReceiver {
 public:
  ZeltoMDIChildEventList(platform::MdiClient& client, const char* caption);
  ~ZeltoMDIChildEventList() override;

  // The open event list, or null.
  static ZeltoMDIChildEventList* Open();

  void UpdateView(int32_t code) override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  ZeltoTListBox& List() const { return *list_; }
  const EventListRows& Rows() const { return rows_; }

 protected:
  void SetupWindow() override;
  void CleanupWindow() override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;

 private:
  void Fill();
  void SelectCurrentEvent();
  void SelectionChanged();
  void ShowMasterPopup();
  void SetMasterEventType(int32_t item);
  void TakeFont();

  ZeltoTListBox* list_ = nullptr;
  int32_t cw_ = 8;
  int32_t ch_ = 16;
  std::unique_ptr<DspEventList> texts_;
  EventListRows rows_;
  MasterLineTarget popupTarget_;
};
