/*
 * Turns a request for help on a help file into one HTML page and hands that page to a launcher.
 * Help() picks the service in force; the built-in BrowserHelp builds the page path, checks that
 * the page exists and remembers which help files it has shown, so that Quit can answer. The
 * service and the launcher are separate process-wide pointers, where null means the default, so
 * either can be swapped alone. The testing half supplies a service that logs calls and a launcher
 * that logs pages.
 */
#include "platform/Help.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform {
namespace {

const char kContentsPage[] = "index.html";
const char kHelpOnHelpPage[] = "using-help.html";

HelpService* g_service = nullptr;
HelpLauncher g_launcher = nullptr;

bool DesktopLauncher(const std::string& cp932Page) {
  // Tests never start a browser: a page opened without a recorder fails the test.
  if (testing::RealMessageBoxesForbidden()) {
    testing::ReportFailure("help page opened without a recorded launcher: " + Cp932ToUtf8(cp932Page));
    return false;
  }
  // An empty result means the path has no file system name, so nothing is launched.
  const std::string native = NativePath(cp932Page.c_str());
  if (native.empty()) return false;
  Application::Ensure();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(native)));
}

HelpService& BuiltIn() {
  static BrowserHelp browser;
  return browser;
}

}  // namespace

HelpService& Help() { return g_service ? *g_service : BuiltIn(); }

// The service is not owned here, so it must outlive its time in force. A null result means the
// built-in one was in force, and passing that null back restores it.
HelpService* SetHelpService(HelpService* service) {
  HelpService* previous = g_service;
  g_service = service;
  return previous;
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher) {
  HelpLauncher previous = g_launcher;
  g_launcher = launcher;
  return previous;
}

BrowserHelp::BrowserHelp(std::string helpFolder) : folder_(std::move(helpFolder)) {}

// Only the last path piece counts: "docs/EDIT.HLP" with page "12.html" gives
// "<folder>/EDIT/12.html". A null name is treated as empty and yields "".
std::string BrowserHelp::PagePath(const char* helpFile, const std::string& page) const {
  std::string name = PathFileName(helpFile ? helpFile : "");
  const std::string extension = PathExtension(name);
  if (!extension.empty()) name.resize(name.size() - extension.size() - 1);
  if (name.empty()) return std::string();
  const std::string folder = folder_.empty() ? JoinPath(ProgramDirectory(), "help") : folder_;
  return JoinPath(JoinPath(folder, name), page);
}

bool BrowserHelp::Open(const Window* owner, const char* helpFile, const std::string& page) {
  const std::string path = PagePath(helpFile, page);
  if (path.empty()) return false;
  if (!FileExists(path.c_str())) {
    const std::string text = "The help page was not found:\n" + path;
    ShowMessageBox(owner, text.c_str(), "Help", kMbOk | kMbIconError);
    return false;
  }
  const bool ok = (g_launcher ? g_launcher : DesktopLauncher)(path);
  // The key is the name as the caller spelled it, so Quit must get the same spelling. It cannot be
  // null here, because PagePath would have returned "".
  if (ok) shown_.insert(helpFile);
  return ok;
}

bool BrowserHelp::ShowContents(const Window* owner, const char* helpFile) {
  return Open(owner, helpFile, kContentsPage);
}

bool BrowserHelp::ShowContext(const Window* owner, const char* helpFile, int32_t context) {
  return Open(owner, helpFile, std::to_string(context) + ".html");
}

bool BrowserHelp::ShowHelpOnHelp(const Window* owner, const char* helpFile) {
  return Open(owner, helpFile, kHelpOnHelpPage);
}

bool BrowserHelp::Quit(const Window*, const char* helpFile) { return shown_.erase(helpFile ? helpFile : "") > 0; }

namespace testing {

// A refused call is logged too, with ok false, but does not mark the file as open.
bool HelpRecorder::Show(HelpCall::Kind kind, const char* helpFile, int32_t context) {
  std::string file = helpFile ? helpFile : "";
  bool ok = !file.empty() && failing_.count(file) == 0;
  if (ok) open_.insert(file);
  calls_.push_back({kind, file, context, ok});
  return ok;
}

bool HelpRecorder::ShowContents(const Window*, const char* helpFile) {
  return Show(HelpCall::Contents, helpFile, 0);
}

bool HelpRecorder::ShowContext(const Window*, const char* helpFile, int32_t context) {
  return Show(HelpCall::Context, helpFile, context);
}

bool HelpRecorder::ShowHelpOnHelp(const Window*, const char* helpFile) {
  return Show(HelpCall::HelpOnHelp, helpFile, 0);
}

bool HelpRecorder::Quit(const Window*, const char* helpFile) {
  std::string file = helpFile ? helpFile : "";
  bool ok = open_.erase(file) > 0;
  calls_.push_back({HelpCall::Quit, file, 0, ok});
  return ok;
}

namespace {
ScopedHelpLauncher* g_recordingLauncher = nullptr;
}  // namespace

// Launch has no object argument and finds its recorder through the global. The former launcher and
// recorder are both kept, so scopes may nest if they end in reverse order.
ScopedHelpLauncher::ScopedHelpLauncher() : previous_(SetHelpLauncher(&Launch)), outer_(g_recordingLauncher) {
  g_recordingLauncher = this;
}

ScopedHelpLauncher::~ScopedHelpLauncher() {
  g_recordingLauncher = outer_;
  SetHelpLauncher(previous_);
}

bool ScopedHelpLauncher::Launch(const std::string& cp932Page) {
  if (!g_recordingLauncher || g_recordingLauncher->failing_) return false;
  g_recordingLauncher->pages_.push_back(cp932Page);
  return true;
}

}  // namespace testing
}  // namespace platform
