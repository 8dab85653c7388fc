/*
 * Checks what listing one folder gives: the sub-folders to visit, the photographs with their kind,
 * key and day, and nothing at all when the folder cannot be read. The tests build real files in a
 * temporary folder and list it with the network flag off and then on, since both ways must agree.
 * Table cases state the expected result as text, a generated tree compares the two ways entry by
 * entry with `info`, and the last table checks how Scanner explains a top folder that would not
 * open. Tests that need a refusal set the modes first and switch user afterwards, and skip where
 * that switch fails.
 */
#include "drives/FolderListing.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "drives/Scanner.h"
#include "support/Nobody.h"
#include "support/TempDir.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

// Decimal, not 1,048,576: the size case expects a camera JPEG of 999,999 bytes to be left out and
// one of exactly 1,000,000 to be listed.
constexpr std::int64_t MB = 1'000'000;

// One thing to put in the folder being listed: a file of `size` bytes or a
// folder (size -1), or a symbolic link to such a thing made at `link`.
struct Node {
  // The default for `link` lets a case write a plain file as {"notes.txt", 100}; a third string
  // turns the node into a symbolic link.
  Node(std::string path, std::int64_t size, std::string link = {})
      : path(std::move(path)), size(size), link(std::move(link)) {}
  // Relative to the folder being listed.
  std::string path;
  std::int64_t size;
  // Relative to the temporary folder, so the target lies beside the listed folder and not in it.
  // Empty means that the node itself is made at `path`.
  std::string link;
};

// Keeps the size of -1, which marks a folder, out of the case table.
Node folder(std::string path) { return Node(std::move(path), -1); }

struct ListCase {
  const char* what;
  std::vector<Node> nodes;
  std::string rel;  // the folder's path relative to its drive
  // Passed on to the listing as it is. It matters together with `rel`: Library is left out when
  // this is true and `rel` is empty, but kept under "Pictures".
  bool home;
  // Expected sub-folders, each with `rel` in front: Library listed under "Pictures" is
  // "Pictures/Library".
  std::vector<std::string> subs;
  std::vector<std::string> files;  // "name kind key day", kind as its code
  // GoogleTest finds this by argument-dependent lookup and names a failing case by `what` instead
  // of dumping its bytes.
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }
};

// Turns files into lines that can be compared with a case, such as "DSCF7522.RAF 1 DSCF7522 0",
// where a day of 0 stands for a file with no date in its name or near folders. Sorting is needed
// because a directory has no fixed order. Size and time are not in the text, so comparing two
// results says nothing about them.
std::vector<std::string> described(const std::vector<PhotoIndex::Listing::File>& files) {
  std::vector<std::string> out;
  for (const auto& f : files)
    out.push_back(f.name + " " + std::to_string(static_cast<int>(f.kind)) + " " + f.key + " " + std::to_string(f.day));
  std::sort(out.begin(), out.end());
  return out;
}

class List : public testing::TestWithParam<ListCase> {};

TEST_P(List, SubFoldersAndPhotographsBothWays) {
  const ListCase& c = GetParam();
  test::TempDir dir;
  // The folder on disk has this one name in every case, whatever `c.rel` says. Days, library
  // packages and the home folder's Library must therefore be recognised from the `rel` text passed
  // in, not from the real path.
  const std::string here = dir / "folder";
  std::filesystem::create_directories(here);
  for (const Node& n : c.nodes) {
    const std::string path = here + "/" + n.path;
    if (!n.link.empty()) {
      // The target is made first and is real, so a link is left out for being a link and not for
      // leading nowhere.
      if (n.size < 0) std::filesystem::create_directories(dir / n.link);
      else test::sparseFile(dir / n.link, n.size);
      std::filesystem::create_symlink(dir / n.link, path);
    } else if (n.size < 0) {
      std::filesystem::create_directories(path);
    } else {
      test::sparseFile(path, n.size);
    }
  }
  // Cases are written in reading order, so the expected lists are sorted just as the results are.
  std::vector<std::string> subs = c.subs;
  std::sort(subs.begin(), subs.end());
  std::vector<std::string> files = c.files;
  std::sort(files.begin(), files.end());

  for (bool network : {false, true}) {
    const auto listed = FolderListing::list(here, c.rel, c.home, network);
    // Must stop the test on failure, as the lines below dereference `listed`.
    ASSERT_TRUE(listed.has_value()) << (network ? "network" : "local");
    std::vector<std::string> gotSubs = listed->subs;
    std::sort(gotSubs.begin(), gotSubs.end());
    EXPECT_EQ(gotSubs, subs) << (network ? "network" : "local");
    EXPECT_EQ(described(listed->files), files) << (network ? "network" : "local");
  }
}

