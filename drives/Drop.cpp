// Picking the pictures of a drop: files given, and the pictures in folders.
#include "drives/Drop.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>

#include "base/FrameKey.h"
#include "base/HomeFolder.h"
#include "base/Path.h"
#include "base/ShareCalls.h"
#include "drives/FolderListing.h"

namespace tolvane {

namespace {

const std::set<std::string, std::less<>> pictures{"jpg", "jpeg", "png", "tif", "tiff", "heic", "heif", "webp", "psd"};

std::string extension(const std::string& path) { return FrameKey::split(Path::last(path)).ext; }

// What one dropped path gives, and how many pictures its folders may still give.
struct Dropped {
  Drop::Picked picked;
  std::size_t room = Drop::mostPictures;
};

// A picture's file of a folder: a regular file, or a link that leads to one.
// Links to folders are not walked into.
bool pictureFile(const FolderListing::Entry& entry, const std::string& path) {
  if (entry.file) return true;
  struct stat st;
  return entry.link && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Walks a folder depth first in name order (bytes compared unsigned), so
// that the same folder always gives the same pictures, each entry before
// what lies inside it, entering only the folders a drive read enters
// (FolderListing::entered) but photo libraries, and no hidden ones, adding pictures until
// `dropped` holds its `room` and counting those met after that. Folders that
// cannot be read are passed over.
void walk(const std::string& folder, const std::string& home, Dropped& dropped) {
  std::optional<std::vector<FolderListing::Entry>> entries = FolderListing::entries(folder, false);
  if (!entries) return;
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (const FolderListing::Entry& entry : *entries) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    const std::string path = prefix + entry.name;
    if (entry.dir) {
      if (FolderListing::entered(folder, entry.name, folder == home) && !FolderListing::photoLibrary(entry.name))
        walk(path, home, dropped);
    } else if (!pictures.count(FrameKey::split(entry.name).ext) || !pictureFile(entry, path)) {
      continue;
    } else if (dropped.picked.paths.size() < dropped.room) {
      dropped.picked.paths.push_back(path);
    } else {
      ++dropped.picked.leftOut;
    }
  }
}

// What one dropped path gives, when folders may still give `room` pictures.
Drop::Picked pickOne(const std::string& path, std::size_t room) {
  Dropped out;
  out.room = room;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return out.picked;
  if (S_ISDIR(st.st_mode)) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    walk(folder, homeFolder(), out);
  } else if (const std::string ext = extension(path); pictures.count(ext) && S_ISREG(st.st_mode)) {
    out.picked.paths.push_back(path);
  } else if (FrameKey::rawExts().count(ext)) {
    ++out.picked.raws;
  }
  return out.picked;
}

}  // namespace

Drop::Picked Drop::pick(const std::vector<std::string>& given) {
  Picked out;
  for (const std::string& path : given) {
    try {
      // A path on a share is walked where the drop can stop waiting for it.
      const std::size_t room = out.paths.size() < mostPictures ? mostPictures - out.paths.size() : 0;
      Picked one = ShareCalls::run(path, [path, room] { return pickOne(path, room); });
      out.paths.insert(out.paths.end(), one.paths.begin(), one.paths.end());
      out.raws += one.raws;
      out.leftOut += one.leftOut;
    } catch (const ShareCalls::Abandoned& e) {
      if (out.unanswered.empty()) out.unanswered = e.share;
    }
  }
  // UTF-8 bytes compared as unsigned bytes sort by code point.
  std::sort(out.paths.begin(), out.paths.end());
  return out;
}

}  // namespace tolvane
