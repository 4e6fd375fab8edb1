// The item file *.ITM: the texts of the report header items, with a label, in the keyword
// line form of the master file. The texts themselves live in the layout settings of the
// global report model.
#pragma once

#include <cstdint>

#include "report/MasterFile.h"

inline constexpr int32_t kItemFileKeyCount = 21;  // the label and the 20 header items

struct ItemFileData {
  int32_t Modified = 1;
  char Label[kReportLabelLength + 1] = {};

  void Init() {
    Modified = 1;
    Label[0] = 0;
  }
  int32_t GetModified() const { return Modified; }
  void SetModified(int32_t v) { Modified = v; }
  // buffer holds kReportLabelLength + 1 bytes.
  const char* GetLabel(char* buffer = nullptr) const;
  void SetLabel(const char* text);
};

class ItemFile : public ItemFileData {
 public:
  char Path[kReportPathLength + 1] = {};
  int32_t ReadState = 0;  // 0 read, 2 not readable

  // Writes the label and the header items of the global report model to path (null: Path)
  // through the atomic writer; 1 when written, then a given path becomes Path.
  int32_t Write(const char* path);
  // Reads the file: the label is taken here, each item value goes to the global report
  // model's layout. 1 when the file was read.
  int32_t Read(const char* path);
  // The Label value of an item file in the shared label buffer ("" when unreadable or none).
  static const char* ReadLabel(const char* path);

  const char* GetPath(char* buffer = nullptr) const;
  void SetPath(const char* text);
  int32_t GetReadState() const { return ReadState; }
};

// The file key of each line: 0 "Label", then key n carries header item kind n - 1.
const char* ItemFileKey(int32_t n);