// Some cases differ by one detail. "$RECYCLE.BIN" is skipped but "$recycle.bin" kept, as names
// match by exact case, while "TRIP.SPARSEBUNDLE" is skipped because extensions match in any case.
// A date in the file's name wins over the folder's: under "2024-05-06 Holiday",
// 20230101_DSCF0005.RAF gets 20230101. The search for a day covers the last four parts of `rel`:
// "x/2024-05-06/a/b/c" gives 20240506, and "2024-05-06/a/b/c/d" gives 0. In a photo library
// package only the folders of originals are kept, yet a photograph lying directly in it is still
// listed.
INSTANTIATE_TEST_SUITE_P(
    Scanner, List,
    testing::Values(
        ListCase{"photographs among other files",
                 {{"DSCF7522.RAF", 30 * MB},
                  {"DSCF7522.JPG", 8 * MB},
                  {"IMG_0001.HEIC", 2 * MB},
                  {"notes.txt", 100},
                  {".DS_Store", 6000},
                  {"._DSCF7522.RAF", 4096},
                  {"20200312_DSCF7522-41.jpg", 5 * MB},
                  folder("DSCF7523.RAF")},
                 "",
                 false,
                 {"DSCF7523.RAF"},
                 {"DSCF7522.RAF 1 DSCF7522 0", "DSCF7522.JPG 3 DSCF7522 0", "IMG_0001.HEIC 2 IMG0001 0"}},
        ListCase{"editors' sidecars beside a raw, however large, are no photographs",
                 {{"DSCF7522.RAF", 30 * MB},
                  {"DSCF7522.xmp", 2 * MB},
                  {"DSCF7522.RAF.xmp", 2 * MB},
                  {"DSCF7522.RAF.pp3", 2 * MB},
                  {"DSCF7522.RAF.dop", 2 * MB},
                  {"DSCF7522.on1", 2 * MB},
                  {"DSCF7522.XMP", 2 * MB}},
                 "",
                 false,
                 {},
                 {"DSCF7522.RAF 1 DSCF7522 0"}},
        ListCase{"camera JPEGs under 1,000,000 bytes",
                 {{"DSCF0001.JPG", 900'000}, {"DSCF0002.JPG", 999'999}, {"DSCF0003.JPG", 1'000'000}},
                 "",
                 false,
                 {},
                 {"DSCF0003.JPG 3 DSCF0003 0"}},
        ListCase{"extensions in any case, heif and jpeg",
                 {{"dscf9997.dng", 20 * MB},
                  {"IMG_0002.heif", 2 * MB},
                  {"IMG_0003.jpeg", 2 * MB},
                  {"IMG_0004.Cr3", 20 * MB},
                  {"IMG_0005.tif", 20 * MB}},
                 "",
                 false,
                 {},
                 {"dscf9997.dng 1 DSCF9997 0", "IMG_0002.heif 2 IMG0002 0", "IMG_0003.jpeg 3 IMG0003 0",
                  "IMG_0004.Cr3 1 IMG0004 0"}},
        ListCase{"the home folder's Library", {folder("Library"), folder("Pictures")}, "", true, {"Pictures"}, {}},
        ListCase{"a Library below the home folder", {folder("Library")}, "Pictures", true, {"Pictures/Library"}, {}},
        ListCase{"a Library at the top of another drive", {folder("Library")}, "", false, {"Library"}, {}},
        ListCase{"a photo library package",
                 {folder("originals"),
                  folder("Masters"),
                  folder("resources"),
                  folder("database"),
                  {"IMG_0006.HEIC", 2 * MB}},
                 "Photos Library.photoslibrary",
                 false,
                 {"Photos Library.photoslibrary/originals", "Photos Library.photoslibrary/Masters"},
                 {"IMG_0006.HEIC 2 IMG0006 0"}},
        ListCase{"an older library package, its extension in capitals",
                 {folder("Masters"), folder("Previews")},
                 "Old/Trip.APLIBRARY",
                 false,
                 {"Old/Trip.APLIBRARY/Masters"},
                 {}},
        ListCase{"inside a library's originals",
                 {folder("0"), folder("A")},
                 "P.photoslibrary/originals",
                 false,
                 {"P.photoslibrary/originals/0", "P.photoslibrary/originals/A"},
                 {}},
        ListCase{
            "skipped names and extensions",
            {folder("@eaDir"), folder("#recycle"), folder("#snapshot"), folder("$RECYCLE.BIN"), folder("$recycle.bin"),
             folder("lost+found"), folder("node_modules"), folder("Trip.sparsebundle"), folder("TRIP.SPARSEBUNDLE"),
             folder("Catalog Previews.lrdata"), folder("Tolvane.app"), folder(".Trash"), folder("Kept")},
            "",
            false,
            {"$recycle.bin", "Kept"},
            {}},
        ListCase{"symbolic links",
                 {{"DSCF0003.RAF", 30 * MB, "elsewhere.RAF"}, {"Linked", -1, "elsewhere-folder"}},
                 "",
                 false,
                 {},
                 {}},
        ListCase{"the day of the folder",
                 {{"DSCF0004.RAF", 30 * MB}, {"20230101_DSCF0005.RAF", 30 * MB}},
                 "2024/2024-05-06 Holiday",
                 false,
                 {},
                 {"DSCF0004.RAF 1 DSCF0004 20240506", "20230101_DSCF0005.RAF 1 DSCF0005 20230101"}},
        ListCase{"a day four folders up",
                 {{"DSCF0006.RAF", 30 * MB}},
                 "x/2024-05-06/a/b/c",
                 false,
                 {},
                 {"DSCF0006.RAF 1 DSCF0006 20240506"}},
        ListCase{"a day five folders up",
                 {{"DSCF0007.RAF", 30 * MB}},
                 "2024-05-06/a/b/c/d",
                 false,
                 {},
                 {"DSCF0007.RAF 1 DSCF0007 0"}},
        ListCase{"names that are not UTF-8 stay as they are",
                 {{"Caf\xe9 DSCF0008.RAF", 30 * MB}, folder("Gr\xf6na Lund")},
                 "Sk\xe5ne",
                 false,
                 {"Sk\xe5ne/Gr\xf6na Lund"},
                 {"Caf\xe9 DSCF0008.RAF 1 DSCF0008 0"}}));

