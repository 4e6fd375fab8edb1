// The report model: the master, the item file, the measured values, the layout and the
// run settings with the per-core results, and the outcome of the last calculation.
// Editors work on a copy that shares the trace records and per-core arrays with the
// global instance and owns everything else; accepting an edit installs the copy.
#pragma once

#include <cstdint>

#include "report/ItemFile.h"
#include "report/MasterFile.h"
#include "report/ReportLossData.h"
#include "report/RptDataData.h"
#include "report/RptLayoutData.h"

enum CalcStatusCode : int32_t {
  CalcStatusOk = 0,
  CalcStatusSiteMismatch = 2,    // two-way: the site reference traces differ in range or resolution
  CalcStatusTooManyEvents = 4,   // Marker Editing: more than 100 merged events for a core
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
};

// The global report model: null until the global object installs one.
ReportData* GlobalReportData();
// Makes data the global instance and returns the one it replaces, which the caller deletes
// (the editing protocol installs an accepted copy this way).
ReportData* InstallGlobalReportData(ReportData* data);
