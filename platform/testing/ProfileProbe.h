// For tests of the profile store: how often a file was parsed from disk.
#pragma once

#include <cstdint>

namespace platform::testing {

int64_t ProfileParseCount();

}  // namespace platform::testing
