#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <set>

#include "ModelFixture.h"
#include "base/Clock.h"
#include "base/ThreadPriority.h"
#include "model/Pools.h"
#include "support/Gate.h"
#include "support/IndexSql.h"
#include "support/Nobody.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"
#include "store/IndexLayout.h"

namespace tolvane::test {
namespace {

std::set<std::string> asSet(const std::vector<std::string>& ids) { return {ids.begin(), ids.end()}; }

class ScanningTest : public ModelTest {
 protected:
  // What the index remembers before the model starts.
  void remember(const std::string& id, bool network, std::optional<double> scanned, bool skip = false,
                const std::string& remote = "") {
    PhotoIndex index(indexPath());
    Drive d;
    d.id = id;
    d.name = id;
    d.mount = drivePath(id);
    d.network = network;
    d.remote = remote;
    index.saveDrive(d);
    if (skip) index.setSkip(id, true);
    if (scanned) {
      Database side(indexPath());
      side.run(test::IndexSql::setDriveScanned, {*scanned, id});
    }
  }
};

TEST_F(ScanningTest, RefreshesAskedWhileOneIsInFlightCollapseIntoOneRepeat) {
  platform.closeGate();
  start();  // the first refresh is now in flight
  ASSERT_TRUE(waitFor([&] { return platform.discoveries() == 1; }));
  model->refresh(false);
  model->refresh(true);
  platform.sendEvent({VolumeEvent::mounted, "/media/x"});
  platform.openGate();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(platform.discoveries(), 2);
}

// Reads run at the processor's and the disk's idle class; the main thread,
// the window's, never does.
TEST_F(ScanningTest, ReadsRunInTheBackgroundAndTheMainThreadDoesNot) {
  platform.setVolumes({local("A"), local("B")});
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.inBackground(), (std::vector<bool>{true, true}));
  EXPECT_FALSE(ThreadPriority::inBackground());
}

TEST_F(ScanningTest, AForcedRefreshAskedDuringAnUnforcedOneRepeatsUnforced) {
  platform.setVolumes({local("A")});
  start();
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(reads.started(), std::vector<std::string>{"A"});

  platform.closeGate();
  model->refresh(false);
  model->refresh(true);
  platform.openGate();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started(), std::vector<std::string>{"A"});  // read in this run: no read

  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(ScanningTest, ARefreshReadsWhatWasNeverReadSharesDailyAndLocalDrivesOncePerRun) {
  remember("net:nas/fresh", true, secondsSince1970() - 23 * 3600);
  remember("net:nas/stale", true, secondsSince1970() - 25 * 3600);
  remember("yesterday", false, secondsSince1970() - 24 * 3600);
  remember("skipped", false, std::nullopt, true);
  remember("unplugged", false, std::nullopt);
  platform.setVolumes({share("fresh"), share("stale"), local("yesterday"), local("never"), local("skipped")});
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(asSet(reads.started()), (std::set<std::string>{"net:nas/stale", "yesterday", "never"}));

  // Read to the end in this run: later unforced refreshes leave them alone.
  model->refresh(false);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started().size(), 3u);

  // Forced: every connected drive that is not left out.
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  const std::vector<std::string> all = reads.started();
  EXPECT_EQ(asSet({all.begin() + 3, all.end()}),
            (std::set<std::string>{"net:nas/fresh", "net:nas/stale", "yesterday", "never"}));
}

