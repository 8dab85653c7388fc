#pragma once

#include <mutex>

namespace tolvane {

// A boolean behind a lock, shared by reference between the main thread and
// background work so that either side may ask the other to stop. A new Flag
// is off. Safe from any thread.
class Flag {
 public:
  bool on() const {
    std::lock_guard<std::mutex> held(l);
    return v;
  }
  void setOn(bool value) {
    std::lock_guard<std::mutex> held(l);
    v = value;
  }

 private:
  mutable std::mutex l;
  bool v = false;
};

}  // namespace tolvane
