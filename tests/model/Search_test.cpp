#include <sys/stat.h>

#include <QTest>
#include <filesystem>
#include <map>

#include "ModelFixture.h"
#include "support/PhotoDrive.h"

namespace tolvane::test {
namespace {

class SearchTest : public ModelTest {
 protected:
  void SetUp() override {
    start();
    ASSERT_TRUE(waitIdle());
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const Item& item : model->items()) out.push_back(item.path);
    return out;
  }

  // Opens the paths and waits until the drop has been walked and searched.
  void drop(const std::vector<std::string>& given) {
    model->open(given);
    ASSERT_TRUE(waitIdle());
  }
};

TEST_F(SearchTest, OnlyRawsSayTheyAreRawsAndLeaveTheItemsAsTheyWere) {
  writeFile(dir / "a/IMG_0001.JPG", "x");
  writeFile(dir / "a/DSCF0001.RAF", "x");
  writeFile(dir / "raws/DSCF0002.raf", "x");
  drop({dir / "a/IMG_0001.JPG"});
  ASSERT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});

  drop({dir / "a/DSCF0001.RAF"});
  EXPECT_EQ(model->message(), Message::of(Message::Kind::alreadyRaw));
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});

  // Raws inside a folder are not counted.
  drop({dir / "raws"});
  EXPECT_EQ(model->message(), Message::of(Message::Kind::noPictures));
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "a/IMG_0001.JPG"});
}

TEST_F(SearchTest, ARawBesideAJpegIsPassedOverInSilence) {
  writeFile(dir / "DSCF0001.RAF", "x");
  writeFile(dir / "DSCF0001.jpeg", "x");
  drop({dir / "DSCF0001.RAF", dir / "DSCF0001.jpeg", dir / "missing.jpg", dir / "notes.txt"});
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "DSCF0001.jpeg"});
  EXPECT_FALSE(model->message());
}

TEST_F(SearchTest, FoldersGiveTheirPicturesWithoutHiddenOnesOrPackageContents) {
  for (const char* name :
       {"f/b.JPG", "f/a.png", "f/sub/c.HEIC", "f/d.Tiff", "f/e.webp", "f/g.psd", "f/h.heif", "f/.hidden.jpg",
        "f/.hidden/i.jpg", "f/Photos.photoslibrary/originals/j.jpg", "f/Tool.app/k.jpg", "f/l.RAF", "f/m.txt"})
    writeFile(dir / name, "x");
  drop({dir / "f"});
  EXPECT_EQ(paths(), (std::vector<std::string>{dir / "f/a.png", dir / "f/b.JPG", dir / "f/d.Tiff", dir / "f/e.webp",
                                               dir / "f/g.psd", dir / "f/h.heif", dir / "f/sub/c.HEIC"}));
  EXPECT_EQ(model->selected(), model->items().front().id);
  EXPECT_EQ(model->current()->path, dir / "f/a.png");
}

TEST_F(SearchTest, AFolderGivesAtMostTwoThousandPicturesAndFilesBesideItStillCount) {
  std::filesystem::create_directories(dir / "many");
  for (int i = 0; i < 5000; ++i) writeFile(dir / ("many/IMG_" + std::to_string(10000 + i) + ".JPG"), "");
  writeFile(dir / "zz.jpg", "x");
  drop({dir / "many", dir / "zz.jpg"});
  const std::vector<std::string> got = paths();
  ASSERT_EQ(got.size(), 2001u);
  // The first 2,000 by name, whatever order the folder lists them in.
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(got[i], dir / ("many/IMG_" + std::to_string(10000 + i) + ".JPG"));
  EXPECT_EQ(got.back(), dir / "zz.jpg");
  ASSERT_TRUE(model->message());
  EXPECT_EQ(model->message()->kind, Message::Kind::leftOut);
  EXPECT_EQ(model->message()->count, 3000);
  EXPECT_FALSE(model->message()->error());
}

