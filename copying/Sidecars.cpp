/*
 * Finds a raw's sidecars by probing a fixed list of suffixes rather than reading the folder, and
 * works out a sidecar's new name by swapping the stem at its front.
 */
#include "copying/Sidecars.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "base/FrameKey.h"
#include "base/Path.h"

namespace tolvane::Sidecars {

namespace {

// What follows the raw's stem (`ofStem`) or its whole name in each editor's
// sidecar, lower case first.
const char* const afterStem[] = {".xmp", ".XMP", ".on1", ".ON1"};
const char* const afterName[] = {".xmp", ".XMP", ".pp3", ".PP3", ".dop", ".DOP"};

}  // namespace

std::vector<std::string> beside(const std::string& raw) {
  const std::string name = Path::last(raw);
  const std::string stem = FrameKey::split(name).stem;
  const std::string folder = raw.substr(0, raw.size() - name.size());
  std::vector<std::string> out;
  std::set<std::pair<dev_t, ino_t>> seen;
  const auto look = [&](const std::string& candidate) {
    struct stat st;
    // lstat does not follow links, so a symbolic link is skipped even when it leads to a regular
    // file.
    if (::lstat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // Device and inode identify the file: the first spelling tried is returned, and hard links to
    // one file count once.
    if (seen.insert({st.st_dev, st.st_ino}).second) out.push_back(candidate);
  };
  for (const char* tail : afterStem) look(folder + stem + tail);
  for (const char* tail : afterName) look(folder + name + tail);
  return out;
}

std::string renamed(const std::string& sidecar, const std::string& raw, const std::string& landed) {
  const std::string stem = FrameKey::split(raw).stem;
  // The match is byte for byte; a name that does not begin with the raw's stem comes back
  // unchanged.
  if (sidecar.compare(0, stem.size(), stem) != 0) return sidecar;
  return FrameKey::split(landed).stem + sidecar.substr(stem.size());
}

}  // namespace tolvane::Sidecars
