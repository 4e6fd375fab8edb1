// The in-memory record of one trace: what a trace file carries (OtdrFileData), the working
// state of the views and the analysis (OtdrDataData) and the text format's Logcor value.
// Records are copied deep and freely; nothing here is virtual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "trace/OtdrDataBlock.h"
#include "trace/OtdrEventData.h"
#include "trace/ViewState.h"

inline constexpr int32_t kLabelLength = 70;
inline constexpr int32_t kTracePathLength = 2048;
inline constexpr int32_t kMaxRawImageSize = 65535;
inline constexpr int32_t kDefaultIor = 1480000;  // x 10^-6
// The level offset of an ordinary trace; RawFromLevel always takes this one off.
inline constexpr int32_t kStandardLevelOffset = 12041;
// The raw value of a zero difference.
inline constexpr int32_t kDifferenceZeroRaw = 20727;
inline constexpr int32_t kMaxRawLevel = 53494;

enum TraceKind : int32_t {
  TraceKindNormal = 0,
  TraceKindDifference = 1,  // "DIFF"
  TraceKindBothEnds = 2,    // "BOTH-ENDS"
  TraceKindReversedCopy = 3,
};

enum PairRole : int32_t { PairRoleStd = 0, PairRoleComp = 1, PairRoleSite1 = 2, PairRoleSite2 = 3 };

// 0 and 1: level = raw + LevelOffset (raw 0 is no signal); 2: level = raw - 20727.
enum LevelEncoding : int32_t { LevelEncodingPlain0 = 0, LevelEncodingPlain = 1, LevelEncodingDifference = 2 };

class OtdrFileData {
 public:
  OtdrFileData();
  OtdrFileData(const OtdrFileData& other);
  OtdrFileData& operator=(const OtdrFileData& other);
  ~OtdrFileData();

  // A zero-filled block with the part pointers set; 0 (and no block) when memory is short.
  int32_t AllocateDataBlock();
  // Frees the block and the raw image.
  void FreeBuffers();
  // The block defaults and empty tables.
  void SetDefaults();
  // Empties both event tables; the cumulative-loss and loss-per-distance cells stay.
  void ClearEventTables();
  void ClearEventRow(int32_t row);
  bool HasBlock() const { return Block != nullptr; }

  // The kept file image; a null or empty image clears it. Fails (image unchanged) above
  // kMaxRawImageSize bytes.
  bool SetRawImage(const uint8_t* data, size_t size);
  // The same, taking the bytes over without a copy (image is left empty on success).
  bool SetRawImage(std::vector<uint8_t>&& image);
  void FreeRawImage();
  int32_t GetRawImageSize() const { return static_cast<int32_t>(RawImage.size()); }

  // Copies the label into buffer (at most size - 1 bytes and a NUL); returns buffer.
  char* GetLabel(char* buffer, size_t size) const;
  // Stores at most kLabelLength bytes; Modified unchanged.
  void SetLabel(const char* text);
  double GetIor() const;
  void SetIor(double ior);
  int32_t GetUnitType() const { return UnitType; }
  void SetUnitType(int32_t v) { UnitType = v; }

  // Date as local calendar time through the platform clock. Get: 0 when Date is unset or
  // cannot be converted. Set: 0 (Date unchanged) when the time does not fit the 32-bit stamp.
  int32_t GetLocalDate(platform::LocalTime& out) const;
  int32_t SetLocalDate(const platform::LocalTime& in);