TEST_F(ScanningTest, SixDrivesGiveFourReadsAtOnceAndTheRestAsReadsEnd) {
  std::vector<Volume> six;
  for (const char* id : {"A", "B", "C", "D", "E", "F"}) six.push_back(local(id));
  platform.setVolumes(six);
  std::size_t most = 0;
  reads.hold();
  start();
  QObject::connect(model.get(), &Model::scansChanged, [&] { most = std::max(most, model->scans().size()); });
  ASSERT_TRUE(waitFor([&] { return reads.running() == 4; }));
  EXPECT_EQ(model->scans().size(), 4u);
  EXPECT_EQ(model->waiting().size(), 2u);
  EXPECT_TRUE(model->scanning());

  reads.release();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(asSet(reads.started()), (std::set<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(most, 4u);
  EXPECT_TRUE(model->scans().empty());
  EXPECT_FALSE(model->scanning());
  for (const Drive& d : model->drives()) EXPECT_TRUE(d.scanned) << d.id;
}

TEST_F(ScanningTest, AQueuedDriveUnpluggedBeforeItsTurnIsDroppedWithoutATrouble) {
  std::vector<Volume> five;
  for (const char* id : {"A", "B", "C", "D", "E"}) five.push_back(local(id));
  platform.setVolumes(five);
  reads.hold();
  start();
  ASSERT_TRUE(waitFor([&] { return reads.running() == 4; }));
  ASSERT_EQ(model->waiting().size(), 1u);
  const std::string last = model->waiting().front();

  five.erase(std::remove_if(five.begin(), five.end(), [&](const Volume& v) { return v.uuid == last; }), five.end());
  platform.setVolumes(five);
  platform.sendEvent({VolumeEvent::unmounted, drivePath(last)});
  ASSERT_TRUE(waitFor([&] { return drive(last) && !drive(last)->connected; }));

  reads.release();
  ASSERT_TRUE(waitIdle());
  const auto started = reads.started();
  EXPECT_EQ(std::count(started.begin(), started.end(), last), 0);
  EXPECT_TRUE(model->troubles().empty());
}

TEST_F(ScanningTest, ATroubledReadIsShownUntilTheDrivesNextReadEndsWell) {
  platform.setVolumes({local("A"), local("B")});
  reads.script("A", Scanner::Outcome::unplugged());
  reads.script("B", Scanner::Outcome::failed("It wouldn't open: Input/output error"));
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->troubles(), (std::map<std::string, std::string>{{"A", "Disconnected part way through"},
                                                                   {"B", "It wouldn't open: Input/output error"}}));

  reads.script("A", Scanner::Outcome::done(0));
  reads.hold();
  model->refresh(true);
  ASSERT_TRUE(waitFor([&] { return reads.running() == 2; }));
  EXPECT_TRUE(model->troubles().empty());  // a read that starts clears the drive's trouble
  reads.script("B", Scanner::Outcome::cancelled());
  reads.release();
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(model->troubles().empty());
}

// A full disk, or an index that can't be written any more: what a read
// found is not in the index, and every answer must say so until a later
// read of that drive is stored. A drive's own trouble is no such thing.
TEST_F(ScanningTest, AReadTheIndexCouldNotTakeMakesItOutdatedUntilTheDrivesNextReadIsStored) {
  platform.setVolumes({local("A"), local("B")});
  reads.script("A", Scanner::Outcome::failed("Index error: database or disk is full (COMMIT)", DBError::Cause::full));
  reads.script("B", Scanner::Outcome::failed("It wouldn't open: Input/output error"));
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->message(), Message::error("The index couldn't take what was read from A: the disk it is on is "
                                             "full. Answers come from what it held before, so they may miss raws."));
  EXPECT_EQ(model->outdated(),
            "The index couldn't take what was read from A (the disk it is on is full), so raws "
            "added there since its last good read aren't in it.");
  EXPECT_EQ(model->troubles().at("A"), "Index error: database or disk is full (COMMIT)");

  reads.script("A", Scanner::Outcome::done(0));
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->outdated(), std::nullopt);
}

// "Look Through the Drives Again" lists every folder of the drives it reads,
// whatever their times say; the reads a drive needs anyway do not.
TEST_F(ScanningTest, LookingAgainListsEveryFolderOfTheDrivesItReads) {
  platform.setVolumes({local("A"), local("B")});
  start();
  ASSERT_TRUE(waitIdle());
  model->refresh(true);
  ASSERT_TRUE(waitIdle());
  platform.setVolumes({local("A"), local("B"), local("C")});
  model->refresh(false);
  ASSERT_TRUE(waitIdle());
  auto reads_ = reads.everyFolder();
  std::sort(reads_.begin(), reads_.begin() + 2);
  std::sort(reads_.begin() + 2, reads_.begin() + 4);
  EXPECT_EQ(reads_, (std::vector<std::pair<std::string, bool>>{
                        {"A", false}, {"B", false}, {"A", true}, {"B", true}, {"C", false}}));
}

TEST_F(ScanningTest, AShareThatStopsAnsweringIsMarkedItsReadEndsAndItIsReadWhenItAnswersAgain) {
  const ShortDeadline patience(std::chrono::milliseconds(300));
  writeFile(drivePath("nas") + "/2024/DSCF0001.RAF", raw("2024:05:06 07:08:09"));
  platform.setVolumes({share("nas"), local("card")});
  // The share hangs: a call on it made elsewhere in the program is stuck.
  Gate gate;
  ShareCalls::Watcher elsewhere;
  elsewhere.publish({{drivePath("nas"), "nas"}});
  EXPECT_THROW(ShareCalls::run(drivePath("nas") + "/2024", gate.wait()), ShareCalls::Abandoned);

  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->notAnswering(), std::set<std::string>{"net:nas/nas"});
  EXPECT_EQ(model->troubles(), (std::map<std::string, std::string>{{"net:nas/nas", Scanner::silent}}));
  EXPECT_TRUE(drive("card")->scanned);  // the other drives are read all the same

  gate.open();
  ASSERT_TRUE(waitFor([&] { return model->notAnswering().empty() && model->troubles().empty() && model->idle(); }));
  EXPECT_EQ(drive("net:nas/nas")->raws, 1);
}

