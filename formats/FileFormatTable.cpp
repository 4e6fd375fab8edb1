#include "formats/FileFormatTable.h"

#include <vector>

#include "analysis/AnalysisParams.h"
#include "core/TraceFiles.h"
#include "formats/Kx4340File.h"
#include "formats/NoExtWavFile.h"
#include "formats/SorFile.h"
#include "formats/TraFile.h"
#include "formats/VtdFile.h"
#include "formats/ZeltoFileRW.h"
#include "platform/Files.h"
#include "report/ItemFile.h"
#include "report/MasterFile.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// ---- readers ----

ReaderStatus ReadTra(int32_t type, const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  TraFile tra(type);
  if (tra.Read(path, trace, host.TraContext())) return ReaderDone;
  return tra.GetStatus() == TraStatusLayout ? ReaderLayout : ReaderIoFailed;
}
ReaderStatus ReadTraRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  return ReadTra(FileTypeTra, path, trace, host);
}
ReaderStatus ReadTrbRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  return ReadTra(FileTypeTrb, path, trace, host);
}

// The instrument formats: one reader object per call, made on the program's host. A status of
// 1 is a layout error, anything else a failed read.
template <typename File, int32_t (File::*Read)(const char*, ZeltoOtdrData&), int32_t (File::*Status)() const>
ReaderStatus ReadInstrumentRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  File file(host.InstrumentHost());
  if ((file.*Read)(path, trace)) return ReaderDone;
  return (file.*Status)() == InstrumentStatusLayout ? ReaderLayout : ReaderIoFailed;
}
constexpr auto ReadDot4Row = ReadInstrumentRow<Kx4340File, &Kx4340File::ReadDot4File, &Kx4340File::GetDot4Status>;
constexpr auto ReadDot5Row = ReadInstrumentRow<Kx4340File, &Kx4340File::ReadDot5File, &Kx4340File::GetDot4Status>;
constexpr auto ReadNoExtRow =
    ReadInstrumentRow<NoExtWavFile, &NoExtWavFile::ReadNoExtFile, &NoExtWavFile::GetNoExtStatus>;
constexpr auto ReadWavRow = ReadInstrumentRow<NoExtWavFile, &NoExtWavFile::ReadWavFile, &NoExtWavFile::GetWavStatus>;

ReaderStatus ReadVtdRow(const char* path, ZeltoOtdrData& trace, FileFormatHost&) {
  VtdFile vtd;
  if (vtd.Read(path, trace)) return ReaderDone;
  return vtd.GetStatus() == VtdFile::StatusLayout ? ReaderLayout : ReaderIoFailed;
}

ReaderStatus ReadSorRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  SorFile sor(host.SorHost());
  if (sor.ReadSorFile(path, trace)) return ReaderDone;
  return sor.GetSorStatus() == SorStatusLayout ? ReaderLayout : ReaderIoFailed;
}

// ---- writers ----

int32_t WriteTra(int32_t type, const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  // The instrument keeps no comment on the start event, and empty tables are stored as
  // their "none" counts.
  trace.Events[0].Comment[0] = 0;
  if (trace.EventTable->Count == 0) trace.EventTable->Count = 0xFFFF;
  if (trace.ResultTable->Count == 0) trace.ResultTable->Count = -1;
  TraFile tra(type);
  return tra.Write(path, trace, host.TraContext());
}
int32_t WriteTraRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  return WriteTra(FileTypeTra, path, trace, host);
}
int32_t WriteTrbRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  return WriteTra(FileTypeTrb, path, trace, host);
}

template <typename File, int32_t (File::*Write)(const char*, ZeltoOtdrData&)>
int32_t WriteInstrumentRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  File file(host.InstrumentHost());
  return (file.*Write)(path, trace);
}
// *.5 files are written by the *.4 writer.
constexpr auto WriteDot4Row = WriteInstrumentRow<Kx4340File, &Kx4340File::WriteDot4File>;
constexpr auto WriteNoExtRow = WriteInstrumentRow<NoExtWavFile, &NoExtWavFile::WriteNoExtFile>;
constexpr auto WriteWavRow = WriteInstrumentRow<NoExtWavFile, &NoExtWavFile::WriteWavFile>;

