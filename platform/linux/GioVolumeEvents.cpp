/*
 * Passes GIO's mount signals on as volume events, carrying the local path of the mount's root, or
 * an empty path when it has none. Handlers stay connected from construction to destruction.
 */
#include "platform/linux/GioVolumeEvents.h"

#include <gio/gio.h>

namespace tolvane {

namespace {

template <VolumeEvent::Kind kind>
void told(GVolumeMonitor*, GMount* mount, gpointer data) {
  VolumeEvent event{kind, {}};
  GFile* root = g_mount_get_root(mount);
  if (char* path = g_file_get_path(root)) {
    event.path = path;
    g_free(path);
  }
  g_object_unref(root);
  (*static_cast<std::function<void(const VolumeEvent&)>*>(data))(event);
}

}  // namespace

GioVolumeEvents::GioVolumeEvents(std::function<void(const VolumeEvent&)> onEvent)
    : onEvent(std::move(onEvent)), monitor(g_volume_monitor_get()) {
  // The member's address is handed over, not that of the moved-from parameter: it must stay valid
  // while connected, and the destructor disconnects by it.
  g_signal_connect(monitor, "mount-added", G_CALLBACK(told<VolumeEvent::mounted>), &this->onEvent);
  g_signal_connect(monitor, "mount-removed", G_CALLBACK(told<VolumeEvent::unmounted>), &this->onEvent);
  g_signal_connect(monitor, "mount-changed", G_CALLBACK(told<VolumeEvent::renamed>), &this->onEvent);
}

GioVolumeEvents::~GioVolumeEvents() {
  g_signal_handlers_disconnect_by_data(monitor, &onEvent);
  g_object_unref(monitor);
}

}  // namespace tolvane
