// The checks of files: headers, frame keys and a folder read.
#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "base/Failure.h"
#include "base/FrameKey.h"
#include "capture/PhotoHeader.h"
#include "drives/Scanner.h"
#include "selfcheck/Checks.h"
#include "selfcheck/OwnSamples.h"

namespace tolvane::SelfCheck {

namespace {

namespace fs = std::filesystem;

// The first field in which `read` differs from `written`, as a phrase.
std::string difference(const Shot& read, const Shot& written) {
  // Pointers to members let one loop compare the fields in this order and name the first that
  // differs. A field added to Shot needs a row here to be named in a verdict.
  const std::pair<const char*, const std::string Shot::*> fields[] = {
      {"capture time", &Shot::captured}, {"fraction", &Shot::subsec},   {"maker", &Shot::make},
      {"model", &Shot::model},           {"software", &Shot::software}, {"raw name", &Shot::rawName}};
  for (const auto& [label, field] : fields)
    if (read.*field != written.*field)
      return std::string(label) + " \"" + read.*field + "\" where \"" + written.*field + "\" was written";
  return "the same facts";
}

// Whether a file name is a photograph's: a raw, JPEG or HEIC extension.
bool photograph(const std::string& name) {
  const std::string ext = FrameKey::split(name).ext;
  return FrameKey::rawExts().count(ext) || FrameKey::jpegExts().count(ext) || ext == "heic" || ext == "heif";
}

// The names of the regular files at the top of a folder, sorted, as bytes;
// raises Failure when the folder cannot be listed.
std::vector<std::string> filesAt(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // Only a failure to open the folder becomes a Failure here. An entry whose type cannot be read
  // is left out of the list.
  if (error) throw Failure("can't list " + folder + ": " + error.message());
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : entries)
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  // A directory is listed in no set order; sorting makes the first failure reported the same from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

Verdict ownHeaders(const Setup& setup) {
  for (const OwnSample& sample : ownSamples()) {
    // The samples must already be in `setup.own`; one that is absent shows up here as unreadable.
    const std::optional<Shot> read = PhotoHeader::read(setup.own + "/" + sample.name);
    if (!read) return sample.name + " can't be read";
    // The whole Shot is compared, so a field the reader fills although nothing was written for it
    // fails too.
    if (*read != sample.shot) return sample.name + " gives " + difference(*read, sample.shot);
  }
  return std::nullopt;
}

Verdict folderHeaders(const std::string& folder) {
  int pictures = 0, dated = 0;
  for (const std::string& name : filesAt(folder)) {
    if (!photograph(name)) continue;
    ++pictures;
    const std::optional<Shot> read = PhotoHeader::read(folder + "/" + name);
    if (!read) return name + " can't be read";
    // A photograph without a capture time is no failure by itself; one that cannot be read ends
    // the check at once.
    if (read->valid()) ++dated;
  }
  if (pictures == 0) return "no photographs in " + folder;
  if (dated == 0)
    return "none of the " + std::to_string(pictures) + " photographs in " + folder + " gives a capture time";
  return std::nullopt;
}

}  // namespace

Verdict headers(const Setup& setup) { return setup.folder ? folderHeaders(*setup.folder) : ownHeaders(setup); }

Verdict keys() {
  struct Case {
    const char* name;
    const char* key;
    std::int64_t day;
  };
  // A day is the number YYYYMMDD, and 0 stands for a name without a date. The last name must give
  // no key at all.
  static const Case cases[] = {
      {"20200312_DSCF7522-41.jpg", "DSCF7522", 20200312},
      {"IMG_1234 copy.JPG", "IMG1234", 0},
      {"_DSC1234.NEF", "DSC1234", 0},
      {"2020-03-12 - P1234567.ORF", "P1234567", 20200312},
      {"IMG_123.jpg", "", 0},
  };
  for (const Case& c : cases) {
    const FrameKey::Split split = FrameKey::split(c.name);
    // Key and day are both taken from the name without its extension: the first case must give
    // DSCF7522 and 20200312, and the "-41" must not get into the key.
    const std::string key = FrameKey::parse(split.stem).best;
    if (key != c.key) return std::string(c.name) + " gives the key \"" + key + "\", not \"" + c.key + "\"";
    const std::int64_t day = FrameKey::day(split.stem);
    if (day != c.day) return std::string(c.name) + " gives the day " + std::to_string(day);
  }
  return std::nullopt;
}

Verdict scan(const Setup& setup) {
  const std::string& folder = setup.samples();
  std::set<std::string> expected;
  // The expected names come from a direct listing, independent of the index, and are crossed off
  // as the index returns them. JPEGs are not expected, so a missing one goes unreported.
  for (const std::string& name : filesAt(folder)) {
    const std::string ext = FrameKey::split(name).ext;
    if (FrameKey::rawExts().count(ext) || ext == "heic" || ext == "heif") expected.insert(name);
  }
  PhotoIndex index(setup.temp + "/scan.db");
  const Drive drive = folderDrive(folder, "samples");
  if (Verdict failed = read(drive, index)) return failed;

  const auto dirs = index.dirs(drive.id);
  // Folder paths are stored relative to the drive's mount, so the folder itself has the empty
  // path.
  const auto top = dirs.find("");
  if (top == dirs.end()) return "the read stored no top folder";
  // A name that undated() does not return stays in the set and fails the check; the set's order
  // decides which one is named.
  for (const FileRow& row : index.undated(top->second.id)) expected.erase(row.name);
  if (!expected.empty()) return *expected.begin() + " was not indexed";
  return std::nullopt;
}

}  // namespace tolvane::SelfCheck
