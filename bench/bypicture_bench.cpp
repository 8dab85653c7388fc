// Look by picture, measured:
// - accuracy: 10,000 generated raws of every common kind in turn (NEF, DNG,
//   CR2, ARW, PEF, RAF, CR3, ORF, RW2), each laid out as its cameras write
//   it, with its JPEG previews and its small thumbnail (a 160 x 120 JPEG
//   with black bands, or an uncompressed RGB one for NEF and DNG) made from
//   a varied scene; the large previews are 640 pixels long, where cameras
//   write 1,616 or more, which only makes a print from them cheaper than it
//   is; against exports of some of them, resized to 1080 and 320
//   pixels, brightened, cropped by 5 percent, all recompressed at quality 60
//   with no tags: where the right raw comes among the matches, by compact
//   print alone and after the order by eye; half of the exported scenes
//   have two more raws of the same burst, taken with the camera turned a
//   little;
// - cost: prints made per second against look harder's header reads of the
//   same files, and both read together from one opening of each file, as
//   look harder reads them: of all the raws, then of each kind alone;
// - one comparison against a million stored prints, and the bytes the
//   prints take in the index per file.
// Run from the build folder: bench/bypicture_bench [RAWS [QUERIES]]
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/PictureFinder.h"
#include "match/RawFinder.h"
#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "store/Database.h"
#include "store/PhotoIndex.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "support/pictures/CameraRaws.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The kind of the `i`th raw, every kind in turn.
const test::RawKindFacts& kindOf(int i) {
  return test::rawKinds()[static_cast<std::size_t>(i) % test::rawKinds().size()];
}

std::string rawName(int i, const char* suffix = "") {
  char name[48];
  std::snprintf(name, sizeof name, "DSC%05d%s.%s", i, suffix, kindOf(i).extension);
  return name;
}

// What a camera writes into a raw of `kind` beside its picture.
PhotoBytes::Facts factsOf(std::int64_t n) {
  PhotoBytes::Facts facts;
  facts.make = "Maker";
  facts.model = "Camera";
  facts.dateTimeOriginal = PhotoBytes::captureText(1700000000 + n);
  facts.subsec = "42";
  return facts;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Three rounds, each on indexes of their own that hold neither times nor
// prints: look harder's header reads, then making the prints, then both
// read from one opening of each file, as look harder reads them.
void cost(const test::TempDir& dir, const Drive& drive, const PhotoIndex::Listing& listing, const char* what) {
  const DriveMap map = RawFinder::driveMap({drive});
  const auto fresh = [&](const std::string& name) {
    auto made = std::make_unique<PhotoIndex>(dir / name);
    made->saveDrive(drive);
    made->save({listing}, drive.id);
    return made;
  };
  std::vector<double> headers, printing, together;
  for (int round = 0; round < 3; ++round) {
    const std::string suffix = drive.id + std::to_string(round) + ".db";
    const auto apart = fresh("apart" + suffix);
    const std::int64_t folder = apart->dirs(drive.id).at("").id;
    Clock::time_point start = Clock::now();
    RawFinder(*apart).date(apart->undated(folder), map);
    headers.push_back(seconds(start));
    start = Clock::now();
    PictureFinder(*apart).print(apart->unprinted(folder), map, [] { return false; });
    printing.push_back(seconds(start));
    const auto both = fresh("both" + suffix);
    const std::vector<FileRow> rows = both->undated(both->dirs(drive.id).at("").id);
    RawFinder finder(*both);
    start = Clock::now();
    PictureFinder(*both).dateAndPrint(finder, rows, both->withoutPrint(rows), map, [] { return false; });
    together.push_back(seconds(start));
  }
  const double files = static_cast<double>(listing.files.size());
  std::printf("\nCost on %.0f %s (files in the page cache), median of three rounds:\n", files, what);
  std::printf("  header reads (look harder): %8.0f files/s\n", files / median(headers));
  std::printf("  compact prints made:        %8.0f files/s (%.2fx the header reads)\n", files / median(printing),
              median(headers) / median(printing));
  std::printf("  both from one opening:      %8.0f files/s (%.2fx the header reads' time; apart %.2fx)\n",
              files / median(together), median(together) / median(headers),
              (median(headers) + median(printing)) / median(headers));
}

// The cost of each kind alone: `count` raws of it on a drive of their own.
void costByKind(const test::TempDir& dir, int count) {
  for (const test::RawKindFacts& kind : test::rawKinds()) {
    Drive drive;
    drive.id = std::string("kind") + kind.extension;
    drive.name = drive.id;
    drive.mount = dir / drive.id;
    drive.connected = true;
    PhotoIndex::Listing listing{"", 1, {}, {}};
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "DSC%05d.%s", i, kind.extension);
      const std::string bytes =
          test::cameraRaw(kind.kind, test::scene(640, 427, 50000 + static_cast<unsigned>(i)), factsOf(i), 640);
      test::writeFile(drive.mount + "/" + name, bytes);
      listing.files.push_back({name, std::string(name).substr(0, 8), Kind::raw, static_cast<std::int64_t>(bytes.size()),
                               1700000000 + i, 0});
    }
    cost(dir, drive, listing, (std::string(kind.extension) + " raws").c_str());
  }
}

