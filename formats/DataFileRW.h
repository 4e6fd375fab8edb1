// The one place that turns a path into a trace reader or writer call, by the file type of its
// extension, and applies the corrections every loaded trace gets.
#pragma once

#include <cstdint>

#include "core/TraceFiles.h"

class ZeltoOtdrData;

// The outcome of a load.
enum DataFileResult : int32_t {
  DataFileLoaded = 0,
  DataFileNotSupported = 1,  // "This is an invalid file name."
  DataFileLayout = 2,        // "The format of the file is out of order."
  DataFileReadFailed = 4,    // "Failed to readout the file."
};

class DataFileRW : public TraceFileIo {
 public:
  // Reads the file into a freshly made record; 1 when loaded. The record is never left
  // marked modified. The result code says why a load failed.
  int32_t Load(const char* path, ZeltoOtdrData& trace) override;
  // Writes the record in the format of the path's type; 1 on success. A refused or failed
  // save leaves the file as it was and the record's path and modified flag unchanged.
  int32_t Save(const char* path, ZeltoOtdrData& trace) override;
  int32_t GetResult() const { return result_; }

 private:
  int32_t result_ = DataFileLoaded;
};
