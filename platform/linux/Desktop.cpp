#include "platform/linux/Desktop.h"

#include <gio/gio.h>

#include <cstdlib>

namespace tolvane::Desktop {

std::string fileManager() {
  std::string id;
  if (GAppInfo* app = g_app_info_get_default_for_type("inode/directory", FALSE)) {
    if (const char* name = g_app_info_get_id(app)) id = name;
    g_object_unref(app);
  }
  return id;
}

const DesktopWords& words() {
#ifdef __APPLE__
  return DesktopWords::forMac();
#else
  static const DesktopWords& here = []() -> const DesktopWords& {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopWords::forLinux(fileManager(), desktop ? desktop : "");
  }();
  return here;
#endif
}

}  // namespace tolvane::Desktop
