#include "core/ZeltoAppData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<ZeltoAppData> Fresh() { return std::make_unique<ZeltoAppData>(); }

TEST(ZeltoAppData, Defaults) {
  auto s = Fresh();
  EXPECT_EQ(s->Modified, 0);
  EXPECT_EQ(s->RefStartOverride.Flag, 0);
  EXPECT_STREQ(s->VersionText, "?.??.??");
  EXPECT_STREQ(s->DataDirectory, "");
  EXPECT_STREQ(s->DataFile[7], "");
  EXPECT_EQ(s->CurrentDataFile, -1);
  EXPECT_EQ(s->GridColor, 9);
  EXPECT_EQ(s->EventMarkerColor, 2);
  const int32_t colours[8] = {6, 4, 3, 1, 5, 2, 15, 11};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->WaveformColor[i], colours[i]) << i;
  EXPECT_EQ(s->Average, 1);
  EXPECT_EQ(s->Grid, 1);
  EXPECT_EQ(s->YShift[3], 0.0);
  EXPECT_EQ(s->DiffYShift, 0.25);
  EXPECT_EQ(s->WindowLayouts[0], (WindowLayout{0, 0, 0, 0, ShowMaximize}));
  for (int i = 1; i < 5; ++i) EXPECT_EQ(s->WindowLayouts[i], (WindowLayout{0, 0, 0, 0, ShowNormal})) << i;
  EXPECT_EQ(s->CurrentWindow, -1);
  const int32_t events[8] = {0, 1, 2, 3, 4, 5, 6, 8};
  const int32_t iors[8] = {0, 1, 2, 3, 4, 5, 7, 8};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s->EventListColumnOrder[i], events[i]) << i;
    EXPECT_EQ(s->SectionIorColumnOrder[i], iors[i]) << i;
  }
  EXPECT_EQ(s->PrintMultiTrace, 0);
  EXPECT_EQ(s->PrintCurrentTrace + s->PrintMarkerInformation + s->PrintEventTable, 3);
  EXPECT_EQ(s->Language, LanguageEnglish);
  EXPECT_EQ(s->PrintFontFamily, 16);
  EXPECT_EQ(s->BitmapZoom[0], 100);
  EXPECT_EQ(s->BitmapZoom[1], 100);
  EXPECT_EQ(s->BitmapSetInUse, -1);
}

TEST(ZeltoAppData, ResetKeepsTheModifiedFlagAndResetsTheLanguage) {
  auto s = Fresh();
  s->SetGridColor(3);
  s->ApplicationType = 1;
  s->Language = LanguageJapanese;
  s->SetDataFile(2, "/x/y.TRA");
  s->SetDefaults();
  EXPECT_EQ(s->Modified, 1);
  EXPECT_EQ(s->GridColor, 9);
  EXPECT_EQ(s->ApplicationType, 0);
  EXPECT_EQ(s->Language, LanguageEnglish);
  EXPECT_STREQ(s->DataFile[2], "");
}

