#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/FileRow.h"

namespace tolvane::tools {

// What one generated file is.
enum class Made {
  raw,           // a camera raw
  heic,          // a phone's HEIC
  cameraJpeg,    // a camera's own JPEG, full size
  smallJpeg,     // a camera-named JPEG under 1,000,000 bytes
  exportedJpeg,  // a JPEG exported from a raw, with a suffix or a prefix
  sidecar,       // .xmp, .AAE
  other,         // videos, documents, thumbnails, hidden files
};

// One file of a generated tree, with what a correct read of the tree should
// make of it.
struct MadeFile {
  std::string rel;  // path relative to the root of the tree
  Made what = Made::other;
  std::int64_t size = 0;
  std::int64_t mtime = 0;  // whole seconds since 1970, set on the file
  std::string captured;    // "YYYY:MM:DD HH:MM:SS" the picture was taken; empty for non-pictures
  std::string make;        // the camera, empty for non-pictures
  std::string model;
  std::string original;   // the raw an exported JPEG was made from (its file name)
  bool indexed = false;   // a read of the tree stores it
  Kind kind = Kind::raw;  // as stored, when indexed
  std::string key;        // its frame-number key, when indexed
  std::int64_t day = 0;   // its day, when indexed
};

// One generated folder; `indexed` when a read of the tree enters it.
struct MadeFolder {
  std::string rel;  // "" for the root
  bool indexed = true;
};

// What to generate. `photos` pictures (raws, HEICs, camera and exported
// JPEGs) spread over `folders` folders that hold them (a day's folder; on
// some days the exports in an Export folder inside it, or the raws in a RAW
// folder below it), and `others` other files (sidecars, videos, documents)
// among them. Year and month folders come on top. With `extras`, a fixed
// handful more in hidden and skipped folders and photo-library packages;
// with `home`, the root is a home folder with a Library that is never read.
struct TreeShape {
  std::uint64_t seed = 1;
  int photos = 2000;
  int folders = 40;
  int others = 500;
  bool extras = true;
  bool home = false;
};

struct TreeReport {
  std::vector<MadeFolder> folders;  // parents before children
  std::vector<MadeFile> files;

  int count(Made what) const;
  std::vector<MadeFile> indexed() const;  // the files a read of the tree stores
};

// Writes the contents of one new, empty file open for writing on `fd`,
// leaving it exactly `file.size` bytes long. Throws on failure.
using ContentWriter = std::function<void(int fd, const MadeFile& file)>;

// The default: sizes without data (a sparse file of the right length).
void sparse(int fd, const MadeFile& file);
// A raw's real header (a RAF with its camera JPEG's Exif, a CR3, or a TIFF
// structure for the other raws) and its full size with no data after it;
// every other file sparse.
void withHeaders(int fd, const MadeFile& file);

// The tree a shape describes; the same seed always gives the same tree.
TreeReport planPhotoTree(const TreeShape& shape);

// Plans the tree and makes it under `root` (created if missing), writing each
// file's contents with `write`, then setting every file's and folder's time
// into the past. Throws std::runtime_error when a file or folder cannot be made.
TreeReport makePhotoTree(const std::string& root, const TreeShape& shape, const ContentWriter& write = sparse);

}  // namespace tolvane::tools
