// Trace files *.4 (KX-4340C/D) and *.5 (KX-4350C): a 928-byte header of coded measurement
// conditions, markers, label, thresholds and an event area, then the samples. The reader parses
// the header and has the engine compute the event results; the writer refreshes a few header
// fields inside the kept file image and writes the image back; the label reader serves the file
// lists. The unit table, the wavelength-by-unit rule and the event-area reader also serve the
// older formats (NoExtWavFile).
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/AnalysisParams.h"
#include "formats/FileFormatTable.h"

class ZeltoOtdrData;

inline constexpr int32_t kDot4FileType = 2;
inline constexpr int32_t kDot5FileType = 3;
inline constexpr int32_t kDot4HeaderSize = 928;
// The event area: a count and two indexes at 512, rows of four indexes from 520 up to the end
// of the header (51 rows at most).
inline constexpr int32_t kDot4EventAreaOffset = 512;
inline constexpr int32_t kDot4EventRowsOffset = 520;
inline constexpr int32_t kDot4EventRowSize = 8;
inline constexpr int32_t kDot4EventAreaEnd = kDot4HeaderSize;
// The writer stores at most this many event rows.
inline constexpr int32_t kDot4MaxWrittenRows = 50;
inline constexpr int32_t kDot4LabelOffset = 160;
inline constexpr int32_t kDot4LabelSize = 32;
inline constexpr int32_t kDot4ChecksumOffset = 510;
inline constexpr int32_t kDot4ChecksumWords = 255;
inline constexpr int32_t kDot4MaxSampleCount = 20000;

// Status word of the instrument formats' last read or write.
using InstrumentFileStatus = ReaderStatus;
inline constexpr InstrumentFileStatus InstrumentStatusDone = ReaderDone;
inline constexpr InstrumentFileStatus InstrumentStatusLayout = ReaderLayout;
inline constexpr InstrumentFileStatus InstrumentStatusIoFailed = ReaderIoFailed;

// What the instrument readers need from the rest of the program. The global object wires it to
// ZeltoLib's loading services, the engine's context and the trace record's event operations;
// tests script and record it.
class Kx4340FileHost {
 public:
  virtual ~Kx4340FileHost() = default;
  // The zoom mode a reader applies after loading (0 or 1).
  virtual int32_t GetLoadZoomMode() = 0;
  // What the engine reads of the program while it computes the event results of a read trace.
  virtual AnalysisContext GetAnalysisContext() = 0;
  // Builds the event entries from the record's event and result tables.
  virtual int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) = 0;
};

// Ones' complement of the 16-bit sum of count little-endian words.
uint16_t CalcDot4Checksum(const uint8_t* words, size_t count);

class Kx4340File {
 public:
  explicit Kx4340File(Kx4340FileHost& host) : host_(host) {}

  // Reads a *.4 file into the record: 1 when read. On 0 the status says why; after an I/O
  // failure the record is untouched.
  int32_t ReadDot4File(const char* path, ZeltoOtdrData& trace);
  // ReadDot4File, then FileType 3 and an empty unit model (after a failure as well).
  int32_t ReadDot5File(const char* path, ZeltoOtdrData& trace);
  // Refreshes the header inside the record's kept image and writes the image atomically: 1 when
  // written, else 0 with status 2 (an image that is not a *.4 header is not written at all).
  int32_t WriteDot4File(const char* path, ZeltoOtdrData& trace);
  int32_t GetDot4Status() const { return status_; }
  // The 32 label bytes of a *.4 or *.5 file, in a buffer of this object that the next call
  // overwrites; null when the file cannot be read or is shorter than the header.
  const char* ReadDot4Label(const char* path);

  // The event area of the record's RawImage into the event table, then the event results and
  // the event entries. Rows are taken only from the area inside the header and the image.
  void ReadDot4EventArea(ZeltoOtdrData& trace);

  // Parses the first kDot4HeaderSize bytes of the record's RawImage into the record: 1 when
  // every coded field is in its list.
  int32_t ParseDot4Header(ZeltoOtdrData& trace);
  // Writes the refreshed fields, the checksum and the event area into the RawImage: 1 when
  // the image holds a header to refresh.
  static int32_t RefreshDot4Header(ZeltoOtdrData& trace);

  // A file position (units of 62.5 position units) as a record position snapped to a sample;
  // -1 when it lies outside the samples.
  static int32_t Dot4PositionToRecord(const ZeltoOtdrData& trace, int32_t value);
  // The inverse: the file position of a record position; -1 when unset or outside the samples.
  static int32_t Dot4PositionFromRecord(const ZeltoOtdrData& trace, int32_t position);
  // Wavelength and fibre type by plug-in unit; mainframe code -1 when the file has none.
  static void Dot4WavelengthByUnit(ZeltoOtdrData& trace, int32_t wavelengthCode, int32_t unitCode,
                                   int32_t mainframeCode);
  // The plug-in unit named by a unit code; null for a code without a name.
  static const char* Dot4UnitName(int32_t unitCode);

 private:
  Kx4340FileHost& host_;
  int32_t status_ = InstrumentStatusDone;
  char label_[kDot4LabelSize + 1] = {};
};

// Helpers the instrument formats share.
namespace instrument_file {
// Takes a freshly read file (ZeltoFileRW without ownership) into the record's kept image and
// sets Path, Modified and FileType; 0 when the file could not be read (record untouched).
int32_t TakeFileImage(const char* path, ZeltoOtdrData& trace, int32_t fileType);
// Writes the record's kept image to the path: 1 when written.
int32_t WriteFileImage(const char* path, ZeltoOtdrData& trace);
// Reads the whole file and copies size bytes at offset into out (size + 1 bytes, NUL-ended),
// when the file holds at least need bytes.
bool ReadLabelField(const char* path, int32_t need, int32_t offset, int32_t size, char* out);
// Writes a label into a fixed field: its bytes, then blanks; no NUL; cut to the width.
void PutBlankPaddedLabel(uint8_t* field, int32_t width, const char* label);
// Stores the marker of a storage slot (HeaderMarkerSlot) as the trace's marker setter does.
void SetTraceMarker(ZeltoOtdrData& trace, int32_t slot, int32_t position);
}  // namespace instrument_file