int32_t WriteVtdRow(const char* path, ZeltoOtdrData& trace, FileFormatHost&) {
  VtdFile vtd;
  return vtd.Write(path, trace);
}

int32_t WriteSorRow(const char* path, ZeltoOtdrData& trace, FileFormatHost& host) {
  SorFile sor(host.SorHost());
  // The SOR writer leaves its image in the record. A record read from another instrument
  // file keeps that file's image: its own writer patches it when the record is saved as its
  // own type again, and a SOR image in its place would be written out as that file.
  std::vector<uint8_t> ownImage;
  const bool keepImage = trace.FileType != FileTypeSor;
  if (keepImage) ownImage = trace.RawImage;
  const int32_t ok = sor.WriteSorFile(path, trace);
  if (keepImage) trace.RawImage.swap(ownImage);
  return ok;
}

int32_t WriteCsvRow(const char* path, ZeltoOtdrData&, FileFormatHost& host) {
  return host.ExportEventListCsv(path) ? 1 : 0;
}

// ---- label readers ----

// Reading a label asks nothing of the program; these hosts answer the readers' questions with
// the run's settings and otherwise do nothing.
class SorLabelHost final : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return GetTraceServices().Settings(); }
  void ShowWarning(int32_t, int32_t) override {}
  int32_t GetLoadZoomMode() override { return 0; }
  int32_t FiberTypeForWavelength(int32_t) override { return 0; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 0; }
  void ApplyApproximation(ZeltoOtdrData&) override {}
};

class InstrumentLabelHost final : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return 0; }
  AnalysisContext GetAnalysisContext() override { return {}; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 0; }
};

InstrumentLabelHost& LabelHost() {
  static InstrumentLabelHost host;
  return host;
}

// Each format keeps one label buffer for the whole run: *.4 and *.5 share theirs.
const char* Dot4LabelRow(const char* path) {
  static Kx4340File file(LabelHost());
  return file.ReadDot4Label(path);
}

NoExtWavFile& OldFormatLabelReader() {
  static NoExtWavFile file(LabelHost());
  return file;
}
const char* NoExtLabelRow(const char* path) { return OldFormatLabelReader().ReadNoExtLabel(path); }
const char* WavLabelRow(const char* path) { return OldFormatLabelReader().ReadWavLabel(path); }

const char* VtdLabelRow(const char* path) {
  static char label[kLabelLength + 1];
  return VtdFile::ReadLabel(path, label, sizeof label) ? label : nullptr;
}

const char* SorLabelRow(const char* path) {
  static SorLabelHost host;
  static SorFile sor(host);
  return sor.ReadSorLabel(path);
}

// ---- relabelling ----

bool WriteImage(const char* path, const std::vector<uint8_t>& image) {
  return platform::WriteFileAtomic(path, image.data(), image.size());
}

// A file is relabelled only when the program's own load takes it.
bool LoadForRelabel(const char* path, ZeltoOtdrData& trace, TraceFileIo& io) {
  return trace.HasBlock() && io.Load(path, trace) == 1;
}

int32_t RelabelTra(int32_t type, const char* path, const char* label, TraceFileIo& io) {
  ZeltoOtdrData trace;
  if (!LoadForRelabel(path, trace, io)) return 0;
  // The writer would also put back the view, markers and events as loaded: only the label goes.
  return TraFile(type).RelabelImage(trace, label) && WriteImage(path, trace.RawImage) ? 1 : 0;
}
int32_t RelabelTraRow(const char* path, const char* label, TraceFileIo& io) {
  return RelabelTra(FileTypeTra, path, label, io);
}
int32_t RelabelTrbRow(const char* path, const char* label, TraceFileIo& io) {
  return RelabelTra(FileTypeTrb, path, label, io);
}

