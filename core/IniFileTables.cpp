// The section, key and value names of the two settings files, exactly as the files store them.
#include "core/IniFile.h"

#include <cstring>

namespace {

// Pairs each section id with its text. KeywordIndexByText and KeywordIndexById scan the rows until
// a null text, so the closing row must stay last: a row put after it would not be found.
const KeywordEntry kSections[] = {
    {IniSecBitmap, "Bitmap"},         {IniSecColor, "Color"},           {IniSecCoreNo, "CoreNo"},
    {IniSecDebug, "Debug"},           {IniSecEventList, "EventList"},   {IniSecEventName, "EventName"},
    {IniSecFile, "File"},             {IniSecItem, "Item"},             {IniSecLayout, "Layout"},
    {IniSecPrint, "Print"},           {IniSecReport, "Report"},         {IniSecSystemParam, "SystemParam"},
    {IniSecTableHeader, "TableHeader"}, {IniSecTraceView, "TraceView"}, {IniSecView, "View"},
    {IniSecWaveHeader, "WaveHeader"}, {IniSecWindow, "Window"},         {-1, nullptr}};

// Pairs each key id with its text. A name holding "%d" stands for a numbered family and is filled
// in by IniKeyName; the number can sit inside the name, as in "Connect%dRequire". "BitmapImage0"
// and "BitmapImage1" carry a fixed digit and have an id apiece, so an index passed for them
// changes nothing. "Event" and "Event%d" are separate rows with separate ids.
const KeywordEntry kKeys[] = {
    {IniKeyQamDebugMode, "QamDebugMode"},
    {IniKeyDebugMode, "DebugMode"},
    {IniKeyApplicationType, "ApplicationType"},
    {IniKeyLanguage, "Language"},
    {IniKeyMultiLanguageMode, "MultiLanguageMode"},
    {IniKeyVtdTextMode, "VtdTextMode"},
    {IniKeyVersion, "Version"},
    {IniKeyLoadZoomMode, "LoadZoomMode"},
    {IniKeyLabelOpenNormalDlg, "LabelOpenNormalDlg"},
    {IniKeyLabelOpenAnalysisDlg, "LabelOpenAnalysisDlg"},
    {IniKeyDataDirectory, "DataDirectory"},
    {IniKeyFromDataDirectory, "FromDataDirectory"},
    {IniKeyToDataDirectory, "ToDataDirectory"},
    {IniKeyBothEndsUpDir, "BothEndsUpDir"},
    {IniKeyBothEndsDownDir, "BothEndsDownDir"},
    {IniKeyFileType, "FileType"},
    {IniKeyFromFileFilter, "FromFileFilter"},
    {IniKeyToFileFilter, "ToFileFilter"},
    {IniKeyConvCheckStat, "ConvCheckStat"},
    {IniKeyDataFile, "DataFile%d"},
    {IniKeyCurrentDataFile, "CurrentDataFile"},
    {IniKeyBackground, "Background"},
    {IniKeyGrid, "Grid"},
    {IniKeyEventMarker, "EventMarker"},
    {IniKeyWaveform, "Waveform%d"},
    {IniKeyDbScale, "dBScale"},
    {IniKeyDistanceUnit, "DistanceUnit"},
    {IniKeyLineType, "LineType"},
    {IniKeyAverage, "Average"},
    {IniKeyCursorType, "CursorType"},
    {IniKeyGhostCursor, "GhostCursor"},
    {IniKeySlopeFit, "SlopeFit"},
    {IniKeyYShift, "YShift%d"},
    {IniKeyDiffYShift, "DiffYShift"},
    {IniKeyCurrentWindow, "CurrentWindow"},
    {IniKeyCursorLink, "CursorLink"},
    {IniKeyEventListItem, "EventListItem%d"},
    {IniKeyMultiTrace, "MultiTrace"},
    {IniKeyCurrentTrace, "CurrentTrace"},
    {IniKeyMarkerInformation, "MarkerInformation"},
    {IniKeyEventTable, "EventTable"},
    {IniKeyBitmapImage0, "BitmapImage0"},
    {IniKeyBitmapImage1, "BitmapImage1"},
    {IniKeyBitmapZoom0, "BitmapZoom0"},
    {IniKeyBitmapZoom1, "BitmapZoom1"},
    {IniKeyBitmapSaveFlag0, "BitmapSaveFlag0"},
    {IniKeyBitmapSaveFlag1, "BitmapSaveFlag1"},
    {IniKeyNumberOfCore, "NumberOfCore"},
    {IniKeyNumberOfConnection, "NumberOfConnection"},
    {IniKeySite1Directory, "Site1Directory"},
    {IniKeySite2Directory, "Site2Directory"},
    {IniKeyDirection, "Direction"},
    {IniKeyReportDirection, "ReportDirection"},
    {IniKeyWaveDirection, "WaveDirection"},
    {IniKeyMasterFile, "MasterFile"},
    {IniKeyItemFile, "ItemFile"},
    {IniKeyStartCoreNo, "StartCoreNo"},
    {IniKeyConnectRequire, "Connect%dRequire"},
    {IniKeySpliceRequire, "Splice%dRequire"},
    {IniKeySpliceRequire2, "Splice%dRequire2"},
    {IniKeyReturnRequire, "Return%dRequire"},
    {IniKeyReturnRequire2, "Return%dRequire2"},
    {IniKeyRequireCalcMode, "RequireCalcMode"},
    {IniKeyRequirePrint, "RequirePrint"},
    {IniKeyFileUpAutoManual, "FileUpAutoManual"},
    {IniKeyFileUpOrder, "FileUpOrder"},
    {IniKeyFileDownAutoManual, "FileDownAutoManual"},
    {IniKeyFileDownOrder, "FileDownOrder"},
    {IniKeyLabelOpenReportDlg, "LabelOpenReportDlg"},
    {IniKeyMasterStatTotalTable, "MasterStatTotalTable"},
    {IniKeyMasterModeTotalTable, "MasterModeTotalTable"},
    {IniKeyAnalysisSpliceLoss, "AnalysisSpliceLoss"},
    {IniKeyAnalysisReturnLoss, "AnalysisReturnLoss"},
    {IniKeyAnalysisEndOfFiber, "AnalysisEndOfFiber"},
    {IniKeyTtmChkPage, "TtmChkPage"},
    {IniKeyTtmPositionAB, "TtmPositionAB"},
    {IniKeyTtmPositionRCL, "TtmPositionRCL"},
    {IniKeyTtmChkChapter, "TtmChkChapter"},
    {IniKeyTtmChapterNum, "TtmChpaterNum"},  // sic: existing files spell it so
    {IniKeyWaveChkPage, "WaveChkPage"},
    {IniKeyWavePositionAB, "WavePositionAB"},
    {IniKeyWavePositionRCL, "WavePositionRCL"},
    {IniKeyWaveChkChapter, "WaveChkChapter"},
    {IniKeyWaveChapterNum, "WaveChapterNum"},
    {IniKeyMasterStatWavePrint, "MasterStatWavePrint"},
    {IniKeyMasterModeWavePrint, "MasterModeWavePrint"},
    {IniKeyTtmFormat, "TtmFormat"},
    {IniKeyTtmDspConnect, "TtmDspConnect"},
    {IniKeyTtmREFMeasurement, "TtmREFMeasurement"},
    {IniKeyTtmTotalLoss, "TtmTotalLoss"},
    {IniKeyTtmAddition, "TtmAddition"},
    {IniKeyTtmCSV, "TtmCSV"},
    {IniKeyEventPrint, "EventPrint"},
    {IniKeyEvent, "Event"},
    {IniKeyWfpFormat, "WfpFormat"},
    {IniKeyWfpImage, "WfpImage"},
    {IniKeyTitle, "Title"},
    {IniKeyItem, "Item%d"},
    {IniKeyItem2, "Item2%d"},
    {IniKeyTteChangeCalculation, "TteChangeCalculation"},
    {IniKeyTteChangeTotalLossName, "TteChangeTotalLossName"},
    {IniKeyChangeCalculation, "ChangeCalculation"},
    {IniKeyChangeTotalLossName, "ChangeTotalLossName"},
    {IniKeyEventName, "Event%d"},
    {-1, nullptr}};

// The rows are not in id order: "Red" stands in row 2 but has id 4, and "Green" in row 4 has id 2.
// Code that needs the id must go through KeywordIdByText, not the row position.
const KeywordEntry kColorNames[] = {
    {0, "Black"},       {1, "Blue"},         {4, "Red"},         {5, "Magenta"},   {2, "Green"},     {3, "Cyan"},
    {6, "Yellow"},      {7, "Gray"},         {8, "Dark Blue"},   {11, "Dark Red"}, {12, "Dark Magenta"},
    {9, "Dark Green"},  {10, "Dark Cyan"},   {13, "Dark Yellow"}, {14, "Dark Gray"}, {15, "White"},
    {-1, nullptr}};
const KeywordEntry kDbScaleNames[] = {{0, "0.001"}, {1, "0.01"}, {2, "0.1"}, {-1, nullptr}};
const KeywordEntry kLineTypeNames[] = {{0, "Line"}, {1, "Dot"}, {-1, nullptr}};
// "Line" is also a text of kLineTypeNames, so the text alone does not tell which setting it
// belongs to; the lookup has to be given the right table.
const KeywordEntry kCursorTypeNames[] = {{0, "Line"}, {1, "Cross"}, {-1, nullptr}};
const KeywordEntry kWindowNames[] = {{0, "MainWindow"}, {1, "TraceView"}, {3, "Overview"},
                                     {2, "MarkerView"}, {4, "EventList"}, {-1, nullptr}};
const KeywordEntry kShowStateNames[] = {{0, "Normal"}, {1, "Maximize"}, {2, "Minimize"}, {3, "Nothing"}, {-1, nullptr}};
const KeywordEntry kColumnNames[] = {{0, "Event No."},       {1, "Distance"},      {2, "Splice Loss"},
                                     {3, "Return Loss"},     {4, "Cumulative Loss"}, {5, "Loss/Distance"},
                                     {6, "Event Type"},      {7, "IOR"},           {8, "Noting"},  // sic
                                     {-1, nullptr}};
const KeywordEntry kTableFormatNames[] = {{0, "A(1)"}, {1, "A(2)"}, {2, "A(3)"}, {3, "B"}, {-1, nullptr}};
const KeywordEntry kConnectDisplayNames[] = {
    {0, "SmallLetter"}, {1, "CaptitalLetter"}, {2, "Word"}, {-1, nullptr}};  // sic
// The texts are digits but not the ids: "4" has id 2 and "8" has id 4. Reading the stored text as
// a number would give the wrong id.
const KeywordEntry kWavePageNames[] = {{0, "1"}, {1, "2"}, {2, "4"}, {3, "6"}, {4, "8"}, {-1, nullptr}};
// Ids run in pairs: the even one is the plain image and the next odd one is the same image with
// "+EventMarker". So id / 2 picks the image and id % 2 the marker: id 3 is image 1 with the
// marker.
const KeywordEntry kWaveImageNames[] = {{0, "Normal"}, {1, "Normal+EventMarker"}, {2, "KX4340"},
                                        {3, "KX4340+EventMarker"}, {4, "KX5850"}, {5, "KX5850+EventMarker"},
                                        {-1, nullptr}};
// "None" is an ordinary row with id 19, not the same as the -1 that a failed lookup returns.
const KeywordEntry kHeaderItemNames[] = {
    {0, "Location"},   {1, "CableType"},  {2, "CableLength"}, {3, "NumberOfNonRefEvent"}, {4, "NumberOfRefEvent"},
    {5, "Date"},       {6, "Operator"},   {7, "Wavelength"},  {8, "TestEquipment"},       {9, "TestSite1"},
    {10, "TestSite2"}, {11, "Weather"},   {12, "Temperature"}, {13, "Note1"},             {14, "Note2"},
    {15, "Note3"},     {16, "Note4"},     {17, "Note5"},      {18, "Note6"},              {19, "None"},
    {-1, nullptr}};
// Shares texts with kHeaderItemNames under other ids: "Note1" is 4 here and 13 there, "None" 9
// here and 19 there. The ids of the two tables must not be mixed.
const KeywordEntry kCoreNoItemNames[] = {{0, "CoreNo"}, {1, "TestSite"}, {2, "TotalLoss"}, {3, "EventNum"},
                                         {4, "Note1"},  {5, "Note2"},    {6, "Note3"},     {7, "Note4"},
                                         {8, "Note5"},  {9, "None"},     {-1, nullptr}};

// GetIniValueTable indexes this array directly, so the order has to agree with the table indexes
// in use: kColorNames is 0 and kCoreNoItemNames is 12. A new table needs its place here and a
// matching IniValueTableCount; with too large a count the extra slots would be null.
const KeywordTable kValueTables[IniValueTableCount] = {
    kColorNames,       kDbScaleNames,        kLineTypeNames, kCursorTypeNames, kWindowNames,
    kShowStateNames,   kColumnNames,         kTableFormatNames, kConnectDisplayNames, kWavePageNames,
    kWaveImageNames,   kHeaderItemNames,     kCoreNoItemNames};

}  // namespace

