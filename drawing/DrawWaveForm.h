// The page drawer: one trace drawn as a graph on any device context (printer page, preview,
// memory bitmap). Two kinds of output share one wave-area routine, DrawWave: the print-layout
// graph of 80 by 22 character cells with its scale texts and state marks (DrawTraceGraph), and
// the trace cells of the waveform report pages and BMP files, a wave area surrounded by the
// measurement conditions in one of three layouts (DrawWaveFormCells.cpp).
//
// Everything is drawn in black on a transparent background, so white paper or a white bitmap
// shows through. The drawer reads the trace, the settings and the report model; it changes
// only the scroll origins of the other traces of a multi-trace graph and, in the cell layouts,
// the trace it prepares. Pens, brushes, fonts, colours, modes and the clip of the caller's
// device context are as they were when a call returns.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Dc;
}
class DspWave;
class ZeltoOtdrData;

// What DrawWave labels along the trace.
enum EventMarkKind : int32_t {
  EventMarkNone = 0,
  EventMarkOwn = 1,     // the trace's own events
  EventMarkMaster = 2,  // the events of the report master
};

class DrawWaveForm {
 public:
  static constexpr int32_t kGraphColumns = 80;
  static constexpr int32_t kGraphRows = 22;
  static constexpr int32_t kFileNameSize = 2049;

  DrawWaveForm();
  virtual ~DrawWaveForm();
  DrawWaveForm(const DrawWaveForm&) = delete;
  DrawWaveForm& operator=(const DrawWaveForm&) = delete;

  // The print-layout graph in rect (80 x 22 cells). No file name: the current trace of the
  // trace list; a file name: that file loaded into a record of its own (and no other traces).
  // allTraces 1 draws the other loaded traces too. 1 when a trace was drawn, 0 for the empty
  // frame.
  int32_t DrawTraceGraph(platform::Dc& dc, const platform::Rect& rect, const char* fileName, int32_t allTraces);
  // The wave area: frame and grid, the traces clipped to rect, cursor, markers, slope fit, REF
  // and the event labels of kind (EventMarkKind). markers 1 adds markers and slope fit;
  // allTraces 1 the other loaded traces, scaled to this one; fullRange 1 the whole trace
  // without inner grid lines.
  void DrawWave(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect, int32_t kind, int32_t markers,
                int32_t allTraces, int32_t fullRange);

  // The trace cells. direction 0 test site 1, 1 test site 2; fileName null: the current trace;
  // masterEvents 1 labels the report master's events; eventNumber > 0 makes a per-event cell
  // of the waveform report (-1 a whole-trace cell). The grid is fitted into rect from its
  // top-left corner.
  void DrawNormalImage(int32_t direction, platform::Dc& dc, const platform::Rect& rect, const char* fileName,
                       int32_t masterEvents, int32_t eventNumber);
  void DrawKX4340Image(int32_t direction, platform::Dc& dc, const platform::Rect& rect, const char* fileName,
                       int32_t masterEvents, int32_t eventNumber);
  void DrawKX5850Image(int32_t direction, platform::Dc& dc, const platform::Rect& rect, const char* fileName,
                       int32_t masterEvents, int32_t eventNumber);

  // The marks of the wave area. All but DrawGrid draw through the current wave and draw
  // nothing while there is none.
  void DrawGrid(platform::Dc& dc, const platform::Rect& rect, int32_t noGrid);
  void DrawEventMarks(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect);
  void DrawMasterEvents(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect);
  void DrawCursor(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect);
  void DrawGhostCursor(platform::Dc& dc, const platform::Rect& rect);
  void DrawSlopeFit(platform::Dc& dc, const platform::Rect& rect);
  void DrawMarkers(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect);
  void DrawReference(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect);

  // Set by each drawing call from the rectangle it is given (device units).
  int32_t CharWidth = 0;
  int32_t CharHeight = 0;
  // The cell font of the running call.
  platform::FontSpec Font;
  // Exists only while DrawWave draws one of the other traces.
  std::unique_ptr<DspWave> OtherWave;
  // Exists only while DrawWave runs or a layout draws the mask strip.
  std::unique_ptr<DspWave> CurrentWave;
  // The path of the file the last drawing call loaded.
  char FileName[kFileNameSize] = {};

 private:
  struct CellLayout;
  void DrawCell(const CellLayout& layout, int32_t direction, platform::Dc& dc, const platform::Rect& rect,
                const char* fileName, int32_t masterEvents, int32_t eventNumber);
  void DrawMaskStrip(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& wave);
  // Loads fileName into a new record and keeps its name; null when it does not load.
  std::unique_ptr<ZeltoOtdrData> LoadTrace(const char* fileName);
};

// An empty frame: the outline of rect in a solid black 1-pixel pen.
void DrawEmptyFrame(platform::Dc& dc, const platform::Rect& rect);

// Keeps what a drawing call changes on the caller's device context and gives it back when it
// goes: pen, brush, font, text colour, background mode, text alignment and the clip.
class DcStateKeeper {
 public:
  explicit DcStateKeeper(platform::Dc& dc);
  ~DcStateKeeper();
  DcStateKeeper(const DcStateKeeper&) = delete;
  DcStateKeeper& operator=(const DcStateKeeper&) = delete;
  // Puts the clip back to what the caller had (also done at the end).
  void RestoreClip();
  // r within the caller's clip.
  platform::Rect WithinCallerClip(const platform::Rect& r) const;

 private:
  platform::Dc& dc_;
  platform::Pen pen_;
  platform::Brush brush_;
  platform::FontSpec font_;
  platform::Colour textColour_;
  platform::BackMode backMode_;
  uint32_t align_;
  platform::Rect clip_;
  bool unclipped_;
};
