// Plans and makes realistic photo trees: dated folders in the forms people
// and programs use, camera file names, raws of several makes, phone HEICs,
// camera and exported JPEGs, sidecars and other files, and the hidden and
// skipped folders and library packages a photographer's drive holds.
#include "tools/PhotoTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "base/FrameKey.h"
#include "base/Path.h"
#include "base/Unicode.h"
#include "samples/PhotoBytes.h"

namespace tolvane::tools {

namespace {

// How one camera names and sizes its files.
struct Camera {
  const char* make;
  const char* model;
  const char* prefix;           // in front of the counter in the file name
  // The key drops the separators of the file name: "IMG_0042" has the key "IMG0042".
  const char* letters;          // the letters of the frame-number key
  int digits;                   // width of the counter
  const char* raw;              // the raw extension it writes; null for a phone, which writes HEICs
  std::int64_t rawMin, rawMax;  // raw size in bytes
  int jpegPercent;              // frames that also get a camera JPEG
};

// A decimal million, not 1,048,576, in line with the 1,000,000 bytes that bound a small JPEG.
constexpr std::int64_t MB = 1'000'000;

// The order counts: extras() takes its cameras from the first, third and last entries, and
// Planner's counters run parallel to this table. A new camera belongs before the last one and
// after the third.
const Camera cameras[] = {
    {"FUJIFILM", "X-T3", "DSCF", "DSCF", 4, "RAF", 28 * MB, 55 * MB, 40},
    {"Canon", "Canon EOS R5", "IMG_", "IMG", 4, "CR3", 25 * MB, 45 * MB, 20},
    {"Canon", "Canon EOS 5D Mark III", "_MG_", "MG", 4, "CR2", 22 * MB, 32 * MB, 10},
    {"NIKON CORPORATION", "NIKON Z 6", "DSC_", "DSC", 4, "NEF", 22 * MB, 30 * MB, 15},
    {"SONY", "ILCE-7M3", "_DSC", "DSC", 4, "ARW", 24 * MB, 48 * MB, 10},
    {"SONY", "ILCE-7RM4", "DSC", "DSC", 5, "ARW", 60 * MB, 62 * MB, 5},
    {"Panasonic", "DC-G9", "P", "P", 7, "RW2", 18 * MB, 25 * MB, 30},
    {"OLYMPUS CORPORATION", "E-M1MarkII", "P", "P", 7, "ORF", 15 * MB, 20 * MB, 30},
    {"RICOH IMAGING COMPANY, LTD.", "RICOH GR III", "R", "R", 7, "DNG", 20 * MB, 30 * MB, 30},
    {"PENTAX", "PENTAX K-1", "IMGP", "IMGP", 4, "PEF", 35 * MB, 45 * MB, 0},
    {"LEICA CAMERA AG", "LEICA Q2", "L", "L", 7, "DNG", 45 * MB, 90 * MB, 10},
    {"Apple", "iPhone 13 Pro", "IMG_", "IMG", 4, nullptr, 25 * MB, 75 * MB, 0},
};

// Names of events, some not ASCII, one not even UTF-8 (a folder copied from
// an old Windows machine in Latin-1).
const char* const events[] = {"Holiday",      "Iceland", "Wedding Anna & Tom", "Birthday", "Street",      "Hike",
                              "Concert",      "Family",  "Portraits",          "Zoo",      "Café Lisboa", "Åre",
                              "Gr\xF6na Lund"};

// Put between the stem and ".jpg", as in "DSCF0042-41.jpg".
const char* const exportSuffixes[] = {"-41", " copy", "_edit", "-Edit", "-HDR", "-2", "-Pano"};

// Days since 1970-01-01 of a civil date, and back.
std::int64_t daysFrom(int y, unsigned m, unsigned d) {
  // Counts from the epoch, so 1970-01-02 gives 1; multiplied by 86400 it is midnight UTC in
  // seconds.
  return std::chrono::sys_days(std::chrono::year{y} / m / d).time_since_epoch().count();
}

struct Civil {
  int y, m, d;
};

Civil civil(std::int64_t days) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

// Fills with zeros on the left, so 42 at width 4 gives "0042"; a longer number comes back whole,
// not cut.
std::string pad(std::int64_t n, int width) {
  std::string s = std::to_string(n);
  return s.size() < static_cast<std::size_t>(width) ? std::string(width - s.size(), '0') + s : s;
}

// The root is the empty path, and a name in it must not get a leading slash.
std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Builds one plan; every random choice comes from the seed.
class Planner {
 public:
  // The shape is held by reference and must outlive the planner, as it does in planPhotoTree,
  // where both last for one expression.
  explicit Planner(const TreeShape& shape) : shape(shape), rng(shape.seed) {
    report.folders.push_back({"", true});
    // With the root known from the start, the climb through missing parents in folder() has an
    // end.
    known[""] = true;
    // Seven-digit counters start between 1000000 and 1004999, the others between 1 and 9000.
    // nextCounter() adds one before use, so the start value itself is not the first name.
    for (const Camera& c : cameras) counters.push_back(c.digits == 7 ? 1000000 + pick(5000) : 1 + pick(9000));
  }

