// The report model: the master, the item file, the measured values, the layout and the
// run settings with the per-core results, and the outcome of the last calculation.
// Editors work on a copy that shares the trace records and per-core arrays with the
// global instance and owns everything else; accepting an edit installs the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "report/ItemFile.h"
#include "report/MasterFile.h"
#include "report/ReportLossData.h"
#include "report/RptDataData.h"
#include "report/RptLayoutData.h"

class ZeltoLib;
class ZeltoOtdrData;
class CalculationServices;
struct CalcJob;

// A page of the total table; page number = RowPage x column pages + ColumnPage.
struct TtePagePosition {
  int32_t ColumnPage = 0;
  int32_t RowPage = 0;
};

// What a column of the total table holds in GetRefColumns: a REF1 column before the events,
// a REF2 column after the fibre end, or both.
enum RefColumnsKind : int32_t { RefColumnsNone = 0, RefColumnsRef1 = 1, RefColumnsRef2 = 2, RefColumnsBoth = 3 };

// What SetEventCellView answers when it placed nothing.
inline constexpr int32_t kNoEventCellView = -1;

enum CalcStatusCode : int32_t {
  CalcStatusOk = 0,
  CalcStatusSiteMismatch = 2,    // two-way: the site reference traces differ in range or resolution
  CalcStatusTooManyEvents = 4,   // Marker Editing: more than 100 merged events for a core
};

// Which steps the calculation of a report mode runs.
enum CalcMethodKind : int32_t {
  CalcMethodReferenceDistance = 0,  // CalculateStep: one core and direction a step
  CalcMethodMarkers = 1,            // CalculateStepByMarkers: one core a step, the master rebuilt
  CalcMethodOwnEvents = 2,          // CalculateStepOwnEvents: waveform pages without event cells
};

// The trace that stopped a Marker Editing calculation: its core, direction and DataFileResult.
struct CalcLoadFailure {
  int32_t Core = -1;
  int32_t Direction = -1;
  int32_t Result = 0;
};

