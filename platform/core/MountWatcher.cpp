#include "platform/core/MountWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace tolvane {

MountWatcher::MountWatcher(List list, OnEvent onEvent) : list(std::move(list)), onEvent(std::move(onEvent)) {
  // Opened before the first list, so a change between the two is not missed.
  table = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (pipe2(wake, O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
  std::vector<Volume> first = this->list();
  if (table >= 0 && wake[0] >= 0) thread = std::thread(&MountWatcher::run, this, std::move(first));
}

MountWatcher::~MountWatcher() {
  if (thread.joinable()) {
    const char stop = 0;
    while (write(wake[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread.join();
  }
  for (int fd : {table, wake[0], wake[1]})
    if (fd >= 0) close(fd);
}

void MountWatcher::run(std::vector<Volume> last) {
  pollfd fds[2] = {{table, POLLPRI, 0}, {wake[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (fds[0].revents & (POLLPRI | POLLERR)) {
      std::vector<Volume> now = list();
      for (const VolumeEvent& event : changes(last, now)) onEvent(event);
      last = std::move(now);
    }
  }
}

std::vector<VolumeEvent> MountWatcher::changes(const std::vector<Volume>& before, const std::vector<Volume>& after) {
  std::map<std::string, const Volume*> old, now;
  for (const Volume& volume : before) old.emplace(volume.path, &volume);
  for (const Volume& volume : after) now.emplace(volume.path, &volume);
  std::vector<VolumeEvent> events;
  for (const Volume& volume : before) {
    auto found = now.find(volume.path);
    if (found == now.end() || found->second->uuid != volume.uuid || found->second->remountUrl != volume.remountUrl)
      events.push_back({VolumeEvent::unmounted, volume.path});
  }
  for (const Volume& volume : after) {
    auto found = old.find(volume.path);
    if (found == old.end() || found->second->uuid != volume.uuid || found->second->remountUrl != volume.remountUrl)
      events.push_back({VolumeEvent::mounted, volume.path});
    else if (found->second->name != volume.name) events.push_back({VolumeEvent::renamed, volume.path});
  }
  return events;
}

}  // namespace tolvane
