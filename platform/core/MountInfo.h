#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// One line of the kernel's mount table (/proc/self/mountinfo), with the
// kernel's octal escapes ("\040" for a space) turned back into bytes.
struct Mount {
  unsigned major = 0, minor = 0;  // the device numbers of the file system
  std::string root;               // the folder of the file system mounted here ("/" for all of it)
  std::string path;               // the mount point
  std::string type;               // "ext4", "cifs", "fuse.sshfs"...
  std::string source;             // "/dev/sdb1", "//nas/photos", "nas:/volume1"...
  std::string options;            // the mount's options, then the file system's, comma-separated
  unsigned id = 0;                // the kernel's number of this mount, as statx gives it; a new mount gets a new one

  // The value of option `name` ("username" in "rw,username=bob"), the first
  // one given; none when it is not there. An option without "=" has an
  // empty value.
  std::optional<std::string> option(std::string_view name) const;

  bool operator==(const Mount&) const = default;
};

// Reads the text of a mountinfo file. Lines it cannot read are passed over.
// Plain functions; any thread.
namespace MountInfo {

std::vector<Mount> parse(std::string_view text);

// The live table of this process's mount namespace; empty when unreadable.
std::vector<Mount> live();

// The mount that holds `path`: the last one listed whose mount point is
// `path` or a folder above it, the deepest such mount point winning. Looks
// only at the table, never at the file system, so a share whose server is
// gone cannot make it hang.
std::optional<Mount> holding(const std::vector<Mount>& mounts, std::string_view path);

// The mount points below `folder` (not `folder` itself), as paths relative to
// it, in table order. From the table alone, like `holding`.
std::vector<std::string> inside(const std::vector<Mount>& mounts, std::string_view folder);

// Whether the times of folders on `mount` tell when their contents last
// changed. Not on FAT or exFAT ("vfat", "msdos", "exfat"...), where a camera
// or a copy leaves a folder with new files and its old time, and which keep
// no status-change time of their own; nor in GVfs's FUSE folder
// ("fuse.gvfsd-fuse"), whose shares give a folder's modification time as its
// status-change time and 0 as its size, so a folder given new files and its
// old time back (`rsync -t`) looks untouched; nor on removable media
// (`removable`: memory cards, sticks), which are small enough to list whole
// on every read.
bool foldersKeepTimes(const Mount& mount, bool removable);

}  // namespace MountInfo

}  // namespace tolvane
