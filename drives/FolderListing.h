#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/PhotoIndex.h"

// Reading one folder: what a path is, the names in a folder, which
// sub-folders are worth entering, and which files of a drive's folder the
// index stores, the photographs (raws, HEICs and camera JPEGs, each with its
// frame-number key, kind, size, modification time and day). Everything a
// photographer's drive holds besides photographs (system and recycle
// folders, application and library bundles, the home folder's Library, the
// insides of photo-library packages other than their originals) is left out
// by one rule, `entered`, which the drive read (drives/Scanner.h) and the
// walk of dropped folders (drives/Drop.h) both keep to. The raw finder looks
// at a dropped file with `info`. Free functions without state; they never
// fail but by giving nothing, and are safe from any thread.
namespace tolvane::FolderListing {

// What `lstat` says of a path (symbolic links are not followed).
struct Info {
  bool dir = false;   // a folder
  bool file = false;  // a regular file
  bool link = false;  // a symbolic link
  std::uint64_t dev = 0;
  std::int64_t size = 0;
  double mtime = 0;         // seconds since 1970, nanoseconds as the fraction
  double ctime = 0;         // the status-change time, the same way
  std::uint64_t mount = 0;  // the mount it lies on, by a number no other mount gets where it can; 0 when unknown
};

// One name in a folder and what it is, as the folder tells without a look
// at each name where it can (a link is not followed). `info` is filled only
// by the network way of reading, which gets every entry's facts in the same
// pass.
struct Entry {
  struct Facts {
    std::int64_t size = 0;
    double mtime = 0;
    bool operator==(const Facts&) const = default;
  };
  std::string name;   // the bytes of the name, as the file system gives them
  bool dir = false;   // a folder
  bool file = false;  // a regular file
  bool link = false;  // a symbolic link
  std::optional<Facts> info;
  bool operator==(const Entry&) const = default;
};

// What the index stores of one folder: sub-folders worth visiting (paths
// relative to the drive) and its photographs.
struct Listed {
  std::vector<std::string> subs;
  std::vector<PhotoIndex::Listing::File> files;
};

// `lstat` of a path, with the mount it lies on; absent when it fails.
std::optional<Info> info(const std::string& path);
// The number of the mount `path` lies on, as the mount table numbers
// mounts (Drive::mountId); 0 when unknown.
std::uint64_t mountOf(const std::string& path);
// The names in a folder, read the local way (names and folder-or-not only)
// or the network way (every entry's facts in one pass, none fetched twice);
// absent when the folder cannot be read.
std::optional<std::vector<Entry>> entries(const std::string& path, bool network);
// What `lstat` says of each of `names` in the folder at `path` that one
// reading of its names finds there, looked at after that reading: a
// network client answers them from what the reading brought (sshfs),
// where looking at each name alone costs a round trip, and one at a time
// within a folder. Absent when the folder cannot be read.
std::optional<std::vector<std::pair<std::string, Info>>> infoIn(const std::string& path,
                                                                const std::vector<std::string>& names);
// The photographs and sub-folders of the folder at full path `path`, whose
// path relative to the drive is `rel`. `home`: the drive is the home
// folder of the startup disk. Absent when the folder cannot be read.
std::optional<Listed> list(const std::string& path, const std::string& rel, bool home, bool network);
// The same of the folder `rel` from names whose facts a share's own client
// gave with them (`info` set for every regular file).
Listed listed(const std::vector<Entry>& entries, const std::string& rel, bool home);
// Whether the sub-folder `name` of the folder `folder` is entered: not a
// name in `skipNames` nor an extension in `skipExts`, not the Library of the
// home folder (`homeTop`: `folder` is the home folder itself), and inside a
// photo-library package (a .photoslibrary or .aplibrary folder) only its
// originals or Masters. `folder` is any path of the folder, relative or
// full; only its last piece is looked at.
bool entered(std::string_view folder, std::string_view name, bool homeTop);
// Whether a folder of this name is a photo-library package: a drive read
// enters only its originals; a drop, which takes a package for the one file
// it is on a Mac, enters none of it.
bool photoLibrary(std::string_view name);
// Folder names never entered (compared exactly) and folder extensions
// never entered (compared in lower case): the system's and the recycle
// folders, and the packages that hold no photographs.
const std::set<std::string, std::less<>>& skipNames();
const std::set<std::string, std::less<>>& skipExts();

}  // namespace tolvane::FolderListing
