// The texts of an event table for one trace: two title lines and, per event entry, a row line
// and a comment. The event list, the section-IOR window, the printed event tables and the
// event-list CSV file all take their cells from here, so they line up the same way.
#pragma once

#include <cstddef>
#include <cstdint>

class ZeltoOtdrData;

// What one list position shows; the values are those of the settings' column order.
enum EventListColumn : int32_t {
  EventColumnNumber = 0,
  EventColumnDistance = 1,
  EventColumnSpliceLoss = 2,
  EventColumnReturnLoss = 3,
  EventColumnCumulativeLoss = 4,
  EventColumnUnitLoss = 5,
  EventColumnType = 6,
  EventColumnIor = 7,
  EventColumnNone = 8,  // the position is left out of every line
};

class DspEventList {
 public:
  static constexpr int32_t kPositionCount = 8;
  static constexpr size_t kTitleSize = 20;      // at most 19 bytes and the NUL
  static constexpr size_t kLineSize = 400;      // title and row buffers of the callers
  static constexpr size_t kCellSize = 64;       // cell buffers of the callers
  static constexpr size_t kCommentSize = 64;    // comment buffers of the callers
  static constexpr int32_t kAlignRight = 1;
  static constexpr int32_t kAlignCentre = 2;

  // order: eight column kinds owned by the caller, or null for the settings' order. The
  // order is read again at every call; titles and widths follow it at the next BuildTitles.
  explicit DspEventList(const int32_t* order);

  // Titles and widths of all positions from the order, the texts and the distance unit.
  void BuildTitles();
  // Both title lines, each into a buffer of kLineSize bytes.
  void GetTitleLines(char* line1, char* line2) const;
  // The row line of event entry index (kLineSize bytes) and its comment (kCommentSize bytes).
  // A null trace means the current trace; without one both texts are empty.
  void GetRowText(char* row, char* comment, int32_t index, const ZeltoOtdrData* trace);
  // The text of one cell (kCellSize bytes) and the event's comment (kCommentSize bytes).
  // Returns comment, or null (nothing written) when the trace is null and none is current.
  char* CSVGetDataStr(char* cell, char* comment, int32_t index, int32_t position, const ZeltoOtdrData* trace);

  // The kind shown at a position (EventColumnNone for a position or stored kind outside the table).
  int32_t KindAt(int32_t position) const;
  int32_t Width(int32_t position) const;

 private:
  const int32_t* Order() const;

  char title1_[kPositionCount][kTitleSize] = {};
  char title2_[kPositionCount][kTitleSize] = {};
  int32_t width_[kPositionCount] = {};
  const int32_t* order_ = nullptr;
  int32_t align_[kPositionCount] = {};
};