int32_t RelabelDot4Row(const char* path, const char* label, TraceFileIo& io) {
  ZeltoOtdrData trace;
  if (!LoadForRelabel(path, trace, io)) return 0;
  std::vector<uint8_t> image;
  if (platform::ReadWholeFile(path, image, kMaxWholeFileSize) != platform::ReadResult::Ok ||
      image.size() < static_cast<size_t>(kDot4LabelOffset + kDot4LabelSize))
    return 0;
  instrument_file::PutBlankPaddedLabel(image.data() + kDot4LabelOffset, kDot4LabelSize, label);
  return WriteImage(path, image) ? 1 : 0;
}

// The writers of the older instrument files put only the label into the kept image.
int32_t RelabelOldFormatRow(const char* path, const char* label, TraceFileIo& io) {
  ZeltoOtdrData trace;
  if (!LoadForRelabel(path, trace, io)) return 0;
  trace.SetLabel(label);
  return io.Save(path, trace) == 1 ? 1 : 0;
}

int32_t RelabelVtdRow(const char* path, const char* label, TraceFileIo& io) {
  ZeltoOtdrData trace;
  if (!LoadForRelabel(path, trace, io)) return 0;
  return VtdFile::Relabel(path, label);
}

// A SOR file is never loaded for this: a load takes the distance unit of the file into the
// settings and may warn, and writing the record back would drop what our reader skips.
int32_t RelabelSorRow(const char* path, const char* label, TraceFileIo&) {
  std::vector<uint8_t> image;
  if (platform::ReadWholeFile(path, image, kMaxWholeFileSize) != platform::ReadResult::Ok) return 0;
  return SorFile::RelabelImage(image, label) && WriteImage(path, image) ? 1 : 0;
}

}  // namespace

const FileFormat FileFormatTable[kFileFormatCount] = {
    // type               reader        writer         own type  label                  report  relabel
    {FileTypeTra,         ReadTraRow,   WriteTraRow,   true,     ReadTraLabel,          false,  RelabelTraRow},
    {FileTypeTrb,         ReadTrbRow,   WriteTrbRow,   true,     ReadTrbLabel,          false,  RelabelTrbRow},
    {FileType4,           ReadDot4Row,  WriteDot4Row,  true,     Dot4LabelRow,          false,  RelabelDot4Row},
    {FileType5,           ReadDot5Row,  WriteDot4Row,  true,     Dot4LabelRow,          false,  RelabelDot4Row},
    {FileTypeNoExtension, ReadNoExtRow, WriteNoExtRow, true,     NoExtLabelRow,         false,  RelabelOldFormatRow},
    {FileTypeWav,         ReadWavRow,   WriteWavRow,   true,     WavLabelRow,           false,  RelabelOldFormatRow},
    {FileTypeStd,         nullptr,      nullptr,       false,    MasterFile::ReadLabel, true,   nullptr},
    {FileTypeCsv,         nullptr,      WriteCsvRow,   false,    nullptr,               false,  nullptr},
    {FileTypeCsv2,        nullptr,      WriteCsvRow,   false,    nullptr,               false,  nullptr},
    {FileTypeVtd,         ReadVtdRow,   WriteVtdRow,   false,    VtdLabelRow,           false,  RelabelVtdRow},
    {FileTypeItm,         nullptr,      nullptr,       false,    ItemFile::ReadLabel,   true,   nullptr},
    {FileTypeSor,         ReadSorRow,   WriteSorRow,   false,    SorLabelRow,           false,  RelabelSorRow},
};

const FileFormat* FindFileFormat(int32_t type) {
  for (const FileFormat& format : FileFormatTable)
    if (format.Type == type) return &format;
  return nullptr;
}
