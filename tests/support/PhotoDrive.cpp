/*
 * Builds what the raw finder's tests search: picture files with chosen capture times in a
 * temporary folder, and the index rows a real scan makes of them. A test puts its files first and
 * scans after, as the scan is what carries them into the index; leftUnread then asks the index,
 * not the disk, what stayed unread.
 */
#include "support/PhotoDrive.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drives/Scanner.h"
#include "samples/PhotoBytes.h"

namespace tolvane::test {

namespace pb = PhotoBytes;

PhotoDrive::PhotoDrive(const std::string& id, bool network) {
  record.id = id;
  record.name = id;
  record.mount = folder.path();
  record.network = network;
  record.connected = true;
}

Drive PhotoDrive::unplugged() const {
  Drive away = record;
  away.connected = false;
  return away;
}

void PhotoDrive::put(const std::string& relative, const std::string& bytes, std::optional<std::int64_t> mtime) const {
  writeFile(folder / relative, bytes);
  // Set after the writing, which itself moves the time to now.
  if (mtime) setTime(folder / relative, *mtime);
}

void PhotoDrive::scan(PhotoIndex& index) const {
  index.saveDrive(record);
  const Scanner::Outcome outcome = Scanner().scan(record, index);
  EXPECT_EQ(outcome.is(), Scanner::Outcome::Case::done) << record.id;
  EXPECT_EQ(outcome.unread(), 0) << record.id;
}

std::vector<std::string> leftUnread(PhotoIndex& index, const std::string& drive) {
  std::vector<std::string> left;
  for (const auto& [path, dir] : index.dirs(drive)) {
    for (const FileRow& row : index.undated(dir.id)) left.push_back("undated " + path + "/" + row.name);
    for (const FileRow& row : index.unprinted(dir.id)) left.push_back("unprinted " + path + "/" + row.name);
  }
  std::sort(left.begin(), left.end());
  return left;
}

Drive savedDrive(PhotoIndex& index, const std::string& id, const std::string& mount, bool network) {
  Drive drive;
  drive.id = drive.name = id;
  drive.mount = mount;
  drive.network = network;
  drive.connected = true;
  index.saveDrive(drive);
  return drive;
}

std::string raw(const std::string& captured, const std::string& subsec, const std::string& model) {
  return pb::raf(pb::cameraJpeg({"FUJIFILM", model, "Digital Camera X-T3 Ver3.00", "", captured, subsec}));
}

std::string jpeg(const std::string& captured, const std::string& software, std::int64_t size,
                 const std::string& rawName) {
  // The fraction is raw()'s default too, so a JPEG and a raw made with the same time agree to the
  // fraction unless the raw is given another.
  std::vector<std::string> segments{pb::exifSegment({"FUJIFILM", "X-T3", software, "", captured, "25"})};
  if (!rawName.empty()) segments.push_back(pb::xmpSegment(pb::xmpPacket({{"crs:RawFileName", rawName}})));
  std::string bytes = pb::jpeg(segments);
  // This only pads: a 600-byte JPEG asked for at 1000 gets 400 bytes after its end, and one asked
  // for at 0 keeps its length.
  if (static_cast<std::int64_t>(bytes.size()) < size) bytes.resize(static_cast<std::size_t>(size), '\x5A');
  return bytes;
}

std::string exported(const std::string& captured, const std::string& rawName) {
  return jpeg(captured, "Adobe Photoshop Lightroom Classic 12.0 (Macintosh)", 0, rawName);
}

}  // namespace tolvane::test
