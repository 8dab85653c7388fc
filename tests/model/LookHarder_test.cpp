#include <QTest>

#include "ModelFixture.h"
#include "support/PhotoDrive.h"

namespace tolvane::test {
namespace {

// A card of renamed raws in undated folders: only their headers can tell
// which one a JPEG was made from.
class LookHarderTest : public ModelTest {
 protected:
  void SetUp() override {
    for (int folder = 0; folder < 60; ++folder)
      for (int i = 0; i < 5; ++i)
        writeFile(drivePath("card") + "/trip " + std::to_string(folder) + "/shot " + std::to_string(i) + ".RAF",
                  raw("2021:01:01 10:" + std::to_string(10 + folder % 50) + ":" + std::to_string(10 + i)));
    writeFile(drivePath("card") + "/trip 59/beach.RAF", raw(taken));
    writeFile(dir / "export/Beach.jpg", exported(taken));
    platform.setVolumes({local("card")});
    start();
    ASSERT_TRUE(waitIdle());
    model->open({dir / "export/Beach.jpg"});
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(model->items().at(0).answer.matches.empty());
  }

  const std::string taken = "2023:08:01 19:20:21";
};

TEST_F(LookHarderTest, ARunReadsTheRawsSearchesAgainAndSaysItIsDone) {
  std::vector<std::optional<std::pair<std::int64_t, std::int64_t>>> seen;
  QObject::connect(model.get(), &Model::harderChanged, [&] { seen.push_back(model->harder()); });
  model->lookHarder();
  EXPECT_EQ(model->harder(), (std::pair<std::int64_t, std::int64_t>(0, 0)));
  model->lookHarder();  // one run at a time
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->harder());
  ASSERT_TRUE(model->message());
  EXPECT_EQ(model->message()->kind, Message::Kind::allChecked);
  // The raws it read folder by folder, for the window to say: none, as the
  // raw was among the first and last files of the folders, read to sort them.
  EXPECT_EQ(model->message()->count, 0);
  EXPECT_FALSE(seen.back());
  const auto best = model->items().at(0).answer.best();
  ASSERT_TRUE(best);
  EXPECT_EQ(best->name, "beach.RAF");
  EXPECT_EQ(best->sureness, Sureness::sure);
}

// Look harder reads only the raws the index holds: when it may not hold
// every raw of the connected drives, it does not say they were all checked.
TEST_F(LookHarderTest, ARunOverAnIndexThatMayLackRawsDoesNotSayEveryRawWasChecked) {
  const std::string full = "Index error: database or disk is full (COMMIT)";
  struct Case {
    const char* name;
    Scanner::Outcome other;  // how the read of a second drive ends
    Behind why;
  };
  bool first = true;
  for (const Case& c : {Case{"a drive pulled out part way", Scanner::Outcome::unplugged(),
                             Behind{Behind::Kind::unread, "other", {}, {}}},
                        Case{"the index could not take a read",
                             Scanner::Outcome::failed(Trouble::failedIndex(full, DBError::Cause::full)),
                             Behind{Behind::Kind::notStored, "other", DBError::Cause::full, full}}}) {
    SCOPED_TRACE(c.name);
    reads.script("other", c.other);
    platform.setVolumes({local("card"), local("other")});
    model->refresh(true);
    // A picture whose raw is nowhere, so that every run reads to the end.
    writeFile(dir / "export/Elsewhere.jpg", exported("2019:02:03 04:05:06"));
    model->open({dir / "export/Elsewhere.jpg"});
    ASSERT_TRUE(waitIdle());
    model->setMessage(std::nullopt);
    model->lookHarder();
    ASSERT_TRUE(waitIdle());
    Message partly = Message::of(Message::Kind::checkedPartly);
    partly.behind = c.why;
    // The first run reads every raw on the card folder by folder; later
    // ones find them dated.
    partly.count = first ? 301 : 0;
    first = false;
    EXPECT_EQ(model->message(), partly);
    EXPECT_TRUE(model->message()->error());
  }
}

TEST_F(LookHarderTest, TheFirstProgressReportIsShown) {
  std::vector<std::pair<std::int64_t, std::int64_t>> shown;
  QObject::connect(model.get(), &Model::harderChanged, [&] {
    if (model->harder()) shown.push_back(*model->harder());
  });
  model->lookHarder();
  ASSERT_TRUE(waitIdle());
  // (0, 0) when the run starts, then at least the engine's first report,
  // which counts the raws to read.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), (std::pair<std::int64_t, std::int64_t>(0, 0)));
  EXPECT_GT(shown[1].second, 0);
}

TEST_F(LookHarderTest, AStoppedRunEndsWithoutTheClosingMessage) {
  model->lookHarder();
  model->stopLookingHarder();
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->harder());
  EXPECT_FALSE(model->message());
}

// The run goes on past the model to the end of the batch it reads, and
// stores what that batch gave: into the index, which must still be there.
TEST_F(LookHarderTest, AModelClosedDuringARunLeavesTheRunItsIndex) {
  model->lookHarder();
  QTest::qWait(20);
  model.reset();
  QTest::qWait(1500);
}

TEST_F(LookHarderTest, ANewDropStopsARun) {
  writeFile(dir / "export/other.jpg", exported("2020:01:01 00:00:01"));
  model->lookHarder();
  model->open({dir / "export/other.jpg"});
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->harder());
  EXPECT_TRUE(!model->message() || model->message()->kind != Message::Kind::allChecked);
}

TEST_F(LookHarderTest, NothingToLookForDoesNothing) {
  writeFile(dir / "export/no time.jpg", jpeg("", "Adobe Photoshop"));
  model->open({dir / "export/no time.jpg"});
  ASSERT_TRUE(waitIdle());
  model->lookHarder();
  EXPECT_FALSE(model->harder());
  QTest::qWait(20);
  EXPECT_FALSE(model->message());
}

}  // namespace
}  // namespace tolvane::test