// An empty listing would mean that the folder holds nothing, so a failure has to be told apart
// from it by an empty optional.
TEST(FolderListing, AFolderThatCannotBeReadGivesNothingRatherThanAnEmptyListing) {
  test::TempDir dir;
  // The parent must let other users through, or the refusal would come from it and not from
  // "shut".
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  test::sparseFile(dir / "shut/DSCF0001.RAF", 1000);
  ASSERT_EQ(chmod((dir / "shut").c_str(), 0), 0);
  // Root may read a folder whatever its mode, so the check needs another user. Declared after
  // `dir`, this object is destroyed before the temporary folder is.
  test::AsNobody nobody;
  if (!nobody.ok()) GTEST_SKIP() << "cannot open files as another user";
  for (bool network : {false, true}) {
    EXPECT_FALSE(FolderListing::entries(dir / "shut", network).has_value());
    EXPECT_FALSE(FolderListing::list(dir / "shut", "shut", false, network).has_value());
  }
  EXPECT_FALSE(FolderListing::list(dir / "missing", "missing", false, false).has_value());
}

TEST(FolderListing, InfoIsLstatWithNanoseconds) {
  test::TempDir dir;
  test::sparseFile(dir / "DSCF0001.RAF", 12345);
  // 250,000,000 nanoseconds are a quarter of a second, which a double holds exactly beside this
  // many seconds; the time expected below is 1714979289.25.
  test::setTime(dir / "DSCF0001.RAF", 1714979289, 250000000);
  std::filesystem::create_symlink(dir / "DSCF0001.RAF", dir / "link.RAF");

  const auto file = FolderListing::info(dir / "DSCF0001.RAF");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->file);
  EXPECT_FALSE(file->dir);
  EXPECT_EQ(file->size, 12345);
  EXPECT_DOUBLE_EQ(file->mtime, 1714979289.25);

  const auto folder = FolderListing::info(dir.path());
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(folder->dir);
  EXPECT_EQ(folder->dev, file->dev);

  // The link leads to a regular file, so a call that followed it would report `file` as true. Both
  // flags false show that the link itself was looked at.
  const auto link = FolderListing::info(dir / "link.RAF");
  ASSERT_TRUE(link.has_value());
  EXPECT_FALSE(link->file);
  EXPECT_FALSE(link->dir);

  EXPECT_FALSE(FolderListing::info(dir / "missing").has_value());
}

