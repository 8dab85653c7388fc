#include "drives/Drives.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

#include "base/HomeFolder.h"
#include "base/Log.h"
#include "base/Path.h"
#include "base/Unicode.h"
#include "platform/core/NetworkShares.h"
#include "platform/core/Url.h"

namespace tolvane {

namespace {

// A network share's source as the mounted file system tells it, without the
// user name: "//guest@NAS/Photos" gives "nas/photos". The path itself, in
// lower case, when the platform cannot tell.
std::string remote(const Platform& platform, const std::string& path) {
  const std::optional<std::string> source = platform.mountSource(path);
  if (!source) return Unicode::lower(path);
  std::string_view last;
  std::string_view rest = *source;
  for (;;) {
    const std::size_t at = rest.find('@');
    const std::string_view piece = rest.substr(0, at);
    if (!piece.empty()) last = piece;
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  return Unicode::lower(last);
}

// The path of a URL as a file system path: escapes undone, no slash at the end.
std::string filePath(const Url& url) {
  std::string path = Url::decode(url.path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The identity and reconnect address of a network share.
void identifyShare(const Platform& platform, const Volume& volume, Drive& drive) {
  if (volume.remountUrl) {
    if (const std::optional<Url> url = Url::parse(*volume.remountUrl)) {
      drive.remote = NetworkShares::withoutPassword(*volume.remountUrl);
      drive.id = "net:" + Unicode::lower(Url::decode(url->host.value_or(""))) + Unicode::lower(filePath(*url));
      return;
    }
  }
  drive.id = "net:" + remote(platform, volume.path);
}

bool known(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::vector<Drive> Drives::connected(const Platform& platform) {
  std::vector<Drive> drives;
  for (const Volume& volume : platform.volumes()) {
    Drive drive;
    drive.connected = true;
    if (volume.rootFileSystem.value_or(false) || volume.path == "/") {
      drive.id = known(volume.uuid) ? *volume.uuid : "startup";
      drive.name = "This Mac";
      drive.mount = resolvedHomeFolder();
      drive.startup = true;
      drives.push_back(drive);
      continue;
    }
    if (volume.local.value_or(true)) {
      if (!volume.browsable.value_or(true)) continue;
      drive.id = volume.uuid.value_or("");
    } else {
      drive.network = true;
      identifyShare(platform, volume, drive);
    }
    if (drive.id.empty())
      drive.id = "vol:" + Path::last(volume.path) + ":" + std::to_string(volume.capacity.value_or(0));
    if (std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.id == drive.id; })) continue;
    drive.name = known(volume.name) ? *volume.name : Path::last(volume.path);
    drive.mount = volume.path;
    drive.mountId = volume.mountId.value_or(0);
    drives.push_back(drive);
  }
  return drives;
}

std::vector<Drive> Drives::merge(const std::vector<Drive>& connected, PhotoIndex& index) {
  for (const Drive& drive : connected) {
    try {
      index.saveDrive(drive);
    } catch (const DBError& e) {
      // The drive is left out of the list if the index did not know it yet.
      Log::failure("store of the drive " + drive.id, e.description);
    }
  }
  std::map<std::string, std::uint64_t> mounted;  // id -> the mount it was found on
  for (const Drive& drive : connected) mounted.emplace(drive.id, drive.mountId);
  const auto counts = index.rawCounts();

  struct Sorted {
    std::string name;
    Drive drive;
  };
  std::vector<Sorted> all;
  for (Drive& drive : index.drives()) {
    const auto found = mounted.find(drive.id);
    drive.connected = found != mounted.end();
    if (drive.connected) drive.mountId = found->second;
    const auto count = counts.find(drive.id);
    drive.raws = count == counts.end() ? 0 : count->second;
    all.push_back({Unicode::lower(drive.name), std::move(drive)});
  }
  // The index's order (network, then name without case) stands for full ties.
  std::stable_sort(all.begin(), all.end(), [](const Sorted& a, const Sorted& b) {
    return std::make_tuple(!a.drive.connected, !a.drive.startup, a.drive.network, std::string_view(a.name)) <
           std::make_tuple(!b.drive.connected, !b.drive.startup, b.drive.network, std::string_view(b.name));
  });
  std::vector<Drive> drives;
  for (Sorted& sorted : all) drives.push_back(std::move(sorted.drive));
  return drives;
}

}  // namespace tolvane
