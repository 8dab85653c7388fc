#include "platform/core/LinuxVolumes.h"

#include <gtest/gtest.h>

#include <map>

namespace tolvane {
namespace {

// A desktop machine's mount table: system mounts, a USB stick, a vfat card
// without a UUID, shares of every kind, and a GVfs share.
const char* const desktop =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "25 22 0:23 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "26 22 0:24 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw\n"
    "27 22 0:5 / /dev rw,nosuid,relatime shared:8 - devtmpfs udev rw,size=8000000k,mode=755\n"
    "30 22 0:26 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1620000k,mode=755\n"
    "31 22 8:1 / /boot/efi rw,relatime shared:29 - vfat /dev/sda1 rw,fmask=0077,dmask=0077,codepage=437\n"
    "32 22 8:4 / /boot rw,relatime shared:28 - ext4 /dev/sda4 rw\n"
    "40 22 7:3 / /snap/core22/1033 ro,nodev,relatime shared:33 - squashfs /dev/loop3 ro,errors=continue\n"
    "41 22 0:40 / /var/lib/docker/overlay2/9f1e/merged rw,relatime - overlay overlay rw,lowerdir=/x,upperdir=/y\n"
    "42 22 0:41 / /tmp rw,nosuid,nodev shared:14 - tmpfs tmpfs rw\n"
    "43 22 0:42 / /usr/local/share rw - ext4 /dev/sda5 rw\n"
    "50 22 8:17 / /media/bob/PHOTOS rw,nosuid,nodev,relatime shared:300 - exfat /dev/sdb1 rw,uid=1000,gid=1000\n"
    "51 22 8:33 / /media/bob/3A1F-0C22 rw,nosuid,nodev,relatime shared:310 - vfat /dev/sdc1 rw,uid=1000\n"
    "52 22 0:50 / /mnt/nas rw,relatime shared:320 - cifs //nas/Photos "
    "rw,vers=3.1.1,cache=strict,username=bob,password=hunter2,uid=0,addr=192.168.1.5\n"
    "53 22 0:51 / /mnt/archive rw,relatime shared:330 - nfs4 nas:/volume1/photos rw,vers=4.2,addr=192.168.1.5\n"
    "54 22 0:52 / /home/bob/remote rw,nosuid,nodev,relatime shared:340 - fuse.sshfs bob@server:/srv/photos "
    "rw,user_id=1000,group_id=1000\n"
    "55 30 0:53 / /run/user/1000 rw,nosuid,nodev,relatime shared:350 - tmpfs tmpfs rw,size=1620000k,mode=700\n"
    "56 55 0:54 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:360 - fuse.gvfsd-fuse gvfsd-fuse "
    "rw,user_id=1000,group_id=1000\n"
    "57 22 8:49 / /media/bob/My\\040Card rw,nosuid,nodev - ext4 /dev/sdd1 rw\n"
    "58 30 8:65 / /run/media/bob/Backup rw - xfs /dev/sde1 rw\n"
    "59 22 0:55 / /home/bob/.cache/doc rw - fuse.portal portal rw\n";

const std::map<std::string, DiskIdentity> disks{
    {"/dev/sda2", {"0b2f8a56-root", std::nullopt}}, {"/dev/sda3", {"7c1d0e44-home", "home"}},
    {"/dev/sdb1", {"64A2-1F0B", "PHOTOS"}},         {"/dev/sdc1", {}},
    {"/dev/sdd1", {"5e9d3c21-card", std::nullopt}}, {"/dev/sde1", {"a4c2b8e0-backup", "Backup"}},
};

const LinuxVolumes::Lookups lookups{
    [](const std::string& device) {
      auto found = disks.find(device);
      return found == disks.end() ? DiskIdentity{} : found->second;
    },
    [](const std::string& path) -> std::optional<std::int64_t> {
      if (path == "/media/bob/3A1F-0C22") return 31914983424;
      return 1000;
    },
    [](const std::string& folder) {
      if (folder != "/run/user/1000/gvfs") return std::vector<std::string>{};
      return std::vector<std::string>{"smb-share:server=nas,share=photos,user=bob", "sftp:host=server,user=bob"};
    },
};

// A volume on the mount numbered `mount` in the table.
Volume local(std::uint64_t mount, std::string path, std::optional<std::string> uuid, std::optional<std::string> name,
             std::optional<std::int64_t> capacity = 1000) {
  return {std::move(path), std::move(uuid), std::move(name), true, std::nullopt, true, false, capacity, mount};
}

Volume share(std::uint64_t mount, std::string path, std::optional<std::string> url,
             std::optional<std::string> name = std::nullopt) {
  return {std::move(path), std::nullopt, std::move(name), false, std::move(url), true, false, std::nullopt, mount};
}

std::vector<Volume> classify(const std::string& text, const std::string& home) {
  return LinuxVolumes::classify(MountInfo::parse(text), home, "/run/user/1000/gvfs", lookups);
}

TEST(LinuxVolumes, ADesktopShowsItsDrivesAndShares) {
  Volume root = local(22, "/", "0b2f8a56-root", std::nullopt);
  root.rootFileSystem = true;
  EXPECT_EQ(
      classify(desktop, "/home/bob"),
      (std::vector<Volume>{
          root,
          local(50, "/media/bob/PHOTOS", "64A2-1F0B", "PHOTOS"),
          local(51, "/media/bob/3A1F-0C22", std::nullopt, std::nullopt, 31914983424),
          share(52, "/mnt/nas", "smb://bob@nas/Photos"),
          share(53, "/mnt/archive", "nfs://nas/volume1/photos"),
          share(54, "/home/bob/remote", std::nullopt),
          share(56, "/run/user/1000/gvfs/smb-share:server=nas,share=photos,user=bob", "smb://bob@nas/photos", "photos"),
          local(57, "/media/bob/My Card", "5e9d3c21-card", std::nullopt),
          local(58, "/run/media/bob/Backup", "a4c2b8e0-backup", "Backup"),
      }));
}

TEST(LinuxVolumes, APasswordInTheOptionsGoesNowhere) {
  for (const Volume& volume : classify(desktop, "/home/bob")) {
    for (const auto& text : {std::optional<std::string>(volume.path), volume.uuid, volume.name, volume.remountUrl})
      EXPECT_EQ(text.value_or("").find("hunter2"), std::string::npos) << volume.path;
  }
}

TEST(LinuxVolumes, ASeparateHomeIsTheStartupDiskAndTheRootIsPassedOver) {
  const std::string table = std::string(desktop) + "23 22 8:3 / /home rw,relatime shared:20 - ext4 /dev/sda3 rw\n";
  const auto volumes = classify(table, "/home/bob");
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes[0].path, "/media/bob/PHOTOS");
  std::vector<Volume> startups;
  for (const Volume& volume : volumes)
    if (volume.rootFileSystem == true) startups.push_back(volume);
  Volume home = local(23, "/home", "7c1d0e44-home", "home");
  home.rootFileSystem = true;
  EXPECT_EQ(startups, std::vector<Volume>{home});
  for (const Volume& volume : volumes) EXPECT_NE(volume.path, "/");
}

TEST(LinuxVolumes, TheFileSystemHoldingHomeIsTheStartupDiskWhateverItsType) {
  const auto volumes = classify(
      "1 0 0:30 / / rw - overlay overlay rw,lowerdir=/a\n"
      "2 1 0:31 / /var/home rw - btrfs /dev/nvme0n1p3 rw,subvol=/home\n",
      "/var/home/bob");
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].path, "/var/home");
  EXPECT_EQ(volumes[0].rootFileSystem, true);
}

