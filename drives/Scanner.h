#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ThreadSafety.h"
#include "drives/FolderListing.h"
#include "drives/Trouble.h"
#include "platform/Platform.h"
#include "platform/core/MountInfo.h"
#include "store/Drive.h"
#include "store/PhotoIndex.h"

namespace tolvane {

// Reads one drive into the photo index. The first read lists every folder;
// later reads list only the folders that changed since they were last
// listed (their modification time or size differs from the one the index
// remembers, or their status-change time, which nobody can set back, is not
// before the start of that listing's read) and walk through unchanged
// folders to their known sub-folders. Where the status-change time says
// nothing (SSHFS gives the modification time in its place), the size is what
// tells a folder given new files and its old time back (`rsync -t`, `cp -a`):
// on most servers' file systems (btrfs, XFS, ZFS) a folder's size grows with
// every name, on ext4 with every block of names. On a share, the times of an
// unchanged folder's known sub-folders are taken from one listing of its
// names rather than one look-up each, which a FUSE client answers one at a
// time within a folder; idle workers make those listings ahead of the
// folders' visits, from what the index knows, so that each level of an
// unchanged share's folders does not wait for the level above it. On file
// systems whose folder times cannot be trusted (FAT, exFAT, removable
// cards), and when asked to (`everyFolder`), every folder is listed.
// Several worker threads share one stack of folders; listings are saved
// in batches of 200 folders, each batch one transaction, outside the
// scanner's lock. Another file system mounted inside the drive
// is not entered, and a mount point the mount table names is not even
// looked at. Only folders on the drive's own mount are read: a drive that is
// not on the mount it was found on when the read starts (its mount point
// left bare), that goes away during the read or is mounted again, or a
// network share whose top folder stops answering, ends the read `unplugged`,
// and such a read removes nothing from the index. Every call on a share is
// one the read can stop waiting for (base/ShareCalls.h): a share whose calls
// stop returning ends the read `failed` with `silent` within the calls'
// deadline, and `cancel` ends it at once, however its calls stand. A share
// just mounted may fail for its first seconds: the read waits for its top
// folder and tries a folder that fails again during those seconds.
//
// One `scan` at a time per Scanner, on any thread; it blocks that thread
// until the read ends. `cancel` and `progress` may be called from any thread
// at any time, before, during or after the scan. A scan never raises: it
// ends in one of four outcomes, and what was saved before the end stays in
// the index.
//
// Each folder is read through drives/FolderListing.h, the names of a share
// that `Options::shareFolders` serves through it.
class Scanner {
 public:
  // What a read has done so far.
  struct Progress {
    std::int64_t folders = 0;  // folders dealt with
    std::int64_t raws = 0;     // raws found in the folders actually listed
    std::int64_t unread = 0;   // folders that could not be read
    std::string at;            // the folder most recently taken up, relative to the drive
    bool operator==(const Progress&) const = default;
  };

  // How a read ended: `done` with the number of folders that could not be
  // read, `failed` with its trouble, `cancelled`, or `unplugged` when the
  // drive is not there or went away during the read. A read that failed
  // because the index could not take what was read says why (`indexCause`),
  // so that the index can be known to be behind the drive.
  class Outcome {
   public:
    enum class Case { done, failed, cancelled, unplugged };

    static Outcome done(std::int64_t unread) { return Outcome(Case::done, unread, {}); }
    static Outcome failed(Trouble trouble) { return Outcome(Case::failed, 0, std::move(trouble)); }
    static Outcome cancelled() { return Outcome(Case::cancelled, 0, {}); }
    static Outcome unplugged() { return Outcome(Case::unplugged, 0, {}); }

    Case is() const { return case_; }
    std::int64_t unread() const { return unread_; }      // meaningful for `done`
    const Trouble& trouble() const { return trouble_; }  // meaningful for `failed`
    // For `failed`: present when the index could not be read or written.
    std::optional<DBError::Cause> indexCause() const {
      if (case_ != Case::failed || trouble_.kind != Trouble::Kind::index) return std::nullopt;
      return trouble_.cause;
    }

    bool operator==(const Outcome&) const = default;

   private:
    Outcome(Case c, std::int64_t unread, Trouble trouble) : case_(c), unread_(unread), trouble_(std::move(trouble)) {}
    Case case_;
    std::int64_t unread_;
    Trouble trouble_;
  };

