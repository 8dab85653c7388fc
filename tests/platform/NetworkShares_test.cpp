#include "platform/core/NetworkShares.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(NetworkShares, RemountAddressesFromSourceAndOptions) {
  struct Case {
    const char* type;
    const char* source;
    const char* options;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"cifs", "//nas/photos", "rw,vers=3.1.1,username=bob,password=hunter2,uid=0", "smb://bob@nas/photos"},
      {"cifs", "//nas/photos/", "rw,user=bob%hunter2", "smb://bob@nas/photos"},
      {"smb3", "//NAS/My Photos/2020", "rw", "smb://NAS/My%20Photos/2020"},
      {"cifs", "\\\\nas\\photos", "rw,username=bob smith", "smb://bob%20smith@nas/photos"},
      {"cifs", "//nas", "rw,username=", "smb://nas"},
      {"cifs", "//nas/photos", "rw,port=4450,username=bob", "smb://bob@nas:4450/photos"},
      {"cifs", "nas/photos", "rw", std::nullopt},
      {"cifs", "///photos", "rw", std::nullopt},
      {"nfs4", "nas:/volume1/photos", "rw,vers=4.2,addr=192.168.1.5", "nfs://nas/volume1/photos"},
      {"nfs", "nas:/", "rw", "nfs://nas/"},
      {"nfs", "nas:/export/", "rw", "nfs://nas/export"},
      {"nfs", "[fe80::1]:/export", "rw", "nfs://[fe80::1]/export"},
      {"nfs", "nas:photos", "rw", "nfs://nas/photos"},
      {"nfs", "nas", "rw", std::nullopt},
      {"nfs", "[fe80::1]/export", "rw", std::nullopt},
      {"fuse.afpfs", "afpfs#afp://bob:hunter2@nas/Photos", "rw", "afp://bob@nas/Photos"},
      {"fuse.sshfs", "bob@server:/srv/photos", "rw,user_id=1000", std::nullopt},
      {"ext4", "/dev/sda1", "rw", std::nullopt},
  };
  for (const Case& c : cases) {
    const Mount mount{0, 0, "/", "/mnt/x", c.type, c.source, c.options};
    EXPECT_EQ(NetworkShares::remountUrl(mount), c.url) << c.type << " " << c.source;
  }
}

TEST(NetworkShares, KnowsTheNetworkFileSystems) {
  for (const char* type : {"cifs", "smb3", "nfs", "nfs4", "afpfs", "fuse.sshfs", "fuse.rclone", "davfs"})
    EXPECT_TRUE(NetworkShares::isNetwork(type)) << type;
  for (const char* type : {"ext4", "fuseblk", "fuse.gvfsd-fuse", "fuse.portal", "tmpfs", "overlay", "9p", ""})
    EXPECT_FALSE(NetworkShares::isNetwork(type)) << type;
}

TEST(NetworkShares, GvfsShareFoldersAreNetworkVolumes) {
  const std::string gvfs = "/run/user/1000/gvfs";
  struct Case {
    const char* folder;
    std::optional<std::string> url;
    std::string name;
  };
  const Case cases[] = {
      {"smb-share:server=nas,share=photos", "smb://nas/photos", "photos"},
      {"smb-share:domain=CORP,server=nas,share=photos,user=bob", "smb://CORP;bob@nas/photos", "photos"},
      {"smb-share:server=nas,share=my%20photos,user=bob", "smb://bob@nas/my%20photos", "my photos"},
      // A server on another port is only reached again on that port.
      {"smb-share:port=4450,server=127.0.0.1,share=photos", "smb://127.0.0.1:4450/photos", "photos"},
      {"smb-share:port=4450,server=nas,share=private,user=alice", "smb://alice@nas:4450/private", "private"},
      {"afp-volume:host=nas,port=5480,volume=Photos", "afp://nas:5480/Photos", "Photos"},
      {"smb-share:port=44x0,server=nas,share=photos", "smb://nas/photos", "photos"},
      {"afp-volume:host=nas,user=bob,volume=Photos", "afp://bob@nas/Photos", "Photos"},
      {"smb-share:server=nas", std::nullopt, ""},
      {"sftp:host=server,user=bob", std::nullopt, ""},
      {"mtp:host=Canon_EOS", std::nullopt, ""},
      {"no-colon", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto volume = NetworkShares::gvfsShare(gvfs, c.folder);
    ASSERT_EQ(volume.has_value(), c.url.has_value()) << c.folder;
    if (!volume) continue;
    EXPECT_EQ(volume->path, gvfs + "/" + c.folder);
    EXPECT_EQ(volume->remountUrl, c.url);
    EXPECT_EQ(volume->name, c.name);
    EXPECT_EQ(volume->local, false);
  }
}

}  // namespace
}  // namespace tolvane
