#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <set>

#include "ModelFixture.h"
#include "base/Clock.h"
#include "base/ThreadPriority.h"
#include "model/Pools.h"
#include "store/IndexLayout.h"
#include "support/Gate.h"
#include "support/IndexSql.h"
#include "support/Nobody.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"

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

  // Whether the models come to rest within 10 s: 2.5 s in a row, longer
  // than the index watch's spacing of its words, without a drive reload.
  // A model that looked while another process still wrote hears of its
  // last writes a spacing later and looks once more.
  static bool comeToRest(const std::vector<Model*>& models) {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (Model* m : models) spies.push_back(std::make_unique<QSignalSpy>(m, &Model::drivesChanged));
    for (int spell = 0; spell < 4; ++spell) {
      for (auto& spy : spies) spy->clear();
      QTest::qWait(2500);
      if (std::all_of(spies.begin(), spies.end(), [](const auto& spy) { return spy->isEmpty(); })) return true;
    }
    return false;
  }

  // When `index` says the last complete read of a drive ended.
  static std::optional<double> readEnd(PhotoIndex& index, const std::string& id) {
    for (const Drive& d : index.drives())
      if (d.id == id) return d.scanned;
    return std::nullopt;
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

// With readAgainOnDrop, a drop reads again each connected drive whose last
// read is older than the age given: the answer comes at once, and is made
// again when the read ends, so a raw imported since is found. A drive read
// since, a drive left out and a model not asked read nothing on a drop.
TEST_F(ScanningTest, ADropReadsAgainTheDrivesWhoseLastReadIsOld) {
  const std::string taken = "2024:05:06 07:08:09";
  platform.setVolumes({local("card"), local("spare")});
  start();
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(reads.started().size(), 2u);
  model->use(*drive("spare"), false);
  ASSERT_TRUE(waitIdle());
  // Imported after the read.
  writeFile(drivePath("card") + "/DCIM/DSCF0001.RAF", raw(taken));
  writeFile(dir / "export/DSCF0001.jpg", exported(taken));

  model->open({dir / "export/DSCF0001.jpg"});
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started().size(), 2u);  // not asked: no read
  EXPECT_FALSE(model->items().at(0).found());

  model->readAgainOnDrop(3600);
  model->open({dir / "export/DSCF0001.jpg"});
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(reads.started().size(), 2u);  // read a moment ago
  EXPECT_FALSE(model->items().at(0).found());

  model->readAgainOnDrop(0);
  model->open({dir / "export/DSCF0001.jpg"});
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(reads.started().size(), 3u);
  EXPECT_EQ(reads.started().back(), "card");
  EXPECT_FALSE(reads.everyFolder().back().second);  // an ordinary read: only changed folders
  ASSERT_TRUE(model->items().at(0).found());
  EXPECT_EQ(model->items().at(0).answer.best()->name, "DSCF0001.RAF");
}