TEST_F(SearchTest, LinksAndOtherFilesInAFolderAreTakenAsTheyAreWhenDroppedThemselves) {
  namespace fs = std::filesystem;
  writeFile(dir / "f/real.jpg", "x");
  writeFile(dir / "elsewhere/inside.jpg", "x");
  fs::create_symlink(dir / "f/real.jpg", dir / "f/alias.jpg");
  fs::create_symlink(dir / "elsewhere", dir / "f/folder.jpg");
  fs::create_symlink(dir / "f/loop.jpg", dir / "f/loop.jpg");
  fs::create_symlink(dir / "f/gone.jpg", dir / "f/dangling.jpg");
  ASSERT_EQ(::mkfifo((dir / "f/fifo.jpg").c_str(), 0600), 0);

  drop({dir / "f"});
  EXPECT_EQ(paths(), (std::vector<std::string>{dir / "f/alias.jpg", dir / "f/real.jpg"}));
  drop({dir / "f/loop.jpg", dir / "f/dangling.jpg", dir / "f/fifo.jpg"});
  EXPECT_EQ(model->message(), Message::of(Message::Kind::noPictures));
  EXPECT_EQ(paths(), (std::vector<std::string>{dir / "f/alias.jpg", dir / "f/real.jpg"}));
  drop({dir / "f/alias.jpg"});
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "f/alias.jpg"});
}

TEST_F(SearchTest, TheSameJpegTwiceIsTwoItems) {
  writeFile(dir / "IMG_0001.JPG", "x");
  drop({dir / "IMG_0001.JPG", dir / "IMG_0001.JPG"});
  ASSERT_EQ(model->items().size(), 2u);
  EXPECT_NE(model->items()[0].id, model->items()[1].id);
  for (const Item& item : model->items()) EXPECT_EQ(item.state, Item::State::done);
}

TEST_F(SearchTest, ANewDropReplacesTheItemsAndClearEmptiesThem) {
  writeFile(dir / "one.jpg", "x");
  writeFile(dir / "two.jpg", "x");
  drop({dir / "one.jpg"});
  drop({dir / "two.jpg"});
  EXPECT_EQ(paths(), std::vector<std::string>{dir / "two.jpg"});
  model->clear();
  EXPECT_TRUE(model->items().empty());
  EXPECT_FALSE(model->selected());
  EXPECT_FALSE(model->current());
}

TEST_F(SearchTest, CurrentIsTheSelectedItemOrElseTheFirst) {
  writeFile(dir / "one.jpg", "x");
  writeFile(dir / "two.jpg", "x");
  drop({dir / "one.jpg", dir / "two.jpg"});
  model->setSelected(model->items()[1].id);
  EXPECT_EQ(model->current()->path, dir / "two.jpg");
  model->setSelected(QUuid::createUuid());
  EXPECT_EQ(model->current()->path, dir / "one.jpg");
  model->setSelected(std::nullopt);
  EXPECT_EQ(model->current()->path, dir / "one.jpg");
}

}  // namespace
}  // namespace tolvane::test

namespace tolvane::test {
namespace {

// Searches with the real raw finder over drives read by real scans.
class AnswerTest : public ModelTest {
 protected:
  const std::string taken = "2024:05:06 07:08:09";

  void startOn(std::vector<Volume> volumes) {
    platform.setVolumes(std::move(volumes));
    start();
    ASSERT_TRUE(waitIdle());
  }

  // Plugs volumes in or out as a volume event would tell the model.
  void mount(std::vector<Volume> volumes) {
    platform.setVolumes(std::move(volumes));
    const int before = platform.discoveries();
    platform.sendEvent({VolumeEvent::mounted, ""});
    ASSERT_TRUE(waitFor([&] { return platform.discoveries() > before && model->idle(); }));
  }

  std::string exportOf(const std::string& name, const std::string& when) {
    writeFile(dir / ("export/" + name), exported(when));
    return dir / ("export/" + name);
  }

