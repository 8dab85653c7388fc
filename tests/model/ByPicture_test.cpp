#include <QTest>

#include "ModelFixture.h"
#include "base/ShareCalls.h"
#include "support/Gate.h"
#include "support/PhotoDrive.h"
#include "support/pictures/Lookalikes.h"

namespace tolvane::test {
namespace {

// A card of raws with previews in dated folders, and a picture shared back
// from a messenger: renamed, resized, cropped, brightened, without tags.
class ByPictureTest : public ModelTest {
 protected:
  void SetUp() override {
    for (unsigned seed = 0; seed < 24; ++seed)
      writeFile(drivePath("card") + "/2023-0" + std::to_string(1 + seed % 6) + "-1" + std::to_string(seed % 10) +
                    "/DSCF" + std::to_string(1000 + seed) + ".DNG",
                rawOfScene(seed));
    writeFile(dir / "export/IMG-20230620-WA0003.jpg", sharedScene(17));
    writeFile(dir / "export/received_1029384756.jpeg", sharedScene(4));
    platform.setVolumes({local("card")});
    start();
    ASSERT_TRUE(waitIdle());
    model->open({dir / "export"});
    ASSERT_TRUE(waitIdle());
    for (const Item& item : model->items()) ASSERT_TRUE(item.answer.matches.empty()) << item.path;
  }
};

TEST_F(ByPictureTest, ARunFindsEachPicturesRawAsANameMatchThatLaterSearchesKeep) {
  std::vector<std::pair<std::int64_t, std::int64_t>> shown;
  QObject::connect(model.get(), &Model::byPictureChanged, [&] {
    if (model->byPicture()) shown.push_back(*model->byPicture());
  });
  model->lookByPicture();
  EXPECT_EQ(model->byPicture(), (std::pair<std::int64_t, std::int64_t>(0, 0)));
  model->lookByPicture();  // one run at a time
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->byPicture());
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[1].second, 24);  // the first report counts the files to print
  EXPECT_FALSE(model->message());

  const auto check = [&] {
    ASSERT_EQ(model->items().size(), 2u);
    for (const auto& [item, raw] :
         {std::pair(model->items()[0], "DSCF1017.DNG"), std::pair(model->items()[1], "DSCF1004.DNG")}) {
      const auto best = item.answer.best();
      ASSERT_TRUE(best) << item.path;
      EXPECT_EQ(best->name, raw) << item.path;
      EXPECT_FALSE(item.found()) << item.path;
      for (const Match& match : item.answer.matches) {
        EXPECT_EQ(match.sureness, Sureness::name);
        EXPECT_EQ(match.reason, Reason::looksAlike);
      }
    }
  };
  check();
  // A later search of the drives shows the lookalikes again.
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  check();
  EXPECT_EQ(model->foundCount(), 0);
}

TEST_F(ByPictureTest, AStoppedRunEndsQuietlyAndAnotherRunGoesOnFromWhatWasPrinted) {
  model->lookByPicture();
  model->stopLookingByPicture();
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->byPicture());
  EXPECT_FALSE(model->message());

  model->lookByPicture();
  ASSERT_TRUE(waitIdle());
  const auto best = model->items().at(0).answer.best();
  ASSERT_TRUE(best);
  EXPECT_EQ(best->name, "DSCF1017.DNG");
}

TEST_F(ByPictureTest, ACameraJpegDroppedFromTheCardIsNotItsOwnLookalike) {
  // In the newest folder, so that it is printed first.
  const std::string jpeg = drivePath("card") + "/2023-12-31/DSCF1200.JPG";
  // Camera JPEGs of under a megabyte are not indexed.
  writeFile(jpeg, sharedScene(17) + std::string(1'100'000, '\0'));
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  model->open({jpeg});
  ASSERT_TRUE(waitIdle());
  ASSERT_FALSE(model->items().at(0).found());
  model->lookByPicture();
  ASSERT_TRUE(waitIdle());
  const auto best = model->items().at(0).answer.best();
  ASSERT_TRUE(best);
  EXPECT_EQ(best->name, "DSCF1017.DNG");
  for (const Match& match : model->items()[0].answer.matches) EXPECT_NE(match.path(), jpeg);
}

TEST_F(ByPictureTest, ANewDropStopsARun) {
  writeFile(dir / "other/IMG-1.jpg", sharedScene(9));
  model->lookByPicture();
  model->open({dir / "other/IMG-1.jpg"});
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->byPicture());
  ASSERT_EQ(model->items().size(), 1u);
  EXPECT_TRUE(model->items()[0].lookalikes.empty());
}

TEST_F(ByPictureTest, APictureOfNothingOnTheDrivesFindsNothingAndSaysSo) {
  writeFile(dir / "other/IMG-2.jpg", sharedScene(99));
  model->open({dir / "other/IMG-2.jpg"});
  ASSERT_TRUE(waitIdle());
  model->lookByPicture();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(model->items().at(0).answer.matches.empty());
  EXPECT_EQ(model->message(), Message::of(Message::Kind::nothingAlike));
}

// A share that hangs while its previews are wanted is not taken for one
// that holds nothing alike: the run names it, as a fault, and once the share
// answers again a run finds the raw it holds.
TEST_F(ByPictureTest, AShareThatIsNotAnsweringIsNamedInsteadOfNothingBeingAlike) {
  const ShortDeadline patience(std::chrono::milliseconds(300));
  writeFile(drivePath("nas") + "/2023-07-01/DSCF2000.DNG", rawOfScene(30));
  writeFile(dir / "other/IMG-3.jpg", sharedScene(30));
  platform.setVolumes({local("card"), share("nas")});
  model->refresh(false);
  ASSERT_TRUE(waitIdle());
  model->open({dir / "other/IMG-3.jpg"});
  ASSERT_TRUE(waitIdle());

  Gate gate;
  ShareCalls::Watcher elsewhere;
  elsewhere.publish({{drivePath("nas"), "nas"}});
  EXPECT_THROW(ShareCalls::run(drivePath("nas") + "/2023-07-01", gate.wait()), ShareCalls::Abandoned);
  model->lookByPicture();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(model->items().at(0).lookalikes.empty());
  Message told = Message::of(Message::Kind::nothingAlike);
  told.behind = Behind{Behind::Kind::notAnswering, "nas", {}, {}};
  EXPECT_EQ(model->message(), told);
  EXPECT_TRUE(model->message()->error());

  gate.open();
  ASSERT_TRUE(waitFor([&] { return model->notAnswering().empty() && model->idle(); }));
  model->lookByPicture();
  ASSERT_TRUE(waitIdle());
  ASSERT_FALSE(model->items().at(0).lookalikes.empty());
  EXPECT_EQ(model->items().at(0).lookalikes[0].name, "DSCF2000.DNG");
}

}  // namespace
}  // namespace tolvane::test
