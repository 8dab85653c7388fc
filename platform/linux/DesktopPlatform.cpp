#include "platform/linux/DesktopPlatform.h"

#include <future>

#include "platform/linux/FileManager.h"
#include "platform/linux/ShareMount.h"

namespace tolvane {

DesktopPlatform::~DesktopPlatform() {
  // The monitor goes on the thread it was made on, before the loop stops.
  // Waited for: the member would otherwise go here, on this thread, while
  // the loop may still use it.
  std::promise<void> gone;
  loop.post([this, &gone] {
    monitor.reset();
    gone.set_value();
  });
  gone.get_future().wait();
}

void DesktopPlatform::watchVolumes(std::function<void(const VolumeEvent&)> onEvent) {
  HeadlessPlatform::watchVolumes(std::move(onEvent));
  std::call_once(monitoring, [this] {
    loop.post([this] { monitor = std::make_unique<GioVolumeEvents>([this](const VolumeEvent& e) { notify(e); }); });
  });
}

void DesktopPlatform::reveal(const std::vector<std::string>& paths) {
  std::thread([paths] { FileManager::show(paths); }).detach();
}

void DesktopPlatform::connect(const std::string& address,
                              std::function<void(const std::optional<std::string>& error)> done) {
  ShareMount::start(loop, address, std::move(done));
}

}  // namespace tolvane
