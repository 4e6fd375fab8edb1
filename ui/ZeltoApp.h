// The program's entry and its application object: one running instance, the run's whole state
// made and freed around the application, the main window, the state of the last run restored
// at start-up, context help by F1, dropped files, the question before the program ends, and
// the one printer that all printing shares.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/FileDrop.h"
#include "platform/ResponseTable.h"

namespace platform {
class Printer;
class Window;
}  // namespace platform

class MessageDialogRunner;
class ZeltoApp;
class ZeltoFrame;
class ZeltoLib;
class ZeltoMDIClient;

// What a start may be given besides its arguments. The program itself passes none; tests run
// it in a scratch directory, under a key of their own, and act once it has started.
struct StartOptions {
  const char* programDirectory = nullptr;  // the INI files' directory instead of the program's
  const char* instanceKey = nullptr;       // instead of the main window's class name
  // Runs once the main window is up and the last run's state restored, before the loop.
  std::function<void(ZeltoApp&)> started;
};

// The program: 0 when another instance runs (it is brought to the front), the application's
// result otherwise, -1 when an exception ended the run. The run's state is freed, and the INI
// files saved when changed, in every case.
int OwlMain(int argc, char* argv[], const StartOptions& options = StartOptions());

class ZeltoApp {
 public:
  // args: the command-line arguments after the program's name (file names in the file system's
  // encoding).
  explicit ZeltoApp(std::vector<std::string> args = {});
  virtual ~ZeltoApp();
  ZeltoApp(const ZeltoApp&) = delete;
  ZeltoApp& operator=(const ZeltoApp&) = delete;

  // The main window and the instance set-up, then the loop until the main window is gone;
  // returns the loop's result.
  int32_t Run(const std::function<void(ZeltoApp&)>& started = nullptr);

  virtual void InitMainWindow();
  virtual void InitInstance();
  // Whether the program may end; asked when the main window is to close.
  virtual bool CanClose();
  // Sees every command, key, mouse move and menu opening first; true when it consumed it.
  virtual bool ProcessAppMsg(const platform::AppMessage& message);

  void CmHelpContents();
  void CmHelpUsing();
  void CmAbout();
  void EvDropFiles(const std::vector<platform::DroppedFile>& files);
  // A change of the system's printer settings: the printer object is made again when the
  // default printer is no longer the one it was made for.
  void EvWinIniChange(const char* section);

  ZeltoFrame* GetMainWindow() const { return frame_.get(); }
  // The program's printer, made on first use; the existing one (or null) for PeekPrinter.
  platform::Printer& GetPrinter();
  platform::Printer* PeekPrinter() const { return printer_.get(); }
  bool IsHelpUsed() const { return helpUsed_; }
  bool IsHelpMode() const { return helpMode_; }

  // Raised by the print and preview commands while they print; the report's page windows
  // paint only while it is not 0.
  int32_t PrintingCount = 0;

  static const platform::ResponseTable<ZeltoApp>& Responses();

 private:
  void SetHelpMode(bool on);
  void TakeArguments();
  void ReopenTraces();

  std::vector<std::string> args_;
  bool helpUsed_ = false;
  bool helpMode_ = false;
  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<ZeltoFrame> frame_;
  int32_t showCommand_;
  platform::PreDispatchHook oldHook_;
  platform::Application::CommandHandler oldHandler_;
  platform::Application::CommandEnablerHandler oldEnabler_;
  // The program's message dialog answers the questions while the application lives.
  ZeltoLib* dialogLib_ = nullptr;
  MessageDialogRunner* oldDialogRunner_ = nullptr;
};

// The application object while it exists, else null.
extern ZeltoApp* gZeltoApp;
