#include <algorithm>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/Unicode.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// Copies a copy-out made after every other, then reachable copies first,
// then local before network, the startup disk before other local drives (a
// card is the copy that leaves), then by drive name (a drive the search was
// not given, which has none, last) and path inside the drive.
bool copyBefore(const Copy& a, const Copy& b) {
  if (a.delivered != b.delivered) return b.delivered;
  if (a.path.has_value() != b.path.has_value()) return a.path.has_value();
  if (a.network != b.network) return !a.network;
  if (a.startup != b.startup) return a.startup;
  if (a.drive.empty() != b.drive.empty()) return b.drive.empty();
  if (const auto order = Unicode::compare(a.drive, b.drive); order != 0) return order < 0;
  return Unicode::compare(a.relative, b.relative) < 0;
}

// The copy's drive name, kind and path from its drive in `drives`.
void place(Copy& copy, const DriveMap& drives) {
  const auto drive = drives.find(copy.driveID);
  const bool known = drive != drives.end();
  copy.drive = known ? drive->second.name : std::string();
  copy.network = known && drive->second.network;
  copy.startup = known && drive->second.startup;
  copy.path = RawFinder::path(copy.driveID, copy.relative, drives);
}

// Reachable copies first, and the match named after its first copy.
void order(Match& match) {
  std::stable_sort(match.copies.begin(), match.copies.end(), copyBefore);
  match.name = Path::last(match.copies.front().relative);
}

// The copies of one file share its key, extension and size. Two rows with
// those and different capture times are two photographs (a wrapped frame
// counter on a camera whose uncompressed raws all have one size), so the
// capture time is part of what a copy is folded by. A row whose capture
// time is unknown joins the only capture time its file has; when its file
// has several, it cannot be told which it is a copy of, and such rows make
// a match of their own.
std::vector<std::string> folds(const std::vector<const Hit*>& hits) {
  using FinderSteps::fileOf;
  std::unordered_map<std::string, std::vector<std::string>> times;  // file to its capture texts, in order
  for (const Hit* hit : hits) {
    const std::string captured = hit->row.captured.value_or("");
    if (captured.empty()) continue;
    std::vector<std::string>& known = times[fileOf(hit->row)];
    if (std::find(known.begin(), known.end(), captured) == known.end()) known.push_back(captured);
  }
  std::vector<std::string> out;
  for (const Hit* hit : hits) {
    const std::string file = fileOf(hit->row);
    std::string captured = hit->row.captured.value_or("");
    if (const auto known = times.find(file); captured.empty() && known != times.end() && known->second.size() == 1)
      captured = known->second.front();
    out.push_back(file + "|" + captured);
  }
  return out;
}

}  // namespace

void RawFinder::relocate(Match& match, const DriveMap& drives) {
  if (match.copies.empty()) return;
  for (Copy& copy : match.copies) place(copy, drives);
  order(match);
}

std::string FinderSteps::fileOf(const FileRow& row) {
  return row.key + "|" + FrameKey::split(row.name).ext + "|" + std::to_string(row.size);
}

std::vector<Match> FinderSteps::group(const std::vector<Hit>& hits, const DriveMap& drives,
                                      const std::set<std::int64_t>& delivered) {
  std::vector<const Hit*> counted;
  std::unordered_set<std::int64_t> seen;
  for (const Hit& hit : hits)
    if (seen.insert(hit.row.id).second) counted.push_back(&hit);
  const std::vector<std::string> files = folds(counted);

  std::vector<Match> matches;
  std::unordered_map<std::string, std::size_t> byFile;  // key|ext|size|capture time to its match
  for (std::size_t i = 0; i < counted.size(); ++i) {
    const Hit& hit = *counted[i];
    const FileRow& row = hit.row;
    Copy copy{row.id, "", row.vol, row.relative(), std::nullopt, false, false, delivered.count(row.id) > 0};
    place(copy, drives);
    const std::string captured = row.captured.value_or("");

    const auto [at, added] = byFile.try_emplace(files[i], matches.size());
    if (added) {
      matches.push_back(Match{row.name,
                              row.size,
                              row.kind,
                              captured,
                              hit.sure,
                              hit.reason,
                              hit.sameName,
                              {std::move(copy)},
                              hit.hours,
                              hit.smallDng});
      continue;
    }
    Match& match = matches[at->second];
    match.copies.push_back(std::move(copy));
    if (hit.sure > match.sureness) {
      match.sureness = hit.sure;
      match.reason = hit.reason;
      match.hours = hit.hours;
      match.smallDng = hit.smallDng;
    }
    if (match.captured.empty()) match.captured = captured;
  }

  for (Match& match : matches) order(match);
  // Surest first, another maker's raws after the rest of their sureness,
  // then files found by frame number, raws before HEICs before JPEGs, full
  // raws before DNGs, larger files first, then by name.
  const auto matchBefore = [](const Match& a, const Match& b) {
    if (a.sureness != b.sureness) return a.sureness > b.sureness;
    if (a.otherMaker() != b.otherMaker()) return b.otherMaker();
    if (a.sameName != b.sameName) return a.sameName;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (const bool dngA = dng(a.name), dngB = dng(b.name); dngA != dngB) return dngB;
    if (a.size != b.size) return a.size > b.size;
    return Unicode::compare(a.name, b.name) < 0;
  };
  std::stable_sort(matches.begin(), matches.end(), matchBefore);
  return matches;
}

}  // namespace tolvane