QImage longSide(const QImage& picture, int side) {
  return picture.width() >= picture.height() ? picture.scaledToWidth(side, Qt::SmoothTransformation)
                                             : picture.scaledToHeight(side, Qt::SmoothTransformation);
}

QImage brightened(const QImage& picture) {
  QImage out = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const auto lift = [](int v) { return std::min(255, static_cast<int>(v * 1.25 + 20)); };
      line[x] = qRgb(lift(qRed(line[x])), lift(qGreen(line[x])), lift(qBlue(line[x])));
    }
  }
  return out;
}

// 5 percent of each side's length off, more off the left and top.
QImage cropped(const QImage& picture) {
  const int dx = picture.width() / 20, dy = picture.height() / 20;
  return picture.copy(dx * 3 / 5, dy * 3 / 5, picture.width() - dx, picture.height() - dy);
}

struct Variant {
  const char* name;
  QImage (*make)(const QImage&);
};

const Variant variants[] = {
    {"1080 px, quality 60", [](const QImage& p) { return longSide(p, 1080); }},
    {"320 px, quality 60", [](const QImage& p) { return longSide(p, 320); }},
    {"1080 px brightened, quality 60", [](const QImage& p) { return brightened(longSide(p, 1080)); }},
    {"1080 px cropped 5 %, quality 60", [](const QImage& p) { return cropped(longSide(p, 1080)); }},
    {"320 px cropped and brightened, quality 60",
     [](const QImage& p) { return brightened(cropped(longSide(p, 320))); }},
};

