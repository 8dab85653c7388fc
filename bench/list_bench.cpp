// A client's selection against a big archive: a list of 500 names, most
// from one shoot, against the index of a 1,000,000-file tree of
// make-photo-tree (tools/PhotoTree.h), whose twelve cameras' counters wrap
// many times over, so that each name is shared by many raws. The index holds
// what a read of the tree stores (the tree's plan, saved as the scanner saves
// it; no file is written). The list is written twice: as galleries write
// names (the export's name, a sixth of them as counters alone), and as the
// last four digits alone. Measures the whole answer, from the list's text to
// an answer for every name (NameList::parse, RawFinder::findList), the first
// time and again, against a goal of 1 s; and checks that every name of the
// shoot has its raw in the shoot first, and likely. Exits 1 when one does not.
//
//   build/bench/list_bench [FILES]     (default 1000000)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/FrameKey.h"
#include "base/Path.h"
#include "base/Unicode.h"
#include "match/RawFinder.h"
#include "tools/PhotoTree.h"

namespace {

using namespace tolvane;
using Clock = std::chrono::steady_clock;

constexpr std::size_t listSize = 500;
constexpr std::size_t fromElsewhere = 20;  // names the client took from other shoots
constexpr std::size_t nowhere = 10;        // names no raw has

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The planned tree's indexed files as the scanner saves them, one listing a folder.
std::vector<PhotoIndex::Listing> listings(const tools::TreeReport& report) {
  std::map<std::string, PhotoIndex::Listing> folders;
  for (const tools::MadeFile& file : report.indexed()) {
    PhotoIndex::Listing& listing = folders[Path::parent(file.rel)];
    listing.path = Path::parent(file.rel);
    listing.mtime = 1'000'000'000;
    listing.files.push_back({Path::last(file.rel), file.key, file.kind, file.size, file.mtime, file.day});
  }
  std::vector<PhotoIndex::Listing> out;
  for (auto& [path, listing] : folders) out.push_back(std::move(listing));
  return out;
}

std::size_t raws(const PhotoIndex::Listing& folder) {
  return std::count_if(folder.files.begin(), folder.files.end(), [](const auto& f) { return f.kind != Kind::jpeg; });
}

struct Picked {
  std::string text;             // the list, one name a line
  std::vector<bool> fromShoot;  // of each name, in order
};

// The list: names of the shoot's raws as a gallery writes them (the export's
// name, or the counter alone, or the raw's own name), then names from other
// folders, then names no raw has, shuffled.
Picked pick(const PhotoIndex::Listing& shoot, const std::vector<PhotoIndex::Listing>& all, bool counters,
            std::mt19937_64& random) {
  std::vector<std::pair<std::string, bool>> names;
  std::set<std::string> taken;  // each name once, as the list reads it
  const auto add = [&](const std::string& name, bool inShoot) {
    if (taken.insert(Unicode::upper(FrameKey::split(name).stem)).second) names.emplace_back(name, inShoot);
  };
  const auto written = [&](const std::string& file) {
    const FrameKey::Split split = FrameKey::split(file);
    switch (counters ? 0 : random() % 6) {
      case 0: {
        // The counter as a client reads it off the name: its last four digits.
        const std::string& stem = split.stem;
        const std::size_t end = stem.find_last_of("0123456789") + 1;
        if (end >= 4 && stem.find_first_not_of("0123456789", end - 4) >= end) return stem.substr(end - 4, 4);
        return stem + ".jpg";
      }
      case 1:
        return file;
      default:
        return split.stem + ".jpg";
    }
  };
  // The client's picks lie anywhere in the shoot.
  std::vector<std::string> raws;
  for (const auto& file : shoot.files)
    if (file.kind != Kind::jpeg) raws.push_back(file.name);
  std::shuffle(raws.begin(), raws.end(), random);
  for (const std::string& raw : raws)
    if (names.size() < listSize - fromElsewhere - nowhere) add(written(raw), true);
  while (names.size() < listSize - nowhere) {
    const PhotoIndex::Listing& other = all[random() % all.size()];
    if (other.path == shoot.path || other.files.empty()) continue;
    const auto& file = other.files[random() % other.files.size()];
    if (file.kind != Kind::jpeg) add(written(file.name), false);
  }
  for (std::size_t i = 0; names.size() < listSize; ++i) add("XYZ_" + std::to_string(1000 + i) + ".jpg", false);
  std::shuffle(names.begin(), names.end(), random);
  Picked picked;
  for (const auto& [name, inShoot] : names) {
    picked.text += name + "\n";
    picked.fromShoot.push_back(inShoot);
  }
  return picked;
}

}  // namespace