TEST_F(ScanningTest, StopScanningEmptiesTheQueueAndCancelsEveryRead) {
  std::vector<Volume> six;
  for (const char* id : {"A", "B", "C", "D", "E", "F"}) six.push_back(local(id));
  platform.setVolumes(six);
  reads.hold();
  start();
  ASSERT_TRUE(waitFor([&] { return reads.running() == 4; }));
  model->stopScanning();
  EXPECT_TRUE(model->waiting().empty());
  reads.release();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started().size(), 4u);
  EXPECT_TRUE(model->scans().empty());
  EXPECT_FALSE(model->scanning());
  EXPECT_TRUE(model->troubles().empty());
  for (const Drive& d : model->drives()) EXPECT_FALSE(d.scanned) << d.id;  // no read ended done
}

TEST_F(ScanningTest, LeavingOutADriveCancelsItsReadOrTakesItOffTheQueueAndSearchesAgain) {
  std::vector<Volume> five;
  for (const char* id : {"A", "B", "C", "D", "E"}) five.push_back(local(id));
  platform.setVolumes(five);
  writeFile(dir / "drop/DSCF0001.JPG", "not really a jpeg");
  reads.hold();
  start();
  ASSERT_TRUE(waitFor([&] { return reads.running() == 4; }));
  model->open({dir / "drop/DSCF0001.JPG"});
  ASSERT_TRUE(waitFor([&] { return model->items().size() == 1 && model->items()[0].state == Item::State::done; }));

  const std::string reading = reads.started().front();
  const std::string queued = model->waiting().front();
  model->use(*drive(reading), false);
  EXPECT_EQ(model->items()[0].state, Item::State::looking);
  model->use(*drive(queued), false);
  EXPECT_TRUE(model->waiting().empty());
  EXPECT_TRUE(drive(reading)->skip);
  EXPECT_TRUE(drive(queued)->skip);

  reads.release();
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(drive(reading)->scanned);  // cancelled
  const auto started = reads.started();
  EXPECT_EQ(std::count(started.begin(), started.end(), queued), 0);
  EXPECT_EQ(model->items()[0].state, Item::State::done);  // searched again
  EXPECT_TRUE(PhotoIndex(indexPath()).drives().size() == 5);
  for (const Drive& d : PhotoIndex(indexPath()).drives()) EXPECT_EQ(d.skip, d.id == reading || d.id == queued) << d.id;
}

TEST_F(ScanningTest, TakingBackADriveReadsItOnlyWhenItWasNeverReadToTheEnd) {
  remember("never", false, std::nullopt, true);
  remember("before", false, secondsSince1970() - 3600, true);
  platform.setVolumes({local("never"), local("before")});
  start();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(reads.started().empty());
  model->use(*drive("before"), true);
  model->use(*drive("never"), true);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started(), std::vector<std::string>{"never"});
  EXPECT_FALSE(drive("before")->skip);
}

TEST_F(ScanningTest, ConnectAsksOnlyForSharesThatCanBeReconnectedAndReportsFailures) {
  remember("net:nas/away", true, secondsSince1970(), false, "smb://nas/away");
  remember("net:nas/left", true, secondsSince1970(), true, "smb://nas/left");
  remember("net:nas/noaddress", true, secondsSince1970(), false, "");
  remember("net:nas/bad", true, secondsSince1970(), false, "smb://nas/a b");
  platform.setVolumes({share("here")});
  start();
  ASSERT_TRUE(waitIdle());
  platform.connectsEnd("The server refused the login");
  model->connect(model->drives());
  EXPECT_EQ(platform.connected(), std::vector<std::string>{"smb://nas/away"});
  ASSERT_TRUE(waitFor([&] { return model->message().has_value(); }));
  EXPECT_EQ(model->message(), Message::error("net:nas/away wouldn't connect: The server refused the login"));
  EXPECT_TRUE(model->connecting().empty());
}