  // Walks forward through the days, giving each dated folder its share of pictures and other
  // files, then adds the extras. It moves the report out at the end, so a planner is good for one
  // run.
  TreeReport run() {
    const int folders = std::max(shape.folders, 1);
    std::int64_t date = daysFrom(2003, 1, 1) + pick(60);
    int round = 1;
    for (int i = 0; i < folders;) {
      date += 1 + pick(2);
      // After 2024 the calendar starts over in 2003. The round then goes into the folder names, so
      // a day met again does not land in the folder of the first time.
      if (civil(date).y > 2024) {
        date = daysFrom(2003, 1, 1) + pick(60);
        ++round;
      }
      // A quarter of the days take two folders: the raws and the exports apart.
      const int span = folders - i >= 2 && chance(25) ? 2 : 1;
      // A day with two folders gets the shares of both its places, which keeps the totals equal to
      // what the shape asks for.
      int photos = 0, others = 0;
      for (int k = i; k < i + span; ++k) {
        photos += share(shape.photos, folders, k);
        others += share(shape.others, folders, k);
      }
      datedFolder(date, round, span, photos, others);
      i += span;
    }
    if (shape.extras) extras();
    return std::move(report);
  }

 private:
  // Spreads the remainder over the first parts: 500 files in 40 folders give 13 to each of the
  // first 20 and 12 to the rest, 500 again in sum.
  static int share(int total, int parts, int i) { return total / parts + (i < total % parts ? 1 : 0); }

  // Gives 0 to n - 1, or 0 without a draw when n is not positive. The numbers come straight from
  // the engine, whose sequence the C++ standard fixes, and not from a distribution, whose results
  // may differ between libraries. Adding, dropping or moving a draw changes everything planned
  // after it for the same seed.
  std::int64_t pick(std::int64_t n) { return n <= 0 ? 0 : static_cast<std::int64_t>(rng() % n); }
  // Both ends are included: between(7, 10) can give 7, 8, 9 or 10.
  std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + pick(hi - lo + 1); }
  bool chance(int percent) { return pick(100) < percent; }

  // Registers a folder and any missing parents, which take the same flag.
  void folder(const std::string& rel, bool indexed) {
    // A folder keeps the flag it was first given, so an entered package must be registered before
    // the folders inside it that a read skips.
    if (known.count(rel)) return;
    // Parents go into the report first, which makePhotoTree relies on: it makes the folders in
    // this order, one level at a time.
    folder(Path::parent(rel), indexed);
    known[rel] = indexed;
    report.folders.push_back({rel, indexed});
  }

  // The reference points into report.files and holds only until the next file is added, which may
  // move the vector's storage.
  MadeFile& file(const std::string& rel, Made what, std::int64_t size, std::int64_t mtime) {
    MadeFile f;
    f.rel = rel;
    f.what = what;
    f.size = size;
    f.mtime = mtime;
    report.files.push_back(std::move(f));
    return report.files.back();
  }

  // A picture a read stores when its folder is entered.
  MadeFile& picture(const std::string& rel, Made what, Kind kind, std::int64_t size, std::int64_t taken,
                    const Camera& camera, const std::string& key, std::int64_t day, bool stored) {
    MadeFile& f = file(rel, what, size, taken);
    f.captured = PhotoBytes::captureText(taken);
    f.make = camera.make;
    f.model = camera.model;
    f.kind = kind;
    // Both must hold: the picture is of a sort a read keeps, and its folder is entered. The folder
    // has to be registered beforehand, as at() throws for an unknown one.
    f.indexed = stored && known.at(Path::parent(rel));
    // For a picture that is not stored, key and day keep their defaults, so a test compares them
    // for stored files alone.
    if (f.indexed) {
      f.key = key;
      f.day = day;
    }
    return f;
  }

