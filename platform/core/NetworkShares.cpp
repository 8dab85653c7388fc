#include "platform/core/NetworkShares.h"

#include <map>
#include <set>

#include "base/Unicode.h"
#include "platform/core/Url.h"

namespace tolvane {

namespace {

const std::set<std::string_view> smbTypes{"cifs", "smb3", "smbfs"};
const std::set<std::string_view> nfsTypes{"nfs", "nfs4"};
const std::set<std::string_view> afpTypes{"afpfs", "fuse.afpfs"};
// Network file systems that give no address this program could mount again.
const std::set<std::string_view> otherNetworkTypes{"sshfs",          "fuse.sshfs", "fuse.rclone", "fuse.s3fs",
                                                   "fuse.curlftpfs", "davfs",      "fuse.davfs2", "fuse.smbnetfs",
                                                   "ceph",           "fuse.ceph",  "glusterfs",   "fuse.glusterfs"};

// "smb://" + user@ + host + :port + path, each part escaped as a URL needs
// it. A bracketed IPv6 host is kept as it is; a port that is not a number is
// left out.
std::string address(std::string_view scheme, const std::optional<std::string>& user, std::string_view host,
                    std::string_view path, const std::optional<std::string>& port = std::nullopt) {
  std::string out(scheme);
  out += "://";
  if (user && !user->empty()) out += Url::encode(*user, Url::Part::user) + "@";
  if (!host.empty() && host.front() == '[' && host.back() == ']' && Url::parse("x://" + std::string(host))) out += host;
  else out += Url::encode(host, Url::Part::host);
  if (port && !port->empty() && port->size() <= 5 && port->find_first_not_of("0123456789") == std::string::npos)
    out += ":" + *port;
  return out + Url::encode(path, Url::Part::path);
}

// The folder part of a share's path without the slashes at its end, so that
// //nas/photos and //nas/photos/ name the same share.
std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path == "/" ? std::string() : path;
}

std::optional<std::string> smb(const Mount& mount) {
  std::string source = mount.source;
  for (char& c : source)
    if (c == '\\') c = '/';
  if (source.substr(0, 2) != "//") return std::nullopt;
  const std::size_t slash = source.find('/', 2);
  const std::string host = source.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
  if (host.empty()) return std::nullopt;
  std::optional<std::string> user = mount.option("username");
  if (!user) user = mount.option("user");
  // mount.cifs also takes "username=bob%secret"; only the name is kept.
  if (user) user = user->substr(0, user->find('%'));
  const std::string path = slash == std::string::npos ? std::string() : trimmed(source.substr(slash));
  return address("smb", user, host, path, mount.option("port"));
}

std::optional<std::string> nfs(const Mount& mount) {
  const std::string& source = mount.source;
  std::size_t colon;
  if (!source.empty() && source[0] == '[') {
    const std::size_t close = source.find(']');
    if (close == std::string::npos || close + 1 >= source.size() || source[close + 1] != ':') return std::nullopt;
    colon = close + 1;
  } else {
    colon = source.find(':');
    if (colon == std::string::npos) return std::nullopt;
  }
  const std::string host = source.substr(0, colon);
  std::string path = source.substr(colon + 1);
  if (host.empty()) return std::nullopt;
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  return address("nfs", std::nullopt, host, path.size() > 1 ? trimmed(path) : path);
}

// An afp mount whose source is its own address; the password is dropped.
std::optional<std::string> afp(const Mount& mount) {
  const std::size_t start = mount.source.find("afp://");
  if (start == std::string::npos) return std::nullopt;
  std::optional<Url> url = Url::parse(std::string_view(mount.source).substr(start));
  if (!url) return std::nullopt;
  url->password.reset();
  return url->str();
}

// "smb-share:server=nas,share=photos" as its kind and its keys, values with
// GVfs's percent-escapes undone.
std::pair<std::string, std::map<std::string, std::string>> gvfsSpec(const std::string& folder) {
  const std::size_t colon = folder.find(':');
  if (colon == std::string::npos) return {};
  std::map<std::string, std::string> keys;
  std::string_view rest = std::string_view(folder).substr(colon + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t equals = item.find('=');
    if (equals != std::string_view::npos)
      keys[Url::decode(item.substr(0, equals))] = Url::decode(item.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {folder.substr(0, colon), keys};
}

std::optional<std::string> key(const std::map<std::string, std::string>& keys, const std::string& name) {
  auto found = keys.find(name);
  if (found == keys.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

}  // namespace

bool NetworkShares::isNetwork(std::string_view type) {
  return smbTypes.count(type) || nfsTypes.count(type) || afpTypes.count(type) || otherNetworkTypes.count(type);
}

std::optional<std::string> NetworkShares::remountUrl(const Mount& mount) {
  if (smbTypes.count(mount.type)) return smb(mount);
  if (nfsTypes.count(mount.type)) return nfs(mount);
  if (afpTypes.count(mount.type)) return afp(mount);
  return std::nullopt;
}

std::optional<Volume> NetworkShares::gvfsShare(const std::string& gvfs, const std::string& folder) {
  const auto [kind, keys] = gvfsSpec(folder);
  const bool smb = kind == "smb-share";
  if (!smb && kind != "afp-volume") return std::nullopt;
  const std::optional<std::string> host = key(keys, smb ? "server" : "host");
  const std::optional<std::string> share = key(keys, smb ? "share" : "volume");
  std::optional<std::string> user = key(keys, "user");
  if (const auto domain = key(keys, "domain"); smb && domain && user) user = *domain + ";" + *user;
  if (!host || !share) return std::nullopt;
  const std::string scheme = smb ? "smb" : "afp";
  Volume volume;
  volume.path = gvfs + "/" + folder;
  volume.name = *share;
  volume.local = false;
  volume.remountUrl = address(scheme, user, *host, "/" + *share, key(keys, "port"));
  volume.browsable = true;
  volume.rootFileSystem = false;
  return volume;
}

std::string NetworkShares::withoutPassword(const std::string& url) {
  std::optional<Url> parsed = Url::parse(url);
  if (!parsed) return "";
  const std::string scheme = Unicode::lower(parsed->scheme);
  if (scheme != "smb" && scheme != "afp" && scheme != "nfs") return "";
  parsed->password.reset();
  parsed->query.reset();
  parsed->fragment.reset();
  if (parsed->user && parsed->user->empty()) parsed->user.reset();
  return parsed->str();
}

}  // namespace tolvane
