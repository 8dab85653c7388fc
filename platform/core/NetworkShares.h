#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/core/MountInfo.h"

namespace tolvane {

// What is known of network file systems on Linux: which mount types are
// network shares, the address a share can be mounted again from, and the
// shares GNOME's GVfs keeps as folders under its FUSE mount. The addresses
// never carry a password, whatever the mount's options or source hold.
// Plain functions; any thread.
namespace NetworkShares {

// cifs, smb3, nfs, nfs4, afp, sshfs and the FUSE file systems of network
// services.
bool isNetwork(std::string_view type);

// smb://bob@nas/photos for cifs from //nas/photos with username=bob (and
// smb://bob@nas:4450/photos with port=4450),
// nfs://nas/volume1/photos for nfs from nas:/volume1/photos, the afp address
// of an afp mount; none for any other mount or a source that cannot be read.
std::optional<std::string> remountUrl(const Mount& mount);

// The share behind one folder of GVfs's FUSE mount `gvfs`, named like
// "smb-share:port=4450,server=nas,share=photos,user=bob" or
// "afp-volume:host=nas,volume=Photos"; none for other kinds of folder.
std::optional<Volume> gvfsShare(const std::string& gvfs, const std::string& folder);

// `url` without its password, query and fragment when it is an smb, afp or
// nfs address; empty for any other address or a text that is not a URL.
std::string withoutPassword(const std::string& url);

}  // namespace NetworkShares

}  // namespace tolvane