// Each setter: a value equal to the default leaves the flag clear, another raises it and is stored.
TEST(ZeltoAppData, IntSettersStoreOnlyRealChanges) {
  struct Case { const char* name; void (ZeltoAppData::*set)(int32_t); int32_t ZeltoAppData::*field; };
  const Case kCases[] = {
      {"LoadZoomMode", &ZeltoAppData::SetLoadZoomMode, &ZeltoAppData::LoadZoomMode},
      {"ConvCheckStat", &ZeltoAppData::SetConvCheckStat, &ZeltoAppData::ConvCheckStat},
      {"FileType", &ZeltoAppData::SetFileType, &ZeltoAppData::FileType},
      {"FromFileFilter", &ZeltoAppData::SetFromFileFilter, &ZeltoAppData::FromFileFilter},
      {"ToFileFilter", &ZeltoAppData::SetToFileFilter, &ZeltoAppData::ToFileFilter},
      {"CurrentDataFile", &ZeltoAppData::SetCurrentDataFile, &ZeltoAppData::CurrentDataFile},
      {"BackgroundColor", &ZeltoAppData::SetBackgroundColor, &ZeltoAppData::BackgroundColor},
      {"GridColor", &ZeltoAppData::SetGridColor, &ZeltoAppData::GridColor},
      {"EventMarkerColor", &ZeltoAppData::SetEventMarkerColor, &ZeltoAppData::EventMarkerColor},
      {"DbScale", &ZeltoAppData::SetDbScale, &ZeltoAppData::DbScale},
      {"DistanceUnit", &ZeltoAppData::SetDistanceUnit, &ZeltoAppData::DistanceUnit},
      {"LineType", &ZeltoAppData::SetLineType, &ZeltoAppData::LineType},
      {"Average", &ZeltoAppData::SetAverage, &ZeltoAppData::Average},
      {"Grid", &ZeltoAppData::SetGrid, &ZeltoAppData::Grid},
      {"CursorType", &ZeltoAppData::SetCursorType, &ZeltoAppData::CursorType},
      {"GhostCursor", &ZeltoAppData::SetGhostCursor, &ZeltoAppData::GhostCursor},
      {"SlopeFit", &ZeltoAppData::SetSlopeFit, &ZeltoAppData::SlopeFit},
      {"CurrentWindow", &ZeltoAppData::SetCurrentWindow, &ZeltoAppData::CurrentWindow},
      {"CursorLink", &ZeltoAppData::SetCursorLink, &ZeltoAppData::CursorLink},
      {"PrintMultiTrace", &ZeltoAppData::SetPrintMultiTrace, &ZeltoAppData::PrintMultiTrace},
      {"PrintCurrentTrace", &ZeltoAppData::SetPrintCurrentTrace, &ZeltoAppData::PrintCurrentTrace},
      {"PrintMarkerInformation", &ZeltoAppData::SetPrintMarkerInformation, &ZeltoAppData::PrintMarkerInformation},
      {"PrintEventTable", &ZeltoAppData::SetPrintEventTable, &ZeltoAppData::PrintEventTable},
  };
  for (const auto& c : kCases) {
    auto s = Fresh();
    const int32_t old = (*s).*c.field;
    ((*s).*c.set)(old);
    EXPECT_EQ(s->Modified, 0) << c.name;
    ((*s).*c.set)(old + 7);
    EXPECT_EQ((*s).*c.field, old + 7) << c.name;
    EXPECT_EQ(s->Modified, 1) << c.name;
  }
}

TEST(ZeltoAppData, SlotSettersStoreOnlyRealChangesInRange) {
  auto s = Fresh();
  s->SetWaveformColor(7, 11);
  s->SetEventListItem(7, 8);
  s->SetDataFile(0, "");
  s->SetYShift(4, 0.0);
  EXPECT_EQ(s->Modified, 0);
  // Slots outside the arrays store nothing (and never write past them).
  for (int32_t slot : {-1, 8, 1000}) {
    s->SetWaveformColor(slot, 1);
    s->SetEventListItem(slot, 1);
    s->SetDataFile(slot, "x");
    s->SetYShift(slot, 1.0);
  }
  s->SetWindowLayout(5, WindowLayout{1, 2, 3, 4, 0});
  s->SetWindowLayout(-1, WindowLayout{1, 2, 3, 4, 0});
  EXPECT_EQ(s->Modified, 0);
  s->SetWaveformColor(7, 12);
  EXPECT_EQ(s->WaveformColor[7], 12);
  EXPECT_EQ(s->Modified, 1);
  s->Modified = 0;
  s->SetEventListItem(0, 5);
  EXPECT_EQ(s->EventListColumnOrder[0], 5);
  EXPECT_EQ(s->Modified, 1);
}

