// The Report menu as a user drives it in the started program: which titles of the bar are
// greyed, an item of the Report menu or of its Setup Layout pop-up chosen, and the progress
// dialogs let run to their end, and the total table printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/ZeltoReportDlg.h"

#include "platform/Menu.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "tables/PreviewWindow.h"
#include "tables/TteOperate.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"

namespace report_testing {

inline constexpr int32_t kReportTitle = 3;
inline constexpr int32_t kSetupLayoutItem = 3;

// The View, Trace and Report titles of the bar, greyed or not.
inline std::vector<bool> GreyTitles(ZeltoFrame& frame) {
  std::vector<bool> grey;
  const std::vector<platform::MenuItem> titles = platform::testing::MenuDriver(frame).BarItems();
  for (size_t i = 1; i < 4 && i < titles.size(); ++i) grey.push_back(titles[i].grayed);
  return grey;
}

// Chooses an item of the Report menu, or of its Setup Layout pop-up, and lets it run.
inline bool ChooseReportItem(ZeltoFrame& frame, int32_t id, bool inSetupLayout = false) {
  platform::testing::MenuDriver menu(frame);
  if (!menu.OpenPopup(kReportTitle)) return false;
  if (inSetupLayout && !menu.OpenSubPopup(kSetupLayoutItem)) return false;
  const bool chosen = menu.Choose(id);
  platform::testing::WindowDriver::Drain();
  return chosen;
}

// Whether the Report title opens, and then whether its Total Table item is offered.
inline bool TotalTableOffered(ZeltoFrame& frame) {
  platform::testing::MenuDriver menu(frame);
  if (!menu.OpenPopup(kReportTitle)) return false;
  bool offered = false;
  for (const platform::MenuItem& item : menu.Items())
    if (item.id == CmTotalTableId) offered = !item.grayed;
  menu.Close();
  return offered;
}

// A progress dialog (the calculation, a master's composition) let run until its timer stops.
inline void ExpectRunToTheEnd(platform::testing::ScriptedDialogs& script) {
  script.Expect(kExecutingDlgTemplate, [](platform::testing::DialogDriver& d) {
    platform::testing::WindowDriver w(d.Target());
    for (int32_t pass = 0; pass < 1000000 && w.HasTimer(kExecutingTimer); ++pass)
      platform::testing::WindowDriver::ProcessEvents();
  }, 1);
}

// Printout from the total-table editor's panel: the print dialog, then the PDF printer's file.
inline void PrintTableToPdf(TteOperate& panel, const std::string& pdf) {
  platform::testing::ScriptedDialogs script;
  script.Expect(kReportDlgTemplateId, [](platform::testing::DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  platform::testing::ScriptedPrinterDialogs printerDialogs;
  platform::testing::PrinterDialogAnswer answer;
  answer.file = pdf;
  printerDialogs.Expect(platform::testing::PrinterDialog::FileName, answer);
  platform::testing::DialogDriver(panel).Click(kTtePrintout);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(printerDialogs.Pending(), 0u);
}

// The waveform preview as it opens: its page counter read, Print with All pages, Close.
inline void ExpectPreviewPrintsAll(platform::testing::ScriptedDialogs& script, std::string& counter) {
  script.ExpectWindow("PreviewWindow", [&counter](platform::testing::DialogDriver& d) {
    counter = d.Text(kPvCounter);
    d.Click(kPvPrint);
    d.Click(kPvClose);
  }, 2);
  script.Expect(kReportDlgTemplateId, [](platform::testing::DialogDriver& d) { d.Click(kIdDlgOk); }, 1);  // All
}

}  // namespace report_testing
