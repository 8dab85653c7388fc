#include <QTest>
#include <cerrno>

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
  std::vector<CopyProgress> progress;
  QObject::connect(model.get(), &Model::copyingChanged, [&] {
    if (model->copying()) progress.push_back(*model->copying());
  });
  model->copyOut(dir / "out");
  model->copyOut(dir / "elsewhere");  // while one runs, nothing
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(progress.front(), (CopyProgress{1, 1}));
  EXPECT_EQ(model->message()->kind, Message::Kind::copied);
  EXPECT_FALSE(model->message()->error());
  EXPECT_EQ(model->message()->report, (CopyReport{1, 0, {}, 0, {}}));
  EXPECT_EQ(platform.revealed(), std::vector<std::vector<std::string>>{{dir / "out/DSCF0001.RAF"}});
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// A name typed in the folder panel that is not there yet is made, as file
// managers do; one whose parent is not there either fails each raw. Asked
// not to make it, as the command line asks, a missing folder fails each copy.
TEST_F(CopyOutTest, AFolderNotThereYetIsMadeWhenAskedAndOneThatCannotBeIsTheFailure) {
  searched(2, {"DSCF0001.jpg", "DSCF0002.jpg"});
  model->copyOut(dir / "not made");
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->report->failures.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "not made"));

  model->setMessage(std::nullopt);
  model->copyOut(dir / "new folder", true);
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->report, (CopyReport{2, 0, {}, 0, {}}));
  EXPECT_EQ(readFile(dir / "new folder/DSCF0002.RAF"), raw(taken));

  model->setMessage(std::nullopt);
  model->copyOut(dir / "not there/new folder", true);
  ASSERT_TRUE(copiedOut());
  EXPECT_TRUE(model->message()->error());
  const std::vector<Copier::Fault>& failures = model->message()->report->failures;
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0],
            (Copier::Fault{Copier::Fault::Step::make, "DSCF0001.RAF", dir / "not there/new folder", ENOENT}));
  EXPECT_EQ(model->message()->report->copied, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "not there"));
}

TEST_F(CopyOutTest, SevenFailuresAreCountedAndFiveListed) {
  searched(7, {"DSCF0001.jpg", "DSCF0002.jpg", "DSCF0003.jpg", "DSCF0004.jpg", "DSCF0005.jpg", "DSCF0006.jpg",
               "DSCF0007.jpg"});
  writeFile(dir / "not a folder", "x");
  model->copyOut(dir / "not a folder");
  ASSERT_TRUE(copiedOut());
  EXPECT_TRUE(model->message()->error());
  ASSERT_TRUE(model->message()->report);
  EXPECT_EQ(model->message()->report->copied, 0);
  const std::vector<Copier::Fault>& failures = model->message()->report->failures;
  ASSERT_EQ(failures.size(), 7u);
  for (std::size_t k = 0; k < failures.size(); ++k) {
    EXPECT_EQ(failures[k].name, "DSCF000" + std::to_string(k + 1) + ".RAF");
    // The folder to copy into is a file: it cannot be looked through.
    EXPECT_EQ(failures[k].step, Copier::Fault::Step::lookThrough);
    EXPECT_EQ(failures[k].place, dir / "not a folder");
    EXPECT_EQ(failures[k].error, ENOTDIR);
  }
  EXPECT_TRUE(platform.revealed().empty());  // only failures: nothing to show
}

TEST_F(CopyOutTest, RawsThatLandUnderAnotherNameAreListed) {
  searched(3, {"DSCF0001.jpg", "DSCF0002.jpg", "DSCF0003.jpg"});
  writeFile(dir / "out/DSCF0001.RAF", "someone else's file");
  writeFile(dir / "out/DSCF0003.RAF", "someone else's file");
  writeFile(dir / "out/DSCF0003_b2.RAF", raw(taken));
  model->copyOut(dir / "out");
  ASSERT_TRUE(copiedOut());
  EXPECT_EQ(model->message()->report,
            (CopyReport{2, 1, {}, 0, {{"DSCF0001.RAF", "DSCF0001_b2.RAF"}, {"DSCF0003.RAF", "DSCF0003_b2.RAF"}}}));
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
  EXPECT_EQ(model->message()->kind, Message::Kind::copied);
  EXPECT_EQ(model->message()->report, (CopyReport{1, 0, {}, 0, {}, {{"card", false, 1}}}));
  EXPECT_FALSE(model->message()->error());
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
  EXPECT_EQ(model->message(),
            Message::copiedOut(CopyReport{0, 0, {}, 0, {}, {{"card", false, 1}}}, Message::Kind::nothingToCopy));
  EXPECT_FALSE(model->message()->error());
}

