#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ThreadSafety.h"
#include "capture/Shot.h"
#include "store/Database.h"
#include "store/Drive.h"
#include "store/FileRow.h"
#include "store/FolderNames.h"

namespace tolvane {

// The photo index: every drive ever seen (volumes), the folders on them that
// hold or may hold photographs (dirs), and every raw, HEIC and camera JPEG in
// those folders (files), in one SQLite file. Every operation is one Database
// call or one transaction, so all of them are safe from any thread and none
// sees half of another. Lookups leave out drives the user has left out and
// keep drives that are unplugged. Operations raise DBError unless said.
class PhotoIndex {
 public:
  // What the index remembers of one folder; mtime 0 means "read it again".
  // `began`: when the read that last listed it began (seconds since 1970,
  // the clock the kernel stamps files with); 0 when unknown. `size`: the
  // folder's own size as its file system gave it then; -1 when unknown.
  struct Dir {
    std::int64_t id = 0;
    double mtime = 0;
    double began = 0;
    std::int64_t size = -1;
    bool operator==(const Dir&) const = default;
  };

  // What the scanner read in one folder.
  struct Listing {
    struct File {
      std::string name;
      std::string key;
      Kind kind = Kind::raw;
      std::int64_t size = 0;
      std::int64_t mtime = 0;
      std::int64_t day = 0;
    };
    std::string path;  // relative to the drive's mount point
    double mtime = 0;  // 0 when the folder was still changing as the read began
    std::vector<File> files;
    std::vector<std::string> subs;  // relative paths of sub-folders to index
    double began = 0;               // when the read that made it began, as Dir::began
    std::int64_t size = -1;         // the folder's own size when it was read, as Dir::size
  };

  // A folder that still holds undated raws or HEICs, with its first and last
  // raw or HEIC by name (dated or not) and how many it holds in all.
  struct FolderEnds {
    std::int64_t dir = 0;
    std::int64_t count = 0;
    std::vector<FileRow> ends;
  };

  // A first read into an index that holds no file yet, from construction to
  // destruction. While any FirstFill that found the index empty lives (later
  // ones join it, so several drives can be read at once), the indexes by
  // folder, key, day and modification time are left out (the capture-time
  // index, which a read never fills, stays); the last one to end builds them
  // in one pass each, which costs much less than keeping them up to date row
  // by row. Should another connection write meanwhile, the next save builds
  // the folder index at once. Meanwhile the connection runs with
  // the lean page cache, which also bounds those sorts, so the fill's memory
  // does not grow with the drive. Lookups meanwhile answer the same,
  // only slower. A crash in between leaves a sound file without those
  // indexes, which the next open builds again. Never raises: on a failure the
  // indexes simply stay. Any thread.
  class FirstFill {
   public:
    explicit FirstFill(PhotoIndex& index);
    ~FirstFill();
    FirstFill(const FirstFill&) = delete;
    FirstFill& operator=(const FirstFill&) = delete;

   private:
    PhotoIndex& index;
    bool joined = false;
  };

  // Opens the file at `path` (its folder must exist), creates the schema and
  // brings an older file up to date, in one transaction that waits for
  // another program doing the same. An SQLite file of another program (tables
  // the index does not know, not all of its own) is refused unchanged.
  // `readOnly`: an existing index is read as it is and every write fails.
  // Raises DBError with Cause::newer for an index a newer version made
  // (which may still be opened `readOnly`), and Cause::unwritable for a file
  // that can only be read.
  explicit PhotoIndex(const std::string& path, bool readOnly = false);

  // Opened only for reading.
  bool readOnly() const { return readOnly_; }
  // Opened only for reading, and the last commits, in the journal beside
  // the file, could not be read.
  bool journalUnread() const { return db.journalUnread(); }

  // Drive records.
  std::vector<Drive> drives();  // never raises: empty on failure
  // Raws on each drive that has any; kept by every write, so no file row is read.
  std::map<std::string, std::int64_t> rawCounts();  // never raises: empty on failure
  void saveDrive(const Drive& drive);  // keeps skip, scanned, unread, and a stored remote when the new one is empty
  void setSkip(const std::string& id, bool skip);
  void finished(const std::string& id, std::int64_t unread);  // a complete read ended now
  void forget(const std::string& id);                         // the drive and everything indexed on it
  // A number that moves on whenever another connection (another process)
  // has committed a change to the file since this one last asked; this
  // connection's own changes leave it as it is. Raises DBError.
  std::int64_t othersVersion();

  // Folders and files, for the scanner. `save` stores a batch completely or not at all.
  std::map<std::string, Dir> dirs(const std::string& vol);
  void save(const std::vector<Listing>& listings, const std::string& vol) EXCLUDES(fillLock);
  void removeDirs(const std::vector<std::int64_t>& ids);

  // Lookups, for the raw finder. Only byKey with `jpeg` true returns JPEGs.
  std::vector<FileRow> byKey(const std::string& key, bool jpeg);
  // For each counter (a run of digits), the keys whose digits end with it:
  // 4401 gives DSC4401, IMG4401, DSC04401 and P1004401 (a counter written
  // without the camera's letters, or the date some cameras put in front of
  // it). Each key once, in key order; a counter no key ends with is left
  // out. Reads every distinct key once.
  std::map<std::string, std::vector<std::string>> keysEndingIn(const std::set<std::string>& counters);
  std::vector<FileRow> byCaptured(const std::string& lowest, const std::string& highest);
  // Files whose capture time was never read, by the day of their names or
  // folders (the first 6000 by name) and by modification time (at most 500):
  // one whose time is known is found by that time.
  std::vector<FileRow> byDay(std::int64_t day);
  std::vector<FileRow> byMtime(std::int64_t lowest, std::int64_t highest);
  std::vector<FolderEnds> folderEnds(const std::string& vol);
  std::vector<FileRow> undated(std::int64_t dir);