// tmpfs (like btrfs) keeps any 64-bit count of seconds; the last ones are past
// what a real number converts back to exactly.
TEST(FolderListing, AFileTimeAtTheEndOf64BitsIsKeptAsTheLastSecond) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no tmpfs at /dev/shm";
  const char* before = std::getenv("TMPDIR");
  // Copied before `setenv`, which may invalidate the pointer that `getenv` returned.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TMPDIR", "/dev/shm", 1);
  test::TempDir dir;
  // Put back as soon as the folder exists, so that neither a skip nor a failure below leaves the
  // changed variable to later tests.
  if (saved) setenv("TMPDIR", saved->c_str(), 1);
  else unsetenv("TMPDIR");

  test::sparseFile(dir / "DSCF0001.RAF", 30 * MB);
  const struct timespec last[2] = {{INT64_MAX, 0}, {INT64_MAX, 0}};
  struct stat st;
  // Reading the time back matters as well, since a file system may accept the call and store a
  // nearer time.
  if (utimensat(AT_FDCWD, (dir / "DSCF0001.RAF").c_str(), last, 0) != 0 ||
      stat((dir / "DSCF0001.RAF").c_str(), &st) != 0 || st.st_mtim.tv_sec != INT64_MAX)
    GTEST_SKIP() << "this file system does not keep such a time";
  for (bool network : {false, true}) {
    const auto listed = FolderListing::list(dir.path(), "", false, network);
    ASSERT_TRUE(listed && listed->files.size() == 1u);
    // As a double, INT64_MAX rounds up to 2^63, one past the largest 64-bit integer, and
    // converting that back is undefined. The listing has to give the last second itself.
    EXPECT_EQ(listed->files[0].mtime, INT64_MAX) << (network ? "network" : "local");
  }
}

// The network way reads every entry's facts in the same pass; they must be
// what the local way finds with lstat, for every folder of a whole tree.
TEST(FolderListing, TheNetworkWayGivesTheSameEntriesAndFactsAsTheLocalWay) {
  test::TempDir dir;
  tools::TreeShape shape;
  shape.photos = 400;
  shape.folders = 12;
  shape.others = 150;
  shape.home = true;
  const tools::TreeReport tree = tools::makePhotoTree(dir.path(), shape);
  // Awkward entries for the top folder: a link to a raw, a link back to the folder itself and a
  // pipe with a raw's name. The loop below goes by the generator's list of folders, so it never
  // walks into "loop".
  std::filesystem::create_symlink(dir / tree.files.front().rel, dir / "link.RAF");
  std::filesystem::create_directory_symlink(dir.path(), dir / "loop");
  ASSERT_EQ(mkfifo((dir / "pipe.RAF").c_str(), 0644), 0);

  int checked = 0;
  for (const tools::MadeFolder& made : tree.folders) {
    const std::string path = made.rel.empty() ? dir.path() : dir / made.rel;
    auto local = FolderListing::entries(path, false);
    auto network = FolderListing::entries(path, true);
    ASSERT_TRUE(local && network) << path;
    // Each way may give the entries in its own order; sorting by name lets the same index stand
    // for the same entry in both.
    auto byName = [](const FolderListing::Entry& a, const FolderListing::Entry& b) { return a.name < b.name; };
    std::sort(local->begin(), local->end(), byName);
    std::sort(network->begin(), network->end(), byName);
    ASSERT_EQ(local->size(), network->size()) << path;
    for (std::size_t i = 0; i < local->size(); ++i) {
      const FolderListing::Entry& l = (*local)[i];
      const FolderListing::Entry& n = (*network)[i];
      EXPECT_EQ(l.name, n.name);
      EXPECT_EQ(l.dir, n.dir) << n.name;
      EXPECT_EQ(l.file, n.file) << n.name;
      EXPECT_EQ(l.link, n.link) << n.name;
      // The local way leaves the facts out, so they are asked for separately with `info` and held
      // against what the network way brought along.
      EXPECT_FALSE(l.info.has_value());
      const auto seen = FolderListing::info(path + "/" + l.name);
      ASSERT_TRUE(seen && n.info) << n.name;
      EXPECT_EQ(n.file, seen->file) << n.name;
      EXPECT_EQ(n.link, seen->link) << n.name;
      EXPECT_EQ(n.dir, seen->dir) << n.name;
      // Size and time are compared for regular files only; for other entries the kind is enough.
      if (seen->file) {
        EXPECT_EQ(n.info->size, seen->size) << n.name;
        EXPECT_EQ(n.info->mtime, seen->mtime) << n.name;
      }
      ++checked;
    }
    const auto listedLocal = FolderListing::list(path, made.rel, true, false);
    const auto listedNetwork = FolderListing::list(path, made.rel, true, true);
    ASSERT_TRUE(listedLocal && listedNetwork);
    // Compared without sorting, so both ways must also give the sub-folders in the same order.
    EXPECT_EQ(listedLocal->subs, listedNetwork->subs) << path;
    EXPECT_EQ(described(listedLocal->files), described(listedNetwork->files)) << path;
  }
  // Guards against a pass that compared next to nothing: the shape asks for 400 photographs and
  // 150 other files.
  EXPECT_GT(checked, 500);
}