// Looking again says when it ended: once every read it started is over,
// and not before; an unforced refresh says nothing.
TEST_F(ScanningTest, LookingAgainSaysWhenItEndedOnceItsReadsAreOver) {
  platform.setVolumes({local("card")});
  start();
  ASSERT_TRUE(waitIdle());
  model->refresh(false);
  ASSERT_TRUE(waitIdle());
  EXPECT_FALSE(model->lookedAgain());
  reads.hold();
  const double asked = secondsSince1970();
  model->refresh(true);
  ASSERT_TRUE(waitFor([&] { return reads.running() == 1; }));
  EXPECT_FALSE(model->lookedAgain());
  reads.release();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(model->lookedAgain());
  EXPECT_GE(*model->lookedAgain(), asked);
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
  const Trouble shut{Trouble::Kind::shut, EIO, drivePath("B"), {}, {}};
  reads.script("B", Scanner::Outcome::failed(shut));
  start();
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(model->troubles(),
            (std::map<std::string, Trouble>{{"A", Trouble{Trouble::Kind::disconnected, 0, {}, {}, {}}}, {"B", shut}}));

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
  const std::string full = "Index error: database or disk is full (COMMIT)";
  reads.script("A", Scanner::Outcome::failed(Trouble::failedIndex(full, DBError::Cause::full)));
  reads.script("B", Scanner::Outcome::failed(Trouble::refused(drivePath("B"), EIO)));
  start();
  ASSERT_TRUE(waitIdle());
  const Behind notStored{Behind::Kind::notStored, "A", DBError::Cause::full, full};
  Message told = Message::of(Message::Kind::notStored);
  told.behind = notStored;
  EXPECT_EQ(model->message(), told);
  EXPECT_TRUE(model->message()->error());
  EXPECT_EQ(model->outdated(), notStored);
  EXPECT_EQ(model->troubles().at("A"), Trouble::failedIndex(full, DBError::Cause::full));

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
  ASSERT_EQ(model->troubles().size(), 1u);
  EXPECT_EQ(model->troubles().at("net:nas/nas").kind, Trouble::Kind::silent);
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
  Message refused = Message::failure(Message::Kind::wontConnect, "The server refused the login");
  refused.name = "net:nas/away";
  refused.drive = "net:nas/away";
  EXPECT_EQ(model->message(), refused);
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

// A share of GVfs is a folder of the desktop's one FUSE mount: the
// desktop's word that it is mounted is all that comes, no mount event.
TEST_F(ScanningTest, AShareTheDesktopHasMountedIsSeenWithoutAMountEvent) {
  remember("net:nas/away", true, secondsSince1970(), false, "smb://nas/away");
  start();
  ASSERT_TRUE(waitIdle());
  platform.setVolumes({share("away")});
  platform.connectsEnd(std::nullopt);
  model->connect(model->away());
  ASSERT_TRUE(waitFor([&] { return model->connecting().empty(); }));
  EXPECT_TRUE(drive("net:nas/away")->connected);
  EXPECT_FALSE(model->message());
}

// GVfs lists a share's folder a moment after it says the share is mounted,
// later on a busy machine: the share is looked for until it is there.
TEST_F(ScanningTest, AShareListedOnlyAMomentAfterTheDesktopHasMountedItIsSeen) {
  remember("net:nas/away", true, secondsSince1970(), false, "smb://nas/away");
  start();
  ASSERT_TRUE(waitIdle());
  platform.connectsEnd(std::nullopt);
  model->connect(model->away());
  QTest::qWait(1200);
  EXPECT_EQ(model->connecting(), std::set<std::string>{"net:nas/away"});
  EXPECT_FALSE(drive("net:nas/away")->connected);
  platform.setVolumes({share("away")});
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
  // Followed to the read's end, not to a moment within it.
  std::optional<double> ended;
  {
    PhotoIndex elsewhere(indexPath());
    Scanner scanner;
    ASSERT_EQ(scanner.scan(*drive("A"), elsewhere).is(), Scanner::Outcome::Case::done);
    ended = readEnd(elsewhere, "A");
  }
  ASSERT_TRUE(ended);
  ASSERT_TRUE(waitFor([&] {
    const auto best = model->items()[0].answer.best();
    return drive("A")->raws == 2 && drive("A")->scanned == ended && best && best->sureness == Sureness::sure &&
           model->idle();
  }));
  EXPECT_EQ(model->totalRaws(), 2);
  EXPECT_EQ(model->items()[0].answer.best()->name, "DSCF7522.RAF");
  EXPECT_EQ(platform.discoveries(), discoveries);
  EXPECT_EQ(reads.started(), std::vector<std::string>{"A"});

  // What the model itself writes meanwhile brings no reload of its own.
  EXPECT_TRUE(comeToRest({model.get()}));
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
  std::optional<double> ended;  // followed to the read's end
  {
    PhotoIndex elsewhere(indexPath());
    Scanner scanner;
    ASSERT_EQ(scanner.scan(*drive("A"), elsewhere).is(), Scanner::Outcome::Case::done);
    ended = readEnd(elsewhere, "A");
  }
  ASSERT_TRUE(ended);
  const auto scannedOf = [](const Model& m) {
    for (const Drive& d : m.drives())
      if (d.id == "A") return d.scanned;
    return std::optional<double>();
  };
  ASSERT_TRUE(waitFor([&] {
    return model->totalRaws() == 1 && other.totalRaws() == 1 && scannedOf(*model) == ended &&
           scannedOf(other) == ended && model->idle() && other.idle();
  }));
  EXPECT_TRUE(comeToRest({model.get(), &other}));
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
  Message readOnly = Message::of(Message::Kind::indexReadOnly);
  readOnly.index = IndexFile::Problem{IndexFile::Problem::Kind::folder, folder, "Permission denied", ""};
  EXPECT_EQ(*model->message(), readOnly);
  EXPECT_TRUE(model->message()->error());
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
  ASSERT_TRUE(model.message()->index);
  EXPECT_EQ(model.message()->kind, Message::Kind::indexReadOnly);
  EXPECT_EQ(model.message()->index->kind, IndexFile::Problem::Kind::newer);
  EXPECT_TRUE(model.message()->error());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model.refreshing() && model.idle(); }, 10000));
  EXPECT_TRUE(reads.started().empty());
  EXPECT_EQ(model.outdated(), Behind{});
}

TEST(ModelStart, AnIndexThatWillNotOpenLeavesTheModelRunningWithoutDrives) {
  TempDir dir;
  ScriptedDesktop platform;
  const std::string path = dir / "no folder/index.db";
  Model model(platform, path);
  ASSERT_TRUE(model.message());
  EXPECT_EQ(model.message(), Message::failure(Message::Kind::indexWontOpen, "Can't open the index at " + path));
  writeFile(dir / "IMG_0001.JPG", "x");
  model.open({dir / "IMG_0001.JPG"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.items().size() == 1; }, 10000));
  QTest::qWait(50);
  EXPECT_TRUE(model.drives().empty());
  EXPECT_EQ(model.items()[0].state, Item::State::looking);
  EXPECT_EQ(platform.discoveries(), 0);
}

// The index lives in the data folder under the home folder; one an earlier
// version left in "Library/Application Support" moves there at the first
// start, with what it remembers, and no Library folder stays behind.
TEST(ModelStart, TheIndexLivesInTheDataFolderAndAnOldOneMovesThereOnce) {
  TempDir dir;
  const char* before = std::getenv("HOME");
  const std::string saved = before ? before : "";
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::string savedData = data ? data : "";
  setenv("HOME", (dir / "home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  std::filesystem::create_directories(dir / "home/Library/Application Support/Tolvane");
  {
    PhotoIndex old(dir / "home/Library/Application Support/Tolvane/index.db");
    Drive card;
    card.id = "card";
    card.name = "Card";
    card.mount = dir / "unplugged";
    old.saveDrive(card);
  }
  {
    ScriptedDesktop platform;
    Model model(platform);
    EXPECT_FALSE(model.message());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.idle() && !model.drives().empty(); }, 10000));
    EXPECT_EQ(model.drives().front().name, "Card");
  }
  setenv("HOME", saved.c_str(), 1);
  if (data) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "home/.local/share/Tolvane/index.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "home/Library"));
}

}  // namespace
}  // namespace tolvane::test
