// The instruments' block trace files: *.TRA (KX5810/5820) and *.TRB (KX5850). A file is a
// gap-free run of blocks, each a 14-byte header and a body; three layout versions share the
// scheme. One parametrised reader and writer serves both formats.
//
// The reader keeps the whole file as the record's RawImage and fills the record from the
// blocks it knows. The writer never builds a file from scratch: it copies the kept image block
// by block, refreshes the blocks that carry editable values, recomputes the block sums and
// writes the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/FileFormatTable.h"

class ZeltoOtdrData;

// Status word of the last read or write of a format.
using TraFileStatus = ReaderStatus;
inline constexpr TraFileStatus TraStatusDone = ReaderDone;
inline constexpr TraFileStatus TraStatusLayout = ReaderLayout;
inline constexpr TraFileStatus TraStatusFailed = ReaderIoFailed;

// What the reader and writer take from the program's state; the dispatcher fills it from the
// settings (the load zoom mode service and the display language).
struct TraFileContext {
  int32_t LoadZoomMode = 0;  // 1: the vertical offset follows the file's display top
  int32_t Language = 1;      // display language: 0 Japanese, else another
};

class TraFile {
 public:
  static constexpr int32_t kBlockHeaderSize = 14;
  static constexpr int32_t kLabelBufferSize = 71;

  // fileType: 0 for *.TRA, 1 for *.TRB.
  explicit TraFile(int32_t fileType);

  // 1 read, 0 failed; the format's status tells why.
  int32_t Read(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
  // The read without the file: the image becomes the record's kept image. The record's path
  // and file type are left to the caller.
  int32_t ReadImage(const uint8_t* data, size_t size, ZeltoOtdrData& record, const TraFileContext& context = {});
  // 1 written, 0 failed (status 2). The record must hold an image of this format.
  int32_t Write(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
  // Rebuilds the kept image from the record (the writer without the file); 1 on success.
  int32_t RebuildImage(ZeltoOtdrData& record, const TraFileContext& context = {});
  // Puts a new label into the record and its kept image and changes nothing else of the image:
  // the label's block takes its new length and the block sums follow. 1 on success; 0, with
  // the record and image untouched, for an image without a label block.
  int32_t RelabelImage(ZeltoOtdrData& record, const char* label);
  // The label for file lists: the first block's body, at most 70 bytes, in the format's
  // buffer (overwritten by the next call), or null.
  const char* ReadLabel(const char* path);
  // The layout version (0, 1 or 2) of the record's kept image; also stored in the record.
  int32_t BlockVersion(ZeltoOtdrData& record) const;
  int32_t GetStatus() const;

  // 16-bit sum of the bytes, each taken unsigned, carries dropped.
  static uint16_t CalcChecksum(const uint8_t* data, size_t size);
  // The layout version of an image by the first block 1 whose length names one.
  static int32_t ImageVersion(const uint8_t* data, size_t size);

  // Indexes into the files' per-wavelength fields.
  static int32_t TraBackscatterIndex(int32_t wavelength);
  static int32_t TraIorIndex(int32_t wavelength, int32_t unitCode);
  static int32_t TrbWavelengthIndex(int32_t wavelength, int32_t unitType);
  // 1 (GI) up to 1300.0 nm, 0 (SM) above.
  static int32_t FiberTypeForWavelength(int32_t wavelength);

 private:
  bool IsTrb() const { return FileType == 1; }
  bool ParseBlocks(ZeltoOtdrData& record, const TraFileContext& context);
  bool ReadBlockV1(ZeltoOtdrData& record, int32_t id, const uint8_t* body, int32_t length);
  bool ReadBlockV2(ZeltoOtdrData& record, int32_t id, int32_t variant, const uint8_t* body, int32_t length);
  void ReadInstrumentBlock(ZeltoOtdrData& record, const uint8_t* body);
  void ReadDisplayBlock(ZeltoOtdrData& record, const uint8_t* body);
  void ReadStateBlock(ZeltoOtdrData& record, int32_t variant, const uint8_t* body, int32_t length);
  void ReadTrbTextBlock(ZeltoOtdrData& record, const uint8_t* body);
  void ReadSamples(ZeltoOtdrData& record, const uint8_t* body, int32_t length);
  bool CheckImage(const std::vector<uint8_t>& image, int32_t version) const;
  // Whether the image holds a block 0, where both the label block and the TRB text record sit.
  bool HasLabelBlock(const std::vector<uint8_t>& image) const;
  int32_t NewBodyLength(const ZeltoOtdrData& record, int32_t version, int32_t id, const uint8_t* body,
                        int32_t length, bool labelOnly) const;
  int32_t Rebuild(ZeltoOtdrData& record, const TraFileContext& context, bool labelOnly);
  void WriteBlock(ZeltoOtdrData& record, int32_t version, const TraFileContext& context, int32_t id,
                  int32_t variant, const uint8_t* oldBody, int32_t oldLength, uint8_t* body, int32_t newLength);
  void StoreBlockSums(std::vector<uint8_t>& image, int32_t version) const;
  int32_t BackscatterFileIndex(const ZeltoOtdrData& record) const;

  int32_t FileType;
  int32_t SamplesRead = 0;  // whole samples of the longest samples block of the current walk
};

// The operations as the dispatcher and the file lists call them; each format keeps its own
// status word and label buffer for the whole run.
int32_t ReadTraFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
int32_t WriteTraFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
int32_t GetTraStatus();
const char* ReadTraLabel(const char* path);
int32_t TraBlockVersion(ZeltoOtdrData& record);

int32_t ReadTrbFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
int32_t WriteTrbFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context = {});
int32_t GetTrbStatus();
const char* ReadTrbLabel(const char* path);
int32_t TrbBlockVersion(ZeltoOtdrData& record);