// The editors' sidecars travel with their raw, under the name the raw lands
// under, counted in the report; one whose name holds a different file
// fails on its own and the raw still counts.
TEST_F(CopyOutTest, SidecarsGoWithTheirRawUnderItsNewName) {
  writeFile(drivePath("card") + "/DSCF0001.xmp", "lightroom: 5 stars");
  writeFile(drivePath("card") + "/DSCF0001.RAF.xmp", "darktable: crop");
  writeFile(drivePath("card") + "/DSCF0002.RAF.pp3", "rawtherapee: curve");
  searched(2, {"DSCF0001.jpg", "DSCF0002.jpg"});
  // The raws the search found: their sidecars are told in their copies.
  EXPECT_EQ(model->items().at(0).answer.best()->copies.at(0).sidecars,
            (std::vector<std::string>{"DSCF0001.xmp", "DSCF0001.RAF.xmp"}));
  writeFile(dir / "out/DSCF0001.RAF", "someone else's file");
  writeFile(dir / "out/DSCF0002.RAF.pp3", "someone else's curve");
  model->copyOut(dir / "out");
  ASSERT_TRUE(copiedOut());
  const CopyReport& report = *model->message()->report;
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(report.sidecars, 2);
  EXPECT_EQ(report.failures,
            (std::vector<Copier::Fault>{{Copier::Fault::Step::taken, "DSCF0002.RAF.pp3", "DSCF0002.RAF.pp3", 0}}));
  EXPECT_EQ(readFile(dir / "out/DSCF0001_b2.xmp"), "lightroom: 5 stars");
  EXPECT_EQ(readFile(dir / "out/DSCF0001_b2.RAF.xmp"), "darktable: crop");
  EXPECT_EQ(readFile(dir / "out/DSCF0002.RAF.pp3"), "someone else's curve");
  EXPECT_FALSE(std::filesystem::exists(dir / "out/DSCF0001.xmp"));
}

// Raws a copy-out made are remembered: once their folder is read they come
// after every other copy of their raw, marked, so "the raw" is still the
// original; and a second copy-out copies from the original again.
TEST_F(CopyOutTest, DeliveredCopiesComeAfterTheOriginalOnceRead) {
  writeFile(drivePath("card") + "/DCIM/DSCF0001.RAF", raw(taken));
  platform.setVolumes({local("card")});
  start();
  ASSERT_TRUE(waitIdle());
  writeFile(dir / "export/DSCF0001.jpg", exported(taken));
  model->open({dir / "export/DSCF0001.jpg"});
  ASSERT_TRUE(waitIdle());
  // Into a folder on the same drive whose name sorts before the original's.
  model->copyOut(drivePath("card") + "/A delivery", true);
  ASSERT_TRUE(copiedOut());
  ASSERT_EQ(model->message()->report->copied, 1);
  model->setMessage(std::nullopt);
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  model->open({dir / "export/DSCF0001.jpg"});  // dropped again, as the next session would
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().at(0).answer.best()->copies.size(), 2u);
  const std::vector<Copy> copies = model->items().at(0).answer.best()->copies;
  EXPECT_EQ(copies[0].relative, "DCIM/DSCF0001.RAF");
  EXPECT_FALSE(copies[0].delivered);
  EXPECT_EQ(copies[1].relative, "A delivery/DSCF0001.RAF");
  EXPECT_TRUE(copies[1].delivered);
  EXPECT_EQ(model->items().at(0).copySource(), drivePath("card") + "/DCIM/DSCF0001.RAF");
}

TEST_F(CopyOutTest, RevealShowsAFileThatIsThereAndLooksAgainWhenItIsNot) {
  searched(1, {"DSCF0001.jpg"});
  model->reveal(drivePath("card") + "/DSCF0001.RAF");
  ASSERT_TRUE(waitIdle());  // the file is looked at off the main thread
  EXPECT_EQ(platform.revealed(), std::vector<std::vector<std::string>>{{drivePath("card") + "/DSCF0001.RAF"}});

  const int before = platform.discoveries();
  model->reveal(drivePath("card") + "/gone.RAF");
  ASSERT_TRUE(waitFor([&] { return model->message().has_value(); }));
  EXPECT_EQ(model->message(), Message::of(Message::Kind::gone));
  ASSERT_TRUE(waitFor([&] { return platform.discoveries() > before && model->idle(); }));
  EXPECT_EQ(platform.revealed().size(), 1u);
}

}  // namespace
}  // namespace tolvane::test