int run(int raws, int queries) {
  test::TempDir dir;
  const std::string mount = dir / "drive";
  const int step = std::max(1, raws / queries);
  std::printf(
      "Making %d raws of every kind with 640 px previews and their thumbnails (%d of them also as exports)...\n", raws,
      queries);
  const Clock::time_point made = Clock::now();
  PhotoIndex::Listing listing{"", 1, {}, {}};
  std::vector<QImage> originals;    // the queried scenes at 1620 x 1080
  std::vector<std::string> rights;  // the name of each one's raw
  const auto put = [&](int i, const std::string& name, const QImage& preview) {
    const std::string bytes = test::cameraRaw(kindOf(i).kind, preview, factsOf(i), 640);
    test::writeFile(mount + "/" + name, bytes);
    listing.files.push_back({name, name.substr(0, name.size() - 4), Kind::raw, static_cast<std::int64_t>(bytes.size()),
                             1700000000 + static_cast<std::int64_t>(listing.files.size()), 0});
  };
  for (int i = 0; i < raws; ++i) {
    const bool queried = i % step == 0 && static_cast<int>(originals.size()) < queries;
    if (!queried) {
      put(i, rawName(i), test::scene(640, 427, 1000 + i));
      continue;
    }
    originals.push_back(test::scene(1620, 1080, 1000 + i));
    rights.push_back(rawName(i));
    put(i, rawName(i), longSide(originals.back(), 640));
    // Half of the queried scenes have neighbours from the same burst: the
    // camera turned by 2 and 4 percent of the frame between the shots.
    if (originals.size() % 2 == 0)
      for (int shift : {2, 4}) {
        const QImage& o = originals.back();
        const int dx = o.width() * shift / 100;
        const std::string suffix = "-burst" + std::to_string(shift);
        put(i, rawName(i, suffix.c_str()), longSide(o.copy(dx, 0, o.width() - dx, o.height()).scaled(o.size()), 640));
      }
  }
  std::printf("  made in %.1f s\n", seconds(made));

  PhotoIndex index(dir / "index.db");
  Drive drive;
  drive.id = "bench";
  drive.name = "bench";
  drive.mount = mount;
  drive.connected = true;
  index.saveDrive(drive);
  index.save({listing}, drive.id);
  const std::vector<Drive> drives{drive};

  cost(dir, drive, listing, "raws of every kind");
  costByKind(dir, std::max(200, raws / 10));

  const DriveMap map = RawFinder::driveMap(drives);
  RawFinder finder(index);
  PictureFinder pictures(index);
  const std::int64_t folder = index.dirs(drive.id).at("").id;
  pictures.dateAndPrint(finder, index.undated(folder), index.unprinted(folder), map, [] { return false; });

  // Accuracy.
  std::printf("\nAccuracy, %zu exports per variant against %zu raws (by print alone / after the order by eye):\n",
              originals.size(), listing.files.size());
  std::printf("(scenes with burst neighbours, which lie a few percent of a turn from the shot, counted apart)\n");
  for (const Variant& variant : variants) {
    // Counts of the right raw first and in the first five, by print alone
    // and after the order by eye, for the scenes without burst neighbours
    // [0] and with them [1].
    struct Counts {
      int n = 0, firstPrint = 0, fivePrint = 0, first = 0, five = 0;
    } counts[2];
    int rightFarthest = 0, otherNearest = CompactPrint::bits, missed = 0;
    float eyeRight = 0, eyeOther = 2;
    const std::vector<PhotoIndex::StoredPrint> stored = index.prints();
    double looking = 0;
    for (std::size_t q = 0; q < originals.size(); ++q) {
      const std::string path = dir / "export.jpg";
      test::writeFile(path, test::encoded(variant.make(originals[q]), "JPG", 60));
      const Clock::time_point asked = Clock::now();
      const QImage picture = Picture::load(path, ByEye::printSize);
      const std::optional<CompactPrint> print = ByEye::compact(picture);
      const std::optional<FeaturePrint> eye = FeaturePrint::of(picture);
      if (!print || !eye) {
        ++missed;
        continue;
      }
      std::vector<Match> matches = pictures.closest({*print}, drives, 48).front();
      const std::string& right = rights[q];
      std::string burst = right;
      burst.replace(burst.size() - 4, 4, "-burst");
      for (const PhotoIndex::StoredPrint& s : stored) {
        const int d = print->distance(CompactPrint{s.bits});
        const std::string& name = listing.files[s.file - 1].name;
        if (name == right) rightFarthest = std::max(rightFarthest, d);
        else if (!name.starts_with(burst)) otherNearest = std::min(otherNearest, d);
      }
      const auto rank = [&] {
        for (std::size_t k = 0; k < matches.size(); ++k)
          if (matches[k].name == right) return static_cast<int>(k);
        return 1000;
      };
      Counts& c = counts[q % 2];
      ++c.n;
      c.firstPrint += rank() == 0;
      c.fivePrint += rank() < 5;
      const auto distances = ByEye::orderByLooks(matches, *eye);
      looking += seconds(asked);
      for (const Match& m : matches) {
        if (!distances.count(m.id())) continue;
        const float d = distances.at(m.id());
        if (m.name == right) eyeRight = std::max(eyeRight, d);
        else if (!m.name.starts_with(burst)) eyeOther = std::min(eyeOther, d);
      }
      c.first += rank() == 0;
      c.five += rank() < 5;
    }
    std::printf("  %s (%.0f ms each), bits apart: the right raw at most %d, another scene's raw at least %d\n",
                variant.name, 1000 * looking / static_cast<double>(originals.size()), rightFarthest, otherNearest);
    for (int b = 0; b < 2; ++b) {
      const Counts& c = counts[b];
      const double n = std::max(1, c.n);
      std::printf("    %-24s first %5.1f %% / %5.1f %%, in the first five %5.1f %% / %5.1f %%\n",
                  b ? "with burst neighbours:" : "without:", 100 * c.firstPrint / n, 100 * c.first / n,
                  100 * c.fivePrint / n, 100 * c.five / n);
    }
    std::printf("    by eye: the right raw at most %.2f apart, another scene's raw at least %.2f\n", eyeRight,
                eyeOther);
    if (missed) std::printf("    %d exports gave no print\n", missed);
  }
  return 0;
}