  // Measurement texts: Get returns the text or "" when unset; Copy copies it into a caller's
  // buffer (at most size - 1 bytes and a NUL) and returns the buffer. Set frees the old text
  // and keeps a copy of the whole new one (null unsets it); Modified unchanged.
  const char* GetOtdrModel() const;
  char* CopyOtdrModel(char* buffer, size_t size) const;
  void SetOtdrModel(const char* text);
  const char* GetUnitModel() const;
  char* CopyUnitModel(char* buffer, size_t size) const;
  void SetUnitModel(const char* text);
  const char* GetOperator() const;
  char* CopyOperator(char* buffer, size_t size) const;
  void SetOperator(const char* text);
  const char* GetCableType() const;
  char* CopyCableType(char* buffer, size_t size) const;
  void SetCableType(const char* text);
  const char* GetLocation() const;
  char* CopyLocation(char* buffer, size_t size) const;
  void SetLocation(const char* text);
  const char* GetTestSite1() const;
  char* CopyTestSite1(char* buffer, size_t size) const;
  void SetTestSite1(const char* text);
  const char* GetTestSite2() const;
  char* CopyTestSite2(char* buffer, size_t size) const;
  void SetTestSite2(const char* text);
  const char* GetWeather() const;
  char* CopyWeather(char* buffer, size_t size) const;
  void SetWeather(const char* text);
  const char* GetTemperature() const;
  char* CopyTemperature(char* buffer, size_t size) const;
  void SetTemperature(const char* text);

  // Trace-information texts: Set raises Modified.
  const char* GetCableId() const;
  void SetCableId(const char* text);
  const char* GetFiberId() const;
  void SetFiberId(const char* text);
  const char* GetOriginatingLocation() const;
  void SetOriginatingLocation(const char* text);
  const char* GetTerminatingLocation() const;
  void SetTerminatingLocation(const char* text);
  const char* GetCableCode() const;
  void SetCableCode(const char* text);
  const char* GetInfoOperator() const;
  void SetInfoOperator(const char* text);
  const char* GetDataFlag() const;       // "CC" when unset
  void SetDataFlag(const char* text);
  const char* GetSupplierName() const;   // "VEKT ELECTRIC CO.,LTD." when unset
  void SetSupplierName(const char* text);
  const char* GetMainframeSerial() const;
  void SetMainframeSerial(const char* text);
  const char* GetModuleSerial() const;
  void SetModuleSerial(const char* text);
  const char* GetSoftwareRevision() const;
  void SetSoftwareRevision(const char* text);
  const char* GetOtherInfo() const;
  void SetOtherInfo(const char* text);

  // The kept file image (empty = none).
  std::vector<uint8_t> RawImage;
  // The parts of Block; all null when there is no block.
  OtdrHeader* Header = nullptr;
  OtdrSampling* Sampling = nullptr;
  OtdrMarkerResult* MarkerResult = nullptr;
  OtdrEventTable* EventTable = nullptr;
  OtdrResultTable* ResultTable = nullptr;
  uint16_t* Samples = nullptr;
  uint8_t* Spare1 = nullptr;
  uint8_t* Spare2 = nullptr;
  uint8_t* Spare3 = nullptr;
  int32_t Modified = 0;
  char Label[kLabelLength + 1] = {};
  std::unique_ptr<OtdrDataBlock> Block;
  int32_t FiberType = 0;
  int32_t AveragingMode = 0;  // 0 by count, 1 by time
  int32_t AverageDone = 0;
  int32_t AverageSet = 0;
  int32_t AveragingTimeDone = 0;
  int32_t AveragingTimeSet = 0;
  int32_t Ior = 0;  // x 10^-6
  double SectionIors[kMaxEventEntries] = {};  // of the section that ends at event entry i
  double DbRange = 70.0;
  int32_t Date = 0;  // seconds since 1970-01-01 00:00 UTC; 0 unset
  std::optional<std::string> OtdrModel;
  std::optional<std::string> UnitModel;
  int32_t UnitType = 0;
  std::optional<std::string> Operator;
  std::optional<std::string> CableType;
  int32_t CableLength = 0;  // 10^-6 km
  std::optional<std::string> Location;
  std::optional<std::string> TestSite1;
  std::optional<std::string> TestSite2;
  std::optional<std::string> Weather;
  std::optional<std::string> Temperature;
  int32_t PerSectionIor = 1;
  int32_t LayoutVersion = 0;
  std::optional<std::string> CableId;
  std::optional<std::string> FiberId;
  std::optional<std::string> OriginatingLocation;
  std::optional<std::string> TerminatingLocation;
  std::optional<std::string> CableCode;
  std::optional<std::string> InfoOperator;
  std::optional<std::string> DataFlag;
  std::optional<std::string> SupplierName;
  std::optional<std::string> MainframeSerial;
  std::optional<std::string> ModuleSerial;
  std::optional<std::string> SoftwareRevision;
  std::optional<std::string> OtherInfo;