TEST(ZeltoAppData, ShiftsCompareToTenThousandths) {
  struct Case { double before; double after; int32_t modified; };
  const Case kCases[] = {
      {0.1, 0.10004, 0}, {0.1, 0.1001, 1}, {0.1, 0.10005, 1},   // 1000.5 rounds away from zero
      {-0.1, -0.10004, 0}, {-0.1, -0.10006, 1}, {0.0, 0.00004, 0}, {0.0, -0.00005, 1}, {0.25, 0.25, 0},
  };
  for (const auto& c : kCases) {
    auto s = Fresh();
    s->YShift[0] = c.before;
    s->SetYShift(0, c.after);
    EXPECT_EQ(s->Modified, c.modified) << c.before << " -> " << c.after;
    EXPECT_EQ(s->YShift[0], c.modified ? c.after : c.before);
    s->DiffYShift = c.before;
    s->Modified = 0;
    s->SetDiffYShift(c.after);
    EXPECT_EQ(s->Modified, c.modified) << "diff " << c.before << " -> " << c.after;
  }
}

TEST(ZeltoAppData, DirectoriesAndVersionAreCutAndComparedAtTheirLength) {
  struct Case {
    const char* name;
    void (*set)(ZeltoAppData&, const char*);
    const char* (*get)(const ZeltoAppData&);
    size_t length;
  };
  const Case kCases[] = {
      {"Version", [](ZeltoAppData& s, const char* t) { s.SetVersionText(t); },
       [](const ZeltoAppData& s) -> const char* { return s.VersionText; }, 31},
      {"Data", [](ZeltoAppData& s, const char* t) { s.SetDataDirectory(t); },
       [](const ZeltoAppData& s) -> const char* { return s.DataDirectory; }, 2048},
      {"From", [](ZeltoAppData& s, const char* t) { s.SetFromDataDirectory(t); },
       [](const ZeltoAppData& s) -> const char* { return s.FromDataDirectory; }, 2048},
      {"To", [](ZeltoAppData& s, const char* t) { s.SetToDataDirectory(t); },
       [](const ZeltoAppData& s) -> const char* { return s.ToDataDirectory; }, 2048},
      {"Up", [](ZeltoAppData& s, const char* t) { s.SetBothEndsUpDir(t); },
       [](const ZeltoAppData& s) -> const char* { return s.BothEndsUpDir; }, 2048},
      {"Down", [](ZeltoAppData& s, const char* t) { s.SetBothEndsDownDir(t); },
       [](const ZeltoAppData& s) -> const char* { return s.BothEndsDownDir; }, 2048},
      {"DataFile3", [](ZeltoAppData& s, const char* t) { s.SetDataFile(3, t); },
       [](const ZeltoAppData& s) -> const char* { return s.DataFile[3]; }, 2048},
  };
  for (const auto& c : kCases) {
    auto s = Fresh();
    const std::string current = c.get(*s);
    c.set(*s, current.c_str());
    EXPECT_EQ(s->Modified, 0) << c.name;

    const std::string longText = std::string(c.length, 'a') + "tail";
    c.set(*s, longText.c_str());
    EXPECT_EQ(s->Modified, 1) << c.name;
    EXPECT_EQ(std::string(c.get(*s)), longText.substr(0, c.length)) << c.name;

    // Equal in the first `length` characters: the same setting.
    s->Modified = 0;
    const std::string otherTail = std::string(c.length, 'a') + "other";
    c.set(*s, otherTail.c_str());
    EXPECT_EQ(s->Modified, 0) << c.name;

    // A shorter text is a change, and null reads as "".
    c.set(*s, "b");
    EXPECT_EQ(s->Modified, 1) << c.name;
    EXPECT_STREQ(c.get(*s), "b");
    c.set(*s, nullptr);
    EXPECT_STREQ(c.get(*s), "") << c.name;
  }
}

TEST(ZeltoAppData, WindowLayoutChangesOnAnyOfItsFiveValues) {
  auto s = Fresh();
  s->SetWindowLayout(1, WindowLayout{0, 0, 0, 0, ShowNormal});
  EXPECT_EQ(s->Modified, 0);
  const WindowLayout kChanges[] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 3}};
  for (const auto& l : kChanges) {
    auto t = Fresh();
    t->SetWindowLayout(2, l);
    EXPECT_EQ(t->Modified, 1) << l.X << l.Y << l.Width << l.Height << l.ShowState;
    EXPECT_EQ(t->WindowLayouts[2], l);
    EXPECT_EQ(t->WindowLayouts[1], (WindowLayout{}));
  }
}

}  // namespace
