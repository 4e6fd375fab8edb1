// The program's own text trace file (*.VTD): tagged key/value lines holding every field of a
// trace record that the program can edit, in one fixed key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/FileFormatTable.h"
#include "formats/StdDataFile.h"

class ZeltoOtdrData;

inline constexpr int32_t kVtdKeyCount = 64;
// The keys in table and file order.
extern const char* const VtdKeyTable[kVtdKeyCount];

class VtdFile {
 public:
  // The status of the last read or write, as every trace format keeps one.
  static constexpr ReaderStatus StatusDone = ReaderDone;
  static constexpr ReaderStatus StatusLayout = ReaderLayout;
  static constexpr ReaderStatus StatusIo = ReaderIoFailed;

  VtdFile();
  ~VtdFile();
  VtdFile(const VtdFile&) = delete;
  VtdFile& operator=(const VtdFile&) = delete;

  // Reads the file into a freshly made record; 1 when it was read. 0 with StatusIo when the
  // file cannot be read, with StatusLayout when it holds none of the format's keys.
  int32_t Read(const char* path, ZeltoOtdrData& record);
  // Writes the record; 1 on success. A failed write leaves any previous file untouched and
  // the record's path and modified flag unchanged.
  int32_t Write(const char* path, ZeltoOtdrData& record);
  // The "Label" value of a file into buffer (empty when the file has none); 1 when the file
  // could be read.
  static int32_t ReadLabel(const char* path, char* buffer, size_t size);
  // Writes a new label into a file the reader takes and changes nothing else of it: what the
  // reader takes as the value of each "Label" key is replaced (a file without one gets one in
  // front). 1 when written; 0, the file untouched, when the last "Label" key carries a tag.
  static int32_t Relabel(const char* path, const char* label);

  int32_t GetStatus() const { return status_; }

  // Read mode: applies the value in buffer to the record. Write mode: puts the key's name into
  // buffer (at least 64 bytes) and its value text into Value with ValuePending set, or writes a
  // block key itself. Returns 1 after "Data", -1 when writing "Data" failed, else 0.
  int32_t TransferKey(int32_t index, char* buffer, ZeltoOtdrData& record);

  static constexpr size_t kValueSize = 256;
  int32_t Mode = 1;          // 1 read, 0 write
  int32_t ValuePending = 0;  // write mode: Value is ready to be written as one line
  char Value[kValueSize] = {};

 private:
  // Read mode of TransferKey: takes the value of one key into the record.
  int32_t ReadKeyValue(int32_t index, const char* value, ZeltoOtdrData& record);
  // Write mode of TransferKey for a one-line key: its value text, false when none is written.
  bool FormatKeyValue(int32_t index, ZeltoOtdrData& record, std::string& out);
  void ReadEventMarkers(ZeltoOtdrData& record);
  void ReadEventComments(ZeltoOtdrData& record);
  void ReadSectionIors(ZeltoOtdrData& record);
  void ReadPointMask(ZeltoOtdrData& record, const char* plainValue);
  void ReadData(ZeltoOtdrData& record);
  void FinishRead(ZeltoOtdrData& record);
  int32_t WriteBlockLine(const char* line);
  int32_t WriteEventBlocks(ZeltoOtdrData& record);
  int32_t WritePointMask(ZeltoOtdrData& record);
  int32_t WriteData(ZeltoOtdrData& record);

  std::unique_ptr<StdDataFile> file_;
  int32_t status_ = StatusDone;
  double displayLeft_ = 0, displayRight_ = 0, displayTop_ = 0, displayBottom_ = 0;
  uint32_t displaySeen_ = 0;  // one bit per display key read
  double readIor_ = 0;
  double sectionIorList_[102] = {};
  int32_t sectionIorCount_ = 0;
  // The bytes the last read took as the values of "Label" keys: from just after the "=" to
  // the end of what the value took (its line end included).
  struct ValueSpan {
    size_t begin;
    size_t end;
  };
  std::vector<ValueSpan> labelValues_;
  bool lastLabelTagged_ = false;  // the last "Label" key read carried a tag
};
