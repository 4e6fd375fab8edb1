// Telcordia SR-4731 *.SOR files in their version-1 layout (the map carries no block name of its
// own): the reader with its key events, the writer with its checksum, and the label reader of the
// file lists. The reader takes any such file into a trace record; the writer writes any record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/FileFormatTable.h"

class ZeltoAppData;
class ZeltoOtdrData;

inline constexpr int32_t kSorFileType = 12;
// Texts of the warning shown when the key events could not be taken from a file.
inline constexpr int32_t kTextKeyEventsDiffer = 504;
inline constexpr int32_t kTextKeyEventsLost = 505;

// What a SOR read or write needs from the rest of the program. The global object wires it to
// the settings record, ZeltoLib's message and loading services and the trace record's event
// operations; tests record the calls.
class SorFileHost {
 public:
  virtual ~SorFileHost() = default;
  // The settings record: a read sets its DistanceUnit from the file, a write names it.
  virtual ZeltoAppData& AppData() = 0;
  // One warning box with the two texts on two lines.
  virtual void ShowWarning(int32_t firstTextId, int32_t secondTextId) = 0;
  // The zoom mode a reader applies after loading (0 or 1).
  virtual int32_t GetLoadZoomMode() = 0;
  // The fibre type (0 SM, 1 GI) of a wavelength in 0.1 nm.
  virtual int32_t FiberTypeForWavelength(int32_t wavelength) = 0;
  // Builds the event entries from the record's event and result tables.
  virtual int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) = 0;
  // Replaces the samples by their linear approximation, keeping the measured ones.
  virtual void ApplyApproximation(ZeltoOtdrData& trace) = 0;
};

// Status of the last read, write or label read. Done and layout error are the shared
// ReaderStatus values; the SOR word keeps its own code for a failed read or write, which the
// format's row turns into ReaderIoFailed.
enum SorStatus : int32_t {
  SorStatusDone = ReaderDone,
  SorStatusLayout = ReaderLayout,
  SorStatusIoFailed = 3,   // the file could not be read or written
  SorStatusKeyEventsDropped = 4,  // inside a read only: the key events were unreadable
};

// The largest image the writer builds, checksum included.
inline constexpr int32_t kSorImageLimit = 65534;
inline constexpr size_t kSorLabelBufferSize = 256;
// Lists of pulse widths and scale factors beyond this many entries are not taken.
inline constexpr int32_t kSorMaxListEntries = 10;
inline constexpr int32_t kSorMaxKeyEvents = 102;

// CRC-16 over count bytes: polynomial 0x1021, initial value 0xFFFF, most significant bit first,
// no final XOR. This is the checksum other SR-4731 readers check.
uint16_t CalcSorCrc16(const uint8_t* data, size_t count);

class SorFile {
 public:
  explicit SorFile(SorFileHost& host) : host_(host) {}

  // Reads the file into the record: 1 when read. On 0 the status says why (layout or I/O);
  // after an I/O failure the record is untouched.
  int32_t ReadSorFile(const char* path, ZeltoOtdrData& trace);
  // Builds the record's SOR image, keeps it as its RawImage and writes it atomically: 1 when
  // written, else 0 with status 3 (an image beyond kSorImageLimit is not written at all).
  int32_t WriteSorFile(const char* path, ZeltoOtdrData& trace);
  int32_t GetSorStatus() const { return status_; }
  // The comment of the file's general parameters, in a buffer of this object that the next
  // call overwrites; null when the file cannot be read or holds no such text.
  const char* ReadSorLabel(const char* path);

  // Walks the record's RawImage and fills the record: 1 understood, 0 not.
  int32_t ParseSorFile(ZeltoOtdrData& trace);
  // Replaces the record's RawImage by its SOR image: 1 built, 0 when it would exceed
  // kSorImageLimit (the record is then unchanged).
  int32_t BuildSorImage(ZeltoOtdrData& trace);
  // Puts a new label into the comment of a file's general parameters and changes nothing else:
  // the block's size in the map follows, and a checksum that held before is made to hold again.
  // 1 when the image is one the reader takes and the label is in; 0 leaves the image as it was.
  static int32_t RelabelImage(std::vector<uint8_t>& image, const char* label);

 private:
  SorFileHost& host_;
  int32_t status_ = SorStatusDone;
  char label_[kSorLabelBufferSize] = {};
};