struct ShutCase {
  const char* what;
  int mode;  // of the folder
  // When false no folder is made, and `mode` goes unused.
  bool exists;
  Trouble::Kind kind;
  // The errno expected in the trouble, or 0 when the folder opens after all.
  int error;
  friend void PrintTo(const ShutCase& c, std::ostream* os) { *os << c.what; }
};

class WhyShut : public testing::TestWithParam<ShutCase> {};

TEST_P(WhyShut, TellsWhyTheTopFolderWouldNotOpen) {
  const ShutCase& c = GetParam();
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string top = dir / "drive";
  if (c.exists) {
    std::filesystem::create_directory(top);
    ASSERT_EQ(chmod(top.c_str(), c.mode), 0);
  }
  // Taken before the switch of user, as the reference for the mode, owner and group reported
  // later.
  struct stat made {};
  const bool there = ::stat(top.c_str(), &made) == 0;
  test::AsNobody nobody;
  if (!nobody.ok()) GTEST_SKIP() << "cannot open files as another user";
  const Trouble trouble = Scanner::whyShut(top);
  EXPECT_EQ(trouble.kind, c.kind);
  EXPECT_EQ(trouble.error, c.error);
  EXPECT_EQ(trouble.path, top);
  // A refused folder says who may open it, as its status has it.
  ASSERT_EQ(trouble.access.has_value(), c.kind == Trouble::Kind::blocked);
  if (trouble.access) {
    ASSERT_TRUE(there);
    // The whole `st_mode` is expected, file type bits included, not just the permissions.
    EXPECT_EQ(trouble.access->mode, static_cast<std::uint32_t>(made.st_mode));
    // Owner and group are reported by name, so the numeric ids are looked up in the user and group
    // databases first.
    EXPECT_EQ(trouble.access->owner, getpwuid(made.st_uid)->pw_name);
    EXPECT_EQ(trouble.access->group, getgrgid(made.st_gid)->gr_name);
  }
}

// A folder that opens by the time it is asked about is reported as `stopped` with no error. Mode 0
// gives EACCES and `blocked`, the one kind that carries the access details, and a missing folder
// gives ENOENT and `shut`.
INSTANTIATE_TEST_SUITE_P(Scanner, WhyShut,
                         testing::Values(ShutCase{"it opens now", 0755, true, Trouble::Kind::stopped, 0},
                                         ShutCase{"permission refused", 0, true, Trouble::Kind::blocked, EACCES},
                                         ShutCase{"not there", 0, false, Trouble::Kind::shut, ENOENT}));

}  // namespace
}  // namespace tolvane