// One comparison against a million stored prints, and their size.
void million() {
  test::TempDir dir;
  PhotoIndex index(dir / "index.db");
  Drive drive;
  drive.id = "many";
  drive.mount = dir / "none";
  index.saveDrive(drive);
  std::vector<PhotoIndex::Listing> listings;
  for (int folder = 0; folder < 1000; ++folder) {
    PhotoIndex::Listing l{std::to_string(folder), 1, {}, {}};
    for (int i = 0; i < 1000; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "DSC%07d", folder * 1000 + i);
      l.files.push_back({std::string(key) + ".ARW", key, Kind::raw, 25000000, 1700000000, 20240101});
    }
    listings.push_back(std::move(l));
  }
  index.save(listings, drive.id);
  Database db(dir / "index.db");
  const auto pages = [&] {
    return db.rows("PRAGMA page_count", {}, [](const Database::Row& r) { return r.int64(0); }).front() *
           db.rows("PRAGMA page_size", {}, [](const Database::Row& r) { return r.int64(0); }).front();
  };
  const std::int64_t before = pages();
  std::mt19937_64 random(7);
  std::vector<std::pair<std::int64_t, std::optional<PhotoIndex::PrintBits>>> prints;
  std::vector<std::int64_t> ids =
      db.rows("SELECT id FROM files", {}, [](const Database::Row& r) { return r.int64(0); });
  for (std::int64_t id : ids) prints.emplace_back(id, PhotoIndex::PrintBits{random(), random(), random(), random()});
  index.savePrints(prints);
  const std::int64_t after = pages();

  PictureFinder pictures(index);
  CompactPrint wanted{{random(), random(), random(), random()}};
  Clock::time_point start = Clock::now();
  const auto stored = index.prints();
  const double reading = seconds(start);
  start = Clock::now();
  int closest = CompactPrint::bits;
  for (const PhotoIndex::StoredPrint& s : stored) closest = std::min(closest, wanted.distance(CompactPrint{s.bits}));
  const double comparing = seconds(start);
  start = Clock::now();
  pictures.closest({wanted}, {drive}, 48);
  const double first = seconds(start);
  // Then with the prints in memory, as every look by picture after the first.
  std::vector<double> again;
  for (int i = 0; i < 20; ++i) {
    const CompactPrint other{{random(), random(), random(), random()}};
    start = Clock::now();
    pictures.closest({other}, {drive}, 48);
    again.push_back(seconds(start));
  }
  std::sort(again.begin(), again.end());
  std::printf("\nOne picture against %zu stored prints:\n", stored.size());
  std::printf("  reading them from the index in one pass: %6.0f ms\n", 1000 * reading);
  std::printf("  comparing them in memory:                %6.1f ms (closest %d bits)\n", 1000 * comparing, closest);
  std::printf("  PictureFinder::closest, the first:       %6.0f ms (reads the prints into memory)\n", 1000 * first);
  std::printf("  PictureFinder::closest after it:         %6.1f ms median, %.1f ms slowest of 20 (goal 20 ms)\n",
              1000 * again[again.size() / 2], 1000 * again.back());
  std::printf("  prints in the index: %.1f bytes per file (%.1f MB for the million)\n",
              static_cast<double>(after - before) / ids.size(), (after - before) / 1e6);
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int raws = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int queries = argc > 2 ? std::atoi(argv[2]) : 400;
  const int status = tolvane::run(raws, queries);
  tolvane::million();
  return status;
}
