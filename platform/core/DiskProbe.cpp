/*
 * Reads facts about disks from udev's links, libblkid, statvfs and sysfs. To identify a device it
 * first resolves the path, then searches udev's link folders for a link that resolves to the same
 * path, and opens the device itself only for what the links did not give. A failed read comes back
 * as an empty value, a false or an empty list.
 */
#include "platform/core/DiskProbe.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <memory>

namespace tolvane {

namespace {

std::optional<std::string> realPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it has to be released with
  // free, not delete.
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

// udev writes characters unsafe in a file name as "\x" and two hex digits.
std::string udevUnescape(const std::string& name) {
  std::string out;
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  for (std::size_t i = 0; i < name.size(); ++i) {
    // "My\x20Disk" becomes "My Disk". The length test requires a whole escape, and the two hex
    // tests keep std::stoi from throwing; anything else is copied as it stands.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) && hex(name[i + 3])) {
      out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The name of the link in `folder` that leads to `device`.
std::optional<std::string> linkTo(const std::string& folder, const std::string& device) {
  // `device` must already be resolved, because the comparison is between final paths. A dangling
  // link resolves to none and so matches nothing.
  for (const std::string& name : DiskProbe::folderNames(folder))
    if (realPath(folder + "/" + name) == device) return udevUnescape(name);
  return std::nullopt;
}

DiskIdentity probe(const std::string& device) {
  DiskIdentity found;
  blkid_probe pr = blkid_new_probe_from_filename(device.c_str());
  if (!pr) return found;
  blkid_probe_enable_superblocks(pr, 1);
  blkid_probe_set_superblocks_flags(pr, BLKID_SUBLKS_UUID | BLKID_SUBLKS_LABEL);
  // Zero means one clear result; finding nothing, conflicting signatures and errors give other
  // values and leave both fields empty. The looked-up values belong to the probe, so they are
  // copied into strings before it is freed.
  if (blkid_do_safeprobe(pr) == 0) {
    const char* value = nullptr;
    std::size_t length = 0;
    if (blkid_probe_lookup_value(pr, "UUID", &value, &length) == 0 && value && value[0]) found.uuid = value;
    if (blkid_probe_lookup_value(pr, "LABEL", &value, &length) == 0 && value && value[0]) found.label = value;
  }
  blkid_free_probe(pr);
  return found;
}

}  // namespace

DiskIdentity DiskProbe::identify(const std::string& device) {
  const std::optional<std::string> resolved = realPath(device);
  if (!resolved) return {};
  DiskIdentity found{linkTo("/dev/disk/by-uuid", *resolved), linkTo("/dev/disk/by-label", *resolved)};
  // The links' answers win, and the device fills only the gaps. A file system without a label
  // therefore gets its device probed on each call.
  if (!found.uuid || !found.label) {
    const DiskIdentity read = probe(*resolved);
    if (!found.uuid) found.uuid = read.uuid;
    if (!found.label) found.label = read.label;
  }
  return found;
}

std::optional<std::int64_t> DiskProbe::capacity(const std::string& path) {
  struct statvfs fs {};
  if (statvfs(path.c_str(), &fs) != 0) return std::nullopt;
  // f_blocks counts units of f_frsize: 262144 blocks of 4096 bytes make 1073741824 bytes.
  return static_cast<std::int64_t>(fs.f_blocks) * static_cast<std::int64_t>(fs.f_frsize);
}

bool DiskProbe::removable(unsigned major, unsigned minor, const std::string& sys) {
  const auto firstLine = [](const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
  };
  // A partition's facts are its disk's, one folder up.
  std::string disk = sys + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
  // The major:minor entry is a link into the device tree, so ".." leads from the partition's real
  // folder to its disk, not to /dev/block.
  if (access((disk + "/partition").c_str(), F_OK) == 0) disk += "/..";
  // A file that cannot be opened gives an empty line, which equals neither text.
  return firstLine(disk + "/removable") == "1" || firstLine(disk + "/device/type") == "SD";
}

std::vector<std::string> DiskProbe::folderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace tolvane
