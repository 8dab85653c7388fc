#pragma once

#include <functional>

#include "platform/Platform.h"

typedef struct _GVolumeMonitor GVolumeMonitor;

namespace tolvane {

// GIO's volume monitor turned into volume events: mounts that GIO and GVfs
// see come, go or change (GVfs network shares among them, which the kernel's
// mount table shows only as one FUSE mount). GIO keeps one monitor for the
// process, whose signals run in the thread-default GLib context of its first
// user; made first on a GioLoop's thread, they run there. Create, use and
// destroy it on that thread; `onEvent` is called there.
class GioVolumeEvents {
 public:
  explicit GioVolumeEvents(std::function<void(const VolumeEvent&)> onEvent);
  ~GioVolumeEvents();
  GioVolumeEvents(const GioVolumeEvents&) = delete;
  GioVolumeEvents& operator=(const GioVolumeEvents&) = delete;

 private:
  std::function<void(const VolumeEvent&)> onEvent;
  GVolumeMonitor* monitor;
};

}  // namespace tolvane
