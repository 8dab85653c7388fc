#include "match/PictureFinder.h"

#include <gtest/gtest.h>

#include "support/PhotoDrive.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

PhotoIndex::Listing::File raw(const std::string& name, std::int64_t size = 100) {
  return {name, name, Kind::raw, size, 500, 0};
}

std::vector<std::string> names(const std::vector<Match>& matches) {
  std::vector<std::string> out;
  for (const Match& m : matches) out.push_back(m.name);
  return out;
}

// Closest first, from the prints in memory; a file removed after they were
// read is never given, not even when a new file takes its row id.
TEST(PictureFinderTest, ClosestGivesStoredPrintsClosestFirstAndNeverAFileGone) {
  test::TempDir dir;
  PhotoIndex index(dir / "index.db");
  const Drive card = test::savedDrive(index, "card", dir / "card");
  index.save({{"", 1, {raw("A.RAF"), raw("C.RAF"), raw("B.RAF")}, {}}}, "card");
  const auto id = [&](const std::string& key) { return index.byKey(key, false).at(0).id; };
  const CompactPrint wanted{{0, 0, 0, 0}};
  index.savePrints({{id("A.RAF"), PhotoIndex::PrintBits{0xFF, 0, 0, 0}},
                    {id("B.RAF"), PhotoIndex::PrintBits{0x1, 0, 0, 0}},
                    {id("C.RAF"), PhotoIndex::PrintBits{~0ULL, ~0ULL, ~0ULL, ~0ULL}}});
  PictureFinder finder(index);
  EXPECT_EQ(names(finder.closest({wanted}, {card}, 10).at(0)), (std::vector<std::string>{"B.RAF", "A.RAF"}));
  EXPECT_EQ(names(finder.closest({wanted}, {card}, 1).at(0)), std::vector<std::string>{"B.RAF"});

  // B, the last row, goes; its id is given again to a new file, D, unprinted.
  const std::int64_t b = id("B.RAF");
  index.save({{"", 1, {raw("A.RAF"), raw("C.RAF")}, {}}}, "card");
  index.save({{"more", 1, {raw("D.RAF")}, {}}}, "card");
  ASSERT_EQ(id("D.RAF"), b);
  EXPECT_EQ(names(finder.closest({wanted}, {card}, 1).at(0)), std::vector<std::string>{"A.RAF"});
}

}  // namespace
}  // namespace tolvane
