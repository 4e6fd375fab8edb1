// The program's state for a benchmark: the global object with everything it makes, over a
// fresh temporary program directory that goes with it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "platform/Application.h"

class BenchProgram {
 public:
  explicit BenchProgram(const char* name) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // benchmarks run without a display unless told
    platform::Application::Ensure();
    std::string pattern = std::string("/tmp/zelto-bench-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::exit(1);
    dir_ = pattern;
    global_ = std::make_unique<GlobalObject>();
    gGlobalObject = global_.get();
    global_->UseProgramDirectory(dir_.c_str());
    global_->CreateAll();
  }
  ~BenchProgram() {
    global_.reset();
    gGlobalObject = nullptr;
    std::filesystem::remove_all(dir_);
  }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  const std::string& Dir() const { return dir_; }
  // For a program kept to the end of the run and never destroyed: its folder goes at exit.
  void RemoveAtExit() const {
    static std::vector<std::string> folders;
    if (folders.empty()) std::atexit([] {
        for (const std::string& folder : folders) std::filesystem::remove_all(folder);
      });
    folders.push_back(dir_);
  }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
  std::unique_ptr<GlobalObject> global_;
};
