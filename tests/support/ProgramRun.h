// The program's whole entry routine run in the test process on the offscreen screen: the run
// starts on a scratch program directory, the test's script runs once the program is up, and
// the settings files are written at its exit as a user's run writes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ZeltoApp;

namespace apptest {

// The whole entry routine on the program directory, under a key of this test's own, with these
// arguments; started runs once the program is up.
int RunOwlMain(const std::string& programDir, const char* keyTag, std::function<void(ZeltoApp&)> started,
               const std::vector<std::string>& args = {});
// A single-instance key no other run uses.
std::string UniqueInstanceKey(const char* tag);
// The line of a key in a section of an INI file's text, "" when absent.
std::string IniLine(const std::string& text, const std::string& section, const std::string& key);

}  // namespace apptest
