#pragma once

#include <atomic>

namespace tolvane {

// A boolean shared by reference between the main thread and background work
// so that either side may ask the other to stop. A new Flag is off. Safe from
// any thread: the value is atomic, and a stop asked for is seen by the next
// `on` of any thread.
class Flag {
 public:
  bool on() const { return v_.load(); }
  void setOn(bool value) { v_.store(value); }

 private:
  std::atomic<bool> v_{false};
};

}  // namespace tolvane
