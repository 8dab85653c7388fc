#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/DiskProbe.h"
#include "platform/core/MountInfo.h"

namespace tolvane {

// Picks the drives a Linux user expects a file manager to show out of the
// mount table:
// - the file system that holds the home folder, whatever its type, as the
//   root file system (often "/", sometimes a separate /home);
// - local file systems on block devices (ext4, xfs, btrfs, vfat, exfat, ntfs,
//   hfsplus, apfs, iso9660, udf, f2fs, fuseblk...) with their UUID, label and
//   capacity;
// - network shares (cifs, nfs, afp, sshfs, FUSE network file systems) with
//   their remount address, and each share folder of GVfs's FUSE mount;
// and passes over pseudo file systems (proc, tmpfs, overlay, squashfs...),
// system mount points (/boot, /proc, /sys, /dev, /run but /run/media, /snap,
// /var but /var/mnt, /tmp, /usr, /etc), a root file system that does not hold
// the home folder, and mounts hidden under a later mount at the same point.
// Whatever is mounted inside the home folder is a drive of its own, wherever
// the home folder lies.
// Plain functions; any thread.
namespace LinuxVolumes {

// Where the facts that the mount table does not hold come from; the live
// ones read the system, tests give their own.
struct Lookups {
  std::function<DiskIdentity(const std::string& device)> identify;
  std::function<std::optional<std::int64_t>(const std::string& path)> capacity;
  std::function<std::vector<std::string>(const std::string& folder)> folderNames;
};

// The volumes of `mounts` in table order, GVfs shares at the place of GVfs's
// mount. `home` is the home folder with symbolic links resolved; `gvfs` is
// where GVfs mounts its FUSE folder ($XDG_RUNTIME_DIR/gvfs).
std::vector<Volume> classify(const std::vector<Mount>& mounts, const std::string& home, const std::string& gvfs,
                             const Lookups& lookups);

// The volumes mounted now, from the live mount table and the live system.
std::vector<Volume> live();

}  // namespace LinuxVolumes

}  // namespace tolvane
