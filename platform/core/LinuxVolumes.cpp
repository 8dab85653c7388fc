#include "platform/core/LinuxVolumes.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "base/HomeFolder.h"
#include "platform/core/NetworkShares.h"

namespace tolvane {

namespace {

const std::set<std::string_view> localTypes{
    "ext2",    "ext3", "ext4",    "xfs", "btrfs", "vfat",    "msdos", "exfat",    "ntfs",   "ntfs3",    "hfs",
    "hfsplus", "apfs", "iso9660", "udf", "f2fs",  "fuseblk", "jfs",   "reiserfs", "nilfs2", "bcachefs", "zfs"};

// Folders of the system itself, and the folders inside them where drives are
// mounted: /run/media by desktops, /var/mnt (which is /mnt) on Fedora's
// image-based desktops.
const std::vector<std::string_view> systemFolders{"/boot", "/proc", "/sys", "/dev", "/run",
                                                  "/snap", "/var",  "/tmp", "/usr", "/etc"};
const std::vector<std::string_view> driveFolders{"/run/media", "/var/mnt"};

bool within(std::string_view path, std::string_view folder) {
  return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

// A mount inside the home folder is the user's, wherever the home folder lies
// (/var/home/bob on Fedora's image-based desktops).
bool systemPath(std::string_view path, std::string_view home) {
  if (path == "/") return true;
  if (path != home && within(path, home)) return false;
  const auto inside = [&](std::string_view folder) { return within(path, folder); };
  return std::none_of(driveFolders.begin(), driveFolders.end(), inside) &&
         std::any_of(systemFolders.begin(), systemFolders.end(), inside);
}

// A local file system: its UUID and label when it lies on a device.
Volume local(const Mount& mount, const LinuxVolumes::Lookups& lookups) {
  Volume volume;
  volume.path = mount.path;
  if (mount.source.substr(0, 5) == "/dev/") {
    const DiskIdentity identity = lookups.identify(mount.source);
    volume.uuid = identity.uuid;
    volume.name = identity.label;
  }
  volume.local = true;
  volume.browsable = true;
  volume.rootFileSystem = false;
  volume.capacity = lookups.capacity(mount.path);
  volume.mountId = mount.id;
  return volume;
}

// A network share. Its capacity is not asked for: a share whose server is
// gone would make the question hang, and a share is known by its address.
Volume network(const Mount& mount) {
  Volume volume;
  volume.path = mount.path;
  volume.local = false;
  volume.remountUrl = NetworkShares::remountUrl(mount);
  volume.browsable = true;
  volume.rootFileSystem = false;
  volume.mountId = mount.id;
  return volume;
}

std::string runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/run/user/" + std::to_string(getuid());
}

}  // namespace

std::vector<Volume> LinuxVolumes::classify(const std::vector<Mount>& mounts, const std::string& home,
                                           const std::string& gvfs, const Lookups& lookups) {
  // A mount point mounted over again shows only the last mount.
  std::map<std::string, std::size_t> top;
  for (std::size_t i = 0; i < mounts.size(); ++i) top[mounts[i].path] = i;
  const std::optional<Mount> startup = MountInfo::holding(mounts, home);

  std::vector<Volume> volumes;
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const Mount& mount = mounts[i];
    if (top[mount.path] != i) continue;
    if (startup && mount.path == startup->path) {
      Volume volume = local(mount, lookups);
      volume.rootFileSystem = true;
      volumes.push_back(volume);
    } else if (mount.path == gvfs && mount.type == "fuse.gvfsd-fuse") {
      for (const std::string& folder : lookups.folderNames(gvfs)) {
        if (auto share = NetworkShares::gvfsShare(gvfs, folder)) {
          share->mountId = mount.id;  // every share is a folder of GVfs's one mount
          volumes.push_back(*share);
        }
      }
    } else if (systemPath(mount.path, home)) {
      continue;
    } else if (NetworkShares::isNetwork(mount.type)) {
      volumes.push_back(network(mount));
    } else if (localTypes.count(mount.type)) {
      volumes.push_back(local(mount, lookups));
    }
  }
  return volumes;
}

std::vector<Volume> LinuxVolumes::live() {
  const Lookups lookups{DiskProbe::identify, DiskProbe::capacity, DiskProbe::folderNames};
  return classify(MountInfo::live(), resolvedHomeFolder(), runtimeFolder() + "/gvfs", lookups);
}

}  // namespace tolvane
