// Picking the pictures of a drop: files given, and the pictures in folders.
#include "drives/Drop.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "base/FrameKey.h"
#include "base/Path.h"
#include "base/ShareCalls.h"

namespace tolvane {

namespace {

const std::set<std::string, std::less<>> pictures{"jpg", "jpeg", "png", "tif", "tiff", "heic", "heif", "webp", "psd"};

// Linux marks no folder as a package, so folders with the extensions that
// packages carry on a Mac (applications, photo libraries, catalogues) are
// taken as packages and not walked into.
const std::set<std::string, std::less<>> packages{
    "app",       "bundle",    "framework", "plugin",       "photoslibrary", "aplibrary", "lrdata",
    "cocatalog", "fcpbundle", "logicx",    "sparsebundle", "backupbundle",  "rtfd"};

std::string extension(const std::string& path) { return FrameKey::split(Path::last(path)).ext; }

// What one dropped path gives, and how many pictures its folders may still give.
struct Dropped {
  Drop::Picked picked;
  std::size_t room = Drop::mostPictures;
};

// One visible entry of a folder, by its path, and what it is: a folder of
// its own, a regular file, or something else. A link counts as what it leads
// to, except that a link to a folder is something else: links are not walked
// into. Entries of one folder share the folder's part of the path, so they
// sort by name.
struct Entry {
  enum Type { folder, file, other };
  std::string path;
  Type type;
  bool operator<(const Entry& e) const { return path < e.path; }
};

Entry::Type typeOf(unsigned char dType, const std::string& path) {
  struct stat st;
  if (dType == DT_UNKNOWN) {
    if (lstat(path.c_str(), &st) != 0) return Entry::other;
    dType = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
  }
  if (dType == DT_DIR) return Entry::folder;
  if (dType == DT_REG) return Entry::file;
  if (dType == DT_LNK && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return Entry::file;
  return Entry::other;
}

// The visible entries of a folder in name order (bytes compared unsigned),
// so that the same folder always gives the same pictures. Empty when it
// cannot be read.
std::vector<Entry> entries(const std::string& folder) {
  std::vector<Entry> out;
  DIR* d = opendir(folder.c_str());
  if (!d) return out;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    const bool picture = pictures.count(FrameKey::split(name).ext) > 0;
    // Only folders and pictures matter: nothing else needs a look at its type.
    if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN || picture) {
      const std::string path = prefix + name;
      const Entry::Type type = typeOf(entry->d_type, path);
      if (type == Entry::folder || (type == Entry::file && picture)) out.push_back({path, type});
    }
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// Walks a folder depth first in name order, each entry before what lies
// inside it, without hidden names, without entering packages and without
// following links to folders, adding pictures until `dropped` holds its
// `room` and counting those met after that. Folders that
// cannot be read are passed over.
void walk(const std::string& folder, Dropped& dropped) {
  for (const Entry& entry : entries(folder)) {
    if (entry.type == Entry::folder) {
      if (!packages.count(extension(entry.path))) walk(entry.path, dropped);
    } else if (dropped.picked.paths.size() < dropped.room) {
      dropped.picked.paths.push_back(entry.path);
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
    walk(folder, out);
  } else if (const std::string ext = extension(path); pictures.count(ext) && S_ISREG(st.st_mode)) {
    out.picked.paths.push_back(path);
  } else if (FrameKey::rawExts().count(ext)) {
    ++out.picked.raws;
  }
  return out.picked;
}

}  // namespace

std::string Drop::leftOutText(std::size_t count) {
  return "Only the first 2,000 pictures were taken; " + std::to_string(count) +
         (count == 1 ? " more was left out." : " more were left out.");
}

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
      if (out.unanswered.empty()) out.unanswered = e.what();
    }
  }
  // UTF-8 bytes compared as unsigned bytes sort by code point.
  std::sort(out.paths.begin(), out.paths.end());
  return out;
}

}  // namespace tolvane
