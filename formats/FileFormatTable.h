// The contract every trace format meets and the one table that lists the formats: loading,
// saving and the file lists' label lookup all find a format's reader, writer and label reader
// by its row, so a new format is one reader plus one row here.
#pragma once

#include <cstddef>
#include <cstdint>

class Kx4340FileHost;
class SorFileHost;
struct TraFileContext;
class TraceFileIo;
class ZeltoOtdrData;

// The outcome of a format's last read or write, the same for every format.
enum ReaderStatus : int32_t {
  ReaderDone = 0,
  ReaderLayout = 1,    // the contents are not in the format's layout
  ReaderIoFailed = 2,  // the file could not be read or written
};

// What the readers and writers need of the rest of the program; the dispatcher answers it from
// the run's state, tests from their own.
class FileFormatHost {
 public:
  virtual ~FileFormatHost() = default;
  virtual SorFileHost& SorHost() = 0;
  virtual Kx4340FileHost& InstrumentHost() = 0;
  virtual TraFileContext TraContext() = 0;
  // Writes the current trace's event list as CSV: 1 when written.
  virtual int32_t ExportEventListCsv(const char* path) = 0;
};

// One row per file type the program reads, writes or labels.
struct FileFormat {
  int32_t Type;  // the TraceFileType of the row
  // Reads the file into a freshly made record. Null: files of the type are not traces.
  ReaderStatus (*Read)(const char* path, ZeltoOtdrData& trace, FileFormatHost& host);
  // Writes the record: 1 when written. Null: a record is never written as this type.
  int32_t (*Write)(const char* path, ZeltoOtdrData& trace, FileFormatHost& host);
  // An instrument file is written back only as the type it was read from.
  bool OwnTypeOnly;
  // The label of a file for the file lists, in the format's buffer that the next call
  // overwrites; null when the file has none. Null: the type has no label reader.
  const char* (*Label)(const char* path);
  // The label is read only while report data exists (master and item files).
  bool LabelNeedsReport;
  // Puts a new label into a file of the type and changes nothing else of it; the load it may
  // need goes through io. 1 when written. Null: the type is not relabelled.
  int32_t (*Relabel)(const char* path, const char* label, TraceFileIo& io);
};

inline constexpr size_t kFileFormatCount = 12;
extern const FileFormat FileFormatTable[kFileFormatCount];

// The row of a file type; null for a type no row lists.
const FileFormat* FindFileFormat(int32_t type);
