/*
 * Reads the live mount table anew for each question about volumes, and passes mount events from a
 * single watcher to the subscribers. watchVolumes stores the receiver before it creates the
 * watcher, so the first subscriber misses no event the watcher reports.
 */
#include "platform/core/HeadlessPlatform.h"

#include "platform/core/LinuxVolumes.h"
#include "platform/core/MountInfo.h"

namespace tolvane {

std::vector<Volume> HeadlessPlatform::volumes() const { return LinuxVolumes::live(); }

std::optional<std::string> HeadlessPlatform::mountSource(const std::string& path) const {
  const std::optional<Mount> mount = MountInfo::holding(MountInfo::live(), path);
  if (!mount) return std::nullopt;
  return mount->source;
}

void HeadlessPlatform::watchVolumes(std::function<void(const VolumeEvent&)> onEvent) {
  Held held(subscribersLock);
  subscribers.push_back(std::move(onEvent));
  if (!watcher)
    watcher = std::make_unique<MountWatcher>(LinuxVolumes::live, [this](const VolumeEvent& event) { notify(event); });
}

void HeadlessPlatform::reveal(const std::vector<std::string>&) {}

void HeadlessPlatform::connect(const std::string&, std::function<void(const std::optional<std::string>&)> done) {
  done("there is no desktop here to mount it");
}

void HeadlessPlatform::openPrivacy() {}

void HeadlessPlatform::notify(const VolumeEvent& event) {
  // Receivers run from a copy, with subscribersLock released, so one of them may call watchVolumes
  // without deadlock; the receiver it adds is not in this copy.
  std::vector<std::function<void(const VolumeEvent&)>> receivers;
  {
    Held held(subscribersLock);
    receivers = subscribers;
  }
  Held one(deliveryLock);
  for (const auto& receiver : receivers) receiver(event);
}

}  // namespace tolvane
