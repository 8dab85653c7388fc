#include "platform/core/MountInfo.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(MountInfo, ReadsTheFieldsAroundTheOptionalOnes) {
  const auto mounts = MountInfo::parse(
      "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 shared:7 - ext3 /dev/root rw,errors=continue\n"
      "22 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0],
            (Mount{98, 0, "/mnt1", "/mnt/parent", "ext3", "/dev/root", "rw,noatime,rw,errors=continue", 36}));
  EXPECT_EQ(mounts[1], (Mount{8, 2, "/", "/", "ext4", "/dev/sda2", "rw,relatime,rw", 22}));
}

TEST(MountInfo, UndoesTheKernelsOctalEscapes) {
  const auto mounts = MountInfo::parse(
      "57 22 8:49 / /media/bob/My\\040Card\\011x\\134y rw - ext4 /dev/sdd1 rw\n"
      "58 22 0:50 / /mnt/nas rw - cifs //nas/My\\040Photos rw,username=bob\\040smith\n"
      "59 22 8:50 / /mnt/odd\\04 rw - ext4 /dev/sde1 rw\n");
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].path, "/media/bob/My Card\tx\\y");
  EXPECT_EQ(mounts[1].source, "//nas/My Photos");
  EXPECT_EQ(mounts[1].option("username"), "bob smith");
  EXPECT_EQ(mounts[2].path, "/mnt/odd\\04");
}

TEST(MountInfo, PassesOverLinesItCannotRead) {
  EXPECT_TRUE(MountInfo::parse("").empty());
  EXPECT_TRUE(
      MountInfo::parse("garbage\n\n36 35 98:0 / /x rw master:1 ext3\n36 35 98 / /x rw - ext3 /dev/a rw\n").empty());
  EXPECT_EQ(MountInfo::parse("1 2 3:4 / /x rw - ext4 /dev/a").size(), 1u);  // no super options, no line break
}

TEST(MountInfo, OptionsAreFoundByWholeName) {
  const Mount mount{0, 0, "/", "/mnt", "cifs", "//nas/x", "rw,user=guest,username=bob,ro,addr=1.2.3.4"};
  EXPECT_EQ(mount.option("username"), "bob");
  EXPECT_EQ(mount.option("user"), "guest");
  EXPECT_EQ(mount.option("ro"), "");
  EXPECT_EQ(mount.option("name"), std::nullopt);
  EXPECT_EQ(mount.option("addr"), "1.2.3.4");
}

TEST(MountInfo, TheDeepestLastMountHoldsAPath) {
  const auto mounts = MountInfo::parse(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "3 1 8:3 / /home rw - ext4 /dev/sda3 rw\n"
      "4 1 0:9 / /home/bob/nas rw - cifs //nas/x rw\n");
  EXPECT_EQ(MountInfo::holding(mounts, "/home/bob")->source, "/dev/sda3");
  EXPECT_EQ(MountInfo::holding(mounts, "/home/bob/nas/2020")->source, "//nas/x");
  EXPECT_EQ(MountInfo::holding(mounts, "/home/bob/nasty")->source, "/dev/sda3");
  EXPECT_EQ(MountInfo::holding(mounts, "/homes")->source, "/dev/sda1");
  EXPECT_FALSE(MountInfo::holding(mounts, "relative"));
  EXPECT_FALSE(MountInfo::holding({}, "/"));
}

TEST(MountInfo, TheMountPointsInsideAFolderAreRelativeToIt) {
  const auto mounts = MountInfo::parse(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "3 2 0:9 / /home/bob/nas rw - fuse.sshfs bob@nas:/photos rw\n"
      "4 2 0:10 / /home/bobby/nas rw - fuse.sshfs bob@nas:/x rw\n"
      "5 3 0:11 / /home/bob/nas/My\\040Card rw - vfat /dev/sdb1 rw\n"
      "6 2 0:12 / /home/bob rw - tmpfs tmpfs rw\n");
  EXPECT_EQ(MountInfo::inside(mounts, "/home/bob"), (std::vector<std::string>{"nas", "nas/My Card"}));
  EXPECT_EQ(MountInfo::inside(mounts, "/home"),
            (std::vector<std::string>{"bob/nas", "bobby/nas", "bob/nas/My Card", "bob"}));
  EXPECT_EQ(MountInfo::inside(mounts, "/"),
            (std::vector<std::string>{"home", "home/bob/nas", "home/bobby/nas", "home/bob/nas/My Card", "home/bob"}));
  EXPECT_TRUE(MountInfo::inside(mounts, "/home/bob/nas/My Card").empty());
}

TEST(MountInfo, FolderTimesAreTrustedExceptOnFatExfatGvfsSharesAndRemovableMedia) {
  const auto mounts = MountInfo::parse(
      "1 0 8:1 / /media/a rw - ext4 /dev/sda1 rw\n"
      "2 0 8:17 / /media/b rw - vfat /dev/sdb1 rw,fmask=0022\n"
      "3 0 8:18 / /media/c rw - exfat /dev/sdb2 rw\n"
      "4 0 8:19 / /media/d rw - msdos /dev/sdb3 rw\n"
      "5 0 0:50 / /mnt/nas rw - cifs //nas/photos rw\n"
      "6 0 8:33 / /media/e rw - fuseblk /dev/sdc1 rw\n"
      "7 0 0:60 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n");
  struct Case {
    std::size_t line;
    bool removable;
    bool keep;
  };
  for (const Case c :
       {Case{0, false, true}, Case{1, false, false}, Case{2, false, false}, Case{3, false, false}, Case{4, false, true},
        Case{0, true, false}, Case{5, true, false}, Case{5, false, true}, Case{6, false, false}}) {
    ASSERT_LT(c.line, mounts.size());
    EXPECT_EQ(MountInfo::foldersKeepTimes(mounts[c.line], c.removable), c.keep)
        << mounts[c.line].type << (c.removable ? ", removable" : "");
  }
}

}  // namespace
}  // namespace tolvane