  // What a read is told besides its drive.
  struct Options {
    // List every folder, whatever its times say (a read the user asked for).
    bool everyFolder = false;
    // The mount table: the live one unless a test gives its own.
    std::function<std::vector<Mount>()> mountTable = MountInfo::live;
    // Called by a worker with each folder's path relative to the drive as it
    // takes the folder up, before looking at it; tests hold a read there
    // while they change the drive. Runs outside the scanner's lock.
    std::function<void(const std::string& rel)> beforeFolder;
    // Lists the folders of the shares it serves in place of their folder in
    // the file system. The top folder's own facts still come from the file
    // system, and every other folder's from its parent's listing there, in
    // whole seconds as the file system gives them.
    std::shared_ptr<const ShareFolders> shareFolders;
  };

  Scanner() = default;
  explicit Scanner(Options options) : options_(std::move(options)) {}
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Reads `drive` into `index` with `workers` threads (12 for a network drive
  // and 6 otherwise when absent).
  Outcome scan(const Drive& drive, PhotoIndex& index, std::optional<int> workers = std::nullopt) EXCLUDES(lock);
  // Stops the read: every worker leaves at its next turn; saved batches stay.
  void cancel() EXCLUDES(lock);
  // A copy of the counters, taken under the lock.
  Progress progress() const EXCLUDES(lock);
  const Options& options() const { return options_; }

  // Why a drive's top folder at `path` could not be read: `stopped` when it
  // opens now, else `blocked` or `shut` with the system's error.
  static Trouble whyShut(const std::string& path);

 private:
  struct Read;  // what every worker of one scan shares without the lock

  void work(const Read& read) EXCLUDES(lock);
  // Lists the folder `rel` for its known sub-folders' facts ahead of its
  // visit, putting them in `told`.
  void lookAhead(const Read& read, const std::string& rel) EXCLUDES(lock);
  // The facts of the known sub-folders `kids` of the unchanged folder
  // `rel`, for its visit, from a listing made now; nothing once a listing
  // ahead of the visit has put them in `told` (waited for while it runs).
  std::vector<std::pair<std::string, FolderListing::Info>> factsForVisit(const Read& read, const std::string& full,
                                                                         const std::string& rel,
                                                                         const std::vector<std::string>& kids)
      EXCLUDES(lock);
  void save(const Read& read, const std::vector<PhotoIndex::Listing>& batch) EXCLUDES(lock);
  // The drive's top folder once it answers: at once for a local drive; for
  // a share, waited for through its first seconds. Throws ShareCalls::Abandoned.
  static std::optional<FolderListing::Info> awake(const Read& read);
  bool cancelled() const EXCLUDES(lock);
  bool unanswered() const EXCLUDES(lock);
  bool halted() const REQUIRES(lock) { return stop || gone || mute || problem; }

  const Options options_{};

  // Everything below is shared by the workers of a read and the threads that
  // ask for progress or cancel, and guarded by `lock`; `cond` wakes workers
  // waiting for a folder.
  mutable Mutex lock;
  CondVar cond;
  std::vector<std::string> queue GUARDED_BY(lock);  // folders waiting, relative paths; a stack
  // The facts of folders waiting that their parents' listings gave.
  std::unordered_map<std::string, FolderListing::Info> told GUARDED_BY(lock);
  // Folders that may be listed for their known sub-folders' facts ahead of
  // their visit, and how far that listing has come; those waiting for it,
  // the shallowest last (a stack).
  enum class Ahead { waiting, making, made };
  std::unordered_map<std::string, Ahead> ahead GUARDED_BY(lock);
  std::vector<std::string> aheadWaiting GUARDED_BY(lock);
  int busy GUARDED_BY(lock) = 0;
  bool stop GUARDED_BY(lock) = false;
  bool gone GUARDED_BY(lock) = false;
  bool mute GUARDED_BY(lock) = false;               // the share stopped answering
  std::optional<Trouble> problem GUARDED_BY(lock);  // the first failure to save
  Progress prog GUARDED_BY(lock);
  std::vector<PhotoIndex::Listing> pending GUARDED_BY(lock);
  std::unordered_set<std::string> seen GUARDED_BY(lock);  // folders the index knows that this read met
  std::unordered_set<std::string> unread GUARDED_BY(lock);
};

}  // namespace tolvane
