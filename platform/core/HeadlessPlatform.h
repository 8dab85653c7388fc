#pragma once

#include <memory>

#include "base/ThreadSafety.h"
#include "platform/Platform.h"
#include "platform/core/MountWatcher.h"

namespace tolvane {

// The platform without a desktop: the live volumes of this Linux system and
// the kernel's mount events, but no file manager to reveal in and no desktop
// to mount shares through (connect fails with a reason, reveal does nothing).
// Used by tolvane-cli, and the base of the desktop platform. Thread-safe.
class HeadlessPlatform : public Platform {
 public:
  std::vector<Volume> volumes() const override;
  std::optional<std::string> mountSource(const std::string& path) const override;
  // Events come on the mount watcher's thread, started by the first call.
  void watchVolumes(std::function<void(const VolumeEvent&)> onEvent) override EXCLUDES(subscribersLock);
  void reveal(const std::vector<std::string>& paths) override;
  void connect(const std::string& address, std::function<void(const std::optional<std::string>& error)> done) override;
  void openPrivacy() override;

 protected:
  // Hands `event` to every subscriber, one event at a time whichever thread
  // it comes from.
  void notify(const VolumeEvent& event) EXCLUDES(subscribersLock, deliveryLock);

 private:
  Mutex subscribersLock;
  std::vector<std::function<void(const VolumeEvent&)>> subscribers GUARDED_BY(subscribersLock);
  // Held while one event is handed out, so that receivers see events one at
  // a time and in order.
  Mutex deliveryLock;
  // Last, so it stops before the rest goes.
  std::unique_ptr<MountWatcher> watcher GUARDED_BY(subscribersLock);
};

}  // namespace tolvane
