// The six information texts of the current trace that SOR and TRB files carry: cable ID, fibre
// ID, originating and terminating location, cable code and operator. Each edit takes at most
// 40 bytes; every change copies its text, cut to 40 bytes at a whole character, into the
// record. The caller stores the record into the trace on 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class Edit;
}

inline constexpr int32_t kTraceInfoDlgTemplateId = 2750;
inline constexpr int32_t kTraceInfoTextCount = 6;

struct TraceInfoData {
  static constexpr size_t kTextSize = 41;  // 40 bytes and the terminator
  char CableId[kTextSize] = {};
  char FiberId[kTextSize] = {};
  char OriginatingLocation[kTextSize] = {};
  char TerminatingLocation[kTextSize] = {};
  char CableCode[kTextSize] = {};
  char Operator[kTextSize] = {};
};

// Copies at most size - 1 bytes of text into to, never the first byte of a double-byte
// character without its second.
void CopyTraceInfoText(char* to, size_t size, const char* text);

class ZeltoTraceInfoDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog. The edits show the current trace's texts (whole, also when
  // longer than a record holds), or the record's when no trace is current.
  ZeltoTraceInfoDlg(platform::Window* owner, TraceInfoData& data, int32_t templateId = kTraceInfoDlgTemplateId);
  ~ZeltoTraceInfoDlg() override;

  void SetupWindow() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  TraceInfoData* data_;
  platform::Edit* edits_[kTraceInfoTextCount];
};
