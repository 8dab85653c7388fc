/*
 * Turns the text of /proc/self/mountinfo into Mount records and answers questions about them. The
 * text is cut into lines, each line into words, and the names are unescaped only after the
 * cutting, so an escaped space cannot split a field. The lookups work on a list the caller passes
 * in and rely on its table order, where a later mount covers an earlier one at the same point.
 */
#include "platform/core/MountInfo.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace tolvane {

namespace {

// The kernel writes space, tab, line break and backslash in names as a
// backslash and three octal digits.
std::string unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  for (std::size_t i = 0; i < field.size(); ++i) {
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three octal digits after
    // it is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Runs of spaces give no empty words. The results are views into `line` and must not outlive its
// text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t end = line.find(' ', start);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop > start) out.push_back(line.substr(start, stop - start));
    start = stop + 1;
  }
  return out;
}

// The whole text must be digits that fit an unsigned: "8x", an empty text and an overflow all
// fail.
bool number(std::string_view text, unsigned& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Mount> line(std::string_view text) {
  // id parent major:minor root mount-point options [optional fields...] - type source super-options
  const std::vector<std::string_view> w = words(text);
  // Six fixed fields come first, so the search for the "-" that ends the optional ones starts at
  // index 6.
  std::size_t dash = 6;
  while (dash < w.size() && w[dash] != "-") ++dash;
  // Besides asking for a type and a source after the dash, this ensures at least nine words, so
  // the fixed indexes 0 to 5 below are in range.
  if (dash + 2 >= w.size()) return std::nullopt;
  Mount mount;
  if (!number(w[0], mount.id)) return std::nullopt;
  const std::size_t colon = w[2].find(':');
  if (colon == std::string_view::npos || !number(w[2].substr(0, colon), mount.major) ||
      !number(w[2].substr(colon + 1), mount.minor))
    return std::nullopt;
  mount.root = unescape(w[3]);
  mount.path = unescape(w[4]);
  mount.type = unescape(w[dash + 1]);
  mount.source = unescape(w[dash + 2]);
  mount.options = unescape(w[5]);
  // The super-options go after the mount's own options, so Mount::option finds the mount's own
  // value first when both name the same key.
  if (dash + 3 < w.size()) mount.options += "," + unescape(w[dash + 3]);
  return mount;
}

// The character after the prefix must be a slash: "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab".
bool holds(std::string_view mountPoint, std::string_view path) {
  if (mountPoint == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, mountPoint.size()) == mountPoint &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

// In "rw,uid=1000", "uid" gives "1000" and "rw" gives an empty string, while a name that is absent
// gives none. The first match wins.
std::optional<std::string> Mount::option(std::string_view name) const {
  std::string_view rest = options;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t equals = item.find('=');
    if (item.substr(0, equals) == name)
      return equals == std::string_view::npos ? std::string() : std::string(item.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

std::vector<Mount> MountInfo::parse(std::string_view text) {
  std::vector<Mount> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (auto mount = line(text.substr(start, stop - start))) out.push_back(std::move(*mount));
    start = stop + 1;
  }
  return out;
}

std::vector<Mount> MountInfo::live() {
  std::ifstream in("/proc/self/mountinfo", std::ios::binary);
  std::stringstream all;
  // If the file cannot be opened nothing is copied, and the result is an empty list.
  all << in.rdbuf();
  return parse(all.str());
}

bool MountInfo::foldersKeepTimes(const Mount& mount, bool removable) {
  static const std::set<std::string_view> timeless{"vfat",       "msdos",          "fat", "umsdos", "exfat",
                                                   "fuse.exfat", "fuse.gvfsd-fuse"};
  return !removable && !timeless.count(mount.type);
}

std::optional<Mount> MountInfo::holding(const std::vector<Mount>& mounts, std::string_view path) {
  const Mount* best = nullptr;
  // The longest mount point wins, so "/home" beats "/" for "/home/bob". With `>=` the later of two
  // equal ones is taken, which is the mount on top.
  for (const Mount& mount : mounts)
    if (holds(mount.path, path) && (!best || mount.path.size() >= best->path.size())) best = &mount;
  if (!best) return std::nullopt;
  return *best;
}

std::vector<std::string> MountInfo::inside(const std::vector<Mount>& mounts, std::string_view folder) {
  std::vector<std::string> out;
  // Skips the folder and its slash: for "/mnt" that is 5 characters, and "/mnt/usb" gives "usb".
  // The root is its own slash, so there it is 1.
  const std::size_t skip = folder == "/" ? 1 : folder.size() + 1;
  for (const Mount& mount : mounts)
    if (mount.path != folder && holds(folder, mount.path) && mount.path.size() > skip)
      out.push_back(mount.path.substr(skip));
  return out;
}

}  // namespace tolvane
