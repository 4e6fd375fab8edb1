// The wait cursor, shown over the whole application while a long job runs in the one thread.
#pragma once

#include <cstdint>

namespace platform {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  // How many wait cursors are in force (they nest).
  static int32_t Depth();
};

}  // namespace platform