class ReportData : public MasterFile,
                   public ItemFile,
                   public ReportLossData,
                   public RptLayoutData,
                   public RptDataData {
 public:
  // No source: every part at its defaults, with new shared records and arrays. A source:
  // a copy that shares its records and arrays, with its own value table; CalcStatus 0.
  explicit ReportData(const ReportData* source = nullptr);
  ReportData(const ReportData&) = delete;
  ReportData& operator=(const ReportData&) = delete;
  ~ReportData() = default;

  int32_t CalcStatus = CalcStatusOk;
  CalcLoadFailure LoadFailure;

  const char* GetDataFileName(int32_t direction, int32_t coreIndex, char* buffer = nullptr) const {
    return RptDataData::GetDataFileName(direction, coreIndex, buffer);
  }
  void SetDataFileName(int32_t direction, int32_t coreIndex, const char* name) {
    RptDataData::SetDataFileName(direction, coreIndex, name);
  }
  int32_t ReadMasterFile(const char* path) { return MasterFile::Read(path); }
  int32_t WriteMasterFile(const char* path) { return MasterFile::Write(path); }
  const char* GetMasterFilePath(char* buffer = nullptr) const { return MasterFile::GetPath(buffer); }
  void SetMasterFilePath(const char* path) { MasterFile::SetPath(path); }
  const char* GetMasterLabel(char* buffer = nullptr) const { return MasterFileData::GetLabel(buffer); }
  void SetMasterLabel(const char* text) { MasterFileData::SetLabel(text); }
  int32_t ReadItemFile(const char* path) { return ItemFile::Read(path); }
  int32_t WriteItemFile(const char* path) { return ItemFile::Write(path); }
  const char* GetItemFilePath(char* buffer = nullptr) const { return ItemFile::GetPath(buffer); }
  void SetItemFilePath(const char* path) { ItemFile::SetPath(path); }
  const char* GetItemLabel(char* buffer = nullptr) const { return ItemFileData::GetLabel(buffer); }
  void SetItemLabel(const char* text) { ItemFileData::SetLabel(text); }

  // The parts back to their defaults and an empty value table; the two file paths, the
  // shared records and arrays, the core names and the calculation position stay.
  void Reset();
  // 1 when the run settings, the master or the item file are modified; else the layout's flag.
  int32_t IsModified() const;
  void SetModified(int32_t value);

  // ---- Judgement, paging and event names (ReportDataPaging.cpp)

  // 1 for A(3) (loss and return loss), else 0: the row of the limits a value is judged by.
  int32_t GetLimitSet() const { return TableFormat == 2 ? 1 : 0; }
  // A missing value (kNoValue) always passes.
  int32_t IsLossOk(int32_t limitIndex, int32_t value) const;
  int32_t IsReflectionOk(int32_t limitIndex, int32_t value) const;
  int32_t GetColumnsPerPage() const;
  // RefColumnsKind from the layout, the total-table master method and the reference traces.
  int32_t GetRefColumns() const;
  int32_t HasRef1Column() const;
  int32_t HasRef2Column() const;
  // The REF2 column and the total-loss columns after the last event.
  int32_t GetTrailingColumnCount() const;
  int32_t GetColumnPageCount() const;
  // 32 when the limits are printed under every page, else 40.
  int32_t GetCoresPerPage() const;
  // With printing 1 the limits summary page counts too, when it is due.
  int32_t GetTotalTablePageCount(int32_t printing) const;
  int32_t HasLimitsSummaryPage() const;
  TtePagePosition GetPagePosition(int32_t n) const;
  int32_t CountPageNg(int32_t n) const;
  int32_t CountNgOnPage(const TtePagePosition& page) const;
  // Two way: the mean of both directions (direction 1 at the mirrored event), rounded half
  // away from zero; a missing value gives the other one.
  int32_t GetEventValue(int32_t core, int32_t event, int32_t kind) const;
  void SetEventValue(int32_t core, int32_t event, int32_t kind, int32_t value);
  // The event-type code of a master event by the connect display style: force -1 by its
  // flags, 0 as a non-reflective, 1 as a reflective event; 0 for anything else.
  int32_t GetEventTypeIndex(int32_t event, int32_t force) const;
  using RptDataData::GetEventTypeName;
  // Each copies its text into buffer (size bytes) and returns buffer.
  char* GetEventTypeName(int32_t event, int32_t force, char* buffer, size_t size) const;
  char* GetEventLabel(int32_t event, char* buffer, size_t size) const;
  char* GetEventTypeLabel(int32_t event, char* buffer, size_t size) const;
  // selector -1 both sites, 10 the site of RefSiteSelector.
  void SetEventKindsFromTraces(int32_t selector);
  // Puts the view of trace on event entry n of the direction's reference trace for a
  // per-event waveform cell. n when placed, else kNoEventCellView.
  int32_t SetEventCellView(int32_t n, ZeltoOtdrData& trace, int32_t direction, int32_t ownMarkers);

  // ---- Total-table CSV (ReportDataCsv.cpp)

  // Writes the whole file at once; an old file survives a failure. 1 when written (the path
  // then becomes the CSV file); 0 after an error box.
  int32_t WriteCsvFile(const char* path);
  // Appends the text of the file; lib formats distances and levels. Returns 1.
  int32_t WriteCsv(std::string& out, ZeltoLib& lib) const;

  // ---- Automatic calculation (ReportDataCalc.cpp)
  //
  // Every step works with the trace services of a calculation (a settings record of its own,
  // its own engine), so that a step run by a worker thread reaches no shared state; a step
  // writes its findings into a CalcJob, which MergeCalcJob takes into the report.

  // Reads the trace file of (direction, core) into trace; 1 when loaded. result (when
  // given) receives the DataFileResult.
  int32_t LoadTrace(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace, int32_t* result = nullptr) const;
  void ApplyAnalysisSettings(ZeltoOtdrData& trace) const;
  // Prepares and searches the trace and, with a master trace, forces its events onto it.
  // 0 when the trace had no room for every master event (the results are computed anyway).
  int32_t ApplyMasterEvents(int32_t direction, ZeltoOtdrData& trace, ZeltoOtdrData* masterTrace);
  // LoadTrace, and ApplyMasterEvents when it loaded; returns the load result (1 loaded).
  int32_t LoadAnalysedTrace(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace, ZeltoOtdrData* masterTrace,
                            int32_t* result = nullptr);
  // The first step: position 0 and every value of the table missing (kNoValue).
  void StartCalculation();
  // One step of each method; non-zero while cores remain, 0 when over or stopped.
  int32_t CalculateStep();
  int32_t CalculateStepByMarkers();
  int32_t CalculateStepOwnEvents();
  int32_t CalculateAll();
  void StoreTraceLosses(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace);
  void SetEventMarkers(int32_t direction, int32_t event, ZeltoOtdrData& trace) const;
  int32_t GetMasterEventPoint(int32_t direction, int32_t event, const ZeltoOtdrData& trace) const;
  static int32_t ClampTracePoint(const ZeltoOtdrData& trace, int32_t position);
  int32_t GetCalculatedCoreNumber() const { return StartCoreNo + CalcCore; }
  void StoreMarkerEventValues(int32_t sourceDirection, int32_t coreIndex, int32_t event, int32_t traceEvent,
                              int32_t targetDirection, ZeltoOtdrData& trace);
  void StoreOwnEventValues(int32_t direction, int32_t coreIndex, int32_t event, int32_t traceEvent,
                           ZeltoOtdrData& trace);

  // The method of the running report mode, and the number of cores a calculation covers.
  int32_t GetCalcMethod() const;
  int32_t GetCalcCoreCount() const;
  // A job for one step: its part of the value table as it stands and, for the Marker Editing
  // methods, a copy of master to rebuild.
  std::unique_ptr<CalcJob> NewCalcJob(int32_t method, int32_t coreIndex, int32_t direction,
                                      const MasterFileData* master) const;
  // Runs the job's step with services installed for the calling thread; touches nothing
  // but the job, the services and its own scratch traces.
  void RunCalcJob(CalcJob& job, CalculationServices& services) const;
  // Takes a finished job into the report (in the order of the steps) and moves on; the
  // step's result.
  int32_t MergeCalcJob(CalcJob& job);
};

// The global report model: null until the global object installs one.
ReportData* GlobalReportData();
// Makes data the global instance and returns the one it replaces, which the caller deletes
// (the editing protocol installs an accepted copy this way).
ReportData* InstallGlobalReportData(ReportData* data);
