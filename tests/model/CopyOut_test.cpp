#include <QTest>

#include "ModelFixture.h"
#include "support/PhotoDrive.h"
#include "support/Run.h"

namespace tolvane::test {
namespace {

class CopyOutTest : public ModelTest {
 protected:
  const std::string taken = "2024:05:06 07:08:09";

  // A card holding raws DSCF0001.RAF ... and exported JPEGs of them, read and searched.
  void searched(int raws, const std::vector<std::string>& jpegs) {
    for (int i = 1; i <= raws; ++i) writeFile(drivePath("card") + "/DSCF000" + std::to_string(i) + ".RAF", raw(taken));
    platform.setVolumes({local("card")});
    start();
    ASSERT_TRUE(waitIdle());
    std::vector<std::string> paths;
    for (const std::string& name : jpegs) {
      writeFile(dir / ("export/" + name), exported(taken));
      paths.push_back(dir / ("export/" + name));
    }
    model->open(paths);
    ASSERT_TRUE(waitIdle());
  }

  bool copiedOut() {
    return waitFor([&] { return !model->copying() && model->message(); });
  }
};

TEST_F(CopyOutTest, TheSameRawForTwoItemsIsCountedAndCopiedOnce) {
  searched(1, {"DSCF0001-a.jpg", "DSCF0001-b.jpg"});
  EXPECT_EQ(model->foundCount(), 2);
  EXPECT_EQ(model->copyableCount(), 1);
  std::filesystem::create_directories(dir / "out");
  std::vector<std::string> lines;
  QObject::connect(model.get(), &Model::copyingChanged, [&] {
    if (model->copying()) lines.push_back(*model->copying());
  });
  model->copyOut(dir / "out");
  model->copyOut(dir / "elsewhere");  // while one runs, nothing
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(lines.front(), "Copying 1 of 1");
  EXPECT_EQ(model->message()->text, "1 copied and checked.");
  EXPECT_EQ(model->message()->kind, Message::Kind::information);
  EXPECT_EQ(model->message()->report, (CopyReport{1, 0, {}, 0, {}}));
  EXPECT_EQ(platform.revealed(), std::vector<std::vector<std::string>>{{dir / "out/DSCF0001.RAF"}});
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// A name typed in the folder panel that is not there yet is made, as file
// managers do; one whose parent is not there either is the one failure.
// Asked not to make it, as the command line asks, a missing folder fails
// each copy.
TEST_F(CopyOutTest, AFolderNotThereYetIsMadeWhenAskedAndOneThatCannotBeIsTheFailure) {
  searched(2, {"DSCF0001.jpg", "DSCF0002.jpg"});
  model->copyOut(dir / "not made");
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->report->failures.size(), 2u) << model->message()->text;
  EXPECT_FALSE(std::filesystem::exists(dir / "not made"));

  model->setMessage(std::nullopt);
  model->copyOut(dir / "new folder", true);
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->text, "2 copied and checked.");
  EXPECT_EQ(readFile(dir / "new folder/DSCF0002.RAF"), raw(taken));

  model->setMessage(std::nullopt);
  model->copyOut(dir / "not there/new folder", true);
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->text, "0 copied and checked. 1 failed:\nCan't make the folder " +
                                        (dir / "not there/new folder") + ": No such file or directory");
  EXPECT_EQ(model->message()->kind, Message::Kind::error);
  EXPECT_FALSE(std::filesystem::exists(dir / "not there"));
}

