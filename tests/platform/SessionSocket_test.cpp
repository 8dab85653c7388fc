#include "platform/core/SessionSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "support/NobodySocket.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

constexpr uid_t nobody = 65534;

// Sets an environment variable for one test ("" unsets it) and puts the
// old value back.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }
  ~Variable() {
    if (before) setenv(name, before->c_str(), 1);
    else unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> before;
};

std::string folderMadeWith(const std::string& path, mode_t mode, uid_t owner = getuid()) {
  EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
  EXPECT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
  return path;
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Which folder the sockets go to: the runtime folder when it is this user's
// alone, else a folder of the user's own under TMPDIR, made 0700; never a
// folder another user owns or may enter, or a link.
TEST(SessionSocket, TheFolderIsTheRuntimeFolderOrOneOfTheUsersOwnAndNeverAnothersOrAnOpenOne) {
  struct Case {
    const char* what;
    bool needsRoot;
    // Makes what the case needs in `dir`; returns XDG_RUNTIME_DIR.
    std::function<std::string(const test::TempDir& dir, const std::string& own)> make;
    // The folder expected, or "" for none and then part of the reason.
    std::function<std::string(const test::TempDir& dir, const std::string& own)> folder;
    std::string why;
  };
  const auto runtime = [](const test::TempDir& dir, const std::string&) { return dir / "run"; };
  const auto own = [](const test::TempDir&, const std::string& own) { return own; };
  const auto none = [](const test::TempDir&, const std::string&) { return std::string(); };
  const std::vector<Case> cases{
      {"the runtime folder", false, [](auto& dir, auto&) { return folderMadeWith(dir / "run", 0700); }, runtime, ""},
      {"no runtime folder", false, [](auto&, auto&) { return std::string(); }, own, ""},
      {"a relative runtime folder", false, [](auto&, auto&) { return std::string("run"); }, own, ""},
      {"a runtime folder others may enter", false, [](auto& dir, auto&) { return folderMadeWith(dir / "run", 0755); },
       own, ""},
      {"a runtime folder of another user", true,
       [](auto& dir, auto&) { return folderMadeWith(dir / "run", 0700, nobody); }, own, ""},
      {"a runtime folder that is a link to one's own", false,
       [](auto& dir, auto&) {
         folderMadeWith(dir / "real", 0700);
         EXPECT_EQ(symlink((dir / "real").c_str(), (dir / "run").c_str()), 0);
         return dir / "run";
       },
       own, ""},
      {"one's own folder made first by another user", true,
       [](auto&, auto& own) {
         folderMadeWith(own, 0700, nobody);
         return std::string();
       },
       none, "belongs to user 65534"},
      {"one's own folder open to others", false,
       [](auto&, auto& own) {
         folderMadeWith(own, 0777);
         return std::string();
       },
       none, "may be entered by others"},
      {"one's own folder a link to a folder of one's own", false,
       [](auto& dir, auto& own) {
         folderMadeWith(dir / "elsewhere", 0700);
         EXPECT_EQ(symlink((dir / "elsewhere").c_str(), own.c_str()), 0);
         return std::string();
       },
       none, "is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;  // chown needs root; the other cases still run
    test::TempDir dir;
    const Variable tmp("TMPDIR", dir / "tmp");
    folderMadeWith(dir / "tmp", 01777);
    const std::string mine = dir / ("tmp/tolvane-" + std::to_string(getuid()));
    const Variable run("XDG_RUNTIME_DIR", c.make(dir, mine));
    const SessionSocket::Folder got = SessionSocket::folder();
    EXPECT_EQ(got.path, c.folder(dir, mine));
    if (got.path.empty()) {
      EXPECT_NE(got.why.find(mine), std::string::npos) << got.why;
      EXPECT_NE(got.why.find(c.why), std::string::npos) << got.why;
      std::string why;
      EXPECT_FALSE(SessionSocket::path(why));
      EXPECT_EQ(why, got.why);
    } else {
      EXPECT_FALSE(SessionSocket::untrusted(got.path));
      EXPECT_EQ(modeOf(got.path), 0700u);
    }
  }
}

TEST(SessionSocket, TheDisplayNamesTheSession) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* name;
  };
  for (const Case& c :
       {Case{":0", "", ":0"}, Case{":0.0", "", ":0"}, Case{":1.12", "", ":1"},
        Case{"localhost:10.0", "", "localhost:10"}, Case{"host.example:0", "", "host.example:0"},
        Case{"work/station:0", "", "work_station:0"}, Case{":0.x", "", ":0.x"}, Case{":0", "wayland-0", ":0"},
        Case{"", "wayland-1", "wayland-1"}, Case{"", "/run/user/1000/wayland-0", "wayland-0"}, Case{"", "", "none"}}) {
    const Variable display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(SessionSocket::display(), c.name) << c.display << " " << c.wayland;
  }
}

TEST(SessionSocket, ThePathIsTheFoldersSocketOfTheDisplayUnlessItIsTooLong) {
  test::TempDir dir;
  const Variable run("XDG_RUNTIME_DIR", folderMadeWith(dir / "run", 0700));
  const Variable display("DISPLAY", ":3.0");
  std::string why;
  EXPECT_EQ(SessionSocket::path(why), dir / "run/tolvane-:3");

  const std::string deep = dir / std::string(120, 'd');
  const Variable deeper("XDG_RUNTIME_DIR", folderMadeWith(deep, 0700));
  EXPECT_FALSE(SessionSocket::path(why));
  EXPECT_NE(why.find("too long"), std::string::npos) << why;
}

TEST(SessionSocket, ThePeerIsTheUserAtTheOtherEnd) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(SessionSocket::peer(pair[0]), getuid());
  close(pair[0]);
  close(pair[1]);
  EXPECT_FALSE(SessionSocket::peer(-1));

  if (geteuid() != 0) GTEST_SKIP() << "a listener of another user needs root";
  test::TempDir dir;
  const std::string open = folderMadeWith(dir / "open", 0777);
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  test::NobodyListener nobodys(open + "/socket");
  ASSERT_TRUE(nobodys.ok());
  const int client = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", (open + "/socket").c_str());
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  EXPECT_EQ(SessionSocket::peer(client), nobody);
  close(client);

  EXPECT_EQ(SessionSocket::foreignFile(open + "/socket"), open + "/socket belongs to user 65534");
}

TEST(SessionSocket, OnlyAMissingFileOrASocketOfOnesOwnMayBeSpokenTo) {
  test::TempDir dir;
  EXPECT_FALSE(SessionSocket::foreignFile(dir / "missing"));
  test::writeFile(dir / "plain", "");
  EXPECT_EQ(SessionSocket::foreignFile(dir / "plain"), dir / "plain is not a socket");
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", (dir / "socket").c_str());
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  EXPECT_FALSE(SessionSocket::foreignFile(dir / "socket"));
  close(listening);
}

}  // namespace
}  // namespace tolvane