TEST_F(ScanningTest, AReconnectedShareLeavesConnectingWhenARefreshSeesIt) {
  remember("net:nas/away", true, secondsSince1970(), false, "smb://nas/away");
  start();
  ASSERT_TRUE(waitIdle());
  platform.connectsEnd(std::nullopt);
  model->connect(model->away());
  EXPECT_EQ(model->connecting(), std::set<std::string>{"net:nas/away"});
  platform.setVolumes({share("away")});
  platform.sendEvent({VolumeEvent::mounted, drivePath("away")});
  ASSERT_TRUE(waitFor([&] { return model->connecting().empty(); }));
  EXPECT_TRUE(drive("net:nas/away")->connected);
  EXPECT_FALSE(model->message());
}

TEST_F(ScanningTest, ForgettingADriveTakesItOutOfTheList) {
  remember("gone", false, secondsSince1970());
  platform.setVolumes({local("A")});
  start();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(drive("gone"));
  model->forget(*drive("gone"));
  ASSERT_TRUE(waitFor([&] { return !drive("gone") && model->idle(); }));
  EXPECT_TRUE(drive("A"));
}

TEST_F(ScanningTest, TotalRawsLeavesOutSkippedDrives) {
  platform.setVolumes({local("A"), local("B")});
  writeFile(drivePath("A") + "/DSCF0001.RAF", "x");
  writeFile(drivePath("A") + "/DSCF0002.RAF", "x");
  writeFile(drivePath("B") + "/DSC_0001.NEF", "x");
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->totalRaws(), 3);
  model->use(*drive("B"), false);
  EXPECT_EQ(model->totalRaws(), 2);
}

// Another process (tolvane-cli scan beside the window; here a connection of
// its own) reads a drive into the index: the drive's raw count and the
// answers of the items follow, with no refresh, no read of the model's own,
// and no more work once they have.
TEST_F(ScanningTest, AnIndexBroughtUpToDateByAnotherProcessIsFollowedWithoutARefresh) {
  const std::string taken = "2024:05:06 07:08:09";
  platform.setVolumes({local("A")});
  start();
  ASSERT_TRUE(waitIdle());
  writeFile(dir / "export/Holiday.jpg", exported(taken, "DSCF7522.RAF"));
  model->open({dir / "export/Holiday.jpg"});
  ASSERT_TRUE(waitFor([&] { return model->idle() && !model->items().empty(); }));
  ASSERT_FALSE(model->items()[0].answer.best());
  const int discoveries = platform.discoveries();

  writeFile(drivePath("A") + "/DCIM/DSCF7522.RAF", raw(taken));
  writeFile(drivePath("A") + "/DCIM/DSCF7523.RAF", raw("2024:05:06 07:08:15"));
  {
    PhotoIndex elsewhere(indexPath());
    Scanner scanner;
    ASSERT_EQ(scanner.scan(*drive("A"), elsewhere).is(), Scanner::Outcome::Case::done);
  }
  ASSERT_TRUE(waitFor([&] {
    const auto best = model->items()[0].answer.best();
    return drive("A")->raws == 2 && best && best->sureness == Sureness::sure && model->idle();
  }));
  EXPECT_EQ(model->totalRaws(), 2);
  EXPECT_EQ(model->items()[0].answer.best()->name, "DSCF7522.RAF");
  EXPECT_EQ(platform.discoveries(), discoveries);
  EXPECT_EQ(reads.started(), std::vector<std::string>{"A"});

  // What the model itself writes meanwhile brings no reload of its own.
  QSignalSpy drives(model.get(), &Model::drivesChanged);
  QTest::qWait(2500);
  EXPECT_EQ(drives.count(), 0);
}

// Two windows (two desktop sessions) on one index follow a read by a third
// process and then both rest: neither's merge of the drives wakes the other.
TEST_F(ScanningTest, TwoModelsOnOneIndexFollowAnotherProcessAndThenRest) {
  platform.setVolumes({local("A")});
  start();
  ASSERT_TRUE(waitIdle());
  ScriptedDesktop otherDesktop;
  otherDesktop.setVolumes({local("A")});
  Model other(otherDesktop, indexPath(), reads.reader());
  ASSERT_TRUE(waitFor([&] { return other.idle() && !other.drives().empty(); }));

  writeFile(drivePath("A") + "/DCIM/DSCF7522.RAF", raw("2024:05:06 07:08:09"));
  {
    PhotoIndex elsewhere(indexPath());
    Scanner scanner;
    ASSERT_EQ(scanner.scan(*drive("A"), elsewhere).is(), Scanner::Outcome::Case::done);
  }
  ASSERT_TRUE(
      waitFor([&] { return model->totalRaws() == 1 && other.totalRaws() == 1 && model->idle() && other.idle(); }));
  QSignalSpy mine(model.get(), &Model::drivesChanged), theirs(&other, &Model::drivesChanged);
  QTest::qWait(2500);
  EXPECT_EQ(mine.count(), 0);
  EXPECT_EQ(theirs.count(), 0);
}

