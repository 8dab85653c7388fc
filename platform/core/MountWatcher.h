#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "platform/Platform.h"

namespace tolvane {

// Watches the kernel's mount table and tells of every volume that came, went
// or changed its name. The kernel marks /proc/self/mountinfo with POLLPRI
// when the table changes; each time, the volumes are listed again and
// compared with the last list. Events come on the watcher's own thread, one
// at a time. The constructor takes the first list before it returns, so any
// change after that is told; the destructor stops the thread and waits for it.
// Where the mount table cannot be opened, nothing is ever told.
class MountWatcher {
 public:
  using List = std::function<std::vector<Volume>()>;
  using OnEvent = std::function<void(const VolumeEvent&)>;

  MountWatcher(List list, OnEvent onEvent);
  ~MountWatcher();
  MountWatcher(const MountWatcher&) = delete;
  MountWatcher& operator=(const MountWatcher&) = delete;

  // What changed from `before` to `after`, matched by mount point: a new one
  // is mounted, a missing one unmounted, one with another file system
  // (another UUID or address) both, and one with another name renamed.
  static std::vector<VolumeEvent> changes(const std::vector<Volume>& before, const std::vector<Volume>& after);

 private:
  void run(std::vector<Volume> last);

  List list;
  OnEvent onEvent;
  int table = -1;          // /proc/self/mountinfo, polled
  int wake[2] = {-1, -1};  // written to by the destructor to stop the thread
  std::thread thread;
};

}  // namespace tolvane
