// Finding the raws of a list of names: a client's selection, which comes
// back from a gallery without pictures and without capture times.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/Unicode.h"
#include "match/FinderSteps.h"
#include "match/RawFinder.h"

namespace tolvane {

namespace {

// Rows of one name weighed at most, as for a JPEG's keys.
constexpr std::size_t nameRowLimit = 1500;

using FinderSteps::Folder;

Folder folderOf(const FileRow& row) { return {row.vol, row.dir}; }

// The day a row carries: in its name or folder, else in its capture time.
std::int64_t dayOf(const FileRow& row) {
  if (row.day > 0 || !row.captured) return row.day;
  Shot shot;
  shot.captured = *row.captured;
  return shot.day();
}

// The keys to look up for a name: its own, and for a counter alone every
// key of the index that ends with it.
std::vector<std::string> keysOf(const NameList::Name& name,
                                const std::map<std::string, std::vector<std::string>>& ending) {
  std::vector<std::string> keys = name.keys;
  if (const auto found = ending.find(name.number); found != ending.end())
    for (const std::string& key : found->second)
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  return keys;
}

// The file names a name as written, but for its extension and case: of the
// candidates outside the shoot, the one a client copied off the gallery.
bool written(const Match& match, const std::string& stem) {
  return Unicode::upper(FrameKey::split(match.name).stem) == stem;
}

}  // namespace

std::set<Folder> FinderSteps::shoot(const std::vector<std::vector<FileRow>>& candidates) {
  struct Seen {
    std::set<std::size_t> names;
    std::map<std::int64_t, int> days;  // day to its candidates
    std::set<std::string> files;       // what tells one photograph from another
  };
  std::map<Folder, Seen> folders;
  for (std::size_t n = 0; n < candidates.size(); ++n) {
    for (const FileRow& row : candidates[n]) {
      Seen& seen = folders[folderOf(row)];
      seen.names.insert(n);
      if (const std::int64_t day = dayOf(row); day > 0) ++seen.days[day];
      seen.files.insert(fileOf(row));
    }
  }

  // Folders of one day make one unit; a folder without a day is one alone.
  struct Unit {
    std::set<Folder> folders;
    std::set<std::size_t> names;
    std::set<std::string> files;
  };
  std::map<std::int64_t, Unit> byDay;
  std::vector<Unit> alone;
  for (const auto& [folder, seen] : folders) {
    const auto most = std::max_element(seen.days.begin(), seen.days.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    Unit& unit = most == seen.days.end() ? alone.emplace_back() : byDay[most->first];
    unit.folders.insert(folder);
    unit.names.insert(seen.names.begin(), seen.names.end());
    unit.files.insert(seen.files.begin(), seen.files.end());
  }
  std::vector<const Unit*> units;
  for (const auto& [day, unit] : byDay) units.push_back(&unit);
  for (const Unit& unit : alone) units.push_back(&unit);

  std::size_t most = 0;
  for (const Unit* unit : units) most = std::max(most, unit->names.size());
  if (most < 2) return {};
  const Unit* first = nullptr;
  std::set<Folder> out;
  for (const Unit* unit : units) {
    if (unit->names.size() != most) continue;
    if (!first) first = unit;
    // As many names in another place: a copy of the shoot, or a second
    // shoot that cannot be told from the first.
    else if (unit->files != first->files) return {};
    out.insert(unit->folders.begin(), unit->folders.end());
  }
  return out;
}

Hit FinderSteps::listed(const FileRow& row, bool inShoot) {
  Hit hit;
  hit.row = row;
  hit.sure = inShoot ? Sureness::likely : Sureness::name;
  hit.reason = inShoot ? Reason::sameShoot : Reason::listedName;
  hit.sameName = true;
  hit.smallDng = small(row);
  return hit;
}

std::vector<Answer> RawFinder::findList(const std::vector<NameList::Name>& names, const std::vector<Drive>& driveList) {
  const DriveMap drives = driveMap(driveList);
  std::set<std::string> counters;
  for (const NameList::Name& name : names)
    if (!name.number.empty()) counters.insert(name.number);
  const auto ending = index.keysEndingIn(counters);

  std::vector<std::vector<FileRow>> candidates(names.size());
  for (std::size_t n = 0; n < names.size(); ++n) {
    std::unordered_set<std::int64_t> seen;
    for (const std::string& key : keysOf(names[n], ending)) {
      for (FileRow& row : index.byKey(key, false))
        if (seen.insert(row.id).second) candidates[n].push_back(std::move(row));
      if (candidates[n].size() >= nameRowLimit) break;
    }
    if (candidates[n].size() > nameRowLimit) candidates[n].resize(nameRowLimit);
  }
  const std::set<Folder> shoot = FinderSteps::shoot(candidates);

  std::vector<Answer> answers;
  answers.reserve(names.size());
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::vector<FileRow>& rows = candidates[n];
    std::vector<Hit> hits;
    for (const FileRow& row : rows) hits.push_back(FinderSteps::listed(row, shoot.count(folderOf(row)) > 0));
    hits = datedForGrouping(std::move(hits), drives);
    // Copies of a raw in the shoot are the shoot's only when the capture
    // times show it: a wrapped counter on a camera whose raws all have one
    // size gives a second photograph of the same name and size elsewhere,
    // which must never be copied out for the shoot's.
    std::set<std::string> inShoot;
    for (const Hit& hit : hits)
      if (hit.sure == Sureness::likely && hit.row.captured && !hit.row.captured->empty())
        inShoot.insert(FinderSteps::fileOf(hit.row) + "|" + *hit.row.captured);
    std::vector<Hit> shootHits, otherHits;
    for (Hit& hit : hits) {
      if (hit.sure == Sureness::name && hit.row.captured &&
          inShoot.count(FinderSteps::fileOf(hit.row) + "|" + *hit.row.captured))
        hit = FinderSteps::listed(hit.row, true);
      (hit.sure == Sureness::likely ? shootHits : otherHits).push_back(std::move(hit));
    }
    std::vector<Match> matches = FinderSteps::group(shootHits, drives);
    std::vector<Match> others = FinderSteps::group(otherHits, drives);
    const std::string stem = Unicode::upper(FrameKey::split(names[n].written).stem);
    std::stable_partition(others.begin(), others.end(), [&](const Match& match) { return written(match, stem); });
    for (Match& match : others) matches.push_back(std::move(match));
    answers.emplace_back(Shot(), std::move(matches));
  }
  return answers;
}

}  // namespace tolvane
