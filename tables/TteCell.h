// The value cells of the total table as plain rules over a report: which cell a column and
// sub-column of a core is, whether it exists and may be edited, the value and the text it
// shows, whether it fails its limit, and what storing a typed text does. The editor's cell
// pane and the printed table both ask these, so that they show the same table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReportData;

// What a cell of the table holds.
enum TteCellKind : int32_t {
  TteCellNone = -1,        // no cell (the spacer, past the last column, a core past the last)
  TteCellRef1 = 0,         // the REF1 column before the events
  TteCellRef2 = 1,         // the REF2 column after the fibre end (Type B)
  TteCellFiberLength = 2,
  TteCellTotalLoss = 3,
  TteCellEvent = 4,        // the loss or reflection of a master event
};

struct TteCell {
  int32_t Kind = TteCellNone;
  int32_t Core = 0;
  int32_t Column = 0;   // the table column: REF1, the events, END, REF2, the total-loss columns
  int32_t SubKind = 0;  // 0 the loss, 1 the reflection (return loss in A3)
  int32_t Event = 0;    // the master event of an event cell
};

// True for the two-sub-column formats A2 and A3.
bool IsTteTwoSubColumns(const ReportData& r);
// The number of table columns: the events with the fibre end, REF1, REF2 and the total-loss
// columns.
int32_t TteColumnCount(const ReportData& r);

// The cell of a core at a table column and sub-kind (sub-kind 1 only in A2/A3).
TteCell TteCellOf(const ReportData& r, int32_t core, int32_t column, int32_t subKind);
// The cell that sub-column j (0..7) of row i shows on a page that starts at the given table
// column and core.
TteCell TteCellAt(const ReportData& r, int32_t firstColumn, int32_t firstCore, int32_t subColumn, int32_t row);

bool TteCellExists(const TteCell& cell);
bool IsTteCellEditable(const ReportData& r, const TteCell& cell);
// The stored value: 0.001 dB, or 10^-6 km for a fibre length; kNoValue when missing.
int32_t TteCellValue(const ReportData& r, const TteCell& cell);
// A return loss of A3 that was measured only as a bound: it shows after a "<".
bool IsTteCellBound(const ReportData& r, const TteCell& cell);
// 1 when the cell fails its limit: the same rule, limits and values as the page's NG count.
bool IsTteCellNg(const ReportData& r, const TteCell& cell);

// The value without padding as the edit box is loaded with it; kmPerUnit is the current
// distance unit in km (fibre lengths).
std::string TteCellEditText(const ReportData& r, const TteCell& cell, double kmPerUnit);
// What the cell shows: "*" for a cell that cannot be edited, else the padded value text
// ("%8s" for lengths and total losses, "%7s" or "<%7s" for the others).
std::string TteCellShownText(const ReportData& r, const TteCell& cell, double kmPerUnit);

// Stores a typed text into the cell. Nothing happens (0) when the text is what the cell
// already shows, is not one whole finite number (after one leading "<"), or is out of range;
// 1 when a value was stored.
int32_t StoreTteCellText(ReportData& r, const TteCell& cell, const char* text, double kmPerUnit);

// ---- Fibre lengths and total losses from the cores' trace files

// What one trace file of a core gives: its M1-M2 length in 10^-6 km and its total loss in
// 0.001 dB by the table's method; kNoValue where it has none or the file did not load.
struct TteTraceFigures {
  int32_t Length = 0;
  int32_t Loss = 0;
};
// Reads the core's trace file of direction 0 or 1 once.
TteTraceFigures ReadTteTraceFigures(const ReportData& r, int32_t direction, int32_t core);
// The core's result from the figures of its directions (the second only two way): the
// mean of both, truncated; kNoValue when either has none.
int32_t CombineTteFigures(int32_t first, int32_t second, int32_t directions);

// Both directions' figures of every core, each file read once.
struct TteCoreFigures {
  TteTraceFigures Direction[2];
};
std::vector<TteCoreFigures> ReadTteCoreFigures(const ReportData& r);
// Store every core's fibre length and total loss from its figures.
void StoreTteFiberLengths(ReportData& r, const std::vector<TteCoreFigures>& figures);
void StoreTteTotalLosses(ReportData& r, const std::vector<TteCoreFigures>& figures);