TEST_F(CopyOutTest, SevenFailuresAreCountedAndFiveListed) {
  searched(7, {"DSCF0001.jpg", "DSCF0002.jpg", "DSCF0003.jpg", "DSCF0004.jpg", "DSCF0005.jpg", "DSCF0006.jpg",
               "DSCF0007.jpg"});
  writeFile(dir / "not a folder", "x");
  model->copyOut(dir / "not a folder");
  ASSERT_TRUE(copiedOut());
  const std::vector<std::string> lines = test::lines(model->message()->text);
  ASSERT_EQ(lines.size(), 6u) << model->message()->text;
  EXPECT_EQ(model->message()->kind, Message::Kind::error);
  ASSERT_TRUE(model->message()->report);
  EXPECT_EQ(model->message()->report->copied, 0);
  EXPECT_EQ(model->message()->report->failures.size(), 7u);
  EXPECT_EQ(lines[0], "0 copied and checked. 7 failed:");
  EXPECT_EQ(lines[1].rfind("DSCF0001.RAF: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[5].rfind("DSCF0005.RAF: ", 0), 0u) << lines[5];
  EXPECT_TRUE(platform.revealed().empty());  // only failures: nothing to show
}

TEST_F(CopyOutTest, RawsThatLandUnderAnotherNameAreListed) {
  searched(3, {"DSCF0001.jpg", "DSCF0002.jpg", "DSCF0003.jpg"});
  writeFile(dir / "out/DSCF0001.RAF", "someone else's file");
  writeFile(dir / "out/DSCF0003.RAF", "someone else's file");
  writeFile(dir / "out/DSCF0003_b2.RAF", raw(taken));
  model->copyOut(dir / "out");
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->text,
            "2 copied and checked. 1 already there.\n"
            "2 under other names:\n"
            "DSCF0001.RAF as DSCF0001_b2.RAF\n"
            "DSCF0003.RAF as DSCF0003_b2.RAF");
}

TEST_F(CopyOutTest, ItemsWithoutAGoodReachableMatchGiveNothingToCopy) {
  searched(1, {"DSCF0001.jpg"});
  ASSERT_EQ(model->copyableCount(), 1);
  model->use(*drive("card"), false);  // the card's copies leave every answer
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->foundCount(), 0);
  EXPECT_EQ(model->copyableCount(), 0);
  model->copyOut(dir / "out");
  EXPECT_FALSE(model->copying());
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST_F(CopyOutTest, AfterACardIsPulledRawsAreCopiedFromTheCopiesInReachAndTheRestNamedAsOnTheCard) {
  writeFile(drivePath("card") + "/DSCF0001.RAF", raw(taken));
  writeFile(drivePath("card") + "/DSCF0002.RAF", raw(taken, "26"));
  writeFile(drivePath("photos") + "/2024/DSCF0001.RAF", raw(taken));
  platform.setVolumes({local("card"), local("photos")});
  start();
  ASSERT_TRUE(waitIdle());
  writeFile(dir / "export/DSCF0001.jpg", exported(taken));
  writeFile(dir / "export/DSCF0002.jpg", exported(taken));
  model->open({dir / "export"});
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().at(0).answer.best()->path(), drivePath("card") + "/DSCF0001.RAF");
  ASSERT_EQ(model->copyableCount(), 2);

  int counted = 0;
  QObject::connect(model.get(), &Model::countsChanged, [&] { ++counted; });
  platform.setVolumes({local("photos")});
  platform.sendEvent({VolumeEvent::unmounted, drivePath("card")});
  ASSERT_TRUE(waitFor([&] { return !drive("card")->connected; }));
  // At once, before any search again: the copy in reach is the one shown.
  EXPECT_EQ(model->items().at(0).answer.best()->path(), drivePath("photos") + "/2024/DSCF0001.RAF");
  EXPECT_EQ(model->items().at(1).answer.best()->path(), std::nullopt);
  EXPECT_EQ(model->foundCount(), 2);
  EXPECT_EQ(model->copyableCount(), 1);
  EXPECT_GE(counted, 1);

  std::filesystem::create_directories(dir / "out");
  model->copyOut(dir / "out");
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->text, "1 copied and checked. Plug in card for 1 more.");
  EXPECT_EQ(model->message()->kind, Message::Kind::information);
  EXPECT_EQ(readFile(dir / "out/DSCF0001.RAF"), raw(taken));

  // With only raws on the card there is nothing to copy: the copy-out says
  // what to fetch and starts nothing.
  model->setMessage(std::nullopt);
  model->open({dir / "export/DSCF0002.jpg"});
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->foundCount(), 1);
  EXPECT_EQ(model->copyableCount(), 0);
  model->copyOut(dir / "out");
  EXPECT_FALSE(model->copying());
  EXPECT_EQ(model->message(), Message::information("Plug in card for 1 raw."));
}

TEST(CopyReportTest, TheDrivesToFetchAreNamedWithWhatToDoForEach) {
  using Away = CopyReport::Away;
  EXPECT_EQ(CopyReport::fetch({{"card", false, 2}}, false), "Plug in card for 2 raws.");
  EXPECT_EQ(CopyReport::fetch({{"NAS", true, 1}}, true), "Connect NAS for 1 more.");
  EXPECT_EQ(CopyReport::fetch({Away{"card", false, 1}, Away{"NAS", true, 3}, Away{"old disk", false, 1}}, false),
            "Plug in card for 1 raw, connect NAS for 3 raws and plug in old disk for 1 raw.");
  CopyReport report{2, 1, {"DSCF0009.RAF: NAS isn't answering"}, 0, {}, {{"card", false, 4}}};
  EXPECT_EQ(report.text(),
            "2 copied and checked. 1 already there. Plug in card for 4 more. 1 failed:\n"
            "DSCF0009.RAF: NAS isn't answering");
}

TEST_F(CopyOutTest, RevealShowsAFileThatIsThereAndLooksAgainWhenItIsNot) {
  searched(1, {"DSCF0001.jpg"});
  model->reveal(drivePath("card") + "/DSCF0001.RAF");
  ASSERT_TRUE(waitIdle());  // the file is looked at off the main thread
  EXPECT_EQ(platform.revealed(), std::vector<std::vector<std::string>>{{drivePath("card") + "/DSCF0001.RAF"}});

  const int before = platform.discoveries();
  model->reveal(drivePath("card") + "/gone.RAF");
  ASSERT_TRUE(waitFor([&] { return model->message().has_value(); }));
  EXPECT_EQ(model->message(), Message::information("It isn't there any more. Looking again."));
  ASSERT_TRUE(waitFor([&] { return platform.discoveries() > before && model->idle(); }));
  EXPECT_EQ(platform.revealed().size(), 1u);
}

}  // namespace
}  // namespace tolvane::test
