#pragma once

#include <chrono>

namespace tolvane {

// A time as the index stores drive and folder times: real seconds since
// 1 January 1970 (UTC). Any thread.
inline double secondsSince1970(std::chrono::system_clock::time_point t = std::chrono::system_clock::now()) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace tolvane
