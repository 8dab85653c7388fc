#include "drives/Drop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drives/FolderListing.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using test::TempDir;
using test::writeFile;

// A dropped folder and a drive read keep to one rule for the folders they
// enter: for every folder, a picture inside it is taken from a drop exactly
// when the drive read keeps the folder to visit, but photo libraries, which
// a drop takes for the one file they are on a Mac.
TEST(DropTest, ADropEntersTheFoldersADriveReadEnters) {
  struct Case {
    const char* folder;
    bool entered;
  };
  const std::vector<Case> cases = {
      {"2024-05-06 Holiday", true}, {"@eaDir", false},         {"#recycle", false},      {"#snapshot", false},
      {"$RECYCLE.BIN", false},      {"$recycle.bin", true},    {"lost+found", false},    {"node_modules", false},
      {"Tool.app", false},          {"Helper.bundle", false},  {"Filter.Plugin", false}, {"Notes.rtfd", false},
      {"Trip.SPARSEBUNDLE", false}, {"Catalog.lrdata", false}, {"Library", true},  // only the home folder's is left out
  };
  TempDir dir;
  for (const Case& c : cases) writeFile(dir / ("drop/" + std::string(c.folder) + "/IMG_0001.jpg"), "x");
  writeFile(dir / "drop/Photos.photoslibrary/originals/IMG_0002.jpg", "x");

  const Drop::Picked picked = Drop::pick({dir / "drop"});
  const std::optional<FolderListing::Listed> listed = FolderListing::list(dir / "drop", "drop", false, false);
  ASSERT_TRUE(listed);
  for (const Case& c : cases) {
    const std::string picture = dir / ("drop/" + std::string(c.folder) + "/IMG_0001.jpg");
    const bool taken = std::count(picked.paths.begin(), picked.paths.end(), picture) > 0;
    const bool visited = std::count(listed->subs.begin(), listed->subs.end(), "drop/" + std::string(c.folder)) > 0;
    EXPECT_EQ(taken, c.entered) << c.folder;
    EXPECT_EQ(visited, c.entered) << c.folder;
  }
  EXPECT_EQ(std::count(listed->subs.begin(), listed->subs.end(), "drop/Photos.photoslibrary"), 1);
  EXPECT_EQ(
      std::count(picked.paths.begin(), picked.paths.end(), dir / "drop/Photos.photoslibrary/originals/IMG_0002.jpg"),
      0);
}

// Dropping the home folder leaves out its Library, as the read of the
// startup disk does.
TEST(DropTest, TheHomeFoldersLibraryIsLeftOutOfADropOfTheHome) {
  TempDir home;
  writeFile(home / "Library/Caches/thumb.jpg", "x");
  writeFile(home / "Pictures/Library/IMG_0001.jpg", "x");
  const char* before = std::getenv("HOME");
  const std::string saved = before ? before : "";
  setenv("HOME", home.path().c_str(), 1);
  const Drop::Picked picked = Drop::pick({home.path()});
  if (before) {
    setenv("HOME", saved.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  EXPECT_EQ(picked.paths, std::vector<std::string>{home / "Pictures/Library/IMG_0001.jpg"});
}

// Pictures are regular files or links to them; a link to a folder is not
// walked into, and a pipe with a picture's name is never taken (reading it
// would wait for ever).
TEST(DropTest, OnlyFilesAndLinksToFilesArePictures) {
  TempDir dir;
  writeFile(dir / "elsewhere/IMG_0001.jpg", "x");
  writeFile(dir / "drop/IMG_0002.jpg", "x");
  std::filesystem::create_symlink(dir / "elsewhere/IMG_0001.jpg", dir / "drop/IMG_0003.jpg");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "drop/linked");
  ASSERT_EQ(mkfifo((dir / "drop/IMG_0004.jpg").c_str(), 0644), 0);
  const Drop::Picked picked = Drop::pick({dir / "drop"});
  EXPECT_EQ(picked.paths, (std::vector<std::string>{dir / "drop/IMG_0002.jpg", dir / "drop/IMG_0003.jpg"}));
}

}  // namespace
}  // namespace tolvane
