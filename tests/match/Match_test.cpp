/*
 * Checks the small value types that a search's results are made of. Numbers become Sureness and
 * Kind only within their ranges, and sureness can be compared. A Match gets its id and path from
 * its copies, and an Answer takes its best from its matches, with fixed results when either list
 * is empty.
 */
#include "match/Match.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tolvane {
namespace {

TEST(SurenessTest, FromRawValueAndOrder) {
  EXPECT_EQ(surenessFrom(0), std::nullopt);
  EXPECT_EQ(surenessFrom(4), std::nullopt);
  EXPECT_EQ(surenessFrom(1), Sureness::name);
  EXPECT_EQ(surenessFrom(2), Sureness::likely);
  EXPECT_EQ(surenessFrom(3), Sureness::sure);
  EXPECT_EQ(static_cast<int>(Sureness::likely), 2);
  EXPECT_LT(Sureness::name, Sureness::likely);
  EXPECT_LT(Sureness::likely, Sureness::sure);
  EXPECT_GE(Sureness::sure, Sureness::sure);
  EXPECT_GT(Sureness::sure, Sureness::name);
  // An unordered set needs the enum to be hashable; the repeated value is kept once, so two
  // remain.
  const std::unordered_set<Sureness> seen{Sureness::sure, Sureness::sure, Sureness::name};
  EXPECT_EQ(seen.size(), 2u);
}

TEST(KindTest, FromRawValue) {
  EXPECT_EQ(kindFrom(3), Kind::jpeg);
  EXPECT_EQ(kindFrom(1), Kind::raw);
  EXPECT_EQ(kindFrom(0), std::nullopt);
  EXPECT_EQ(kindFrom(4), std::nullopt);
}

TEST(CopyTest, FolderIsTheParentOfTheRelativePath) {
  const Copy top{1, "Card", "v", "DSCF7522.RAF", std::nullopt, false};
  const Copy deep{1, "Card", "v", "DCIM/100FUJI/DSCF7522.RAF", std::nullopt, false};
  EXPECT_EQ(top.folder(), "");
  EXPECT_EQ(deep.folder(), "DCIM/100FUJI");
}

TEST(MatchTest, IdAndPathComeFromTheCopies) {
  Match none;
  EXPECT_EQ(none.id(), 0);
  EXPECT_EQ(none.path(), std::nullopt);

  // The first copy has an id but no path, the second has both, which shows that the two are looked
  // up separately.
  Match two{"DSCF7522.RAF",
            5,
            Kind::raw,
            "",
            Sureness::sure,
            Reason::sameTime,
            true,
            {{7, "NAS", "n", "a/DSCF7522.RAF", std::nullopt, true},
             {8, "Card", "c", "DSCF7522.RAF", "/Volumes/Card/DSCF7522.RAF", false}}};
  EXPECT_EQ(two.id(), 7);
  // The path comes from the second copy, past the first one without a path, so id and path may
  // belong to different copies.
  EXPECT_EQ(two.path(), "/Volumes/Card/DSCF7522.RAF");
}

TEST(AnswerTest, EmptyAndBest) {
  const Answer empty;
  EXPECT_EQ(empty.shot, Shot());
  EXPECT_TRUE(empty.matches.empty());
  EXPECT_EQ(empty.others, 0);
  EXPECT_EQ(empty.cameraJpeg, std::nullopt);
  EXPECT_EQ(empty.best(), std::nullopt);

  Match first;
  first.name = "A.RAF";
  Match second;
  second.name = "B.RAF";
  // The best is the first match as given, so whoever fills the list has to put it in order.
  const Answer answer{Shot(), {first, second}, 3};
  ASSERT_TRUE(answer.best());
  EXPECT_EQ(answer.best()->name, "A.RAF");
}

}  // namespace
}  // namespace tolvane
