/*
 * Runs the built program's `connect` as a child process and checks its exit status, its JSON lines
 * on stdout and its words on stderr. The two sides meet only in an index file inside a temporary
 * folder: a test first stores drives there through PhotoIndex, lets that object go out of scope,
 * and then starts the child with `--index` naming the same file.
 */
#include <gtest/gtest.h>

#include "store/PhotoIndex.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// `connect` with no desktop to mount anything through (its session bus
// leads nowhere): one line per share, each saying why, and no wait.
class CliConnect : public testing::Test {
 protected:
  // One drive per answer: Photos is a network share with an address, Archive a share without one,
  // and Stick no network share at all. The index object is local, so it is gone before a test
  // starts the child on the same file.
  void SetUp() override {
    PhotoIndex index(path);
    auto save = [&](const std::string& id, const std::string& name, bool network, const std::string& remote) {
      Drive drive;
      drive.id = id;
      drive.name = name;
      drive.mount = "/mnt/" + name;
      drive.network = network;
      drive.remote = remote;
      index.saveDrive(drive);
    };
    save("net:nas/photos", "Photos", true, "smb://bob@nas.invalid/photos");
    save("net:nas/archive", "Archive", true, "");
    save("vol:Stick:1000", "Stick", false, "");
  }

  // An empty list leaves the choice of shares to the command; ids, when given, follow the options.
  // The bus address names a socket in the temporary folder that nothing creates, so reaching the
  // session bus fails at once.
  test::Ran connect(const std::vector<std::string>& ids) {
    std::vector<std::string> argv{TOLVANE_CLI, "connect", "--index", path};
    argv.insert(argv.end(), ids.begin(), ids.end());
    return test::run(argv, {"HOME=" + dir.path(), "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir / "no-bus"});
  }

  // Must stay declared before `path`, which is built from it; members are initialised in the order
  // of their declaration.
  test::TempDir dir;
  const std::string path = dir / "index.db";
};

TEST_F(CliConnect, EveryShareThatCanBeConnectedIsAskedForAndSaysWhyItIsNot) {
  const auto all = connect({});
  EXPECT_EQ(all.status, 1);
  const auto lines = test::lines(all.out);
  // Three drives are stored but one line comes out: without ids, Archive and Stick are passed over
  // silently. This has to be an ASSERT, as lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u) << all.out;
  // rfind with position 0 can match only at the start, which makes it a test of the prefix. The
  // text stops after "connect: " because the words that follow are not fixed here.
  EXPECT_EQ(lines[0].rfind(R"({"drive":"net:nas/photos","name":"Photos","remote":"smb://bob@nas.invalid/photos",)"
                           R"("connected":false,"mount":null,"message":"Photos wouldn't connect: )",
                           0),
            0u)
      << lines[0];
  EXPECT_NE(lines[0].find(R"(,"reason":"refused"})"), std::string::npos) << lines[0];
  EXPECT_NE(all.err.find("Photos wouldn't connect: "), std::string::npos) << all.err;
}

TEST_F(CliConnect, NamedDrivesThatCannotBeConnectedSayWhy) {
  // Drives asked for by id each get a line, in the order given, even where no attempt is possible.
  // Archive is known and has an empty remote, while the unknown id has null for both name and
  // remote.
  const auto named = connect({"net:nas/archive", "vol:Stick:1000", "net:nowhere/x"});
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.out, R"({"drive":"net:nas/archive","name":"Archive","remote":"","connected":false,"mount":null,)"
                       R"("message":"There is no address to mount it from","reason":"noAddress"})"
                       "\n"
                       R"({"drive":"vol:Stick:1000","name":"Stick","remote":"","connected":false,"mount":null,)"
                       R"("message":"It isn't a network share","reason":"notShare"})"
                       "\n"
                       R"({"drive":"net:nowhere/x","name":null,"remote":null,"connected":false,"mount":null,)"
                       R"("message":"The index remembers no drive with this id","reason":"unknown"})"
                       "\n");
}

// With nothing to ask for, connect says why on stderr, prints no line and
// has not failed.
TEST(CliConnectNothing, SaysThatNoRememberedShareNeedsConnecting) {
  struct Case {
    const char* what;
    bool share;  // the index remembers a share without an address
    const char* said;
  };
  for (const Case& c :
       {Case{"a new index", false, "The index remembers no network share, so there is nothing to connect.\n"},
        Case{"a share without an address", true,
             "No remembered network share needs connecting: each is mounted, left out, or has no "
             "address to mount it from.\n"}}) {
    // A new folder for each case, so that the share stored in one cannot show up in the other.
    test::TempDir dir;
    // In the first case no index file exists before the command runs.
    if (c.share) {
      PhotoIndex index(dir / "index.db");
      Drive drive;
      drive.id = "net:nas/archive";
      drive.name = "Archive";
      drive.mount = "/mnt/archive";
      drive.network = true;
      index.saveDrive(drive);
    }
    const auto ran = test::run({TOLVANE_CLI, "connect", "--index", dir / "index.db"},
                               {"HOME=" + dir.path(), "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir / "no-bus"});
    EXPECT_EQ(ran.status, 0) << c.what;
    EXPECT_EQ(ran.err, c.said) << c.what;
    EXPECT_TRUE(ran.out.empty()) << c.what << ": " << ran.out;
  }
}

}  // namespace
}  // namespace tolvane
