#include "DesktopSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempDir.h"

extern char** environ;

namespace tolvane::test {

DesktopSession* DesktopSession::current = nullptr;

namespace {

// Starts dbus-daemon on a session bus of its own and reads the address it
// prints.
pid_t startBus(std::string& address) {
  int out[2];
  if (access("/usr/bin/dbus-daemon", X_OK) != 0 || pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // It complains of limits it may not raise in a sandbox; nothing to see.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>("/usr/bin/dbus-daemon"), const_cast<char*>("--session"),
                  const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
  close(out[0]);
  return pid;
}

}  // namespace

DesktopSession::DesktopSession(const std::string& program) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-desktop-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder = pattern;
  opened = folder + "/opened";
  writeFile(folder + "/config/mimeapps.list", "[Default Applications]\ninode/directory=tolvane-test-folders.desktop\n");
  writeFile(folder + "/data/applications/tolvane-test-folders.desktop",
            "[Desktop Entry]\nType=Application\nName=Folders\nExec=" + program + " --opened " + opened +
                " %U\nMimeType=inode/directory;\n");
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  // GVfs, where it is installed, starts on the session's bus; its FUSE folder
  // would go to the runtime folder that other sessions share.
  std::filesystem::create_directories(folder + "/run");
  setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
  setenv("GVFS_DISABLE_FUSE", "1", 1);
  daemon = startBus(bus);
  if (!bus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  current = this;
}

DesktopSession::~DesktopSession() {
  if (daemon > 0) {
    kill(daemon, SIGTERM);
    waitpid(daemon, nullptr, 0);
  }
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace tolvane::test