KeywordTable IniSectionTable() { return kSections; }
KeywordTable IniKeyTable() { return kKeys; }

// An index out of range gives null, which the Keyword lookups accept: they then answer -1 or null.
KeywordTable GetIniValueTable(int32_t index) {
  return index >= 0 && index < IniValueTableCount ? kValueTables[index] : nullptr;
}

// Builds the stored name of a key by copying it character by character and putting the index in
// place of "%d". IniKeyConnectRequire with index 2 gives "Connect2Require"; a name without "%d"
// ignores the index. An unknown key or too small a buffer gives an empty string, and the return
// value is out in every case.
const char* IniKeyName(int32_t key, int32_t index, char* out, size_t size) {
  if (!out || size == 0) return out;
  out[0] = 0;
  const char* name = KeywordTextById(kKeys, key);
  if (!name) return out;
  // The index goes where the name holds "%d"; the name is never used as a format.
  char number[16] = {};
  // A 32-bit integer in decimal takes at most 11 characters with its sign, so 16 bytes leave room
  // for the null.
  FormatIniInt(index, number, sizeof number);
  size_t n = 0;
  for (const char* p = name; *p; ++p) {
    const char* piece = p;
    size_t len = 1;
    if (p[0] == '%' && p[1] == 'd') {
      piece = number;
      len = std::strlen(number);
      // Steps onto the 'd'; the loop's own step then passes it.
      ++p;
    }
    // The >= keeps one byte for the null: "Grid" needs size 5. A name that does not fit is emptied
    // rather than cut, since a cut one could be another key: "EventMarker" in 6 bytes would become
    // "Event".
    if (n + len >= size) {
      out[0] = 0;
      return out;
    }
    std::memcpy(out + n, piece, len);
    n += len;
  }
  out[n] = 0;
  return out;
}
