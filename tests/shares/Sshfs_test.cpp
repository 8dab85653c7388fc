// A share of another kind: SSHFS against a private sshd on 127.0.0.1,
// mounted where Linux users keep it, inside the home folder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <tuple>

#include "ShareFixture.h"
#include "base/Path.h"
#include "base/Unicode.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "support/Daemon.h"
#include "support/PhotoDrive.h"
#include "support/Relay.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using test::has;
using test::lineWith;

// Whether a thread of the process waits in the kernel for a FUSE file
// system's answer: a call on a share.
bool waitsOnAShare(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ignored))
    if (test::readFile(task.path() / "wchan").find("fuse") != std::string::npos ||
        test::readFile(task.path() / "wchan") == "request_wait_answer")
      return true;
  return false;
}

class SshfsShare : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.skip.empty()) GTEST_SKIP() << server.skip;
    test::writeFile(served / "2024/2024-05-06/DSCF7522.RAF", test::raw("2024:05:06 07:08:09"));
    test::writeFile(home / "Pictures/2023/DSCF0001.RAF", test::raw("2023:01:02 03:04:05"));
    mount();
  }

  void mount() {
    nas.emplace(server, served.path(), home / "nas");
    if (!nas->skip.empty()) GTEST_SKIP() << nas->skip;
  }

  test::Ran cli(const std::vector<std::string>& args) { return test::cli(home.path(), {}, args); }
  // tolvane-cli started in the background, its output in `logs`.
  void start(test::Daemon& daemon, const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), TOLVANE_CLI);
    ASSERT_TRUE(daemon.start(args, {"HOME=" + home.path()}, logs / (name + ".out"), logs / (name + ".err")));
  }
  std::string out(const std::string& name) { return test::readFile(logs / (name + ".out")); }
  std::string err(const std::string& name) { return test::readFile(logs / (name + ".err")); }

  // A raw on the share whose capture time the index knows, one whose time
  // it never read, and one at home: exported JPEGs of each.
  void knowTheShare() {
    test::writeFile(served / "2024/2024-05-06/DSCF7523.RAF", test::raw("2024:05:06 11:12:13"));
    test::writeFile(exports / "20240506_DSCF7522-41.jpg", test::exported("2024:05:06 07:08:09"));
    test::writeFile(exports / "DSCF0001.jpg", test::exported("2023:01:02 03:04:05"));
    test::writeFile(exports / "IMG_0042.jpg", test::exported("2024:05:06 11:12:13"));
    std::filesystem::create_directories(exports / "out");
    ASSERT_EQ(cli({"scan", "--drive", "startup", "--drive", id}).status, 0);
    const auto found = cli({"find", exports / "20240506_DSCF7522-41.jpg"});
    ASSERT_TRUE(has(found.out, R"("sureness":"sure")")) << found.out;
  }
  std::string index() const { return home / ".local/share/Tolvane/index.db"; }

  test::SshServer server;
  test::TempDir served;
  test::TempDir home;
  test::TempDir exports;
  test::TempDir logs;
  std::optional<test::SshfsMount> nas;  // last, so that it is unmounted first
  // What the mount table says the share was mounted from, without the user.
  const std::string id = "net:127.0.0.1:" + Unicode::lower(served.path());
};

TEST_F(SshfsShare, AShareInTheHomeFolderIsADriveOfItsOwnAndTheHomeReadLeavesItOut) {
  const auto drives = cli({"drives"});
  ASSERT_EQ(drives.status, 0) << drives.err;
  const std::string share = lineWith(drives.out, "\"id\":\"" + id + "\"");
  EXPECT_TRUE(
      has(share, R"("name":"nas","mount":")" + home / "nas" + R"(","network":true,"startup":false,"connected":true)"))
      << drives.out;
  EXPECT_TRUE(has(share, R"("remote":"")")) << share;  // sshfs gives no address to mount it again from

  const auto scan = cli({"scan", "--drive", "startup", "--drive", id});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, "\"drive\":\"startup\""), R"("outcome":"done","unread":0)")) << scan.out;
  EXPECT_TRUE(has(lineWith(scan.out, id), R"("outcome":"done","unread":0)")) << scan.out;
  const auto local = test::storedFiles(index(), "startup");
  ASSERT_EQ(local.size(), 1u);
  EXPECT_TRUE(local[0].starts_with("Pictures/2023|DSCF0001.RAF|DSCF0001|1|")) << local[0];
  // The mount point is known as a folder of the home, never entered.
  EXPECT_EQ(test::storedFolders(index(), "startup"),
            (std::vector<std::string>{"", "Pictures", "Pictures/2023", "nas"}));
  const auto files = test::storedFiles(index(), id);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].starts_with("2024/2024-05-06|DSCF7522.RAF|DSCF7522|1|")) << files[0];

  // Unmounted and mounted again, it is the same drive.
  nas.reset();
  EXPECT_TRUE(has(lineWith(cli({"drives"}).out, "\"id\":\"" + id + "\""), R"("connected":false)"));
  mount();
  const std::string again = lineWith(cli({"drives"}).out, "\"id\":\"" + id + "\"");
  EXPECT_EQ(again.substr(0, again.find(",\"scanned\"")), share.substr(0, share.find(",\"scanned\""))) << again;
}

