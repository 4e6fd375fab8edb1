// The root object of one run: it makes and frees the objects that live for the whole run and
// owns what many parts share, the scratch text buffer, the program directory and the keyword
// tables. Every part reaches the run's objects through the global references below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/KeywordTable.h"

namespace platform {
class Window;
}

class ZeltoLib;
class ZeltoResource;
class ZeltoAppData;
class OtdrDataList;
class ReportFlow;
class IniFile;
class EventAnalyzer;

class GlobalObject {
 public:
  static constexpr size_t kScratchBufferSize = 4096;
  static constexpr size_t kProgramDirectorySize = 2049;

  // Nothing made yet: both buffers empty, every singleton reference cleared.
  GlobalObject();
  // Runs DestroyAll.
  ~GlobalObject();
  GlobalObject(const GlobalObject&) = delete;
  GlobalObject& operator=(const GlobalObject&) = delete;

  // Makes the buffers, the program directory, the table references and the run's objects, each
  // stored in its global reference as soon as it exists, loads both INI files and the user
  // texts and sets the start-up language. Called once, right after construction.
  void CreateAll();
  // Saves the INI files when something changed, then frees what exists, clearing each
  // reference after its object; safe on a partly made set and when run twice.
  void DestroyAll();

  // For tests and tools: CreateAll takes dir as the program directory (where both INI files
  // live) instead of the running program's own. Call before CreateAll; "" restores the default.
  void UseProgramDirectory(const char* dir) { programDirectoryOverride_ = dir ? dir : ""; }

  // The shared result buffer (writable, kScratchBufferSize bytes); its text is valid only until
  // the next user writes it. Null before CreateAll.
  char* GetScratchBuffer() { return scratch_.get(); }
  // The directory of the running program, without a trailing '/' (except "/" itself); "" before
  // CreateAll.
  const char* GetProgramDirectory() const { return programDirectory_ ? programDirectory_.get() : ""; }
  // Table number index (0..10); null for any other index.
  KeywordTable GetKeywordTable(int32_t index) const;

 private:
  std::unique_ptr<char[]> scratch_;
  std::unique_ptr<char[]> programDirectory_;
  KeywordTable tables_[KeywordTableCount] = {};
  std::string programDirectoryOverride_;
};

// The global references: each is set while its object exists and null otherwise. The entry
// routine sets gGlobalObject; CreateAll sets the others.
extern GlobalObject* gGlobalObject;
extern ZeltoLib* gZeltoLib;
extern ZeltoResource* gZeltoResource;
extern ZeltoAppData* gAppData;
extern OtdrDataList* gOtdrDataList;
extern ReportFlow* gReportFlow;
extern IniFile* gIniFile;
extern EventAnalyzer* gEventAnalyzer;
// The global report model is reached through GlobalReportData() (report/ReportData.h).

// The main frame's platform window, which owns the program's message boxes and dialogs; the
// frame sets it when it is made and clears it when it goes. While it is null the boxes are
// modal to the active window.
extern const platform::Window* gFrameWindow;
// The windows that exist at most once are reached through GetUpdateReceiver
// (core/UpdateBroadcast.h).