  Item only() {
    EXPECT_EQ(model->items().size(), 1u);
    return model->items().empty() ? Item{} : model->items().front();
  }
};

TEST_F(AnswerTest, AQuickAnswerThatIsNotSureIsNeverShown) {
  const Volume card = local("card");
  const Volume nas = share("nas");
  // On the card a copy whose clock was three hours off; on the share the raw itself.
  writeFile(drivePath("card") + "/2024/DSCF7522.RAF", raw("2024:05:06 04:08:09") + std::string(64, '\0'));
  writeFile(drivePath("nas") + "/2024/DSCF7522.RAF", raw(taken));
  startOn({card, nas});

  std::vector<Answer> shown;
  QObject::connect(model.get(), &Model::itemChanged, [&] {
    for (const Item& item : model->items())
      if (item.state == Item::State::done) shown.push_back(item.answer);
  });
  model->open({exportOf("20240506_DSCF7522-41.jpg", taken)});
  ASSERT_TRUE(waitIdle());
  ASSERT_FALSE(shown.empty());
  for (const Answer& answer : shown) EXPECT_EQ(answer.best()->sureness, Sureness::sure);
  const Match best = *only().answer.best();
  EXPECT_EQ(best.copies.front().driveID, "net:nas/nas");
  EXPECT_TRUE(only().settled());
  EXPECT_EQ(model->foundCount(), 1);
}

TEST_F(AnswerTest, ASureAnswerOnUnpluggedDrivesIsSearchedAgainWhenTheDriveComesBack) {
  const Volume card = local("card");
  writeFile(drivePath("card") + "/DSCF7522.RAF", raw(taken));
  startOn({card});
  const std::string jpeg = exportOf("DSCF7522.jpg", taken);
  model->open({jpeg});
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(only().settled());  // read and remembered while the card was in

  mount({});
  model->open({jpeg});
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(only().answer.best()->sureness, Sureness::sure);
  EXPECT_FALSE(only().answer.best()->path());
  EXPECT_FALSE(only().settled());

  mount({card});
  ASSERT_TRUE(waitFor([&] { return only().settled(); }));
  EXPECT_EQ(*only().answer.best()->path(), drivePath("card") + "/DSCF7522.RAF");
}

TEST_F(AnswerTest, FoundCountLeavesOutItemsThatOnlyShareAFrameNumber) {
  const Volume card = local("card");
  writeFile(drivePath("card") + "/DSCF0001.RAF", raw(taken));
  writeFile(drivePath("card") + "/DSCF0002.RAF", raw("2024:05:06 07:08:10"));
  writeFile(dir / "export/DSCF0002.jpg", jpeg("", "Adobe Photoshop"));  // no capture time: the key alone
  startOn({card});
  model->open(
      {exportOf("DSCF0001.jpg", taken), dir / "export/DSCF0002.jpg", exportOf("DSCF0003.jpg", "2023:01:01 10:00:00")});
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().size(), 3u);
  EXPECT_EQ(model->foundCount(), 1);
}

// A view of one item redraws for that item's answers alone: an answer is
// told as the change of its own item, never as a change of every item too.
TEST_F(AnswerTest, EachAnswerIsTheChangeOfItsOwnItemAlone) {
  const Volume card = local("card");
  for (const char* name : {"DSCF0001.RAF", "DSCF0002.RAF", "DSCF0003.RAF"})
    writeFile(drivePath("card") + "/" + name, raw(taken));
  startOn({card});
  int all = 0;
  std::map<QUuid, int> own;
  QObject::connect(model.get(), &Model::itemsChanged, [&] { ++all; });
  QObject::connect(model.get(), &Model::itemChanged, [&](const QUuid& id) { ++own[id]; });
  model->open({exportOf("DSCF0001.jpg", taken), exportOf("DSCF0002.jpg", taken), exportOf("DSCF0003.jpg", taken)});
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(all, 1);  // the drop itself
  ASSERT_EQ(model->items().size(), 3u);
  for (const Item& item : model->items()) {
    EXPECT_EQ(item.state, Item::State::done);
    EXPECT_GE(own[item.id], 1);
    // A quick sure answer and the full one at most: nothing told twice.
    EXPECT_LE(own[item.id], 2);
  }
}

TEST_F(AnswerTest, ANewDropWhileTheOldOneIsStillSearchedLeavesOnlyTheNewItems) {
  const Volume card = local("card");
  startOn({card});
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back(exportOf("IMG_" + std::to_string(1000 + i) + ".jpg", taken));
  model->open(many);
  ASSERT_TRUE(waitFor([&] { return model->items().size() == 200; }));
  model->open({exportOf("DSCF9999.jpg", taken)});
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(model->items().size(), 1u);
  EXPECT_EQ(only().path, dir / "export/DSCF9999.jpg");
  EXPECT_EQ(only().state, Item::State::done);
}

}  // namespace
}  // namespace tolvane::test

