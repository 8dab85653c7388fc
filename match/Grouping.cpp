#include <algorithm>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/Unicode.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

constexpr std::string_view unknownDrive = "Unknown drive";

// Reachable copies first, then local before network, then by drive name and
// path inside the drive.
bool copyBefore(const Copy& a, const Copy& b) {
  if (a.path.has_value() != b.path.has_value()) return a.path.has_value();
  if (a.network != b.network) return !a.network;
  if (const auto order = Unicode::compare(a.drive, b.drive); order != 0) return order < 0;
  return Unicode::compare(a.relative, b.relative) < 0;
}

// The copy's drive name, kind and path from its drive in `drives`.
void place(Copy& copy, const DriveMap& drives) {
  const auto drive = drives.find(copy.driveID);
  const bool known = drive != drives.end();
  copy.drive = known ? drive->second.name : std::string(unknownDrive);
  copy.network = known && drive->second.network;
  copy.path = RawFinder::path(copy.driveID, copy.relative, drives);
}

// Reachable copies first, and the match named after its first copy.
void order(Match& match) {
  std::stable_sort(match.copies.begin(), match.copies.end(), copyBefore);
  match.name = Path::last(match.copies.front().relative);
}

}  // namespace

void RawFinder::relocate(Match& match, const DriveMap& drives) {
  if (match.copies.empty()) return;
  for (Copy& copy : match.copies) place(copy, drives);
  order(match);
}

std::vector<Match> FinderSteps::group(const std::vector<Hit>& hits, const DriveMap& drives) {
  std::vector<Match> matches;
  std::unordered_map<std::string, std::size_t> byFile;  // key|ext|size to its match
  std::unordered_set<std::int64_t> seen;
  for (const Hit& hit : hits) {
    const FileRow& row = hit.row;
    if (!seen.insert(row.id).second) continue;
    const std::string file = row.key + "|" + FrameKey::split(row.name).ext + "|" + std::to_string(row.size);
    Copy copy{row.id, "", row.vol, row.relative(), std::nullopt, false};
    place(copy, drives);
    const std::string captured = row.captured.value_or("");

    const auto [at, added] = byFile.try_emplace(file, matches.size());
    if (added) {
      matches.push_back(
          Match{row.name, row.size, row.kind, captured, hit.sure, hit.why, hit.sameName, {std::move(copy)}});
      continue;
    }
    Match& match = matches[at->second];
    match.copies.push_back(std::move(copy));
    if (hit.sure > match.sureness) {
      match.sureness = hit.sure;
      match.why = hit.why;
    }
    if (match.captured.empty()) match.captured = captured;
  }

  for (Match& match : matches) order(match);
  // Surest first, then files found by frame number, raws before HEICs before
  // JPEGs, full raws before DNGs, larger files first, then by name.
  const auto matchBefore = [](const Match& a, const Match& b) {
    if (a.sureness != b.sureness) return a.sureness > b.sureness;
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
