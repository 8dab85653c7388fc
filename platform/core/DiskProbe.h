#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// What a block device's file system says of itself.
struct DiskIdentity {
  std::optional<std::string> uuid;
  std::optional<std::string> label;
  bool operator==(const DiskIdentity&) const = default;
};

// Reads facts of mounted file systems from the live system. Every function
// gives none (or an empty list) when the fact cannot be read; none raises.
// Any thread.
namespace DiskProbe {

// The UUID and label of `device` ("/dev/sdb1"): from the links udev keeps in
// /dev/disk/by-uuid and /dev/disk/by-label, else from libblkid reading the
// device itself (which needs the right to read it).
DiskIdentity identify(const std::string& device);

// The total size in bytes of the file system mounted at `path`.
std::optional<std::int64_t> capacity(const std::string& path);

// Whether the block device `major`:`minor` (a disk or one of its
// partitions) is removable media: the kernel marks it so (a card reader, a
// stick), or it is an SD card in a card slot. False for whatever is not a
// block device (a network share, a FUSE file system). `sys` is where sysfs is.
bool removable(unsigned major, unsigned minor, const std::string& sys = "/sys");

// The names in `folder`, without "." and "..".
std::vector<std::string> folderNames(const std::string& folder);

}  // namespace DiskProbe

}  // namespace tolvane