  std::string nextCounter(std::size_t c) {
    const Camera& camera = cameras[c];
    std::int64_t& n = counters[c];
    const std::int64_t top = camera.digits == 7 ? 9999999 : camera.digits == 5 ? 99999 : 9999;
    // Rolls over as a camera does: after 9999 comes "0001", after 99999 "00001", and after 9999999
    // comes "1000001", so seven-digit counters keep their width without padding.
    n = n >= top ? (camera.digits == 7 ? 1000001 : 1) : n + 1;
    return pad(n, camera.digits);
  }

  // One day's pictures in one of the usual forms of dated folder, with the
  // day a read should find in its path (0 for forms that carry none). With a
  // span of two, the exported JPEGs go into a folder of their own: Export
  // inside the day's folder, or the day's folder when the raws are in RAW.
  void datedFolder(std::int64_t date, int round, int span, int photos, int others) {
    const Civil c = civil(date);
    const std::string y = pad(c.y, 4), m = pad(c.m, 2), d = pad(c.d, 2);
    const std::string event = events[pick(std::size(events))];
    // The day as one number, year first: 1 June 2019 becomes 20190601.
    const std::int64_t day = c.y * 10000 + c.m * 100 + c.d;
    std::string rel;
    // Starts as the full date; the two forms that split the date over folders or leave the year
    // out of the last name set it to 0 below.
    std::int64_t folderDay = day;
    switch (pick(7)) {
      case 0:
        rel = y + "/" + y + "-" + m + "-" + d;
        break;
      case 1:
        rel = y + "/" + y + "-" + m + "-" + d + " " + event;
        break;
      case 2:
        rel = y + "/" + y + m + d;
        break;
      case 3:
        rel = y + "/" + y + "_" + m + "_" + d;
        break;
      case 4:
        rel = y + "/" + d + "." + m + "." + y + " " + event;
        break;
      case 5:
        rel = y + "/" + m + "/" + d, folderDay = 0;
        break;
      default:
        rel = y + "/" + event + " " + m + "-" + d, folderDay = 0;
        break;
    }
    // Lands on the day's own folder, before RAW or Export is added: "2019/2019-06-01 (2)/RAW".
    if (round > 1) rel += " (" + std::to_string(round) + ")";
    std::string exports = rel;
    if (span == 2 && chance(50)) rel = join(rel, "RAW");
    else if (span == 2) exports = join(rel, "Export");
    // When the raws are in RAW this registers the day's folder too, as its parent. With one folder
    // for the day, the second call finds it known and does nothing.
    folder(rel, true);
    folder(exports, true);

    const std::size_t cam = pick(std::size(cameras));
    const Camera& camera = cameras[cam];
    const bool renamed = chance(20);  // an importer put the date in front of every name
    const bool lowered = chance(10);  // names in lower case
    // Gives names like "20190601_DSCF0042". Such a name carries its day even where the folder's
    // path gives none, which nameDay takes into account below.
    const std::string datePrefix = renamed ? y + m + d + "_" : "";
    // Applied to the stem and the camera's own extensions; the key is built apart from it and
    // keeps its capitals.
    auto named = [&](const std::string& name) { return lowered ? Unicode::lower(name) : name; };

    std::int64_t taken = date * 86400 + between(7, 10) * 3600;
    // The longest gap between two shots. With 50 photos it is 600 seconds, so the day spans at
    // most 30000 seconds, or 8 hours 20 minutes; from a start at 10:00 at the latest it ends by
    // 18:20, on the same date.
    const std::int64_t spacing = std::max<std::int64_t>(1, 30000 / std::max(photos, 1));
    std::set<std::string> names;
    std::vector<std::string> stems;
    int made = 0, madeOthers = 0;
    // Remembers the name as taken in the folder of the raws and returns its path. Exports in a
    // folder of their own bypass it, as they can't clash there.
    auto add = [&](const std::string& name) {
      names.insert(name);
      return join(rel, name);
    };

    // One pass is one shot: a raw or HEIC, then perhaps a camera JPEG and an export. Each of the
    // two extra files checks the count again, so the day ends on exactly its number of photos.
    while (made < photos) {
      taken += between(1, spacing);
      const std::string counter = nextCounter(cam);
      const std::string stem = named(datePrefix + camera.prefix + counter);
      const std::string key = camera.letters + counter;
      const std::int64_t nameDay = renamed ? day : folderDay;
      // True for keys like "IMG0042" (7) and "DSCF0042" (8). The "MG" letters with four digits
      // make 6, so that camera's JPEGs are planned as not stored while its raws are.
      const bool bareName = key.size() == 7 || key.size() == 8;
      stems.push_back(stem);

      std::string rawName;
      // A phone writes a HEIC in 95 of 100 shots and a DNG in the rest; rawName stays empty for
      // the HEICs.
      if (!camera.raw && !chance(5)) {
        picture(add(stem + named(".HEIC")), Made::heic, Kind::heic, between(1'200'000, 4'500'000), taken, camera, key,
                nameDay, true);
      } else {
        rawName = stem + named(std::string(".") + (camera.raw ? camera.raw : "DNG"));
        picture(add(rawName), Made::raw, Kind::raw, between(camera.rawMin, camera.rawMax), taken, camera, key, nameDay,
                true);
      }
      ++made;

      // The JPEG shares stem, time and key with its raw, so the two form a pair.
      if (made < photos && chance(camera.jpegPercent)) {
        // Three in a hundred fall below 1,000,000 bytes and are planned as not stored, whatever
        // their name.
        const bool small = chance(3);
        picture(add(stem + named(".JPG")), small ? Made::smallJpeg : Made::cameraJpeg, Kind::jpeg,
                small ? between(200'000, 950'000) : between(4 * MB, 14 * MB), taken, camera, key, nameDay,
                bareName && !small);
        ++made;
      }
      // Exports are likelier on days that have a folder set apart for them.
      if (made < photos && chance(span == 2 ? 20 : 8)) {
        const std::string name = stem + exportSuffixes[pick(std::size(exportSuffixes))] + ".jpg";
        // The last argument is false: an export is a picture a read should not store, even in a
        // folder it enters.
        MadeFile& f = picture(exports == rel ? add(name) : join(exports, name), Made::exportedJpeg, Kind::jpeg,
                              between(300'000, 9 * MB), taken + between(1, 60) * 86400, camera, key, nameDay, false);
        f.original = rawName.empty() ? stem + ".HEIC" : rawName;
        ++made;
      }
      if (madeOthers < others && chance(camera.raw ? 25 : 20)) {
        const std::string name = camera.raw ? stem + ".xmp" : stem + ".AAE";
        // A sidecar is dated 1 to 30 days after the shot, as if the picture had been edited later.
        file(add(name), Made::sidecar, camera.raw ? between(6'000, 30'000) : between(900, 2'000),
             taken + between(1, 30) * 86400);
        ++madeOthers;
      }
    }

    // Other files until the folder has its share.
    for (int n = 1; madeOthers < others; ++n) {
      // A day without photos has no stems to borrow, so its files are named after "clip".
      const std::string stem = stems.empty() ? "clip" : stems[pick(stems.size())];
      std::string name;
      std::int64_t size = 0;
      switch (pick(8)) {
        case 0:
          name = stem + ".MOV", size = between(40 * MB, 900 * MB);
          break;
        case 1:
          name = ".DS_Store", size = between(6'000, 20'000);
          break;
        case 2:
          name = "._" + stem + ".RAF", size = 4096;
          break;
        case 3:
          name = "Thumbs.db", size = between(20'000, 200'000);
          break;
        case 4:
          name = "notes " + std::to_string(n) + ".txt", size = between(100, 5'000);
          break;
        case 5:
          name = "panorama " + std::to_string(n) + ".psd", size = between(80 * MB, 400 * MB);
          break;
        case 6:
          name = stem + ".tif", size = between(50 * MB, 150 * MB);
          break;
        default:
          name = "print " + std::to_string(n) + ".pdf", size = between(200'000, 5 * MB);
          break;
      }
      // Fixed names such as ".DS_Store" can come up twice in a folder. The first keeps its name; a
      // second one, drawn at n = 5, becomes "other 5.dat".
      if (names.count(name)) name = "other " + std::to_string(n) + ".dat";
      if (names.count(name)) continue;
      file(add(name), Made::other, size, taken + between(1, 90) * 86400);
      ++madeOthers;
    }
  }

  // The places where pictures lie that a read must not store, and the few
  // odd places where it must.
  void extras() {
    const Camera& fuji = cameras[0];
    const Camera& canon = cameras[2];
    const Camera& phone = cameras[std::size(cameras) - 1];
    const std::int64_t taken = daysFrom(2019, 6, 1) * 86400 + 12 * 3600;
    // The folder registered last by the dated days; the @eaDir entries go inside it, so skipping
    // is also tried deep in the tree and not just at the root.
    const std::string first = report.folders.size() > 1 ? report.folders.back().rel : std::string();
    struct Extra {
      std::string folder;
      bool entered;
      std::string name;
      Made what;
      Kind kind;
      const Camera* camera;
      std::string key;
      std::int64_t day;
    };
    // Order matters: a package or folder that a read enters comes before the places inside it that
    // a read skips, since the first flag given to a folder stays. "DSCF9001.RAF" under @eaDir is a
    // folder although it is named like a raw. The entry under Masters expects the day 20120506,
    // which its path spells out.
    std::vector<Extra> list{
        {join(first, "@eaDir"), false, "DSCF9010.RAF", Made::raw, Kind::raw, &fuji, "DSCF9010", 0},
        {join(first, "@eaDir/DSCF9001.RAF"), false, "SYNOPHOTO_THUMB_XL.jpg", Made::other, Kind::jpeg, nullptr, "", 0},
        {"#recycle/2019-06-01", false, "DSCF9002.RAF", Made::raw, Kind::raw, &fuji, "DSCF9002", 0},
        {".Trash", false, "DSCF9003.RAF", Made::raw, Kind::raw, &fuji, "DSCF9003", 0},
        {"$RECYCLE.BIN", false, "DSCF9004.RAF", Made::raw, Kind::raw, &fuji, "DSCF9004", 0},
        {"$recycle.bin", true, "DSCF9005.RAF", Made::raw, Kind::raw, &fuji, "DSCF9005", 0},
        {"node_modules/sample", false, "DSCF9006.RAF", Made::raw, Kind::raw, &fuji, "DSCF9006", 0},
        {"Lightroom", true, "Catalog.lrcat", Made::other, Kind::raw, nullptr, "", 0},
        {"Lightroom/Catalog Previews.lrdata/0", false, "DSCF9007.JPG", Made::cameraJpeg, Kind::jpeg, &fuji, "DSCF9007",
         0},
        {"Backup.SPARSEBUNDLE/bands", false, "0", Made::other, Kind::raw, nullptr, "", 0},
        {"Photos Library.photoslibrary", true, "Photos.plist", Made::other, Kind::raw, nullptr, "", 0},
        {"Photos Library.photoslibrary/originals/0", true, "IMG_9001.HEIC", Made::heic, Kind::heic, &phone, "IMG9001",
         0},
        {"Photos Library.photoslibrary/originals/A", true, "IMG_9002.DNG", Made::raw, Kind::raw, &phone, "IMG9002", 0},
        {"Photos Library.photoslibrary/resources/renders/0", false, "IMG_9003.HEIC", Made::heic, Kind::heic, &phone,
         "IMG9003", 0},
        {"Photos Library.photoslibrary/database", false, "Photos.sqlite", Made::other, Kind::raw, nullptr, "", 0},
        {"Old Library.aplibrary", true, "Info.plist", Made::other, Kind::raw, nullptr, "", 0},
        {"Old Library.aplibrary/Masters/2012/05/06/20120506-101010", true, "_MG_9004.CR2", Made::raw, Kind::raw, &canon,
         "MG9004", 20120506},
        {"Old Library.aplibrary/Previews/2012", false, "IMG_9005.JPG", Made::cameraJpeg, Kind::jpeg, &canon, "IMG9005",
         0},
        {"Pictures/Library", true, "DSCF9008.RAF", Made::raw, Kind::raw, &fuji, "DSCF9008", 0},
    };
    // Only a home folder gets a skipped Library at its root; "Pictures/Library" above is entered
    // with or without this.
    if (shape.home) {
      list.push_back({"Library/Caches/Photos", false, "DSCF9009.RAF", Made::raw, Kind::raw, &fuji, "DSCF9009", 0});
      list.push_back({"Library/Preferences", false, "com.example.plist", Made::other, Kind::raw, nullptr, "", 0});
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Extra& e = list[i];
      folder(e.folder, e.entered);
      const std::string rel = join(e.folder, e.name);
      // One second apart in list order, so no two extras share a time.
      const std::int64_t when = taken + static_cast<std::int64_t>(i);
      // A null camera marks an entry that is no picture; its kind is then just a filler and is not
      // used.
      if (!e.camera) {
        file(rel, e.what, between(1'000, 900'000), when);
      } else {
        const std::int64_t size = e.kind == Kind::raw ? 30 * MB : e.kind == Kind::heic ? 2 * MB : 3 * MB;
        // Passing true leaves the decision to the folder: the picture counts as stored exactly
        // when its folder is entered.
        picture(rel, e.what, e.kind, size, when, *e.camera, e.key, e.day, true);
      }
    }
  }

  const TreeShape& shape;
  std::mt19937_64 rng;
  TreeReport report;
  std::map<std::string, bool> known;   // folder -> entered by a read
  std::vector<std::int64_t> counters;  // per camera
};

// Reads errno for the message, so it has to be called before anything else can change it.
void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void setTime(const std::string& path, std::int64_t seconds) {
  // Access time first, then modification time; both get the same whole second.
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) fail("can't set the time of", path);
}

}  // namespace

int TreeReport::count(Made what) const {
  return static_cast<int>(std::count_if(files.begin(), files.end(), [&](const MadeFile& f) { return f.what == what; }));
}

std::vector<MadeFile> TreeReport::indexed() const {
  std::vector<MadeFile> out;
  std::copy_if(files.begin(), files.end(), std::back_inserter(out), [](const MadeFile& f) { return f.indexed; });
  return out;
}

void sparse(int fd, const MadeFile& file) {
  // Growing an empty file this way writes no data: the length is right and the contents read as
  // zeros.
  if (ftruncate(fd, file.size) != 0) throw std::runtime_error("can't size " + file.rel + ": " + std::strerror(errno));
}

TreeReport planPhotoTree(const TreeShape& shape) { return Planner(shape).run(); }

// Writes the header at the start and stretches the file to its size afterwards. For anything but a
// raw, bytes stays empty, so nothing is written and the file comes out as sparse() makes it. A
// size smaller than the header would cut the header off.
void withHeaders(int fd, const MadeFile& file) {
  namespace pb = PhotoBytes;
  std::string bytes;
  if (file.what == Made::raw) {
    const pb::Facts facts{file.make, file.model, "", "", file.captured, ""};
    const std::string ext = FrameKey::split(Path::last(file.rel)).ext;
    // The container follows the extension: a RAF wraps a camera JPEG, a CR3 is ISO media, and NEF,
    // ARW, DNG and the others share the TIFF structure.
    bytes = ext == "raf" ? pb::raf(pb::cameraJpeg(facts)) : ext == "cr3" ? pb::isoMedia(facts) : pb::tiff(facts);
  }
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ftruncate(fd, file.size) != 0)
    throw std::runtime_error("can't write " + file.rel);
}

TreeReport makePhotoTree(const std::string& root, const TreeShape& shape, const ContentWriter& write) {
  TreeReport report = planPhotoTree(shape);
  // Making a file changes its folder's own time, so folder times are gathered here and set once
  // all files exist. A folder with no file below it stays at 0 and is set to 60 seconds after the
  // epoch.
  std::map<std::string, std::int64_t> newest;  // folder -> newest time below it

  auto at = [&](const std::string& rel) { return rel.empty() ? root : root + "/" + rel; };
  std::error_code error;
  // The error is not looked at here: the root is also the first of report.folders, so a missing
  // parent makes its mkdir fail below.
  std::filesystem::create_directories(root, error);
  for (const MadeFolder& f : report.folders) {
    const std::string path = at(f.rel);
    // The root exists by now, and so may folders from an earlier run; an existing one is accepted.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) fail("can't make", path);
  }
  for (const MadeFile& f : report.files) {
    const std::string path = root + "/" + f.rel;
    // O_TRUNC empties a file left from an earlier run, since a ContentWriter expects to start with
    // an empty one.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("can't make", path);
    try {
      // The parameter, which hides the system call of the same name used in withHeaders.
      write(fd, f);
    } catch (...) {
      close(fd);
      throw;
    }
    const struct timespec times[2] = {{f.mtime, 0}, {f.mtime, 0}};
    // Set after the contents, as writing would move the time to now. The result is kept so the
    // descriptor is closed even when this fails.
    const bool timed = futimens(fd, times) == 0;
    if (close(fd) != 0 || !timed) fail("can't finish", path);
    // Climbs from the file's folder to the root: "2019/2019-06-01/a.RAF" updates
    // "2019/2019-06-01", "2019" and "". The check for the end comes after the update, so the root
    // gets its time too.
    for (std::string dir = Path::parent(f.rel);; dir = Path::parent(dir)) {
      std::int64_t& t = newest[dir];
      t = std::max(t, f.mtime);
      if (dir.empty()) break;
    }
  }
  // A folder last changed a minute after the newest file below it: well in
  // the past, so a read does not take it for one still changing.
  for (const MadeFolder& f : report.folders) setTime(at(f.rel), newest[f.rel] + 60);
  return report;
}

}  // namespace tolvane::tools