 private:
  void SetPartPointers();
};

struct OtdrLevelSteps {
  static constexpr int32_t kMaxSteps = 5;
  int32_t Count = 0;
  int32_t Positions[kMaxSteps] = {};
  uint16_t Heights[kMaxSteps] = {};
};

class OtdrDataData {
 public:
  // EventCount clipped to 0..kMaxEventEntries.
  int32_t UsedEventCount() const;

  int32_t TraceKind = TraceKindNormal;
  OtdrLevelSteps LevelStepData;
  int32_t LevelEncoding = LevelEncodingPlain;
  int32_t PairRole = PairRoleStd;
  int32_t Reversed = 0;
  int32_t ReversedShift = 0;
  char Path[kTracePathLength + 1] = {};
  int32_t FileType = 6;
  char LanguageCode[3] = {'J', 'A', 0};
  int32_t EventCount = 0;
  OtdrEventData Events[kMaxEventEntries];
  int32_t SelectedEvent = -1;
  int32_t CurrentEvent = -1;
  double InitialDisplayTop = 48.16;
  ::ViewState ViewState;
  int32_t AutoSearchEnabled = 1;
  int32_t SearchStartPosition = -1;
  int32_t LevelOffset = kStandardLevelOffset;
  int32_t MarkerResultValid = 0;
  int32_t ApproximationApplied = 0;
  int32_t ReturnLossMode = 0;
  // The samples before the first approximation (empty = none).
  std::vector<uint16_t> SavedSamples;
};

class ZeltoOtdrData : public OtdrFileData, public OtdrDataData {
 public:
  ZeltoOtdrData() = default;
  ZeltoOtdrData(const ZeltoOtdrData&) = default;
  ZeltoOtdrData& operator=(const ZeltoOtdrData&) = default;
  ~ZeltoOtdrData() = default;

  // Samples and levels. The sample count is OtdrSampling::SampleCount capped at kMaxSamples
  // (0 without a block); an index outside the samples reads as level 0 and stores nothing.
  int32_t GetSampleCount() const;
  int32_t LevelFromRaw(int32_t raw) const;
  // LevelFromRaw of each of count raw samples, for a run drawn or searched at once.
  void LevelsFromRaw(const uint16_t* raw, int32_t count, int32_t* out) const;
  int32_t RawFromLevel(int32_t level) const;
  int32_t GetLevel(int32_t index) const;
  // Returns the raw value stored, 0 when the index is outside the samples.
  int32_t SetLevel(int32_t index, int32_t level);
  uint16_t* GetSamples();
  const uint16_t* GetSamples() const;
  const uint16_t* GetMeasuredSamples() const;
  double GetAveragingProgress() const;
  // Turns this record (a copy of first) into the difference second - first. Any of the three
  // may be the same record.
  void MakeDifference(const ZeltoOtdrData& first, const ZeltoOtdrData& second);

  void SetCursor(int32_t position);
  int32_t IsTwoPointMethod();
  const char* SetApproximationMethod(int32_t method);
  int32_t GetReturnLossMode() const { return ReturnLossMode; }
  void SetReturnLossMode(int32_t v) { ReturnLossMode = v; }
  int32_t GetBackscatterLevel() const;
  // Stored into the 16-bit field of the wavelength's group, held within 0..65535.
  void SetBackscatterLevel(int32_t level);

