/*
 * Connects the progress dialog to a ReportCalculation: Start launches it, each Step shows the
 * current core and then collects finished work, and Abort cancels it. The results of Start and
 * Step are passed on unchanged from the calculation.
 */
#include "report/RptCalculatingDlg.h"

#include <cstdio>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "report/ReportData.h"

namespace {

constexpr int32_t kCalculatingText = 258;  // "During the Automatic calculation ..."
constexpr int32_t kCoreNoText = 259;       // "Core No."

// Falls back to an empty text so that the status lines can be built without the text library.
const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

}  // namespace

RptCalculatingDlg::RptCalculatingDlg(platform::Window* parent, ReportData& report, int32_t threads)
    : ExecutingDlg(parent), report_(report), calculation_(report), threads_(threads) {}

// The calculation's own destructor stops workers that still run.
RptCalculatingDlg::~RptCalculatingDlg() = default;

int32_t RptCalculatingDlg::Start() {
  SetStatusText1(Text(kCalculatingText));
  return calculation_.Start(threads_);
}

int32_t RptCalculatingDlg::Step() {
  char text[64];
  // The core number is read before calculation_.Step() runs, so it shows the state before this
  // tick's results are taken in.
  std::snprintf(text, sizeof text, "%s %d", Text(kCoreNoText), report_.GetCalculatedCoreNumber());
  SetStatusText2(text);
  return calculation_.Step();
}

void RptCalculatingDlg::Abort() { calculation_.Cancel(); }
