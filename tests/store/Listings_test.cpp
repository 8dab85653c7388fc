/*
 * Tests how a photo index stores folder listings and answers lookups from them, checking both the
 * rows kept and the answers given. Most tests save a batch of listings for a drive, perhaps store
 * capture data against the row ids that a lookup returned, save again, and compare ids, counts and
 * names. A second connection to the same database file counts rows, plants rows another program
 * might have left, adds triggers that make a statement fail, or changes tables without telling the
 * index. The index therefore has to be constructed first, since it makes the tables the second
 * connection uses. Later tests cover rollback after a failure, folder ids used again, and searches
 * running during writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "store/PhotoIndex.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using Listing = PhotoIndex::Listing;
using File = PhotoIndex::Listing::File;

// The defaults are fixed values, so naming the same file in two listings describes an unchanged
// file. A test that wants a change passes another size or modification time.
File raw(std::string name, std::string key, std::int64_t size = 20'000'000, std::int64_t mtime = 1'700'000'000,
         std::int64_t day = 0, Kind kind = Kind::raw) {
  return File{std::move(name), std::move(key), kind, size, mtime, day};
}

// Sorted, so that an expected list doesn't depend on the order in which a lookup returns its rows.
std::vector<std::string> names(const std::vector<FileRow>& rows) {
  std::vector<std::string> out;
  for (const FileRow& r : rows) out.push_back(r.name);
  std::sort(out.begin(), out.end());
  return out;
}

// An empty time stands for a file that was read and had none, which the index keeps apart from a
// file never read (no value at all).
Shot captured(std::string when, std::string subsec = "", std::string model = "") {
  Shot s;
  s.captured = std::move(when);
  s.subsec = std::move(subsec);
  s.model = std::move(model);
  return s;
}

// Both drives are saved before each test because lookups leave out a folder whose drive has no
// record. Members are built in the order declared: the directory, then the index that creates the
// tables, then the second connection. They are destroyed in reverse, so both connections close
// before the directory goes.
class ListingsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* id : {"u1", "u2"}) {
      Drive d;
      d.id = id;
      d.name = id;
      index.saveDrive(d);
    }
  }

  // Reads through the second connection, so it sees what was committed to the file and not what
  // the index holds in memory. The query has to return a row, as at(0) throws on an empty result.
  std::int64_t count(const std::string& sql) {
    return side.rows(sql, {}, [](const Database::Row& r) { return r.int64(0); }).at(0);
  }

  // A wrong row count is recorded without ending the test, so an empty result gives back a blank
  // row instead of calling front() on an empty vector.
  FileRow only(const std::vector<FileRow>& rows) {
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? FileRow{} : rows.front();
  }

  test::TempDir dir;
  PhotoIndex index{dir / "index.db"};
  Database side{dir / "index.db"};
};

TEST_F(ListingsTest, ANewFolderIsStoredAndAnUnchangedOneKeepsItsRowsAndTheirCaptureTimes) {
  // The fractions .25 and .5 are exact in binary, so the folder times can be compared for equality
  // after a round trip through the database.
  const Listing folder{"2024/2024-05-06", 1714979289.25, {raw("DSCF7522.RAF", "DSCF7522", 1, 2, 20240506)}, {},
                       1714979300.5,      8192};
  index.save({folder}, "u1");

  auto dirs = index.dirs("u1");
  ASSERT_EQ(dirs.count("2024/2024-05-06"), 1u);
  EXPECT_EQ(dirs["2024/2024-05-06"].mtime, 1714979289.25);
  EXPECT_EQ(dirs["2024/2024-05-06"].began, 1714979300.5);
  EXPECT_EQ(dirs["2024/2024-05-06"].size, 8192);

  FileRow row = only(index.byKey("DSCF7522", false));
  EXPECT_EQ(row.vol, "u1");
  EXPECT_EQ(row.dir, "2024/2024-05-06");
  EXPECT_EQ(row.relative(), "2024/2024-05-06/DSCF7522.RAF");
  EXPECT_EQ(row.kind, Kind::raw);
  EXPECT_EQ(row.size, 1);
  EXPECT_EQ(row.mtime, 2);
  EXPECT_EQ(row.day, 20240506);
  EXPECT_FALSE(row.captured.has_value());

  // The listing saved next is identical, so the row has to be left alone: deleting and inserting
  // it again would lose the id and the three values stored here.
  index.remember({{row.id, captured("2024:05:06 07:08:09", "25", "X-T3")}});
  index.save({folder}, "u1");
  FileRow again = only(index.byKey("DSCF7522", false));
  EXPECT_EQ(again.id, row.id);
  EXPECT_EQ(again.captured, "2024:05:06 07:08:09");
  EXPECT_EQ(again.subsec, "25");
  EXPECT_EQ(again.model, "X-T3");
}

TEST_F(ListingsTest, RememberStoresWhatWasLastGivenForEachFileAmongManyAndSkipsFilesGone) {
  constexpr int files = 80;
  Listing folder{"", 1, {}, {}};
  for (int i = 0; i < files; ++i)
    folder.files.push_back(raw("F" + std::to_string(100 + i) + ".RAF", "F" + std::to_string(100 + i)));
  index.save({folder}, "u1");
  std::vector<std::int64_t> ids;
  for (int i = 0; i < files; ++i) ids.push_back(only(index.byKey("F" + std::to_string(100 + i), false)).id);
  const auto at = [](int i) { return Shot::text(1714979290 + i); };  // 2024:05:06 07:08:10 on

  // One entry per file at first. The edits below then add a repeat within a group, a repeat across
  // groups, an id with no row, and a second reading without a time, giving 83 entries for 80
  // files.
  std::vector<std::pair<std::int64_t, Shot>> shots;
  for (int i = 0; i < files; ++i)
    shots.emplace_back(ids[i], captured(at(i), std::to_string(i), "X-T" + std::to_string(i)));
  // Overwrites file 10's entry with a second one for file 5. File 10 is thus never given, and file
  // 5 has to end with this later value and not the one from its own entry.
  shots[10] = {ids[5], captured("2025:01:01 00:00:00", "late", "X-H2")};         // twice among the same 32
  // This entry comes before file 70's own, so the 2023 time has to be replaced by at(70). With the
  // insertion below, the two end up at positions 41 and 72, in different groups of 32.
  shots.insert(shots.begin() + 40, {ids[70], captured("2023:01:01 00:00:00")});  // given again later
  // An id 1000 above the highest names no row. It has to be passed over without stopping the
  // others or adding a row, which the final count of 80 confirms.
  shots.insert(shots.begin() + 3, {*std::max_element(ids.begin(), ids.end()) + 1000, captured(at(0))});  // gone
  shots.emplace_back(ids[79], captured(""));  // read again, and no time found this time
  index.remember(shots);

  for (int i = 0; i < files; ++i) {
    const FileRow row = only(index.byKey("F" + std::to_string(100 + i), false));
    if (i == 5) {
      EXPECT_EQ(row.captured, "2025:01:01 00:00:00");
      EXPECT_EQ(row.subsec, "late");
      EXPECT_EQ(row.model, "X-H2");
    } else if (i == 10) {
      EXPECT_FALSE(row.captured) << "never given";
    } else if (i == 79) {
      EXPECT_EQ(row.captured, "");
      EXPECT_EQ(row.subsec, "");
    } else {
      EXPECT_EQ(row.captured, at(i)) << i;
      EXPECT_EQ(row.subsec, std::to_string(i)) << i;
      EXPECT_EQ(row.model, "X-T" + std::to_string(i)) << i;
    }
  }
  // The capture-time index follows: a time stored over is gone from it, and
  // an empty one is not in it.
  EXPECT_EQ(index.byCaptured("2023:01:01 00:00:00", "2023:01:01 00:00:00").size(), 0u);
  EXPECT_EQ(only(index.byCaptured(at(70), at(70))).id, ids[70]);
  // Of the 80 files, file 10 has no time and file 79 an empty one, which leaves 78. File 5 is
  // still in the range with its 2025 time.
  EXPECT_EQ(index.byCaptured("1970:01:02 00:00:00", "9999:12:31 23:59:59").size(), std::size_t{files - 2});
  EXPECT_EQ(count("SELECT count(*) FROM files"), files);
}

// A changes in size alone and B in modification time alone, so either difference has to be enough.
// The new id matters because capture data is stored against ids: data read from the old contents
// can't reach the new row.
TEST_F(ListingsTest, AChangedFileGetsANewRowAndLosesWhatWasReadFromIt) {
  index.save({{"", 1, {raw("A.RAF", "A", 10, 100), raw("B.RAF", "B", 10, 100)}, {}}}, "u1");
  const FileRow a = only(index.byKey("A", false));
  const FileRow b = only(index.byKey("B", false));
  index.remember({{a.id, captured("2024:05:06 07:08:09")}, {b.id, captured("2024:05:06 07:08:10")}});

  index.save({{"", 2, {raw("A.RAF", "A", 11, 100), raw("B.RAF", "B", 10, 101)}, {}}}, "u1");
  const FileRow a2 = only(index.byKey("A", false));
  const FileRow b2 = only(index.byKey("B", false));
  EXPECT_NE(a2.id, a.id);
  EXPECT_NE(b2.id, b.id);
  EXPECT_FALSE(a2.captured);
  EXPECT_FALSE(b2.captured);
  EXPECT_EQ(a2.size, 11);
  EXPECT_EQ(b2.mtime, 101);
}

TEST_F(ListingsTest, LargeFoldersAreStoredRowForRowInListingOrderThroughAChange) {
  // Folders of more files than one statement inserts, and one of fewer.
  const auto folder = [](const std::string& path, int files) {
    // Every third file from 0 on is a HEIC and every fifth has an empty key. Size, time and day
    // each grow with n, so a row given another row's values, or values shifted by a column, would
    // show up in the comparison.
    Listing listing{path, 1, {}, {}};
    for (int n = 0; n < files; ++n) {
      const std::string stem = path + "_" + std::to_string(n);
      listing.files.push_back(raw(stem + (n % 3 ? ".RAF" : ".HEIC"), n % 5 ? stem : "", 1000 + n, 100 + n, 20240000 + n,
                                  n % 3 ? Kind::raw : Kind::heic));
    }
    return listing;
  };
  // Gives a listed file the same text form that the query below gives a stored row. The closing 0
  // is the answer to "key IS NULL", so an empty key has to be stored as an empty text and not as
  // NULL.
  const auto text = [](const std::string& path, const File& f) {
    return path + "|" + f.name + "|" + f.key + "|" + std::to_string(static_cast<int>(f.kind)) + "|" +
           std::to_string(f.size) + "|" + std::to_string(f.mtime) + "|" + std::to_string(f.day) + "|0";
  };
  // Every row by id: its folder, its columns, and whether the key is NULL.
  const auto stored = [&] {
    // A map ordered by id, so walking it gives the rows in the order their ids were handed out.
    std::map<std::int64_t, std::string> out;
    for (auto& [id, row] :
         side.rows("SELECT f.id,d.path,f.name,f.key,f.kind,f.size,f.mtime,f.day,f.key IS NULL FROM files f "
                   "JOIN dirs d ON d.id=f.dir",
                   {}, [](const Database::Row& r) {
                     return std::pair(r.int64(0), r.str(1) + "|" + r.str(2) + "|" + r.str(3) + "|" +
                                                      std::to_string(r.int64(4)) + "|" + std::to_string(r.int64(5)) +
                                                      "|" + std::to_string(r.int64(6)) + "|" +
                                                      std::to_string(r.int64(7)) + "|" + std::to_string(r.int64(8)));
                   }))
      out.emplace(id, std::move(row));
    return out;
  };
  const auto values = [](const std::map<std::int64_t, std::string>& rows) {
    std::vector<std::string> out;
    for (const auto& [id, row] : rows) out.push_back(row);
    return out;
  };

  const std::vector<Listing> first{folder("a", 75), folder("b", 5), folder("c", 64)};
  index.save(first, "u1");
  const std::map<std::int64_t, std::string> before = stored();
  // The ids depend on insertion order, so equality with this list shows that files went in folder
  // by folder and in listing order, also where a folder takes several statements.
  std::vector<std::string> inOrder;
  for (const Listing& l : first)
    for (const File& f : l.files) inOrder.push_back(text(l.path, f));
  EXPECT_EQ(values(before), inOrder);
  // Two of every three files are raws, the others HEICs.
  EXPECT_EQ(index.rawCounts()["u1"], 50 + 3 + 42);

  // In "a", files 10 and 40 change and the last ten go; "c" gains forty.
  Listing a = first[0];
  a.files[10].size += 1;
  a.files[40].mtime += 1;
  a.files.resize(65);
  const Listing c = folder("c", 104);
  index.save({a, c}, "u1");

  // Unchanged rows keep their ids; the changed and new ones follow, in listing order.
  std::map<std::int64_t, std::string> want;
  // Keeps each old row outside "a", and those of "a" numbered below 65 other than 10 and 40. For
  // "a|a_12.RAF|..." substr(4) starts at "12.RAF" and stoi stops at the dot. rfind with position 0
  // tests for a prefix: it returns 0 on a match, so a nonzero result means the row isn't that
  // file.
  for (const auto& [id, row] : before)
    if (row.rfind("a|a_", 0) != 0 ||
        (std::stoi(row.substr(4)) < 65 && row.rfind("a|a_10.", 0) && row.rfind("a|a_40.", 0)))
      want.emplace(id, row);
  // New ids go on from the highest one stored, which belongs to the last file of "c" and isn't
  // removed. Files 10 and 40 of "a" take the next two, then files 64 to 103 of "c" take forty
  // more, because "a" comes first in the batch.
  std::int64_t next = before.rbegin()->first;
  for (const File* f : {&a.files[10], &a.files[40]}) want.emplace(++next, text("a", *f));
  for (std::size_t n = 64; n < c.files.size(); ++n) want.emplace(++next, text("c", c.files[n]));
  EXPECT_EQ(stored(), want);
  // "a" now has 65 files of which 22 are HEICs, so 43 raws, and "c" has 104 of which 35 are HEICs,
  // so 69. Files 10 and 40 are raws whose rows were replaced, and each still counts once.
  EXPECT_EQ(index.rawCounts()["u1"], 43 + 3 + 69);
}

// A listing replaces the contents of its own folder and no other: "b" isn't in the second batch,
// so C.RAF stays though nothing mentions it.
TEST_F(ListingsTest, AFileMissingFromANewListingGoesAndOtherFoldersStay) {
  index.save({{"a", 1, {raw("A.RAF", "K"), raw("B.RAF", "K")}, {}}, {"b", 1, {raw("C.RAF", "K")}, {}}}, "u1");
  index.save({{"a", 2, {raw("B.RAF", "K")}, {}}}, "u1");
  EXPECT_EQ(names(index.byKey("K", false)), (std::vector<std::string>{"B.RAF", "C.RAF"}));
}

// "known" is named as a sub-folder in both batches, and in the first it also has a listing of its
// own. Being named must not reset its time of 20, while "new", which has never been listed, starts
// at 0.
TEST_F(ListingsTest, NewSubFoldersAreRecordedWithTimeZeroAndKnownOnesKeepTheirTime) {
  index.save({{"", 10, {}, {"known"}}, {"known", 20, {}, {}}}, "u1");
  index.save({{"", 30, {}, {"known", "new"}}}, "u1");
  auto dirs = index.dirs("u1");
  EXPECT_EQ(dirs.size(), 3u);
  EXPECT_EQ(dirs["known"].mtime, 20);
  EXPECT_EQ(dirs["new"].mtime, 0);
  EXPECT_EQ(dirs[""].mtime, 30);
  EXPECT_TRUE(index.dirs("u2").empty());
}

// Rows of one batch go in many to a statement; a folder listed a second time
// in the same batch must still find what its first listing stored.
TEST_F(ListingsTest, AFolderListedTwiceInOneBatchKeepsOneRowPerFile) {
  // Between the two listings A is unchanged, B grows from 10 to 11 and C is added. The old row of
  // B has to go, and the drive's count has to end at 3, not at the 5 files the two listings hold
  // together.
  const Listing first{"a", 1, {raw("A.RAF", "A"), raw("B.RAF", "B", 10)}, {}};
  const Listing again{"a", 2, {raw("A.RAF", "A"), raw("B.RAF", "B", 11), raw("C.RAF", "C")}, {}};
  index.save({first, again}, "u1");
  EXPECT_EQ(count("SELECT count(*) FROM files"), 3);
  EXPECT_EQ(only(index.byKey("B", false)).size, 11);
  EXPECT_EQ(index.rawCounts().at("u1"), 3);
}

// A new folder's rows are not read back: it can hold only what its own batch
// gave it. That must hold for a folder another connection made a moment
// before, for a folder made as a sub-folder earlier in the batch, and for an
// id that rows left behind by another program still name.
TEST_F(ListingsTest, ANewFolderEndsWithExactlyTheRowsOfItsListingWhoeverMadeItsIdBefore) {
  const Listing listed{"a", 1, {raw("A.RAF", "A"), raw("B.RAF", "B")}, {}};
  const auto rowsOfA = [&] {
    return count("SELECT count(*) FROM files WHERE dir=(SELECT id FROM dirs WHERE vol='u1' AND path='a')");
  };

  // The second connection makes folder "a" and its two rows, so the index meets a folder it didn't
  // create. Taking it for new would store the same files again and leave four rows.
  PhotoIndex other{dir / "index.db"};
  other.save({listed}, "u1");
  index.save({listed}, "u1");
  EXPECT_EQ(rowsOfA(), 2);

  // With "a" removed, the next batch makes it again twice over: first as a sub-folder of the top
  // folder, then through its own listing.
  index.removeDirs({index.dirs("u1")["a"].id});
  index.save({{"", 1, {}, {"a"}}, listed}, "u1");
  EXPECT_EQ(rowsOfA(), 2);

  // Rows of a folder id no folder has, as a writer that removed the folder
  // alone leaves them: the next new folder takes that id and its listing.
  index.removeDirs({index.dirs("u1")["a"].id});
  // The top folder is still there, so max(id) isn't NULL, and one above it is the id SQLite gives
  // to the next folder.
  const std::int64_t next = count("SELECT max(id) FROM dirs") + 1;
  // This row has the name, key, size and times that the listing gives A.RAF, so it could pass for
  // an unchanged file. The GONE.RAF row below is in no listing and has to disappear.
  side.run("INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES (?,'A.RAF','A',1,20000000,1700000000,0)",
           {next});
  side.run("INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES (?,'GONE.RAF','GONE',1,1,1,0)", {next});
  index.save({listed}, "u1");
  // Fatal on purpose: if the folder got another id, the planted rows wouldn't belong to it and the
  // checks below would prove nothing.
  ASSERT_EQ(index.dirs("u1")["a"].id, next);
  EXPECT_EQ(rowsOfA(), 2);
  EXPECT_EQ(names(index.byKey("GONE", false)), std::vector<std::string>{});
  EXPECT_EQ(only(index.byKey("A", false)).relative(), "a/A.RAF");
}

// A first fill into an empty index leaves the folder index out and reads
// back only the folders it gave rows itself, which holds only while no other
// connection writes: each case ends with exactly the rows of each folder's
// last listing, during the fill and after it.
TEST(FirstFillListings, AFolderEndsWithExactlyTheRowsOfItsLastListingWhoeverWroteMeanwhile) {
  const Listing ab{"a", 1, {raw("A.RAF", "A"), raw("B.RAF", "B")}, {}};
  const Listing b{"a", 2, {raw("B.RAF", "B")}, {}};
  const Listing top{"", 1, {}, {"a"}};
  struct Case {
    const char* what;
    std::function<void(PhotoIndex&, Database&)> steps;
    std::vector<std::string> rowsOfA;
  };
  // Plants a raw in "a" as another program would. OR IGNORE covers the cases where the folder
  // already exists. The drive's raw count is raised along with the row, because removing OLD.RAF
  // later lowers it again.
  const auto oldRowOfA = [](Database& side) {
    side.run("INSERT OR IGNORE INTO dirs (vol,path,mtime) VALUES ('u1','a',0)");
    side.run("INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES "
             "((SELECT id FROM dirs WHERE path='a'),'OLD.RAF','OLD',1,1,1,0)");
    side.run("UPDATE volumes SET raws=raws+1 WHERE id='u1'");
  };
  const std::vector<Case> cases{
      {"listed again in a later batch", [&](PhotoIndex& index, Database&) {
         index.save({ab}, "u1");
         index.save({b}, "u1");
       }, {"B.RAF"}},
      {"listed twice in one batch", [&](PhotoIndex& index, Database&) { index.save({ab, b}, "u1"); }, {"B.RAF"}},
      {"met as a sub-folder, then listed twice", [&](PhotoIndex& index, Database&) {
         index.save({top}, "u1");
         index.save({ab}, "u1");
         index.save({b}, "u1");
       }, {"B.RAF"}},
      {"rows another connection wrote before the folder was listed", [&](PhotoIndex& index, Database& side) {
         index.save({top}, "u1");
         oldRowOfA(side);
         index.save({ab}, "u1");
       }, {"A.RAF", "B.RAF"}},
      {"rows another connection wrote before the fill's first save", [&](PhotoIndex& index, Database& side) {
         oldRowOfA(side);
         index.save({b}, "u1");
       }, {"B.RAF"}},
      {"another connection wrote elsewhere between two listings", [&](PhotoIndex& index, Database& side) {
         index.save({ab}, "u1");
         // Changes no folder or file row, so the rows of "a" are still those of the first save. It
         // does mean that another connection has written during the fill, and the second listing
         // still has to remove A.RAF.
         side.run("UPDATE volumes SET name='Card' WHERE id='u1'");
         index.save({b}, "u1");
       }, {"B.RAF"}},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, since a first fill is meant for an index that is still
    // empty.
    test::TempDir dir;
    PhotoIndex index{dir / "index.db"};
    Database side{dir / "index.db"};
    Drive drive;
    drive.id = "u1";
    index.saveDrive(drive);
    const auto rowsOfA = [&] {
      return side.rows("SELECT name FROM files WHERE dir=(SELECT id FROM dirs WHERE path='a') ORDER BY name", {},
                       [](const Database::Row& r) { return r.str(0); });
    };
    {
      // The inner scope sets how long the fill lasts. The rows are checked once while it is active
      // and again after its destructor has run.
      PhotoIndex::FirstFill fill(index);
      c.steps(index, side);
      EXPECT_EQ(rowsOfA(), c.rowsOfA) << c.what;
      EXPECT_EQ(names(index.undated(index.dirs("u1")["a"].id)), c.rowsOfA) << c.what;
    }
    EXPECT_EQ(rowsOfA(), c.rowsOfA) << c.what;
    // SQLite's integrity check compares each index with its table, so it would report an index
    // left without entries for rows stored during the fill.
    EXPECT_EQ(side.rows("PRAGMA integrity_check", {}, [](const Database::Row& r) { return r.str(0); }),
              std::vector<std::string>{"ok"})
        << c.what;
    EXPECT_EQ(names(index.byKey("B", false)), std::vector<std::string>{"B.RAF"}) << c.what;
    // The comparison adds 1 when both A.RAF and B.RAF are expected, so the count is 2 for that
    // case and 1 for the others. OLD.RAF must not be left in the count.
    EXPECT_EQ(index.rawCounts(), (std::map<std::string, std::int64_t>{{"u1", 1 + (c.rowsOfA.size() == 2)}}))
        << c.what;
  }
}

TEST_F(ListingsTest, ABatchWithAFailingInsertStoresNoneOfItsListings) {
  index.save({{"before", 1, {raw("OLD.RAF", "OLD")}, {}}}, "u1");
  side.run(
      "CREATE TRIGGER refuse BEFORE INSERT ON files WHEN NEW.name='BAD.RAF' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // The refused file comes last. By then the batch has made "one" and "one/sub", emptied "before"
  // and stored B.RAF, all of which has to be undone.
  const std::vector<Listing> batch{{"one", 1, {raw("A.RAF", "A")}, {"one/sub"}},
                                   {"before", 2, {}, {}},
                                   {"two", 1, {raw("B.RAF", "B"), raw("BAD.RAF", "BAD")}, {}}};
  // Caught by hand instead of with EXPECT_THROW, because the message is checked too: it has to
  // carry the trigger's own text.
  try {
    index.save(batch, "u1");
    FAIL() << "saved";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description.rfind("Index error: refused (", 0), 0u) << e.description;
  }
  auto dirs = index.dirs("u1");
  EXPECT_EQ(dirs.size(), 1u);
  EXPECT_EQ(dirs["before"].mtime, 1);
  EXPECT_EQ(count("SELECT count(*) FROM files"), 1);
}

// "a/b" lies below "a" by its path, yet removal goes by id and doesn't reach down into
// sub-folders.
TEST_F(ListingsTest, RemoveDirsRemovesOnlyTheFoldersNamed) {
  index.save({{"a", 1, {raw("A.RAF", "K")}, {"a/b"}}, {"a/b", 1, {raw("B.RAF", "K")}, {}}}, "u1");
  auto dirs = index.dirs("u1");
  index.removeDirs({dirs["a"].id});
  EXPECT_EQ(names(index.byKey("K", false)), std::vector<std::string>{"B.RAF"});
  EXPECT_EQ(index.dirs("u1").count("a/b"), 1u);
}

TEST_F(ListingsTest, ByKeyFindsRawsAndHeicsOrOnlyJpegs) {
  index.save({{"",
               1,
               {raw("DSCF7522.RAF", "DSCF7522"), raw("DSCF7522.HEIC", "DSCF7522", 1, 1, 0, Kind::heic),
                raw("DSCF7522.JPG", "DSCF7522", 2'000'000, 1, 0, Kind::jpeg), raw("DSCF7523.RAF", "DSCF7523")},
               {}}},
             "u1");
  EXPECT_EQ(names(index.byKey("DSCF7522", false)), (std::vector<std::string>{"DSCF7522.HEIC", "DSCF7522.RAF"}));
  const FileRow jpeg = only(index.byKey("DSCF7522", true));
  EXPECT_EQ(jpeg.name, "DSCF7522.JPG");
  EXPECT_EQ(jpeg.kind, Kind::jpeg);
}

TEST_F(ListingsTest, EveryLookupLeavesOutSkippedDrivesAndKeepsUnpluggedOnes) {
  for (const char* vol : {"u1", "u2"}) index.save({{"", 1, {raw("K.RAF", "K", 1, 500, 20240506)}, {}}}, vol);
  // Days and modification times find files never read; capture times, files read.
  for (const char* vol : {"u1", "u2"}) index.save({{"read", 1, {raw("T.RAF", "T", 1, 500, 20240506)}, {}}}, vol);
  // Has to run before the drive is skipped. Afterwards byKey would no longer return the file on
  // "u2", and it would stay unread.
  for (const FileRow& r : index.byKey("T", false)) index.remember({{r.id, captured("2024:05:06 07:08:09")}});
  index.setSkip("u2", true);
  auto vols = [](const std::vector<FileRow>& rows) {
    std::vector<std::string> out;
    for (const FileRow& r : rows) out.push_back(r.vol);
    return out;
  };
  const std::vector<std::string> u1{"u1"};
  EXPECT_EQ(vols(index.byKey("K", false)), u1);
  EXPECT_EQ(vols(index.byKey("T", false)), u1);
  EXPECT_EQ(vols(index.byCaptured("2024:05:06 07:08:09", "2024:05:06 07:08:09")), u1);
  EXPECT_EQ(vols(index.byDay(20240506)), u1);
  EXPECT_EQ(vols(index.byMtime(500, 500)), u1);
  index.save({{"more", 1, {raw("M.RAF", "M")}, {}}}, "u2");
  // "u2" has three folders. "read" has no undated file left and isn't returned, while the top
  // folder and "more" are, with empty ends because the drive is skipped. Saving to a skipped drive
  // still works.
  const auto ends = index.folderEnds("u2");
  ASSERT_EQ(ends.size(), 2u);
  for (const PhotoIndex::FolderEnds& folder : ends) EXPECT_TRUE(folder.ends.empty());
  EXPECT_TRUE(index.undated(index.dirs("u2")["more"].id).empty());
}

TEST_F(ListingsTest, ByCapturedIsInclusiveAndNeverFindsUnreadOrEmptyTimes) {
  index.save({{"",
               1,
               {raw("A.RAF", "A"), raw("B.RAF", "B"), raw("C.RAF", "C"), raw("D.RAF", "D"),
                raw("E.JPG", "E", 2'000'000, 1, 0, Kind::jpeg)},
               {}}},
             "u1");
  auto id = [&](const char* key) { return only(index.byKey(key, false)).id; };
  // E.JPG gets a time in the middle of the range, so its absence from the result shows that JPEGs
  // are left out. C gets an empty time, which even a lower bound of "" must not bring in.
  index.remember({{id("A"), captured("2024:05:06 07:08:09")},
                  {id("B"), captured("2024:05:06 07:08:11")},
                  {id("C"), captured("")},
                  {only(index.byKey("E", true)).id, captured("2024:05:06 07:08:10")}});
  EXPECT_EQ(names(index.byCaptured("2024:05:06 07:08:09", "2024:05:06 07:08:11")),
            (std::vector<std::string>{"A.RAF", "B.RAF"}));
  EXPECT_EQ(names(index.byCaptured("", "2024:05:06 07:08:09")), std::vector<std::string>{"A.RAF"});
}

TEST_F(ListingsTest, ByDayGivesTheFirst6000ByNameAndByMtimeAtMost500) {
  std::vector<File> files;
  for (int i = 0; i < 6100; ++i) {
    char name[32];
    // Names run backwards, from IMG_6099 down to IMG_0000, so returning rows in the order stored
    // would put the wrong file first. Modification times alternate between 1000 and 1001.
    std::snprintf(name, sizeof name, "IMG_%04d.CR2", 6099 - i);
    files.push_back(raw(name, "K", 1, 1000 + i % 2, 20240506));
  }
  files.push_back(raw("IMG_0000.JPG", "K", 2'000'000, 1000, 20240506, Kind::jpeg));
  index.save({{"", 1, files, {}}}, "u1");
  auto day = index.byDay(20240506);
  ASSERT_EQ(day.size(), 6000u);
  EXPECT_EQ(day.front().name, "IMG_0000.CR2");
  // The 6000 names run from 0000 to 5999. Had IMG_0000.JPG been counted, it would have taken a
  // place and the last would be IMG_5998.
  EXPECT_EQ(day.back().name, "IMG_5999.CR2");
  EXPECT_EQ(index.byMtime(1000, 1001).size(), 500u);
  EXPECT_TRUE(index.byMtime(999, 999).empty());

  // Files read, with a time or without, are left out, so the first 6000 are
  // those still unread: a file with a known time is found by that time.
  std::vector<std::pair<std::int64_t, Shot>> read;
  // Marks IMG_0000 to IMG_0149 as read, half with a time and half without. Of 6100 raws 5950 stay
  // unread, which is below the limit, so the next answer holds them all and starts at IMG_0150.
  for (std::size_t i = 0; i < 150; ++i) read.emplace_back(day[i].id, captured(i % 2 ? "" : "2024:05:06 07:08:09"));
  index.remember(read);
  day = index.byDay(20240506);
  ASSERT_EQ(day.size(), 5950u);
  EXPECT_EQ(day.front().name, "IMG_0150.CR2");
  for (const FileRow& row : index.byMtime(1000, 1001)) EXPECT_FALSE(row.captured) << row.name;
}

TEST_F(ListingsTest, AFileRememberedWithNoTimeIsNoLongerUndated) {
  index.save({{"a", 1, {raw("A1.RAF", "A1"), raw("A2.RAF", "A2"), raw("A3.RAF", "A3")}, {}},
              {"b", 1, {raw("B1.RAF", "B1")}, {}}},
             "u1");
  auto dirs = index.dirs("u1");
  const std::int64_t a = dirs["a"].id, b = dirs["b"].id;
  index.remember(
      {{only(index.byKey("A2", false)).id, captured("")}, {only(index.byKey("B1", false)).id, captured("")}});
  EXPECT_EQ(only(index.byKey("A2", false)).captured, std::optional<std::string>(""));
  EXPECT_EQ(names(index.undated(a)), (std::vector<std::string>{"A1.RAF", "A3.RAF"}));
  EXPECT_TRUE(index.undated(b).empty());

  auto ends = index.folderEnds("u1");
  ASSERT_EQ(ends.size(), 1u);  // b has nothing undated left
  EXPECT_EQ(ends[0].dir, a);
  // The count takes in A2, which has been read, while the ends come from the undated files alone:
  // hence three files but A1 and A3 as ends.
  EXPECT_EQ(ends[0].count, 3);
  EXPECT_EQ(names(ends[0].ends), (std::vector<std::string>{"A1.RAF", "A3.RAF"}));
}

// The first and last undated raw are the same file here and it must be given once. The JPEG beside
// it is neither counted nor an end.
TEST_F(ListingsTest, AFolderWithOneUndatedRawHasOneEnd) {
  index.save({{"solo", 1, {raw("ONLY.RAF", "ONLY"), raw("ONLY.JPG", "ONLY", 2'000'000, 1, 0, Kind::jpeg)}, {}}}, "u1");
  auto ends = index.folderEnds("u1");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].count, 1);
  EXPECT_EQ(names(ends[0].ends), std::vector<std::string>{"ONLY.RAF"});
}

TEST_F(ListingsTest, ARememberThatFailsStoresNothing) {
  index.save({{"", 1, {raw("A.RAF", "A"), raw("B.RAF", "B")}, {}}}, "u1");
  const FileRow a = only(index.byKey("A", false)), b = only(index.byKey("B", false));
  // "bad" is no valid time, so it is stored as the text it is and the trigger can match it. A's
  // entry comes before it and has to be taken back.
  side.run(
      "CREATE TRIGGER refuse BEFORE UPDATE ON files WHEN NEW.captured='bad' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(index.remember({{a.id, captured("2024:05:06 07:08:09")}, {b.id, captured("bad")}}), DBError);
  EXPECT_FALSE(only(index.byKey("A", false)).captured);
}

TEST_F(ListingsTest, ARemoveDirsThatFailsRemovesNothing) {
  index.save({{"a", 1, {raw("A.RAF", "K")}, {}}, {"b", 1, {raw("B.RAF", "K")}, {}}}, "u1");
  auto dirs = index.dirs("u1");
  // Refuses the deletion of "b" alone. Folder "a" and the files of both folders have to survive as
  // well, so the whole call is one unit.
  side.run("CREATE TRIGGER refuse BEFORE DELETE ON dirs WHEN OLD.path='b' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(index.removeDirs({dirs["a"].id, dirs["b"].id}), DBError);
  EXPECT_EQ(index.dirs("u1").size(), 2u);
  EXPECT_EQ(names(index.byKey("K", false)), (std::vector<std::string>{"A.RAF", "B.RAF"}));
}

TEST_F(ListingsTest, LookupsOfABrokenIndexRaise) {
  index.save({{"", 1, {raw("K.RAF", "K")}, {}}}, "u1");
  side.run("DROP TABLE files");
  EXPECT_THROW(index.byKey("K", false), DBError);
  EXPECT_THROW(index.byCaptured("", "9"), DBError);
  EXPECT_THROW(index.byDay(20240506), DBError);
  EXPECT_THROW(index.byMtime(0, 1), DBError);
  EXPECT_THROW(index.undated(1), DBError);
  EXPECT_THROW(index.folderEnds("u1"), DBError);
  // Even a listing without files has to raise, rather than update the folder's time while its rows
  // can't be reached.
  EXPECT_THROW(index.save({{"", 2, {}, {}}}, "u1"), DBError);
}

// File names are bytes: a folder or file name that is not UTF-8 comes back
// exactly as it was listed.
TEST_F(ListingsTest, NamesThatAreNotUtf8ComeBackByteForByte) {
  // The name is split into two literals because a hex escape takes in every hex digit after it:
  // written as one, \xFF7522 would be a single escape too large for a char.
  const std::string folder = "caf\xE9/2024", name =
                                                 "DSCF\xFF"
                                                 "7522.RAF";
  index.save({{folder, 1, {raw(name, "DSCF7522")}, {folder + "/\x80"}}}, "u1");
  const FileRow row = only(index.byKey("DSCF7522", false));
  EXPECT_EQ(row.dir, folder);
  EXPECT_EQ(row.name, name);
  auto dirs = index.dirs("u1");
  EXPECT_EQ(dirs.count(folder), 1u);
  EXPECT_EQ(dirs.count(folder + "/\x80"), 1u);
  // Listed again unchanged, the same row stays.
  index.save({{folder, 2, {raw(name, "DSCF7522")}, {}}}, "u1");
  EXPECT_EQ(only(index.byKey("DSCF7522", false)).id, row.id);
}

TEST_F(ListingsTest, KindCodesOtherThanHeicAndJpegReadAsRaw) {
  index.save({{"", 1, {raw("A.RAF", "K")}, {}}}, "u1");
  side.run("UPDATE files SET kind=0");
  EXPECT_EQ(only(index.byKey("K", false)).kind, Kind::raw);
  side.run("UPDATE files SET kind=2");
  EXPECT_EQ(only(index.byKey("K", false)).kind, Kind::heic);
}

// The lookups remember which folder an id names. SQLite gives a new row the
// id after the highest, so removing the newest folder and adding another
// hands the new one the old id: a lookup must then name the new folder,
// whoever made the change.
TEST_F(ListingsTest, AFolderIdGivenToAnotherFolderIsNamedAfterTheNewOne) {
  // "old" is listed last and so has the highest id, which is the one handed out again once it is
  // removed.
  index.save({{"a", 1, {raw("A.RAF", "A")}, {}}, {"old", 1, {raw("K.RAF", "K")}, {}}}, "u1");
  const std::int64_t id = index.dirs("u1")["old"].id;
  EXPECT_EQ(only(index.byKey("K", false)).dir, "old");

  index.removeDirs({id});
  index.save({{"new", 1, {raw("K.RAF", "K")}, {}}}, "u1");
  ASSERT_EQ(index.dirs("u1")["new"].id, id);
  EXPECT_EQ(only(index.byKey("K", false)).relative(), "new/K.RAF");

  // The same by another connection, which this one learns of only from the file.
  side.run("DELETE FROM files WHERE dir=?", {id});
  side.run("DELETE FROM dirs WHERE id=?", {id});
  // The id now stands for another path on another drive, so both the drive and the folder
  // remembered for it have to be replaced.
  side.run("INSERT INTO dirs (id,vol,path,mtime) VALUES (?,'u2','elsewhere',1)", {id});
  side.run("INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES (?,'K.RAF','K',1,1,1,0)", {id});
  const FileRow moved = only(index.byKey("K", false));
  EXPECT_EQ(moved.vol, "u2");
  EXPECT_EQ(moved.relative(), "elsewhere/K.RAF");
}

TEST_F(ListingsTest, ADriveLeftOutOrForgottenByAnotherConnectionDropsOutOfTheLookups) {
  for (const char* vol : {"u1", "u2"}) index.save({{"", 1, {raw("K.RAF", "K")}, {}}}, vol);
  ASSERT_EQ(index.byKey("K", false).size(), 2u);
  side.run("UPDATE volumes SET skip=1 WHERE id='u2'");
  EXPECT_EQ(only(index.byKey("K", false)).vol, "u1");
  side.run("UPDATE volumes SET skip=0 WHERE id='u2'");
  EXPECT_EQ(index.byKey("K", false).size(), 2u);
  // A folder whose drive record is gone is left out, as the joined lookups leave it.
  side.run("DELETE FROM volumes WHERE id='u1'");
  EXPECT_EQ(only(index.byKey("K", false)).vol, "u2");
}

// Searches run while the drive reader stores and removes folders. Every file
// here is named after its folder, so an answer that names a folder from
// before a change shows as a mismatch.
TEST_F(ListingsTest, LookupsWhileFoldersComeAndGoNameEachFileInItsOwnFolder) {
  std::atomic<bool> done = false;
  std::atomic<int> wrong = 0, answers = 0;
  std::vector<std::thread> searchers;
  // Four threads search through the same index object that the main thread writes with, so this
  // also tests its use from several threads at once.
  for (int t = 0; t < 4; ++t)
    searchers.emplace_back([&] {
      while (!done) {
        for (const FileRow& r : index.byKey("K", false)) {
          ++answers;
          if (r.name != r.dir + ".RAF") ++wrong;
        }
      }
    });
  for (int round = 0; round < 300; ++round) {
    const std::string folder = "f" + std::to_string(round);
    index.save({{folder, 1, {raw(folder + ".RAF", "K")}, {}}}, round % 2 ? "u1" : "u2");
    // Every third folder is removed straight after it is stored, while it has the highest id. The
    // next round's folder then takes that id: f3 gets the one f2 had, so a remembered folder would
    // give the wrong name.
    if (round % 3 == 2) index.removeDirs({index.dirs(round % 2 ? "u1" : "u2")[folder].id});
  }
  done = true;
  // The threads use local variables by reference, so they have to end before the test returns.
  for (std::thread& t : searchers) t.join();
  // Without an answer to look at, the check for zero mismatches would pass and show nothing.
  EXPECT_GT(answers.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
  // Rounds 2, 5, 8 and so on up to 299 removed their folder, 100 of the 300, which leaves 200
  // files.
  EXPECT_EQ(index.byKey("K", false).size(), 200u);
}

TEST(FileRowTest, RelativeAtTheTopIsTheNameAlone) {
  FileRow r;
  r.name = "A.RAF";
  EXPECT_EQ(r.relative(), "A.RAF");
  r.dir = "x/y";
  EXPECT_EQ(r.relative(), "x/y/A.RAF");
}

}  // namespace
}  // namespace tolvane
