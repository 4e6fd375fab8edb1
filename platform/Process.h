// Starting another program.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the program at cp932Path with these arguments (CP932), never through a shell: each
// argument reaches the program as one argument, exactly as given, blanks, quotes and ";"
// included. The program runs on its own and is not waited for. False when it could not be
// started (a missing or non-executable file, a name CP932 cannot convert).
bool StartProgram(const char* cp932Path, const std::vector<std::string>& cp932Arguments);

// A regular file the user may run.
bool IsExecutableFile(const char* cp932Path);

// What StartProgram hands the path and arguments to; tests record them instead
// (platform/testing/ProgramRecorder.h). Null puts the real starter back; returns the one replaced.
using ProgramStarter = bool (*)(const std::string& cp932Path, const std::vector<std::string>& cp932Arguments);
ProgramStarter SetProgramStarter(ProgramStarter starter);

}  // namespace platform
