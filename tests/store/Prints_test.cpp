/*
 * Checks that a print, four numbers kept for one file of the photo index, is stored, dropped and
 * read back together with the file's row. The tests save a drive and then its folder listings,
 * which create the rows; unprinted hands out rows that still need a print, savePrints stores them,
 * and prints, eachPrint and printsOf read them back. Where a test needs to look behind the index,
 * it opens a second connection to the same SQLite file, to count rows in plain SQL or to set
 * user_version so that the next open takes the file for an older one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "store/PhotoIndex.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// The query must give at least one row with a number in its first column, since at(0) throws on an
// empty result; a plain count(*) gives exactly one.
std::int64_t count(Database& db, const std::string& sql) {
  return db.rows(sql, {}, [](const Database::Row& r) { return r.int64(0); }).at(0);
}

// Every file gets the same fixed values except its name and size, so listing a folder again with
// the same arguments looks unchanged, while passing 200 for the default 100 looks like edited
// files.
PhotoIndex::Listing folder(const std::string& path, const std::vector<std::string>& names, std::int64_t size = 100) {
  PhotoIndex::Listing listing{path, 1000, {}, {}};
  for (const std::string& name : names) listing.files.push_back({name, name, Kind::raw, size, 500, 0});
  return listing;
}

Drive card(const std::string& id) {
  Drive d;
  d.id = id;
  d.name = id;
  d.mount = "/media/" + id;
  return d;
}

// Prints every file of the index.
void printAll(PhotoIndex& index, Database& db) {
  std::vector<std::pair<std::int64_t, std::optional<PhotoIndex::PrintBits>>> prints;
  // The file's id becomes the first number of its print, so no two files share the same bits.
  for (std::int64_t id : db.rows("SELECT id FROM files", {}, [](const Database::Row& r) { return r.int64(0); }))
    prints.emplace_back(id, PhotoIndex::PrintBits{static_cast<std::uint64_t>(id), ~0ULL, 1, 2});
  index.savePrints(prints);
}

// An index written before prints existed keeps everything it held and
// takes prints. (Its folders are marked to be listed again, as it was also
// listed before the raw extensions it holds now.)
TEST(Prints, AnOlderIndexTakesThemWithoutLosingAnything) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    // This connection closes at the end of the block, so the old tables are complete on disk
    // before PhotoIndex opens the path.
    Database old(path);
    old.run(
        "CREATE TABLE volumes (id TEXT PRIMARY KEY, name TEXT, mount TEXT, network INTEGER, startup INTEGER, "
        "skip INTEGER DEFAULT 0, scanned REAL, unread INTEGER DEFAULT 0, remote TEXT DEFAULT '')");
    old.run("CREATE TABLE dirs (id INTEGER PRIMARY KEY, vol TEXT, path TEXT, mtime REAL, UNIQUE(vol, path))");
    old.run(
        "CREATE TABLE files (id INTEGER PRIMARY KEY, dir INTEGER, name TEXT, key TEXT, kind INTEGER, "
        "size INTEGER, mtime INTEGER, day INTEGER, captured TEXT, subsec TEXT, model TEXT)");
    old.run(
        "INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES ('card','card','/media/card',0,0,99.5)");
    // The time is not zero here, so the check for mtime=0 below can only pass if opening the index
    // reset it.
    old.run("INSERT INTO dirs VALUES (7,'card','DCIM',1234.5)");
    old.run("INSERT INTO files VALUES (3,7,'DSCF0001.RAF','DSCF0001',1,100,500,0,'2024:01:02 03:04:05','12','X-T3')");
    // The number tells PhotoIndex which layout it finds; the tables above include none for prints.
    old.run("PRAGMA user_version=1");
  }
  PhotoIndex index(path);
  Database db(path);
  // Matching on id 7 as well shows that the folder row was kept and changed in place, not dropped
  // and made anew.
  EXPECT_EQ(count(db, "SELECT count(*) FROM dirs WHERE id=7 AND mtime=0"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM volumes WHERE scanned=99.5"), 1);
  // Both ends of the range are the file's own capture time, so finding it also shows that the
  // range includes its ends.
  const std::vector<FileRow> rows = index.byCaptured("2024:01:02 03:04:05", "2024:01:02 03:04:05");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].model, "X-T3");
  EXPECT_EQ(index.unprinted(7).size(), 1u);

  // SQLite integers are signed 64-bit numbers, so a value with all its bits set shows that the top
  // bit survives being stored and read back.
  index.savePrints({{3, PhotoIndex::PrintBits{1, 2, 3, ~0ULL}}});
  const auto prints = index.prints();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].file, 3);
  EXPECT_EQ(prints[0].bits, (PhotoIndex::PrintBits{1, 2, 3, ~0ULL}));
  EXPECT_TRUE(index.unprinted(7).empty());
  // Opening it again changes nothing.
  PhotoIndex again(path);
  EXPECT_EQ(again.prints().size(), 1u);
}

// Wherever a file's row goes, its print goes with it; a file that was read
// without a preview counts as printed but gives no print.
TEST(Prints, APrintGoesWithItsFileRow) {
  const struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so a change can work only
    // on the index and connection passed to it.
    void (*change)(PhotoIndex&, Database&);
    // How many of the five prints should remain. Drive one holds A1, A2 and B1, drive two C1 and
    // C2: losing A2 leaves 4, removing folder a leaves 3, and forgetting drive one leaves 2.
    std::int64_t left;
  } cases[] = {
      {"nothing changed",
       [](PhotoIndex& index, Database&) {
         index.save({folder("a", {"A1", "A2"})}, "one");
       },
       5},
      {"a file changed size",
       [](PhotoIndex& index, Database&) {
         // The first listing resizes A1 and leaves A2 out, the second brings A2 back at the new
         // size. Neither old print may survive, so 5 - 2 = 3 are left.
         index.save({folder("a", {"A1"}, 200), folder("a", {"A1", "A2"}, 200)}, "one");
       },
       3},
      {"a file left its folder", [](PhotoIndex& index, Database&) { index.save({folder("a", {"A1"})}, "one"); }, 4},
      {"a folder removed", [](PhotoIndex& index, Database&) { index.removeDirs({index.dirs("one").at("a").id}); }, 3},
      {"a drive forgotten", [](PhotoIndex& index, Database&) { index.forget("one"); }, 2},
  };
  for (const auto& c : cases) {
    // Each case starts from a new folder and index, so what one change removes cannot affect the
    // next count.
    test::TempDir dir;
    PhotoIndex index(dir / "index.db");
    Database db(dir / "index.db");
    index.saveDrive(card("one"));
    index.saveDrive(card("two"));
    index.save({folder("a", {"A1", "A2"}), folder("b", {"B1"})}, "one");
    index.save({folder("c", {"C1", "C2"})}, "two");
    printAll(index, db);
    // A wrong starting count would make the expected remainder meaningless, so this ends the whole
    // test, later cases included.
    ASSERT_EQ(count(db, "SELECT count(*) FROM prints"), 5) << c.what;
    c.change(index, db);
    EXPECT_EQ(count(db, "SELECT count(*) FROM prints"), c.left) << c.what;
    // The count alone could be right with the wrong prints gone; this finds prints whose file row
    // no longer exists.
    EXPECT_EQ(count(db, "SELECT count(*) FROM prints WHERE file NOT IN (SELECT id FROM files)"), 0) << c.what;
  }
}

// An index from before thumbnails' black bands were left out of prints
// gives up every print but a NEF's and a DNG's, and those made without a
// picture: the printing pass makes them again. The others, the files and a
// read-only open are untouched.
TEST(Prints, AnIndexFromBeforeBandsWereLeftOutGivesUpThePrintsThatHadThem) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  // The lower-case extension and the NRW file are expected to be kept just like the plain NEF and
  // DNG.
  const std::vector<std::string> kept{"DSC_0001.NEF", "dsc_0002.nef", "DSCN0003.NRW", "L1000004.DNG"};
  // NEF_0012.ORF has NEF in its stem only, so it shows that the extension decides. It is also the
  // one file saved below without a picture.
  const std::vector<std::string> gone{"IMG_0005.CR2", "_DSC0006.ARW", "DSCF0007.RAF", "IMG_0008.CR3",
                                      "IMG_0009.JPG", "IMG_0010.HEIC", "P1000011.RW2", "NEF_0012.ORF"};
  std::vector<std::string> names = kept;
  names.insert(names.end(), gone.begin(), gone.end());
  std::int64_t a = 0;
  {
    PhotoIndex index(path);
    Database db(path);
    index.saveDrive(card("one"));
    index.save({folder("a", names)}, "one");
    a = index.dirs("one").at("a").id;
    std::vector<std::pair<std::int64_t, std::optional<PhotoIndex::PrintBits>>> prints;
    // Nothing is printed yet, so this returns all twelve files. The id goes into the first number
    // so that the end of the test can tell whether kept prints still belong to their files.
    for (const FileRow& row : index.unprinted(a))
      prints.emplace_back(row.id, row.name == "NEF_0012.ORF"
                                      ? std::nullopt
                                      : std::optional{PhotoIndex::PrintBits{static_cast<std::uint64_t>(row.id), 1, 2, 3}});
    // Eleven files get numbers and one is stored empty, hence the names.size() - 1 prints expected
    // from the read-only open below.
    index.savePrints(prints);
    // Set last, after the rows are written, so that the next writable open treats this finished
    // index as an old one.
    db.run("PRAGMA user_version=5");
  }
  { PhotoIndex readOnly(path, true); EXPECT_EQ(readOnly.prints().size(), names.size() - 1); }

  // This is the first writable open since the number was set back, and so the one that gives
  // prints up.
  PhotoIndex index(path);
  std::vector<std::string> printed, unprinted;
  // Stored prints carry only file ids, so the ids are gathered first and then looked up as rows to
  // get the names.
  for (const FileRow& row : index.byIds([&] {
         std::vector<std::int64_t> ids;
         for (const PhotoIndex::StoredPrint& p : index.prints()) ids.push_back(p.file);
         return ids;
       }()))
    printed.push_back(row.name);
  for (const FileRow& row : index.unprinted(a)) unprinted.push_back(row.name);
  // Both sides are sorted the same way, so the test does not depend on the order in which the
  // index returns rows.
  std::sort(printed.begin(), printed.end());
  std::sort(unprinted.begin(), unprinted.end());
  std::vector<std::string> wantKept = kept, wantGone = gone;
  std::sort(wantKept.begin(), wantKept.end());
  std::sort(wantGone.begin(), wantGone.end());
  EXPECT_EQ(printed, wantKept);
  EXPECT_EQ(unprinted, wantGone);
  for (const PhotoIndex::StoredPrint& p : index.prints())
    EXPECT_EQ(p.bits, (PhotoIndex::PrintBits{static_cast<std::uint64_t>(p.file), 1, 2, 3}));
  Database db(path);
  EXPECT_EQ(count(db, "SELECT count(*) FROM files"), static_cast<std::int64_t>(names.size()));
  // Made again, they stay: a later open gives up nothing.
  index.savePrints({{index.unprinted(a).front().id, PhotoIndex::PrintBits{7, 7, 7, 7}}});
  // The print just added belongs to a file whose kind was given up before. It would vanish if this
  // open repeated the step; 4 + 1 = 5 prints show that it does not.
  PhotoIndex again(path);
  EXPECT_EQ(again.prints().size(), kept.size() + 1);
}

TEST(Prints, AFileReadWithoutAPreviewIsNotReadAgainAndGivesNoPrint) {
  test::TempDir dir;
  PhotoIndex index(dir / "index.db");
  index.saveDrive(card("one"));
  index.save({folder("a", {"A1", "A2"})}, "one");
  const std::int64_t a = index.dirs("one").at("a").id;
  const std::vector<FileRow> rows = index.unprinted(a);
  ASSERT_EQ(rows.size(), 2u);
  // The folder appears once with the number of its files still waiting, and must drop out of the
  // list when that number reaches zero.
  ASSERT_EQ(index.unprintedFolders("one").size(), 1u);
  EXPECT_EQ(index.unprintedFolders("one")[0].count, 2);
  // One file is saved as read without a picture and one with a print. No file has the id 12345,
  // and its entry must change none of the results below.
  index.savePrints(
      {{rows[0].id, std::nullopt}, {rows[1].id, PhotoIndex::PrintBits{9, 9, 9, 9}}, {12345, std::nullopt}});
  EXPECT_TRUE(index.unprinted(a).empty());
  EXPECT_TRUE(index.unprintedFolders("one").empty());
  ASSERT_EQ(index.prints().size(), 1u);
  EXPECT_EQ(index.prints()[0].file, rows[1].id);
}

// Gathers whatever eachPrint passes, in one batch or several, into one map by file id; if a file
// came twice, the later bits would win.
std::map<std::int64_t, PhotoIndex::PrintBits> inMemory(PhotoIndex& index) {
  std::map<std::int64_t, PhotoIndex::PrintBits> out;
  index.eachPrint([&](const std::vector<PhotoIndex::StoredPrint>& stored) {
    for (const PhotoIndex::StoredPrint& s : stored) out[s.file] = s.bits;
  });
  return out;
}

// The prints in memory are read once, take what this index stores after
// that, and are read again once another program stores prints; what they
// still hold of files gone is told apart by printsOf.
TEST(Prints, TheArrayInMemoryFollowsWhatIsStored) {
  test::TempDir dir;
  PhotoIndex index(dir / "index.db");
  index.saveDrive(card("one"));
  index.save({folder("a", {"A1", "A2", "A3"})}, "one");
  const std::vector<FileRow> rows = index.unprinted(index.dirs("one").at("a").id);
  index.savePrints({{rows[0].id, PhotoIndex::PrintBits{1, 1, 1, 1}}});
  EXPECT_EQ(inMemory(index), (std::map<std::int64_t, PhotoIndex::PrintBits>{{rows[0].id, {1, 1, 1, 1}}}));

  // Only the first entry adds a print to the array. The empty one marks its file as read, so the
  // size goes from 1 to 2, not 3.
  index.savePrints({{rows[1].id, PhotoIndex::PrintBits{2, 2, 2, 2}}, {rows[2].id, std::nullopt}});
  EXPECT_EQ(inMemory(index).size(), 2u);
  EXPECT_EQ(inMemory(index).at(rows[1].id), (PhotoIndex::PrintBits{2, 2, 2, 2}));

  // Another program's print.
  {
    // A second PhotoIndex on the same file stands in for the other program: the first object is
    // not told of this write and has to notice it by itself.
    PhotoIndex other(dir / "index.db");
    other.savePrints({{rows[2].id, PhotoIndex::PrintBits{3, 3, 3, 3}}});
  }
  EXPECT_EQ(inMemory(index).at(rows[2].id), (PhotoIndex::PrintBits{3, 3, 3, 3}));

  // A file gone: the index no longer has its print, wherever the array stands.
  index.save({folder("a", {"A2", "A3"})}, "one");
  std::vector<std::int64_t> ids;
  // All three ids are asked for, the removed file's included, so the result shows that printsOf
  // leaves that one out.
  for (const PhotoIndex::StoredPrint& s : index.printsOf({rows[0].id, rows[1].id, rows[2].id})) ids.push_back(s.file);
  // The expected list is compared in ascending order, which relies on rows[1] having a lower id
  // than rows[2].
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{rows[1].id, rows[2].id}));
}

}  // namespace
}  // namespace tolvane
