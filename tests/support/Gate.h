#pragma once

#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "base/ShareCalls.h"

namespace tolvane::test {

// What a share whose server hangs does to a call: `wait()` is a call that
// blocks in the kernel, reading a pipe nobody writes to, until `open`. The
// gate opens when it goes, so nothing waits on it after the test. One thread.
struct Gate {
  Gate() {
    if (pipe(ends) != 0) throw std::runtime_error("no pipe for a gate");
  }
  ~Gate() {
    open();
    close(ends[0]);
    close(ends[1]);
  }
  // A call that waits at the gate, in the kernel, and says how it ended.
  auto wait() const {
    return [fd = ends[0]] {
      char byte;
      return read(fd, &byte, 1) == 1;
    };
  }
  void open() {
    if (opened) return;
    opened = true;
    // Enough for every call that waits.
    const char bytes[256] = {};
    if (write(ends[1], bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
      throw std::runtime_error("the gate would not open");
  }
  int ends[2] = {-1, -1};
  bool opened = false;
};

// Shares' calls given up after `deadline` for as long as this lives, so that
// a test of a hung share waits a moment instead of ten seconds.
struct ShortDeadline {
  explicit ShortDeadline(std::chrono::milliseconds deadline) : before(ShareCalls::deadline()) {
    ShareCalls::setDeadline(deadline);
  }
  ~ShortDeadline() { ShareCalls::setDeadline(before); }
  const std::chrono::milliseconds before;
};

}  // namespace tolvane::test