TEST(LinuxVolumes, WhatIsMountedInTheHomeFolderIsADriveWhereverTheHomeFolderLies) {
  // Fedora's image-based desktops keep homes in /var/home and /mnt in
  // /var/mnt; tests and scratch accounts keep homes under /tmp.
  const char* const table =
      "1 0 0:30 / / rw - overlay overlay rw,lowerdir=/a\n"
      "2 1 0:31 / /var rw - btrfs /dev/nvme0n1p3 rw,subvol=/var\n"
      "3 2 0:52 / /var/home/bob/nas rw - fuse.sshfs bob@server:/srv/photos rw,user_id=1000\n"
      "4 2 8:17 / /var/home/bob/disk rw - ext4 /dev/sdb1 rw\n"
      "5 1 0:53 / /tmp/scratch/home/nas rw - fuse.sshfs root@127.0.0.1:/srv rw,user_id=0\n"
      "6 2 0:54 / /var/mnt/archive rw - nfs4 nas:/volume1/photos rw\n"
      "7 2 8:33 / /var/lib/machines rw - ext4 /dev/sdc1 rw\n"
      "8 1 0:55 / /usr/share/nfs rw - nfs4 nas:/usr rw\n"
      "9 1 0:56 / /run/user/1000/doc rw - fuse.portal portal rw\n";
  std::vector<std::string> bob;
  for (const Volume& volume : classify(table, "/var/home/bob")) bob.push_back(volume.path);
  EXPECT_EQ(bob, (std::vector<std::string>{"/var", "/var/home/bob/nas", "/var/home/bob/disk", "/var/mnt/archive"}));
  std::vector<std::string> scratch;
  for (const Volume& volume : classify(table, "/tmp/scratch/home")) scratch.push_back(volume.path);
  EXPECT_EQ(scratch, (std::vector<std::string>{"/", "/tmp/scratch/home/nas", "/var/mnt/archive"}));
}

TEST(LinuxVolumes, AMountHiddenUnderALaterOneIsPassedOver) {
  const auto volumes = classify(
      "1 0 8:1 / / rw - ext4 /dev/sda2 rw\n"
      "2 1 8:17 / /media/bob/stick rw - vfat /dev/sdb1 rw\n"
      "3 1 8:33 / /media/bob/stick rw - exfat /dev/sdc1 rw\n",
      "/root");
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[1].capacity, 1000);
  EXPECT_EQ(volumes[1].uuid, std::nullopt);  // /dev/sdc1, not the hidden /dev/sdb1
  EXPECT_EQ(volumes[1].name, std::nullopt);
}

TEST(LinuxVolumes, GvfsFoldersAreReadOnlyWhereGvfsIsMounted) {
  const auto volumes = classify(
      "1 0 8:1 / / rw - ext4 /dev/sda2 rw\n"
      "2 1 0:54 / /run/user/1000/gvfs rw - tmpfs tmpfs rw\n",
      "/root");
  EXPECT_EQ(volumes.size(), 1u);
}

}  // namespace
}  // namespace tolvane
