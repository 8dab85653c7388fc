// Real file systems on loop devices, mounted and unmounted while the tests
// watch. They need root and a kernel that lets them mount; elsewhere they
// skip. Every mount point and image is the test's own, and everything is
// unmounted and detached however the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "drives/Drives.h"
#include "platform/core/HeadlessPlatform.h"
#include "support/OwnMounts.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Before main, while this process has one thread.
[[maybe_unused]] const bool mountsOfItsOwn = test::ownMounts();

// The absolute path of a system program, or "" when it is not installed.
std::string tool(const std::string& name) {
  for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

bool ran(const std::vector<std::string>& argv, std::string* out = nullptr) {
  if (argv.empty() || argv[0].empty()) return false;
  const test::Ran result = test::run(argv);
  if (out) *out = result.out.substr(0, result.out.find('\n'));
  return result.status == 0;
}

std::string freshUuid() {
  std::string uuid = test::readFile("/proc/sys/kernel/random/uuid");
  return uuid.substr(0, uuid.find('\n'));
}

// A fresh file system of `type` in an image file, on a loop device, that can
// be mounted at folders of its own under /mnt (not a system folder, so the
// drive list shows it). `skip` says why it could not be set up.
class LoopDrive {
 public:
  LoopDrive(const std::string& type, const std::string& label) : type(type), label(label), uuid(freshUuid()) {
    if (geteuid() != 0) {
      skip = "needs root";
      return;
    }
    std::string pattern = "/mnt/tolvane-drives-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      skip = "cannot make a folder under /mnt";
      return;
    }
    base = pattern;
    const std::string image = images / "disk.img";
    test::writeFile(image, "");
    std::error_code error;
    std::filesystem::resize_file(image, 320 << 20, error);  // sparse; xfs wants 300 MiB at least
    const std::vector<std::string> mkfs =
        type == "xfs" ? std::vector<std::string>{tool("mkfs.xfs"), "-q", "-f", "-m", "uuid=" + uuid, "-L", label, image}
                      : std::vector<std::string>{tool("mkfs." + type), "-q", "-F", "-U", uuid, "-L", label, image};
    if (error || !ran(mkfs)) {
      skip = "cannot make a " + type + " file system";
      return;
    }
    if (!ran({tool("losetup"), "--find", "--show", image}, &device) || device.empty()) {
      skip = "no loop device";
      device.clear();
    }
  }

  ~LoopDrive() {
    unmount();
    if (!device.empty()) ran({tool("losetup"), "-d", device});
    if (!base.empty()) {
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) rmdir(entry.path().c_str());
      rmdir(base.c_str());
    }
  }

  // Mounts the drive at base/name; false when the kernel will not.
  bool mount(const std::string& name) {
    unmount();
    const std::string at = base + "/" + name;
    mkdir(at.c_str(), 0755);
    if (!ran({tool("mount"), "-t", type, device, at})) return false;
    mounted = at;
    return true;
  }

  void unmount() {
    if (mounted.empty()) return;
    if (!ran({tool("umount"), mounted})) ran({tool("umount"), "-l", mounted});
    mounted.clear();
  }

  std::string type, label, uuid, skip, device, base, mounted;
  test::TempDir images;
};

std::optional<Drive> driveAt(const std::string& mount) {
  const HeadlessPlatform platform;
  for (const Drive& drive : Drives::connected(platform))
    if (drive.mount == mount) return drive;
  return std::nullopt;
}

class LiveMounts : public testing::TestWithParam<const char*> {};

TEST_P(LiveMounts, ADriveIsKnownByItsUuidAndLabelWhereverItIsMounted) {
  LoopDrive disk(GetParam(), "TOLV7CARD");
  if (!disk.skip.empty()) GTEST_SKIP() << disk.skip;
  if (!disk.mount("first")) GTEST_SKIP() << "mounting is not permitted here";

  const auto first = driveAt(disk.mounted);
  ASSERT_TRUE(first) << disk.mounted;
  EXPECT_EQ(first->id, disk.uuid);
  EXPECT_EQ(first->name, "TOLV7CARD");
  EXPECT_FALSE(first->network);
  EXPECT_FALSE(first->startup);
  EXPECT_EQ(HeadlessPlatform().mountSource(disk.mounted + "/DCIM"), disk.device);

  const std::string old = disk.mounted;
  ASSERT_TRUE(disk.mount("second"));
  const auto second = driveAt(disk.mounted);
  ASSERT_TRUE(second) << disk.mounted;
  EXPECT_EQ(second->id, disk.uuid);
  EXPECT_EQ(second->name, "TOLV7CARD");
  EXPECT_FALSE(driveAt(old));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LiveMounts, testing::Values("ext4", "xfs"));

// Collects the events of one mount point.
class Events {
 public:
  explicit Events(std::string path) : path(std::move(path)) {}
  void operator()(const VolumeEvent& event) {
    std::lock_guard<std::mutex> lock(m);
    if (event.path == path) seen.push_back(event.kind);
    changed.notify_all();
  }
  // Waits for an event of `kind`; the deadline only ends a test that would
  // otherwise hang.
  bool waitFor(VolumeEvent::Kind kind) {
    std::unique_lock<std::mutex> lock(m);
    return changed.wait_for(lock, std::chrono::seconds(30),
                            [&] { return std::find(seen.begin(), seen.end(), kind) != seen.end(); });
  }

  const std::string path;
  std::mutex m;
  std::condition_variable changed;
  std::vector<VolumeEvent::Kind> seen;
};

TEST(LiveMountEvents, EveryMountAndUnmountIsTold) {
  LoopDrive disk("ext4", "TOLV7EVENT");
  if (!disk.skip.empty()) GTEST_SKIP() << disk.skip;
  Events events(disk.base + "/watched");
  HeadlessPlatform platform;
  platform.watchVolumes([&](const VolumeEvent& event) { events(event); });
  if (!disk.mount("watched")) GTEST_SKIP() << "mounting is not permitted here";
  EXPECT_TRUE(events.waitFor(VolumeEvent::mounted));
  disk.unmount();
  EXPECT_TRUE(events.waitFor(VolumeEvent::unmounted));
}

// Tests run side by side; a drive one of them mounts must not come and go
// in the drive list of a model another one started.
TEST(LiveMounts, ATestsDriveIsSeenByItsOwnProcessesAlone) {
  LoopDrive disk("ext4", "TOLV7OWN");
  if (!disk.skip.empty()) GTEST_SKIP() << disk.skip;
  if (!test::ownMounts()) GTEST_SKIP() << "no mount namespace of its own to be had here";
  if (!disk.mount("own")) GTEST_SKIP() << "mounting is not permitted here";
  const std::string at = " " + disk.mounted + " ";
  std::string child;
  ASSERT_TRUE(ran({tool("findmnt"), "-n", "-o", "TARGET", disk.mounted}, &child));
  EXPECT_EQ(child, disk.mounted) << "a child of the test sees the drive";
  EXPECT_EQ(test::readFile("/proc/1/mountinfo").find(at), std::string::npos)
      << "the drive shows in the machine's mount table";
}

}  // namespace
}  // namespace tolvane
