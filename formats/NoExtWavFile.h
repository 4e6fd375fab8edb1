// The two older instrument formats: trace files without extension (KX-4340A/B; a 1024-byte
// header, then samples) and *.WAV files (KX-4350A waveform files, not audio; a 3072-byte header
// holding the event area of the *.4 layout, then samples). The readers take the measurement
// conditions, view settings and label from the header; the writers only put a new label into
// the kept file image and write the image back.
#pragma once

#include <cstdint>

#include "formats/Kx4340File.h"

inline constexpr int32_t kNoExtFileType = 4;
inline constexpr int32_t kWavFileType = 5;
inline constexpr int32_t kNoExtHeaderSize = 1024;
inline constexpr int32_t kNoExtMinimumSize = 476;
inline constexpr int32_t kNoExtLabelOffset = 388;
inline constexpr int32_t kNoExtLabelSize = 32;
inline constexpr int32_t kWavHeaderSize = 3072;
inline constexpr int32_t kWavMinimumSize = 102;
inline constexpr int32_t kWavLabelOffset = 30;
inline constexpr int32_t kWavLabelSize = 16;
// Samples of 12041 or less carry no signal; the others are stored lowered by it.
inline constexpr int32_t kOldFormatLevelBase = 12041;

class NoExtWavFile {
 public:
  explicit NoExtWavFile(Kx4340FileHost& host) : host_(host) {}

  // Read a file into the record: 1 when read. On 0 the format's status says why; after an I/O
  // failure the record is untouched.
  int32_t ReadNoExtFile(const char* path, ZeltoOtdrData& trace);
  int32_t ReadWavFile(const char* path, ZeltoOtdrData& trace);
  // Put the record's label into its kept image and write the image atomically: 1 when written,
  // else 0 with status 2 (an image too short to hold the label is not written at all).
  int32_t WriteNoExtFile(const char* path, ZeltoOtdrData& trace);
  int32_t WriteWavFile(const char* path, ZeltoOtdrData& trace);
  int32_t GetNoExtStatus() const { return noExtStatus_; }
  int32_t GetWavStatus() const { return wavStatus_; }
  // The label of a file for the file lists, in a buffer of this object that the next call of
  // the same reader overwrites; null when the file cannot be read or is too short.
  const char* ReadNoExtLabel(const char* path);
  const char* ReadWavLabel(const char* path);

  // Parse the record's RawImage: 1 when every coded field is in its list.
  int32_t ParseNoExtHeader(ZeltoOtdrData& trace);
  int32_t ParseWavHeader(ZeltoOtdrData& trace);

 private:
  Kx4340FileHost& host_;
  int32_t noExtStatus_ = InstrumentStatusDone;
  int32_t wavStatus_ = InstrumentStatusDone;
  char noExtLabel_[kNoExtLabelSize + 1] = {};
  char wavLabel_[kWavLabelSize + 1] = {};
};
