// A fresh directory for one test, removed with everything in it when the object goes.
#pragma once

#include <string>

namespace platform::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool Ok() const { return !path_.empty(); }
  // The directory (UTF-8 = CP932 for the ASCII names it uses).
  const std::string& Path() const { return path_; }
  // A name inside it.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace platform::testing
