#pragma once

#include <memory>
#include <mutex>

#include "platform/core/HeadlessPlatform.h"
#include "platform/linux/GioLoop.h"
#include "platform/linux/GioShareFiles.h"
#include "platform/linux/GioShareFolders.h"
#include "platform/linux/GioVolumeEvents.h"

namespace tolvane {

// The platform of the Linux desktop: the live volumes and the kernel's mount
// events of the headless platform, GIO's volume monitor for the GVfs shares
// and names the kernel does not tell of, the file manager over D-Bus for
// revealing, and GIO for mounting shares. Volume events come on the mount
// watcher's thread or on this platform's GIO thread, one at a time; connect
// completes on the GIO thread; reveal works on a thread of its own.
// openPrivacy does nothing: Linux desktops have no page where the user lets a
// program read drives. Thread-safe.
class DesktopPlatform : public HeadlessPlatform {
 public:
  DesktopPlatform() = default;
  ~DesktopPlatform() override;

  void watchVolumes(std::function<void(const VolumeEvent&)> onEvent) override;
  void reveal(const std::vector<std::string>& paths) override;
  void connect(const std::string& address, std::function<void(const std::optional<std::string>& error)> done) override;

  std::shared_ptr<const ShareFolders> shareFolders() const override { return folders; }
  std::shared_ptr<const ShareFiles> shareFiles() const override { return files; }

 private:
  const std::shared_ptr<const ShareFolders> folders = std::make_shared<GioShareFolders>();
  const std::shared_ptr<const ShareFiles> files = std::make_shared<GioShareFiles>();
  GioLoop loop;
  std::once_flag monitoring;
  std::unique_ptr<GioVolumeEvents> monitor;  // lives on the loop's thread
};

}  // namespace tolvane
