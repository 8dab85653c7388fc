#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "capture/ByteReader.h"
#include "drives/Scanner.h"
#include "match/PictureFinder.h"
#include "match/RawFinder.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/OwnMounts.h"
#include "support/PhotoDrive.h"
#include "support/Run.h"
#include "support/pictures/CameraRaws.h"
#include "support/pictures/Lookalikes.h"

namespace tolvane::test {
namespace {

// Before main, while this process has one thread.
[[maybe_unused]] const bool mountsOfItsOwn = ownMounts();

// A card in a worn reader: an ext4 file system made of a folder's files,
// mounted read-only from a loop device whose image can be taken away, so
// that every read of the disk fails (EIO) but what is in memory, and put
// back. Needs root and loop devices; `why` says what is missing otherwise.
class FailingDisk {
 public:
  explicit FailingDisk(const std::string& filledFrom) {
    if (geteuid() != 0) {
      why = "making a disk needs root";
      return;
    }
    sparseFile(image, std::int64_t{32} << 20);
    if (run({"/usr/sbin/mkfs.ext4", "-q", "-F", "-d", filledFrom, image}).status != 0) {
      why = "cannot make an ext4 image of a folder here";
      return;
    }
    std::filesystem::copy_file(image, whole);
    const Ran attached = run({"/usr/sbin/losetup", "-f", "-r", "--show", image});
    if (attached.status != 0 || attached.out.size() < 2) {
      why = "no loop device to be had: " + attached.err;
      return;
    }
    loop = attached.out.substr(0, attached.out.find('\n'));
    if (::mount(loop.c_str(), at.path().c_str(), "ext4", MS_RDONLY, "noload") != 0) {
      why = "cannot mount " + loop;
      return;
    }
    mounted = true;
  }
  ~FailingDisk() {
    // Unmounted at once, not lazily, so that the loop device is free to go.
    if (mounted) umount2(at.path().c_str(), 0);
    if (!loop.empty()) quietly({"/usr/sbin/losetup", "-d", loop});
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  bool ok() const { return why.empty(); }
  const std::string& path() const { return at.path(); }

  // From now on every read of the disk fails; of `files` (paths on the
  // mount) only the first `kept` bytes stay in memory, so they read up to
  // there and fail beyond.
  bool fail(const std::vector<std::string>& files, std::int64_t kept) {
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return false;
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);  // no read-ahead past `kept`
      std::string head(static_cast<std::size_t>(kept), '\0');
      const bool read = pread(fd, head.data(), head.size(), 0) == kept;
      ::close(fd);
      if (!read) return false;
    }
    std::filesystem::resize_file(image, 0);
    return run({"/usr/sbin/losetup", "-c", loop}).status == 0;
  }
  // The disk reads whole again.
  bool mend() {
    std::filesystem::copy_file(whole, image, std::filesystem::copy_options::overwrite_existing);
    return run({"/usr/sbin/losetup", "-c", loop}).status == 0;
  }

  std::string why;

 private:
  TempDir images;
  const std::string image = images / "disk.img";
  const std::string whole = images / "whole.img";
  TempDir at;
  std::string loop;
  bool mounted = false;
};

// Look harder and the printing pass over a card whose reads fail part way,
// then again once it reads whole: a raw it could not read whole is left
// unread and unprinted, never stored as having no capture time or no
// picture, and the second run stores its time and print.
TEST(FailingDisk, RawsThatFailPartWayAreReadAgainOnceTheDiskReadsWhole) {
  TempDir filled;
  std::vector<std::string> names, times;
  for (const RawKindFacts& kind : rawKinds()) {
    PhotoBytes::Facts facts;
    facts.make = "Maker";
    facts.model = "Camera";
    facts.dateTimeOriginal = "2024:05:06 07:08:0" + std::to_string(names.size());
    names.push_back("raw" + std::to_string(names.size()) + "." + kind.extension);
    times.push_back(facts.dateTimeOriginal);
    writeFile(filled / ("disk/card/" + names.back()),
              cameraRaw(kind.kind, sceneOriginal(static_cast<unsigned>(names.size())), facts));
  }
  FailingDisk disk(filled / "disk");
  if (!disk.ok()) GTEST_SKIP() << disk.why;
  PhotoIndex index(filled / "index.db");
  const Drive card = savedDrive(index, "card", disk.path());
  ASSERT_EQ(Scanner().scan(card, index).is(), Scanner::Outcome::Case::done);
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(disk.path() + "/card/" + name);

  const auto lookHarderAndPrint = [&] {
    RawFinder(index).lookHarder(
        {"2030:01:01 00:00:00"}, {card}, [] { return false; }, [](std::int64_t, std::int64_t) {});
    PictureFinder(index).printMissing(
        {{*CompactPrint::fromStored(std::string(32, '\0')), 0, ""}}, {card}, [] { return false; },
        [](std::int64_t, std::int64_t) {});
  };
  ASSERT_TRUE(disk.fail(files, ByteReader::pageSize));
  lookHarderAndPrint();
  ASSERT_TRUE(disk.mend());

  const std::vector<std::string> left = leftUnread(index, "card");
  const std::set<std::string> unread(left.begin(), left.end());
  const std::vector<std::string> stored = lines(query(filled / "index.db", IndexSql::capturesByName));
  ASSERT_EQ(stored.size(), names.size());
  std::set<std::int64_t> printed;
  for (const auto& print : index.prints()) printed.insert(print.file);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const bool dated = stored[i] == names[i] + "=" + times[i];
    EXPECT_TRUE(dated || stored[i] == names[i] + "=NULL") << stored[i];
    EXPECT_EQ(unread.count("undated card/" + names[i]), dated ? 0u : 1u);
    if (!dated || unread.count("unprinted card/" + names[i])) ++failed;
  }
  EXPECT_EQ(printed.size() + std::count_if(left.begin(), left.end(), [](const std::string& line) {
                                 return line.starts_with("unprinted");
                               }),
            names.size())
      << "a raw is printed or left to print";
  EXPECT_GT(failed, 0u) << "the disk's failure reached no read";

  lookHarderAndPrint();
  EXPECT_EQ(leftUnread(index, "card"), std::vector<std::string>());
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < names.size(); ++i) expected.push_back(names[i] + "=" + times[i]);
  EXPECT_EQ(lines(query(filled / "index.db", IndexSql::capturesByName)), expected);
  EXPECT_EQ(index.prints().size(), names.size());
}

}  // namespace
}  // namespace tolvane::test
