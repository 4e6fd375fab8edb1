// Command ids of the menus, the tool bar and the posted report step. A tool-bar button's
// picture has the same id as its command.
#pragma once

#include <cstdint>

enum ZeltoCommand : int32_t {
  CmReportStepId = 900,

  CmFileNewId = 10021,
  CmFileOpenId = 10022,
  CmFileCloseId = 10023,
  CmTraceInformationId = 10024,
  CmFileSaveId = 10025,
  CmFileSaveAsId = 10026,
  CmFileConvertId = 10027,
  CmFilePrintId = 10028,
  CmPrinterSetupId = 10029,
  CmExitId = 10030,

  CmTraceViewId = 10041,
  CmMarkerViewId = 10042,
  CmOverviewId = 10043,
  CmEventListId = 10044,
  CmEventListCustomizeId = 10045,
  CmColorId = 10046,
  CmUnitId = 10047,
  CmViewConditionId = 10048,
  CmDefaultExecuteId = 10050,
  CmDefaultMemoryId = 10051,
  CmDefaultInitializeId = 10052,
  CmSelectTrace0Id = 10053,  // .. 10060 for slot 7

  CmEventEditModeId = 10061,
  CmAutoSearchExecuteId = 10063,
  CmThresholdsId = 10064,
  CmBackScatterLevelId = 10065,
  CmTraceConditionId = 10066,
  CmNormalModeId = 10068,
  CmDifferentialDisplayId = 10069,
  CmBothEndsId = 10070,
  CmSectionIorId = 10071,

  CmWaveformPrintId = 10081,
  CmPageSetupId = 10082,
  CmTotalTableId = 10083,
  CmTotalTableLayoutId = 10084,

  CmRemoteId = 10091,
  CmLanguageEnglishId = 10102,
  CmLanguageJapaneseId = 10103,
  CmLanguageUserId = 10104,
  CmFontFamily0Id = 10110,  // .. 10115

  CmHelpContentsId = 10121,
  CmHelpUsingId = 10122,
  CmAboutId = 10123,

  CmMarker1Id = 10520,
  CmMarker2Id = 10521,
  CmMarker3Id = 10522,
  CmMarkerY1Id = 10523,
  CmMarkerY2Id = 10524,
  CmMarkerY3Id = 10525,
  CmClearMarkersId = 10526,
  CmZoomInId = 10527,
  CmZoomOutId = 10528,
  CmZoomInitializeId = 10529,
  CmCursorLinkId = 10530,
  CmSlopeFitId = 10531,
  CmSetReferenceId = 10532,
  CmPreviousEventId = 10533,
  CmNextEventId = 10534,
  CmInsertEventId = 10535,
  CmDeleteEventId = 10536,
  CmEventCommentId = 10537,
  CmLsaId = 10538,
  CmTpaId = 10539,
  CmNothingId = 10540,
};

// Icons of the main window and the views.
enum ZeltoIcon : int32_t {
  IconProgram = 110,
  IconTraceView = 111,
  IconMarkerView = 112,  // also the both-ends view
  IconOverview = 113,
  IconEventList = 114,
  IconMasterSetup = 115,
  IconTotalTable = 116,
};
