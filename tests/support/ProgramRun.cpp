/*
 * Prepares a command line and start options for OwlMain and runs it in the calling process, and
 * looks up lines in INI text.
 */
#include "tests/support/ProgramRun.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "ui/ZeltoApp.h"

namespace apptest {

std::string UniqueInstanceKey(const char* tag) {
  return std::string("ZeltoUiTest") + tag + std::to_string(getpid()) + "x" + std::to_string(std::rand());
}

std::string IniLine(const std::string& text, const std::string& section, const std::string& key) {
  const size_t start = text.find("[" + section + "]");
  if (start == std::string::npos) return "";
  const size_t end = text.find("\n[", start + 1);
  size_t at = text.find("\n" + key + "=", start);
  // A match beyond the next section header belongs to another section: in "[A]\nx=1\n[B]\ny=2" key
  // y of A is found at 11, past the end at 7, and gives "".
  if (at == std::string::npos || (end != std::string::npos && at > end)) return "";
  ++at;
  const size_t stop = text.find_first_of("\r\n", at);
  return text.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
}

int RunOwlMain(const std::string& programDir, const char* keyTag, std::function<void(ZeltoApp&)> started,
               const std::vector<std::string>& args) {
  StartOptions options;
  options.programDirectory = programDir.c_str();
  const std::string key = UniqueInstanceKey(keyTag);
  options.instanceKey = key.c_str();
  options.started = std::move(started);
  std::vector<std::string> text = {"zelto"};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers reach into the strings of text, so text must be complete before this loop and
  // outlive OwlMain; the closing null isn't part of the argument count.
  for (std::string& t : text) argv.push_back(t.data());
  argv.push_back(nullptr);
  return OwlMain(static_cast<int>(text.size()), argv.data(), options);
}

}  // namespace apptest