TEST(ModelStart, AnIndexInAFolderThatCannotBeWrittenIsSearchedAsItIs) {
  TempDir dir;
  const std::string folder = dir / "support";
  {
    std::filesystem::create_directory(folder);
    PhotoIndex index(folder + "/index.db");
    Drive card;
    card.id = card.name = "card";
    card.mount = dir / "unplugged";
    index.saveDrive(card);
    index.save({{"DCIM", 1, {{"DSCF7522.RAF", "DSCF7522", Kind::raw, 100, 1000, 0}}, {}}}, "card");
  }
  writeFile(dir / "export/DSCF7522.jpg", "x");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "export").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // Threads started as nobody stay nobody: the shared pools start first.
  Pools::userInitiated();
  Pools::background();
  ScriptedDesktop platform;
  std::unique_ptr<Model> model;
  {
    AsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
    model = std::make_unique<Model>(platform, folder + "/index.db");
  }
  ASSERT_TRUE(model->message());
  EXPECT_EQ(*model->message(), Message::error("The index can only be read: the folder " + folder +
                                              " can't be written (Permission denied). Searches use it as it is; "
                                              "drives aren't read into it."));
  model->open({dir / "export/DSCF7522.jpg"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->idle() && !model->items().empty(); }, 10000));
  ASSERT_TRUE(model->items()[0].answer.best());
  EXPECT_EQ(model->items()[0].answer.best()->name, "DSCF7522.RAF");
  model.reset();
  ::chmod(folder.c_str(), 0755);
}

// An index a newer version made, like one that can't be written, is only
// searched: no drive is read into it, and answers say it is outdated.
TEST(ModelStart, AnIndexANewerVersionMadeIsSearchedAndNoDriveIsReadIntoIt) {
  TempDir dir;
  const std::string path = dir / "index.db";
  {
    PhotoIndex index(path);
    Database(path).run("PRAGMA user_version=" + std::to_string(IndexLayout::current + 1));
  }
  writeFile(dir / "card/DSCF0001.RAF", "x");
  ScriptedDesktop platform;
  Volume card;
  card.path = dir / "card";
  card.uuid = "card";
  card.local = true;
  platform.setVolumes({card});
  Reads reads;
  Model model(platform, path, reads.reader());
  ASSERT_TRUE(model.message());
  EXPECT_EQ(*model.message(), Message::error("The index was made by a newer version of Tolvane, so this one only "
                                             "reads it. Searches use it as it is; drives aren't read into it."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.refreshing() && model.idle(); }, 10000));
  EXPECT_TRUE(reads.started().empty());
  EXPECT_EQ(model.outdated(), "The index can only be read, so raws added since it was last written aren't in it.");
}

TEST(ModelStart, AnIndexThatWillNotOpenLeavesTheModelRunningWithoutDrives) {
  TempDir dir;
  ScriptedDesktop platform;
  const std::string path = dir / "no folder/index.db";
  Model model(platform, path);
  ASSERT_TRUE(model.message());
  EXPECT_EQ(model.message(), Message::error("The index wouldn't open: Can't open the index at " + path));
  writeFile(dir / "IMG_0001.JPG", "x");
  model.open({dir / "IMG_0001.JPG"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.items().size() == 1; }, 10000));
  QTest::qWait(50);
  EXPECT_TRUE(model.drives().empty());
  EXPECT_EQ(model.items()[0].state, Item::State::looking);
  EXPECT_EQ(platform.discoveries(), 0);
}

TEST(ModelStart, TheIndexLivesInTheSupportFolderUnderTheHomeFolder) {
  TempDir dir;
  const char* before = std::getenv("HOME");
  const std::string saved = before ? before : "";
  setenv("HOME", (dir / "home").c_str(), 1);
  {
    ScriptedDesktop platform;
    Model model(platform);
    EXPECT_FALSE(model.message());
  }
  setenv("HOME", saved.c_str(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "home/Library/Application Support/Tolvane/index.db"));
}

}  // namespace
}  // namespace tolvane::test
