// The two-trace file designation: the two files of the difference display or the both-ends
// composition, each chosen through the open dialogs, checked on OK to fit together. A button
// returns to the single-trace mode instead.
#pragma once

#include <cstdint>

#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoDialog.h"

struct FileDialogRequest;

namespace platform {
class Static;
}

inline constexpr int32_t kFAppointDlgTemplateId = 2600;

enum FAppointDlgControlId : int32_t {
  kFAppointDlgFirstGroup = 2601,
  kFAppointDlgSecondGroup = 2602,
  kFAppointDlgFirstPath = 2603,
  kFAppointDlgSecondPath = 2604,
  kFAppointDlgFirstOpen = 2605,
  kFAppointDlgSecondOpen = 2606,
  kFAppointDlgFirstNameCaption = 2607,
  kFAppointDlgSecondNameCaption = 2608,
  kFAppointDlgFirstLabelCaption = 2609,
  kFAppointDlgSecondLabelCaption = 2610,
  kFAppointDlgFirstLabel = 2611,
  kFAppointDlgSecondLabel = 2612,
  kFAppointDlgNormalMode = 2613,
};

// Runs the label-open dialog when *labelListFirst is set, else the open dialog, on the request;
// result 4 flips the setting (the settings are then modified) and runs the other one, as often
// as the user asks. Without a setting only the open dialog runs. The last result.
int32_t RunOpenDialogPair(platform::Window* owner, FileDialogRequest& request, int32_t* labelListFirst);
// The same on the LabelOpenAnalysisDlg setting.
int32_t RunTraceOpenDialogs(platform::Window* owner, FileDialogRequest& request);

class ZeltoFAppointDlg : public ZeltoDialog {
 public:
  static constexpr size_t kPathSize = kTracePathLength + 1;

  // The two paths: the standard (test site 1) file, then the comparison (test site 2) file.
  struct Data {
    Data() = default;
    char Paths[2][kPathSize] = {};
  };

  ZeltoFAppointDlg(platform::Window* parent, Data* data, int32_t templateId = kFAppointDlgTemplateId);

  void SetupWindow() override;
  bool Find(int32_t id) override;
  bool CanClose() override;

  // Chooses file 0 or 1 through the open dialogs.
  void CmReference(int32_t which);
  void CmNormalMode();

 private:
  void ShowPath(int32_t which);
  // Whether the two files may be analysed together (the message shown when not).
  bool PairFits();

  Data* data_;
  platform::Static* paths_[2];
  platform::Static* labels_[2];
};
