#include "support/Shares.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/core/MountInfo.h"
#include "support/OwnMounts.h"
#include "support/Run.h"

namespace tolvane::test {

namespace {
// Before main, while this process has one thread.
[[maybe_unused]] const bool mountsOfItsOwn = ownMounts();
}  // namespace

namespace {

constexpr double startUp = 20;  // seconds a server or a mount may take to come up

bool answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool up = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return up;
}

bool mountedAt(const std::string& path, const std::string& type) {
  for (const Mount& mount : MountInfo::live())
    if (mount.path == path && mount.type == type) return true;
  return false;
}

// The end of a log, for the reason a server did not come up.
std::string tail(const std::string& path) {
  const std::string text = readFile(path);
  return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

// Starts `argv` in `daemon` with its output to `log` and waits until `up`
// holds; false when it could not start, or ended or did not come up in time.
bool startUntilUp(Daemon& daemon, const std::vector<std::string>& argv, const std::string& log,
                  const std::function<bool()>& up) {
  return daemon.start(argv, {}, log, log) && waitFor(startUp, [&] { return up() || !daemon.running(); }) && up();
}

}  // namespace

Ran runWithin(double seconds, std::vector<std::string> argv, const std::vector<std::string>& env,
              const std::string& input) {
  argv.insert(argv.begin(), {program("timeout"), "-k", "5", std::to_string(static_cast<int>(seconds))});
  return run(argv, env, input);
}

std::string program(const std::string& name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/libexec"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

SambaServer::SambaServer() {
  const std::string smbd = program("smbd"), smbpasswd = program("smbpasswd");
  if (geteuid() != 0) {
    skip = "needs root to serve SMB shares";
    return;
  }
  if (smbd.empty() || smbpasswd.empty()) {
    skip = "smbd is not installed (Debian package samba)";
    return;
  }
  if (!getpwnam("nobody")) {
    skip = "no user nobody to serve the password share as";
    return;
  }
  photos = folder / "photos";
  secrets = folder / "private";
  for (const char* sub : {"photos", "private", "state/private", "state/lock", "state/cache", "state/run"})
    std::filesystem::create_directories(folder / sub);
  port = freePort();
  const std::string state = folder / "state";
  const std::string conf = folder / "smb.conf";
  // The user of the password share is the system's nobody under another name;
  // both shares are read as root, whoever logs in.
  writeFile(folder / "users.map", "nobody = " + user + "\n");
  writeFile(conf,
            "[global]\n"
            "  server role = standalone server\n"
            "  smb ports = " +
                std::to_string(port) +
                "\n"
                "  interfaces = 127.0.0.1\n"
                "  bind interfaces only = yes\n"
                "  disable netbios = yes\n"
                "  private dir = " +
                state +
                "/private\n"
                "  binddns dir = " +
                state +
                "/private\n"
                "  lock directory = " +
                state +
                "/lock\n"
                "  ncalrpc dir = " +
                state +
                "/lock/ncalrpc\n"
                "  state directory = " +
                state +
                "\n"
                "  cache directory = " +
                state +
                "/cache\n"
                "  pid directory = " +
                state +
                "/run\n"
                "  log file = " +
                folder.path() +
                "/log.%m\n"
                "  passdb backend = tdbsam:" +
                state +
                "/private/passdb.tdb\n"
                "  username map = " +
                folder.path() +
                "/users.map\n"
                "  map to guest = Bad User\n"
                "  guest account = nobody\n"
                "  load printers = no\n"
                "  printcap name = /dev/null\n"
                "  disable spoolss = yes\n"
                "[photos]\n"
                "  path = " +
                photos +
                "\n"
                "  guest ok = yes\n"
                "  read only = yes\n"
                "  force user = root\n"
                "[private]\n"
                "  path = " +
                secrets +
                "\n"
                "  valid users = nobody\n"
                "  read only = yes\n"
                "  force user = root\n");
  writeFile(folder / "passwords", password + "\n" + password + "\n");
  const Ran added = run({smbpasswd, "-c", conf, "-s", "-a", "nobody"}, {}, folder / "passwords");
  std::filesystem::remove(folder / "passwords");
  if (added.status != 0) {
    skip = "smbpasswd failed: " + added.err;
    return;
  }
  const std::string log = folder / "smbd.log";
  if (!startUntilUp(server, {smbd, "--foreground", "--no-process-group", "--debug-stdout", "--configfile=" + conf}, log,
                    [&] { return answers(port); }))
    skip = "smbd did not start: " + tail(log);
}

std::string SambaServer::url(const std::string& share, const std::string& who) const {
  return "smb://" + (who.empty() ? "" : who + "@") + "127.0.0.1:" + std::to_string(port) + "/" + share;
}

SshServer::SshServer() {
  const std::string sshd = program("sshd"), keygen = program("ssh-keygen");
  if (geteuid() != 0) {
    skip = "needs root to run sshd";
    return;
  }
  if (sshd.empty() || keygen.empty()) {
    skip = "sshd is not installed (Debian package openssh-server)";
    return;
  }
  // sshd will not start without the folder it drops privileges into.
  mkdir("/run/sshd", 0755);
  key = folder / "client";
  for (const std::string& k : {folder / "host", key})
    if (run({keygen, "-q", "-t", "ed25519", "-N", "", "-f", k}).status != 0) {
      skip = "ssh-keygen failed";
      return;
    }
  std::filesystem::copy_file(key + ".pub", folder / "authorized_keys");
  port = freePort();
  const std::string conf = folder / "sshd_config";
  writeFile(conf,
            "ListenAddress 127.0.0.1\n"
            "Port " +
                std::to_string(port) +
                "\n"
                "HostKey " +
                folder.path() +
                "/host\n"
                "PidFile none\n"
                "AuthorizedKeysFile " +
                folder.path() +
                "/authorized_keys\n"
                "PasswordAuthentication no\n"
                "KbdInteractiveAuthentication no\n"
                "PermitRootLogin prohibit-password\n"
                "StrictModes no\n"
                "UsePAM no\n"
                "Subsystem sftp internal-sftp\n");
  const std::string log = folder / "sshd.log";
  if (!startUntilUp(server, {sshd, "-D", "-e", "-f", conf}, log, [&] { return answers(port); }))
    skip = "sshd did not start: " + tail(log);
}

SshfsMount::SshfsMount(const SshServer& server, const std::string& remote, const std::string& at, int port) : at(at) {
  const std::string sshfs = program("sshfs");
  if (!server.skip.empty()) {
    skip = server.skip;
    return;
  }
  if (sshfs.empty() || access("/dev/fuse", R_OK | W_OK) != 0) {
    skip = "sshfs or /dev/fuse is missing (Debian packages sshfs, fuse3)";
    return;
  }
  std::filesystem::create_directories(at);
  const std::string log = logs / "sshfs.log";
  const std::string options =
      "IdentityFile=" + server.key + ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes";
  if (!startUntilUp(
          client,
          {sshfs, "-f", "-p", std::to_string(port ? port : server.port), "-o", options, "root@127.0.0.1:" + remote, at},
          log, [&] {
            // sshfs in the foreground mounts before its connection
            // is made, and its first call waits for it: mounted is
            // when the share answers, as sshfs in the background
            // returns once it does.
            struct stat st;
            return mountedAt(at, "fuse.sshfs") && lstat(at.c_str(), &st) == 0;
          })) {
    skip = "sshfs did not mount: " + tail(log);
    return;
  }
  mounted = true;
}

SshfsMount::~SshfsMount() {
  client.resume();
  if (mounted) umount2(at.c_str(), MNT_DETACH);
  client.stop(SIGTERM);
}

GvfsDesktop::GvfsDesktop() {
  const std::string dbus = program("dbus-daemon");
  if (dbus.empty() || program("gio").empty()) {
    skip = "dbus-daemon or gio is missing (Debian packages dbus-daemon, libglib2.0-bin)";
    return;
  }
  if (program("gvfsd").empty() || program("gvfsd-fuse").empty() || program("gvfsd-smb").empty()) {
    skip = "GVfs is not installed (Debian packages gvfs-daemons, gvfs-fuse, gvfs-backends)";
    return;
  }
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    skip = "no /dev/fuse for GVfs's FUSE folder";
    return;
  }
  runtime = folder / "run";
  std::filesystem::create_directories(runtime);
  std::filesystem::create_directories(folder / "home");
  chmod(runtime.c_str(), 0700);
  const std::string address = folder / "bus";
  // What dbus-daemon has in its environment, GVfs has too: it is started by
  // the bus when the first program asks for it.
  if (!daemon.start({dbus, "--session", "--nofork", "--print-address=1"},
                    {"XDG_RUNTIME_DIR=" + runtime, "HOME=" + folder / "home", "GVFS_REMOTE_VOLUME_MONITOR_IGNORE=1"},
                    address, folder / "bus.log") ||
      !waitFor(startUp, [&] { return readFile(address).find('\n') != std::string::npos; })) {
    skip = "dbus-daemon did not start: " + tail(folder / "bus.log");
    return;
  }
  bus = readFile(address);
  bus = bus.substr(0, bus.find('\n'));
}

GvfsDesktop::~GvfsDesktop() {
  while (!mounted.empty()) unmount(mounted.back());
  daemon.stop(SIGTERM);
  if (runtime.empty()) return;
  // GVfs's programs leave with their bus; any that stays, known by the
  // runtime folder in its environment, is ended by its process id.
  const std::string mark = "XDG_RUNTIME_DIR=" + runtime;
  auto ours = [&] {
    std::vector<pid_t> pids;
    if (DIR* proc = opendir("/proc")) {
      while (const dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0 || pid == getpid()) continue;
        const std::string environment = readFile("/proc/" + std::string(e->d_name) + "/environ");
        if (environment.find(mark + '\0') != std::string::npos) pids.push_back(pid);
      }
      closedir(proc);
    }
    return pids;
  };
  if (!waitFor(5, [&] { return ours().empty(); })) {
    for (pid_t pid : ours()) kill(pid, SIGTERM);
    if (!waitFor(5, [&] { return ours().empty(); }))
      for (pid_t pid : ours()) kill(pid, SIGKILL);
  }
  if (mountedAt(fuse(), "fuse.gvfsd-fuse")) umount2(fuse().c_str(), MNT_DETACH);
}