  // Positions, indexes and lengths. A Resolution of 0 maps every position to index 0.
  double DistanceToIndexExact(double position) const;
  int32_t DistanceToIndex(int32_t position) const;
  double IndexToDistanceExact(double index) const;
  int32_t IndexToDistance(int32_t index) const;
  // Fibre length in 10^-6 km per position unit; 0 for an IOR that is not positive.
  static double GetDistanceFactor(double ior);
  int32_t FindSection(int32_t position) const;
  double GetSectionIor(int32_t position) const;
  double GetLengthBetween(int32_t a, int32_t b) const;

  // View state. A zoom that is not positive counts as 1.0 (the whole range).
  int32_t GetVisibleWidth() const;
  int32_t GetVisibleHeight() const;
  int32_t GetDisplayLeft() const;
  int32_t GetDisplayRight() const;
  int32_t GetDisplayBottom() const;
  int32_t GetDisplayTop() const;
  int32_t SetZoom(double xZoom, double yZoom);
  // kmPerUnit: kilometres per display-unit step (1.0 km, 1.609344 mile, 0.3048 kf), as the
  // caller's unit service gives it for the current distance unit.
  int32_t StepDistanceZoom(int32_t direction, double kmPerUnit);
  int32_t StepLevelZoom(int32_t direction);
  int32_t CenterCursorX();
  // levelOffset: the trace's display level offset (0 for nearly every trace), from the
  // caller's trace service.
  int32_t CenterCursorY(double levelOffset);
  int32_t CenterCursor(double levelOffset);

  // Markers, by MarkerKind; a negative position is unset. Definitions in ZeltoOtdrDataEvents.cpp.
  int32_t GetMarker(uint32_t kind) const;
  // Clears SelectedEvent and MarkerResultValid in every case; Modified unchanged.
  void SetMarker(uint32_t kind, int32_t position);
  int32_t CanPlaceMarker(uint32_t kind, int32_t position) const;
  int32_t CountMarkers() const;
  int32_t ComputeMarkerResult();
  // The marker measurement, computed first when not valid; NoValue where it has no value.
  int32_t GetLoss12();
  int32_t GetUnitLoss12();
  int32_t GetLoss23();
  int32_t GetUnitLoss23();
  int32_t GetSpliceLoss();
  int32_t GetReturnLoss();
  int32_t IsReturnLossExact();
  int32_t GetMarkerSpan12() const;
  int32_t GetMarkerSpan23() const;

  // Event entries <-> the instrument-style tables. mode 1 after a fresh search, 0 after a
  // recomputation. Returns the entry count.
  int32_t LoadEventsFromTables(int32_t mode);
  // Rebuilds the rows from the entries; the fibre totals of the result table are kept.
  void StoreEventsToTables();
  // A new automatic search that keeps comments, section IORs and REF; 0 when REF lies at or
  // beyond the fibre end.
  int32_t RunAutoSearch();
  // The KwEventKind id of an entry: 0 reflective, 1 loss, 2 gain.
  int32_t GetEventKind(int32_t index) const;
  int32_t InsertEvent();
  int32_t DeleteEvent(int32_t index);
  int32_t DeleteEvents(int32_t first, int32_t last);
  int32_t MoveStartToMarker();
  int32_t MoveEndToMarker();
  // Pulls every entry's M1, M3 and Y2 into bounds: mode 0 by the neighbours, 1 by the fibre.
  void FitEventMarkers(int32_t mode);
  // The six markers at the sample indexes of an entry (an unset index unsets its marker).
  void PlaceMarkersOnEntry(int32_t index);
  // After the entries were edited: the tables from the entries, the results recomputed, the
  // entries back, each entry's splice and return loss measured at its own markers, and the
  // markers unset. A both-ends trace keeps its entries as they are.
  void RecomputeEventResults();

  int32_t SupportsApproximation() const;
  void ApplyApproximation();
  void UndoApproximation();
  void DiscardSavedSamples();

  uint16_t Logcor = 0;
};