int main(int argc, char** argv) {
  const long files = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  tools::TreeShape shape;
  shape.seed = 31;
  shape.photos = static_cast<int>(files * 4 / 5);
  shape.others = static_cast<int>(files - shape.photos);
  shape.folders = std::max(1, shape.photos / 550);  // a shoot of some 470 raws a day
  shape.extras = false;
  const tools::TreeReport report = tools::planPhotoTree(shape);
  const std::vector<PhotoIndex::Listing> folders = listings(report);

  char scratch[] = "/tmp/tolvane-list-bench-XXXXXX";
  if (!mkdtemp(scratch)) return 2;
  std::size_t indexed = 0;
  {
    PhotoIndex index(std::string(scratch) + "/index.db");
    Drive archive;
    archive.id = "archive";
    archive.name = "Archive";
    archive.mount = std::string(scratch) + "/archive";  // connected, but holding no file: nothing is read
    archive.connected = true;
    index.saveDrive(archive);
    {
      PhotoIndex::FirstFill fill(index);
      for (std::size_t i = 0; i < folders.size(); i += 200) {
        const auto end = folders.begin() + static_cast<std::ptrdiff_t>(std::min(folders.size(), i + 200));
        index.save({folders.begin() + static_cast<std::ptrdiff_t>(i), end}, archive.id);
      }
    }
    for (const auto& folder : folders) indexed += folder.files.size();

    // The shoot: the folder with the most raws.
    const PhotoIndex::Listing& shoot = *std::max_element(
        folders.begin(), folders.end(), [](const auto& a, const auto& b) { return raws(a) < raws(b); });
    RawFinder finder(index);
    std::printf("%zu files in the tree, %zu indexed in %zu folders; the shoot: %s\n", report.files.size(), indexed,
                folders.size(), shoot.path.c_str());
    bool allFirst = true;
    for (const bool counters : {false, true}) {
      std::mt19937_64 random(4401);
      const Picked list = pick(shoot, folders, counters, random);
      // Of that, finding the keys that end in the counters written alone.
      std::set<std::string> numbers;
      for (const NameList::Name& name : NameList::parse(list.text).names)
        if (!name.number.empty()) numbers.insert(name.number);
      const Clock::time_point keysStart = Clock::now();
      index.keysEndingIn(numbers);
      const double keys = since(keysStart);
      std::vector<double> runs;
      std::vector<Answer> answers;
      std::size_t names = 0;
      for (int run = 0; run < 7; ++run) {
        const Clock::time_point start = Clock::now();
        const NameList parsed = NameList::parse(list.text);
        answers = finder.findList(parsed.names, {archive});
        runs.push_back(since(start));
        names = parsed.names.size();
      }
      if (answers.size() != list.fromShoot.size()) {
        std::fprintf(stderr, "the list gave %zu names, not %zu\n", answers.size(), list.fromShoot.size());
        allFirst = false;
        break;
      }

      std::size_t inShoot = 0, first = 0, candidates = 0, elsewhere = 0;
      for (std::size_t i = 0; i < answers.size(); ++i) {
        for (const Match& match : answers[i].matches) candidates += match.copies.size();
        const std::vector<Match>& matches = answers[i].matches;
        if (!list.fromShoot[i]) {
          if (!matches.empty() && matches.front().sureness == Sureness::name) ++elsewhere;
          continue;
        }
        ++inShoot;
        if (!matches.empty() && matches.front().sureness == Sureness::likely &&
            matches.front().copies.front().relative.rfind(shoot.path + "/", 0) == 0)
          ++first;
      }
      allFirst = allFirst && first == inShoot;
      std::vector<double> hot(runs.begin() + 1, runs.end());
      std::sort(hot.begin(), hot.end());
      std::printf(
          "\n%s: %zu names, %zu of them from the shoot; %zu raws and copies among their candidates (%.1f a name)\n",
          counters ? "the last four digits alone (4401 4417...)" : "names as galleries write them", names, inShoot,
          candidates, double(candidates) / double(std::max<std::size_t>(names, 1)));
      std::printf("  answers for all: first %.0f ms, then median %.0f ms, fastest %.0f ms (goal under 1000 ms)\n",
                  runs.front() * 1000, hot[hot.size() / 2] * 1000, hot.front() * 1000);
      std::printf("  of which the keys ending in the %zu counters written alone: %.0f ms\n", numbers.size(),
                  keys * 1000);
      std::printf(
          "  the shoot's raw first and likely: %zu of %zu; a name match first for %zu of the %zu from "
          "elsewhere\n",
          first, inShoot, elsewhere, fromElsewhere);
    }
    std::filesystem::remove_all(scratch);
    return allFirst ? 0 : 1;
  }
}
