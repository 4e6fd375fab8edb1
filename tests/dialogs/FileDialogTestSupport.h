// What the tests of the open dialogs share: a fresh global object, places from a fixed mounts
// text (home and "/" only unless a test says otherwise), a request filled as File > Open fills
// it, and trace files with a known label.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TraceFiles.h"
#include "dialogs/FileDialogRequest.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

// The types of File > Open, in combo order; SOR is entry 7.
inline constexpr int32_t kOpenTypes[] = {0, 1, 3, 2, 4, 5, 10, 12, 6, -1};
inline constexpr int32_t kSorEntry = 7;
inline constexpr int32_t kVtdEntry = 6;
inline constexpr int32_t kAllEntry = 8;
inline constexpr int32_t kNoExtensionEntry = 4;

class FileDialogFixture : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    ASSERT_TRUE(dir_.Ok());
    UsePlaces("");
  }
  void TearDown() override {
    platform::SetPlacesSourceForTesting(nullptr, nullptr);
    GlobalFixture::TearDown();
  }

  // Places from this mounts text, with the program's temporary directory as home.
  void UsePlaces(const std::string& mounts) {
    platform::SetPlacesSourceForTesting(mounts.c_str(), programDir_.Path().c_str());
  }

  // As File > Open fills it.
  FileDialogRequest OpenRequest(const std::string& directory, int32_t storedType = 0) {
    Settings().FileType = storedType;
    FileDialogRequest r;
    std::snprintf(r.Caption, sizeof r.Caption, "%s", Lib().GetText(66));
    std::snprintf(r.Directory, sizeof r.Directory, "%s", directory.c_str());
    std::memcpy(r.FileTypes, kOpenTypes, sizeof kOpenTypes);
    r.WaveformState = Settings().LoadZoomMode;
    r.ShowWaveformChoice = 1;
    return r;
  }

  // Runs a dialog of class Dlg (template templateId) on the request under the steps; returns
  // its end code, which the script expects to be `expected`.
  template <class Dlg>
  static int32_t RunDialog(int32_t templateId, FileDialogRequest& request, platform::testing::DialogSteps steps,
                           int32_t expected) {
    platform::testing::ScriptedDialogs script;
    script.Expect(templateId, std::move(steps), expected);
    Dlg dialog(nullptr, &request);
    return dialog.Execute();
  }

  // A VTD trace file holding this label.
  static void WriteVtd(const std::string& path, const char* label) {
    ZeltoOtdrData trace;
    trace.SetLabel(label);
    ASSERT_EQ(DataFileRW().Save(path.c_str(), trace), 1) << path;
  }
  static std::string LabelOf(const std::string& path) {
    const char* label = ReadFileLabel(path.c_str(), FileTypeAll, nullptr);
    return label ? label : "";
  }

  testing_support::TempDir dir_;
};