std::vector<std::string> GvfsDesktop::env() const {
  return {"DBUS_SESSION_BUS_ADDRESS=" + bus, "XDG_RUNTIME_DIR=" + runtime, "GVFS_REMOTE_VOLUME_MONITOR_IGNORE=1"};
}

std::optional<std::string> GvfsDesktop::mount(const std::string& url, const std::string& replies, std::string* error) {
  std::vector<std::string> argv{program("gio"), "mount"};
  std::string input = "/dev/null";
  if (replies.empty()) {
    argv.push_back("--anonymous");
  } else {
    input = folder / "replies";
    writeFile(input, replies);
  }
  argv.push_back(url);
  const Ran ran = runWithin(40, argv, env(), input);
  if (input != "/dev/null") std::filesystem::remove(input);
  if (ran.status != 0) {
    if (error) *error = "gio mount " + url + ": " + ran.err;
    return std::nullopt;
  }
  mounted.push_back(url);
  std::string found;
  waitFor(startUp, [&] { return !(found = shareFolder(url).value_or("")).empty(); });
  // Listed is not yet there: a share mounted again in the same session
  // answers with errors through the FUSE folder for a few seconds.
  struct stat st;
  if (found.empty() || !waitFor(startUp, [&] { return stat(found.c_str(), &st) == 0 && S_ISDIR(st.st_mode); })) {
    if (error) *error = "the share " + url + " did not appear in " + fuse();
    return std::nullopt;
  }
  return found;
}

std::optional<std::string> GvfsDesktop::shareFolder(const std::string& url) const {
  // The share's folder in the FUSE folder names its share.
  const std::string share = "share=" + url.substr(url.rfind('/') + 1);
  std::error_code error;
  std::filesystem::directory_iterator entries(fuse(), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const std::size_t at = name.find(share);
    if (at != std::string::npos && (at + share.size() == name.size() || name[at + share.size()] == ','))
      return entries->path().string();
  }
  if (error) return std::nullopt;
  return "";
}

bool GvfsDesktop::unmount(const std::string& url) {
  std::erase(mounted, url);
  if (runWithin(30, {program("gio"), "mount", "--unmount", url}, env()).status != 0) return false;
  // gio returns once the backend has let go; the FUSE folder drops the
  // share's folder a moment later, and until then the share still looks
  // mounted to anything that lists it, as Tolvane does.
  // A listing that failed, as a busy gvfsd-fuse's may, is no sign it went.
  return waitFor(startUp, [&] { return shareFolder(url) == ""; });
}

}  // namespace tolvane::test
