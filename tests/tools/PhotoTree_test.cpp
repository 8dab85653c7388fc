/*
 * Checks the generated photo tree at two levels. The plan alone is tested for repeatability and
 * for its counts, without a disk; the tree made in a temporary folder is then compared with the
 * report that came back, file by file.
 */
#include "tools/PhotoTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "base/Path.h"
#include "support/TempDir.h"

namespace tolvane::tools {
namespace {

TreeShape small(std::uint64_t seed, bool extras) {
  TreeShape shape;
  shape.seed = seed;
  shape.photos = 1200;
  shape.folders = 40;
  shape.others = 300;
  shape.extras = extras;
  shape.home = true;
  return shape;
}

std::vector<std::string> paths(const TreeReport& report) {
  // Size and time are part of the text, so two trees count as the same only if these agree too, in
  // the same order.
  std::vector<std::string> out;
  for (const MadeFile& f : report.files)
    out.push_back(f.rel + " " + std::to_string(f.size) + " " + std::to_string(f.mtime));
  return out;
}

// Sidecars count as other files, so they are part of the 300 in small() and not of the 1200.
bool picture(Made what) { return what != Made::sidecar && what != Made::other; }

TEST(PhotoTree, TheSameSeedGivesTheSameTree) {
  EXPECT_EQ(paths(planPhotoTree(small(3, true))), paths(planPhotoTree(small(3, true))));
  EXPECT_NE(paths(planPhotoTree(small(3, true))), paths(planPhotoTree(small(4, true))));
}

TEST(PhotoTree, ItMakesExactlyThePicturesAndOtherFilesAskedFor) {
  const TreeReport report = planPhotoTree(small(5, false));
  int pictures = 0, others = 0;
  // `folders` has what the report lists, `holding` only the folders with a picture directly in
  // them. The second may fall short of the 40 asked for, but not below 30.
  std::set<std::string> folders, holding;
  for (const MadeFolder& f : report.folders) folders.insert(f.rel);
  for (const MadeFile& f : report.files) {
    (picture(f.what) ? pictures : others) += 1;
    EXPECT_TRUE(folders.count(Path::parent(f.rel))) << f.rel;
    if (picture(f.what)) holding.insert(Path::parent(f.rel));
  }
  EXPECT_EQ(pictures, 1200);
  EXPECT_EQ(others, 300);
  EXPECT_LE(holding.size(), 40u);
  EXPECT_GE(holding.size(), 30u);
  for (Made what : {Made::raw, Made::heic, Made::cameraJpeg, Made::exportedJpeg, Made::sidecar, Made::other})
    EXPECT_GT(report.count(what), 0) << static_cast<int>(what);
}

TEST(PhotoTree, FilesAreSparseWithTheirSizesAndEveryTimeIsPast) {
  test::TempDir dir;
  const TreeReport report = makePhotoTree(dir.path(), small(6, true));
  for (const MadeFile& f : report.files) {
    // lstat looks at the entry itself and would not follow a link. A full size with no blocks
    // means that no data was stored.
    struct stat st;
    ASSERT_EQ(lstat((dir / f.rel).c_str(), &st), 0) << f.rel;
    EXPECT_EQ(st.st_size, f.size) << f.rel;
    EXPECT_EQ(st.st_blocks, 0) << f.rel;
    EXPECT_EQ(st.st_mtim.tv_sec, f.mtime) << f.rel;
  }
  // Making a file in a folder sets the folder's time to the present, so a folder dated before it
  // was filled would fail here. The tree's root, whose rel is empty, is checked as well.
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  for (const MadeFolder& f : report.folders) {
    struct stat st;
    ASSERT_EQ(lstat(f.rel.empty() ? dir.path().c_str() : (dir / f.rel).c_str(), &st), 0) << f.rel;
    EXPECT_LT(st.st_mtim.tv_sec, now - 60) << f.rel;
  }
}

TEST(PhotoTree, AContentWriterFillsEveryFile) {
  test::TempDir dir;
  int written = 0;
  const TreeReport report = makePhotoTree(dir.path(), small(7, false), [&](int fd, const MadeFile& f) {
    const std::string head = f.captured.empty() ? "other" : f.captured;
    // A failed ASSERT leaves only this lambda, before the count goes up, so the total below would
    // be short too.
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    // Comes after the write: it stretches the file from the few bytes of head to the planned size,
    // and the rest reads as zeros.
    ASSERT_EQ(ftruncate(fd, f.size), 0);
    ++written;
  });
  EXPECT_EQ(written, static_cast<int>(report.files.size()));
  const MadeFile& first = report.files.front();
  ASSERT_FALSE(first.captured.empty());
  EXPECT_EQ(test::readFile(dir / first.rel).substr(0, first.captured.size()), first.captured);
}

}  // namespace
}  // namespace tolvane::tools