namespace tolvane::test {
namespace {

// Searches of drops made while the drive list is still to come or changing:
// right after start-up, while a drive is plugged in and while one is read.
class DriveChangeTest : public ModelTest {
 protected:
  // A card holding `count` raws, DSCF1000.RAF onwards, each taken a second
  // after the one before, read into the index by a first run of the model
  // that has ended; and beside it the exports of those raws.
  std::vector<std::string> readCardThenStop(int count) {
    const Volume card = local("card");
    std::vector<std::string> exports;
    for (int i = 0; i < count; ++i) {
      const std::string frame = "DSCF" + std::to_string(1000 + i);
      writeFile(drivePath("card") + "/DCIM/" + frame + ".RAF", raw(taken(i)));
      writeFile(dir / ("export/" + frame + ".jpg"), exported(taken(i)));
      exports.push_back(dir / ("export/" + frame + ".jpg"));
    }
    platform.setVolumes({card});
    start();
    EXPECT_TRUE(waitIdle());
    model.reset();
    return exports;
  }

  static std::string taken(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "2024:05:06 %02d:%02d:%02d", 8 + i / 3600, i / 60 % 60, i % 60);
    return text;
  }

  // Every item is answered sure, with the raw's path on the card.
  void expectAllFoundOnTheCard() {
    for (const Item& item : model->items()) {
      ASSERT_EQ(item.state, Item::State::done) << item.path;
      const auto best = item.answer.best();
      ASSERT_TRUE(best) << item.path;
      EXPECT_EQ(best->sureness, Sureness::sure) << item.path;
      ASSERT_FALSE(best->copies.empty()) << item.path;
      EXPECT_EQ(best->copies.front().drive, "card") << item.path;
      EXPECT_EQ(best->path(), drivePath("card") + "/DCIM/" + Path::last(item.path).substr(0, 8) + ".RAF") << item.path;
    }
  }
};

TEST_F(DriveChangeTest, ADropBeforeTheFirstDiscoveryWaitsForItAndIsAnsweredOnItsDrives) {
  const std::vector<std::string> exports = readCardThenStop(25);
  platform.closeGate();  // the new run's first volume listing is held back
  start();
  model->open(exports);
  ASSERT_TRUE(waitFor([&] { return model->items().size() == exports.size(); }));
  // Nothing is searched without the drives: the items stay looking.
  QTest::qWait(50);
  for (const Item& item : model->items()) EXPECT_EQ(item.state, Item::State::looking);
  EXPECT_FALSE(model->idle());

  platform.openGate();
  ASSERT_TRUE(waitIdle());
  expectAllFoundOnTheCard();
}

TEST_F(DriveChangeTest, ADropOfTwoThousandWhileDrivesComeAndReadsEndIsAnsweredOnTheFinalDrives) {
  const std::vector<std::string> exports = readCardThenStop(2000);
  // A new run with the card unplugged and another drive whose read is held.
  const Volume other = local("other");
  platform.setVolumes({other});
  reads.hold();
  start();
  ASSERT_TRUE(waitFor([&] { return reads.running() == 1; }));

  std::vector<QUuid> changed;
  QObject::connect(model.get(), &Model::itemChanged, [&](const QUuid& id) { changed.push_back(id); });
  model->open(exports);
  ASSERT_TRUE(waitFor([&] { return model->items().size() == exports.size(); }));
  // While most of the drop is still queued, the card comes back and the read ends.
  platform.setVolumes({other, local("card")});
  platform.sendEvent({VolumeEvent::mounted, ""});
  ASSERT_TRUE(waitFor([&] { return drive("card") && drive("card")->connected; }));
  reads.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->idle(); }, 120000));

  expectAllFoundOnTheCard();
  // Each answer was published as the change of its own item.
  EXPECT_GE(changed.size(), exports.size());
  for (const Item& item : model->items())
    EXPECT_NE(std::find(changed.begin(), changed.end(), item.id), changed.end()) << item.path;
}

}  // namespace
}  // namespace tolvane::test
