#include "pictures/ByEye.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Dng.h"
#include "support/TempDir.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

using test::TempDir;
using test::writeFile;

Match match(std::int64_t id, Sureness sureness, std::optional<std::string> path = std::nullopt) {
  Match m;
  m.name = "DSCF7522.RAF";
  m.sureness = sureness;
  m.copies = {Copy{id, "Card", "vol-1", "DCIM/DSCF7522.RAF", std::move(path), false}};
  return m;
}

std::vector<std::int64_t> ids(const std::vector<Match>& matches) {
  std::vector<std::int64_t> out;
  for (const Match& m : matches) out.push_back(m.id());
  return out;
}

TEST(ByEyeTest, TheMostAlikeOfTheEquallySureComesFirst) {
  // likely A at 0.9, likely B at 0.4, name C: B, A, C.
  std::vector<Match> matches = {match(1, Sureness::likely), match(2, Sureness::likely), match(3, Sureness::name)};
  ByEye::order(matches, {{1, 0.9f}, {2, 0.4f}});
  EXPECT_EQ(ids(matches), (std::vector<std::int64_t>{2, 1, 3}));
}

// The by-eye ranking never moves a raw that the JPEG's camera maker does not
// write in front of one it could have written, however alike it looks.
TEST(ByEyeTest, AnotherMakersRawStaysBehindTheRestOfItsSurenessHoweverAlike) {
  TempDir dir;
  const QImage shot = test::scene(1200, 800, 100);
  writeFile(dir / "DSC_4502-Edit.jpg", test::encoded(test::edited(shot), "JPG", 85));
  Answer answer;
  for (int i = 1; i <= 3; ++i) {
    const std::string path = dir / ("DSC_4502_" + std::to_string(i) + ".NEF");
    const QImage preview = i == 1 ? shot : test::scene(1200, 800, i);
    writeFile(path, test::dngWithPreview(test::encoded(preview, "JPG", 90), 1200, 800, 64, 48));
    answer.matches.push_back(match(i, Sureness::name, path));
  }
  answer.matches[0].reason = Reason::otherMaker;

  ByEye::rankByEye(answer, dir / "DSC_4502-Edit.jpg");
  const std::vector<std::int64_t> got = ids(answer.matches);
  EXPECT_EQ(got.back(), 1);
  EXPECT_EQ(got.size(), 3u);
}

TEST(ByEyeTest, OfElevenNameCandidatesOnlyTheFirstEightAreCompared) {
  TempDir dir;
  const QImage shot = test::scene(1200, 800, 100);
  writeFile(dir / "export.jpg", test::encoded(test::edited(shot), "JPG", 85));
  // Candidates 1 to 8 are other pictures but for the fifth, the JPEG's own
  // raw; 9 to 11 are the same raw again, but too far down to be looked at.
  Answer answer;
  for (int i = 1; i <= 11; ++i) {
    const QImage preview = (i == 5 || i > 8) ? shot : test::scene(1200, 800, i);
    const std::string path = dir / ("DSCF7522_" + std::to_string(i) + ".RAF");
    writeFile(path, test::dngWithPreview(test::encoded(preview, "JPG", 90), 1200, 800, 64, 48));
    answer.matches.push_back(match(i, Sureness::name, path));
  }

  ByEye::rankByEye(answer, dir / "export.jpg");

  const std::vector<std::int64_t> got = ids(answer.matches);
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[0], 5);
  EXPECT_EQ(std::vector<std::int64_t>(got.begin() + 8, got.end()), (std::vector<std::int64_t>{9, 10, 11}));
  std::vector<std::int64_t> compared(got.begin(), got.begin() + 8);
  std::sort(compared.begin(), compared.end());
  EXPECT_EQ(compared, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace tolvane