// SSHFS gives no status-change time of its own (it is the modification
// time), so after a folder was given new files and its old time back (a
// card copied in with `rsync -t`) only its size tells. A read after mounting
// the share again stores what a read of the served folder itself stores, and
// a read of it unchanged, after mounting it again, lists no folder.
TEST_F(SshfsShare, AReadAfterMountingAgainListsTheFoldersThatChangedAndNoOther) {
  tools::TreeShape shape;
  shape.photos = 300;
  shape.folders = 30;
  shape.others = 60;
  const tools::TreeReport made = tools::makePhotoTree(served / "Archive", shape);
  std::vector<std::string> rawFolders;  // folders holding raws, each once, in the tree's order
  for (const tools::MadeFile& file : made.files)
    if (file.what == tools::Made::raw &&
        std::find(rawFolders.begin(), rawFolders.end(), Path::parent(file.rel)) == rawFolders.end())
      rawFolders.push_back(Path::parent(file.rel));
  ASSERT_GE(rawFolders.size(), 3u);
  // Folders changed a minute ago, not as a read begins (which lists them again).
  const auto aMinuteAgo = [](const std::string& folder) {
    const struct timespec then[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), then, 0), 0);
  };
  for (const std::string& folder : {served.path(), served / "2024", served / "2024/2024-05-06"}) aMinuteAgo(folder);

  test::TempDir store;
  PhotoIndex index(store / "index.db");
  const Drive drive = test::savedDrive(index, "nas", home / "nas", true);
  ASSERT_EQ(Scanner().scan(drive, index), Scanner::Outcome::done(0));

  // On the server: a new raw in one folder; a card's 250 raws copied into
  // another, which keeps its old times; a third folder deleted.
  const std::string archive = served / "Archive";
  test::writeFile(archive + "/" + rawFolders[0] + "/DSCF9001.RAF", test::raw("2024:05:06 07:08:09"));
  const std::string card = archive + "/" + rawFolders[1];
  struct stat before;
  ASSERT_EQ(stat(card.c_str(), &before), 0);
  for (int i = 0; i < 250; ++i)
    test::writeFile(card + "/DSCF" + std::to_string(7000 + i) + ".RAF", test::raw("2024:05:07 08:09:10"));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, card.c_str(), times, 0), 0);
  std::filesystem::remove_all(archive + "/" + rawFolders[2]);
  for (const std::string& changed : {rawFolders[0], Path::parent(rawFolders[2])}) aMinuteAgo(archive + "/" + changed);

  nas.reset();
  mount();
  ASSERT_EQ(Scanner().scan(drive, index), Scanner::Outcome::done(0));
  {
    PhotoIndex local(store / "local.db");
    Drive direct;
    direct.id = "local";
    direct.mount = served.path();
    local.saveDrive(direct);
    ASSERT_EQ(Scanner().scan(direct, local), Scanner::Outcome::done(0));
  }
  const auto files = test::storedFiles(store / "local.db", "local");
  EXPECT_EQ(test::storedFiles(store / "index.db", "nas"), files)
      << test::difference(test::storedFiles(store / "index.db", "nas"), files);
  EXPECT_EQ(test::storedFolders(store / "index.db", "nas"), test::storedFolders(store / "local.db", "local"));

  nas.reset();
  mount();
  Scanner again;
  ASSERT_EQ(again.scan(drive, index), Scanner::Outcome::done(0));
  EXPECT_EQ(again.progress().raws, 0);  // raws are counted in the folders listed
  EXPECT_EQ(test::storedFiles(store / "index.db", "nas"), files);
}

// Look harder reads the next folders of a share together; with many
// pictures looked for at once, over a share a round trip away, it keeps what
// reading the served folder itself one folder at a time keeps, and reports
// the same steps.
TEST_F(SshfsShare, LookHarderOverTheShareKeepsWhatReadingFolderByFolderKeeps) {
  tools::TreeShape shape;
  shape.photos = 600;
  shape.folders = 30;
  shape.others = 0;
  const tools::TreeReport made = tools::makePhotoTree(served / "Archive", shape, tools::withHeaders);
  std::vector<std::string> times;  // a few raws' times from across the tree
  for (std::size_t i = 0; i < made.files.size(); ++i)
    if (made.files[i].what == tools::Made::raw && !made.files[i].captured.empty() && times.size() < 6 &&
        i % 53 == 0)
      times.push_back(made.files[i].captured);
  ASSERT_GE(times.size(), 3u);
  test::Relay relay(server.port, 2);
  ASSERT_TRUE(relay.skip.empty()) << relay.skip;
  nas.reset();
  nas.emplace(server, served.path(), home / "nas", relay.port);
  if (!nas->skip.empty()) GTEST_SKIP() << nas->skip;

  test::TempDir store;
  std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::string>>> runs;
  for (const auto& [id, mount, network] : {std::tuple<std::string, std::string, bool>{"local", served.path(), false},
                                           {"nas", home / "nas", true}}) {
    PhotoIndex index(store / (id + ".db"));
    const Drive drive = test::savedDrive(index, id, mount, network);
    ASSERT_EQ(Scanner().scan(drive, index), Scanner::Outcome::done(0));
    std::vector<std::int64_t> steps;
    RawFinder(index).lookHarder(
        times, {drive}, [] { return false; }, [&](std::int64_t done, std::int64_t) { steps.push_back(done); });
    for (const std::string& time : times) EXPECT_FALSE(index.byCaptured(time, time).empty()) << id << " " << time;
    runs.emplace_back(steps, test::leftUnread(index, id));
  }
  EXPECT_EQ(runs[0].first, runs[1].first);
  EXPECT_EQ(runs[0].second, runs[1].second) << test::difference(runs[0].second, runs[1].second);
  EXPECT_FALSE(runs[1].second.empty());  // it stopped before the last folder
  nas.reset();  // unmounted before the relay goes
}