  // Keeps the lookups to the drives named (all of them, the default, when
  // empty), as a command told to keep to some drives asks: rows on the
  // others are left out like those of a drive the user left out. Any thread.
  void keepTo(std::set<std::string> drives) EXCLUDES(keptLock);

  // Stores capture facts read later; an empty capture text marks a file as
  // read with none found.
  void remember(const std::vector<std::pair<std::int64_t, Shot>>& shots);

  // Files a copy-out made (store/Deliveries.cpp), so that they are told
  // from the copies they were made from. `delivered` remembers the names
  // given in `folder` (relative to the drive `vol`'s mount point);
  // `deliveredAmong` gives the ids of the rows that are such files. An older
  // file opened read-only remembers none.
  void delivered(const std::string& vol, const std::string& folder, const std::vector<std::string>& names);
  std::set<std::int64_t> deliveredAmong(const std::vector<FileRow>& rows);

  // Compact picture prints (store/Prints.cpp): 256 bits per file, as four
  // words, kept in a table of their own; a file's print goes with its row.
  using PrintBits = std::array<std::uint64_t, 4>;
  struct StoredPrint {
    std::int64_t file = 0;
    PrintBits bits{};
  };
  // A folder holding raws, HEICs or JPEGs without a print, how many, and the
  // latest day among their names and folders (0 for none).
  struct Unprinted {
    std::int64_t dir = 0;
    std::int64_t count = 0;
    std::int64_t day = 0;
  };
  // Stores prints in one transaction; a file stored without bits was read
  // and has no preview to print, and counts as printed.
  void savePrints(const std::vector<std::pair<std::int64_t, std::optional<PrintBits>>>& prints);
  // Every stored print, in one pass, also those of files on drives left out
  // (which the lookups leave out).
  std::vector<StoredPrint> prints();
  // Calls `read` with every stored print, from an array in memory read from
  // the file once and then kept up to date with the prints this index
  // stores (read again after another program wrote to the file). The array
  // may still hold prints of files removed since, and a file printed again
  // twice: `printsOf` tells which are stored now. `read` runs under the
  // array's lock and must not use the index. Any thread; raises DBError.
  void eachPrint(const std::function<void(const std::vector<StoredPrint>&)>& read) EXCLUDES(printsLock);
  // The prints stored now for the files given, in no stated order.
  std::vector<StoredPrint> printsOf(const std::vector<std::int64_t>& files);
  std::vector<Unprinted> unprintedFolders(const std::string& vol);
  std::vector<FileRow> unprinted(std::int64_t dir);  // the folder's files without a print
  // The rows of `rows` whose files have no print yet, in order.
  std::vector<FileRow> withoutPrint(std::vector<FileRow> rows);
  std::vector<FileRow> byIds(const std::vector<std::int64_t>& ids);

 private:
  // One lookup's statement two ways: reading only file rows, whose folders
  // `folderNames` supplies, and joined with each row's folder and drive.
  struct Lookup {
    std::string files;
    std::string joined;
  };
  // `sql` as the file's layout takes it: as it is, or in `older` for a file
  // of the layout with texts, read as it is.
  const std::string& layout(const std::string& sql, std::string& older) const;
  Val time(const std::string& captured) const;  // a capture text as the file's layout compares it
  std::vector<FileRow> lookup(const std::string& joined, const std::vector<Val>& args);
  std::vector<FileRow> lookup(const Lookup& lookup, const std::vector<Val>& args);
  void createPrints();

  FolderNames folderNames;  // never called while `db`'s lock is held
  Database db;
  const bool readOnly_;
  bool countsKept = true;  // volumes.raws is there: false only for an older file opened read-only
  bool textTimes = false;  // capture times and models as texts: an older file opened read-only
  bool deliveries = true;  // the delivered table is there: false only for an older file opened read-only
  bool listingStarts = true;  // dirs.began is there: false only for an older file opened read-only
  bool folderSizes = true;    // dirs.size is there: the same
  // Leaves out the rows `keepTo` leaves out.
  std::vector<FileRow> kept(std::vector<FileRow> rows) EXCLUDES(keptLock);
  Mutex keptLock;  // never held while `db`'s lock is taken
  std::set<std::string> keptTo GUARDED_BY(keptLock);
  Mutex printsLock;                                                           // taken before the lock of `db`
  std::optional<std::vector<StoredPrint>> printArray GUARDED_BY(printsLock);  // absent until first read
  std::int64_t printsRead GUARDED_BY(printsLock) = 0;  // the file's data version (others' writes) when read
  Mutex fillLock;                                      // taken before the lock of `db`
  int filling GUARDED_BY(fillLock) = 0;                // FirstFills alive that found the index empty or joined one
  // While a fill leaves the folder index out: the others' version of the
  // file (othersVersion) when it began, and the folders this connection has
  // given rows since, the only ones that can hold any while that version stays.
  struct FoldersUnindexed {
    std::int64_t version = 0;
    std::unordered_set<std::int64_t> given;
  };
  std::optional<FoldersUnindexed> foldersUnindexed GUARDED_BY(fillLock);
};

}  // namespace tolvane
