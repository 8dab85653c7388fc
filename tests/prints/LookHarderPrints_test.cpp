#include <gtest/gtest.h>

#include "match/PictureFinder.h"
#include "match/RawFinder.h"
#include "support/PhotoDrive.h"
#include "support/pictures/Lookalikes.h"

namespace tolvane::test {
namespace {

// Look harder reads every undated raw's header, each folder's first and
// last ones in its sorting pass; the prints of their previews are made on
// the same reads, so a look by picture afterwards has nothing left to print.
TEST(LookHarderPrints, TheRawsLookHarderReadsArePrintedToo) {
  TempDir dir;
  PhotoIndex index(dir / "index.db");
  PhotoDrive card("card");
  for (unsigned seed = 0; seed < 5; ++seed)
    card.put("trip " + std::to_string(seed % 2) + "/DSCF" + std::to_string(3000 + seed) + ".DNG", rawOfScene(seed));
  card.put("trip 1/DSCF3999.RAF", raw("2022:02:02 10:10:10"));
  card.scan(index);

  RawFinder finder(index);
  finder.lookHarder(
      {"2030:01:01 00:00:00"}, {card.drive()}, [] { return false; }, [](std::int64_t, std::int64_t) {});
  EXPECT_EQ(index.prints().size(), 5u);  // the RAF has no picture, only headers
  for (const char* folder : {"trip 0", "trip 1"})
    EXPECT_TRUE(index.unprinted(index.dirs("card").at(folder).id).empty()) << folder;

  std::vector<std::int64_t> totals;
  PictureFinder(index).printMissing(
      {{*CompactPrint::fromStored(std::string(32, '\0')), 0, ""}}, {card.drive()}, [] { return false; },
      [&](std::int64_t, std::int64_t total) { totals.push_back(total); });
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back(), 0);
}

}  // namespace
}  // namespace tolvane::test