TEST_F(SshfsShare, AShareThatStopsAnsweringHoldsUpNeitherTheDriveListNorTheHomeRead) {
  nas->pause();
  const auto drives = cli({"drives"});
  ASSERT_EQ(drives.status, 0) << drives.err;
  EXPECT_TRUE(has(lineWith(drives.out, "\"id\":\"" + id + "\""), R"("connected":true)")) << drives.out;

  const auto scan = cli({"scan", "--drive", "startup"});
  ASSERT_EQ(scan.status, 0) << "status " << scan.status << ": " << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, "\"drive\":\"startup\""), R"("outcome":"done","unread":0)")) << scan.out;
  EXPECT_EQ(test::storedFiles(index(), "startup").size(), 1u);
}

TEST_F(SshfsShare, CommandsThatMeetAStoppedShareGiveUpOnItAndEndWithTheirReports) {
  knowTheShare();
  nas->pause();
  test::Daemon scan, copy, harder;
  start(scan, "scan", {"scan", "--force", "--drive", id});
  start(copy, "copy",
        {"copy", "--to", exports / "out", exports / "20240506_DSCF7522-41.jpg", exports / "DSCF0001.jpg"});
  start(harder, "harder", {"look-harder", exports / "IMG_0042.jpg"});

  EXPECT_EQ(scan.wait(60), 1) << err("scan");
  EXPECT_TRUE(has(lineWith(out("scan"), id), R"("outcome":"failed","unread":0,"message":"It isn't answering")"))
      << out("scan");
  EXPECT_TRUE(has(err("scan"), "nas isn't answering.")) << err("scan");
  // The raw at home is copied; the one on the share is given up on.
  EXPECT_EQ(copy.wait(60), 1) << err("copy");
  EXPECT_EQ(out("copy"), "1 copied and checked. 1 failed:\nDSCF7522.RAF: nas isn't answering\n");
  EXPECT_EQ(test::readFile(exports / "out/DSCF0001.RAF"), test::raw("2023:01:02 03:04:05"));
  // Look harder could not read the share's undated raw: it gives the answer
  // it has, but says the share wasn't read and does not end as a success.
  EXPECT_EQ(harder.wait(60), 1) << err("harder");
  EXPECT_TRUE(has(out("harder"), R"("matches":[])")) << out("harder");
  EXPECT_TRUE(has(err("harder"), "nas isn't answering, so what is on it wasn't read.")) << err("harder");

  // Let go on, the share answers again and the raw it holds is found.
  nas->resume();
  const auto after = cli({"look-harder", exports / "IMG_0042.jpg"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_TRUE(has(after.out, R"("name":"DSCF7523.RAF")")) << after.out;
}

TEST_F(SshfsShare, CtrlCEndsAWaitOnAStoppedShareAtOnceWithTheReportAndStatus130) {
  knowTheShare();
  nas->pause();
  test::Daemon scan, copy;
  start(scan, "scan", {"scan", "--force", "--drive", id});
  start(copy, "copy", {"copy", "--to", exports / "out", exports / "20240506_DSCF7522-41.jpg"});
  ASSERT_TRUE(test::waitFor(60, [&] { return waitsOnAShare(scan.id()) && waitsOnAShare(copy.id()); }))
      << err("scan") << err("copy");

  for (test::Daemon* command : {&scan, &copy}) command->stop(SIGINT);
  EXPECT_EQ(scan.wait(0), 130) << err("scan");
  EXPECT_TRUE(has(lineWith(out("scan"), id), R"("outcome":"cancelled")")) << out("scan");
  EXPECT_EQ(copy.wait(0), 130) << err("copy");
  EXPECT_EQ(out("copy"), "0 copied and checked. Stopped; 1 not copied.\n");
  EXPECT_FALSE(std::filesystem::exists(exports / "out/DSCF7522.RAF"));
}

}  // namespace
}  // namespace tolvane
