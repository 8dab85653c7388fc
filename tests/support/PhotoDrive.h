#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/Drive.h"
#include "store/PhotoIndex.h"
#include "support/TempDir.h"

namespace tolvane::test {

// A drive for the raw finder's tests: a temporary folder standing in for its
// mount point, the Drive record a search is given, and a real Scanner read of
// the folder into an index. Use from one thread.
class PhotoDrive {
 public:
  explicit PhotoDrive(const std::string& id, bool network = false);

  // Connected, named after its id, mounted at the folder.
  const Drive& drive() const { return record; }
  // The same drive, unplugged.
  Drive unplugged() const;
  // The full path of a file on the drive.
  std::string operator/(const std::string& relative) const { return folder / relative; }

  // Writes a file on the drive, creating its folders, and sets its
  // modification time when one is given.
  void put(const std::string& relative, const std::string& bytes, std::optional<std::int64_t> mtime = {}) const;
  // Records the drive in the index and reads it into it; fails the test
  // unless the read ends done.
  void scan(PhotoIndex& index) const;

 private:
  TempDir folder;
  Drive record;
};

// A connected drive named after its id, mounted at `mount`, recorded in
// `index`: for tests that lay out the drive's folder themselves (a share's
// mount point, a folder of their own).
Drive savedDrive(PhotoIndex& index, const std::string& id, const std::string& mount, bool network = false);

// What look harder left to read on a drive of `index`, sorted: "undated
// FOLDER/NAME" for each file whose capture time was never read and
// "unprinted FOLDER/NAME" for each without a print, to tell two runs apart.
std::vector<std::string> leftUnread(PhotoIndex& index, const std::string& drive);

// Pictures whose headers say when they were taken, by an X-T3 unless told
// otherwise. A raw (a Fujifilm RAF) with this capture time and fraction of a
// second; an empty time leaves it out.
std::string raw(const std::string& captured, const std::string& subsec = "25", const std::string& model = "X-T3");
// A JPEG with this capture time, fraction and software, padded with data to
// `size` bytes when it is shorter, and with a preserved raw name in XMP when
// one is given.
std::string jpeg(const std::string& captured, const std::string& software, std::int64_t size = 0,
                 const std::string& rawName = "");
// What an editor exports, with the editor's software.
std::string exported(const std::string& captured, const std::string& rawName = "");

}  // namespace tolvane::test
