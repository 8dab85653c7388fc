// Reading a whole drive into the index with several workers over one stack
// of folders.
#include "drives/Scanner.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/Clock.h"
#include "base/Path.h"
#include "base/ShareCalls.h"
#include "platform/core/DiskProbe.h"
#include "platform/core/MountInfo.h"

namespace tolvane {

namespace {

constexpr std::size_t batchSize = 200;
// A folder whose time is this close to the start of the read, or later, may
// still be changing: it is stored with time 0 so the next read lists it again.
constexpr double settling = 5;
// A share just mounted may answer with errors for a few seconds (GVfs's FUSE
// folder does): for this long after a read of a share begins, its top
// folder is waited for and a folder that fails is tried again.
constexpr std::chrono::seconds wakingUp{6};
constexpr std::chrono::milliseconds retryPause{250};
// A FUSE client (sshfs) answers the look-ups of the names in one folder one
// after another, a round trip each, where one listing of the folder takes
// two or three and holds the facts of every name: an unchanged folder on a
// share with at least this many known sub-folders is listed to learn theirs.
constexpr std::size_t subsWorthAListing = 3;

// Now, by the clock the kernel stamps a file's status change with: a change
// made after this moment has a status-change time no earlier than it.
double kernelNow() {
  struct timespec t {};
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::int64_t rawsIn(const PhotoIndex::Listing& listing) {
  return std::count_if(listing.files.begin(), listing.files.end(),
                       [](const PhotoIndex::Listing::File& f) { return f.kind == Kind::raw; });
}

// What a worker made of one folder.
struct Visit {
  bool unread = false;
  bool gone = false;    // the drive was found missing while the folder failed
  bool silent = false;  // the share stopped answering
  bool known = false;   // the index holds it, so the read must say it met it
  std::vector<std::string> subs;
  // What this folder's listing said of some of its sub-folders, so that
  // their visits need not look at them again.
  std::vector<std::pair<std::string, FolderListing::Info>> told;
  std::optional<PhotoIndex::Listing> listing;
};

// What a share's own listing says of each name, as the file system's
// network way of reading tells it.
std::vector<FolderListing::Entry> entriesOf(const std::vector<FolderEntry>& names) {
  std::vector<FolderListing::Entry> out;
  out.reserve(names.size());
  for (const FolderEntry& name : names) {
    FolderListing::Entry entry;
    entry.name = name.name;
    entry.dir = name.kind == FolderEntry::Kind::folder;
    entry.file = name.kind == FolderEntry::Kind::file;
    entry.link = name.kind == FolderEntry::Kind::link;
    entry.info = FolderListing::Entry::Facts{name.size, name.mtime};
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

// What every worker of one scan reads and nobody changes once it runs.
struct Scanner::Read {
  const Drive& drive;
  PhotoIndex& index;
  ShareCalls::Stop cancelled;
  // The file system and the mount of the drive's top folder as the read began.
  std::uint64_t device = 0;
  std::uint64_t mount = 0;
  double start = 0;
  std::chrono::steady_clock::time_point began;
  double kernelStart = 0;  // the start by the kernel's clock, stored with every listing
  bool keepTimes = false;  // unchanged folder times mean unchanged folders
  std::map<std::string, PhotoIndex::Dir> known;
  std::unordered_map<std::string, std::vector<std::string>> children;  // of each known folder
  // Where other file systems are mounted inside the drive, relative to it.
  std::unordered_set<std::string> inner;
  // Lists the share's folders when it serves the drive.
  std::shared_ptr<const ShareFolders> folders;

  // A call on the drive: plain on a local drive; on a share, one the read
  // stops waiting for when the share does not answer or the read is
  // cancelled (ShareCalls::Abandoned). `f` owns what it uses.
  template <class F>
  auto call(F f) const {
    return drive.network ? ShareCalls::run(drive.mount, std::move(f), cancelled) : f();
  }

  // Still in the first seconds of reading a share.
  bool waking() const { return drive.network && std::chrono::steady_clock::now() - began < wakingUp; }

  // On the drive's own file system and mount.
  bool onDrive(const FolderListing::Info& here) const {
    return here.dev == device && (mount == 0 || here.mount == 0 || here.mount == mount);
  }

  // The top folder is still the one the read began on: unmounted, or mounted
  // again (a loop device mounted again keeps its device number), it is not.
  bool stillThere() const {
    const std::optional<FolderListing::Info> top = call([mount = drive.mount] { return FolderListing::info(mount); });
    return top && onDrive(*top);
  }

  // Unchanged since it was last listed, as far as its times tell where they
  // are trusted: the same modification time, and no status change since the
  // read that listed it began.
  bool unchanged(const PhotoIndex::Dir& dir, const FolderListing::Info& here) const {
    return keepTimes && dir.mtime == here.mtime && dir.size == here.size && here.ctime < dir.began;
  }

  // What `lstat` says of the known sub-folders `kids` of the folder at
  // `full`, looked at after one reading of its names on the share; those it
  // does not find there are looked at one by one, as without it.
  std::vector<std::pair<std::string, FolderListing::Info>> factsOf(const std::string& full, const std::string& rel,
                                                                   const std::vector<std::string>& kids) const {
    const std::size_t skip = rel.empty() ? 0 : rel.size() + 1;
    std::vector<std::string> names;
    for (const std::string& kid : kids) names.push_back(kid.substr(skip));
    std::vector<std::pair<std::string, FolderListing::Info>> out =
        call([full, names] {
          return FolderListing::infoIn(full, names);
        }).value_or(std::vector<std::pair<std::string, FolderListing::Info>>{});
    for (auto& [name, facts] : out) name = rel.empty() ? name : rel + "/" + name;
    return out;
  }

  // The facts of the known sub-folders of an unchanged folder, as the
  // scanner gives them to its visit (Scanner::factsForVisit).
  using FactsForVisit = std::function<std::vector<std::pair<std::string, FolderListing::Info>>(
      const std::string& full, const std::string& rel, const std::vector<std::string>& kids)>;

  Visit visit(const std::string& rel, const std::optional<FolderListing::Info>& told,
              const FactsForVisit& factsForVisit) const;

  // Whether the known folder `rel` is worth listing for its sub-folders'
  // facts ahead of its visit, should it be unchanged: on a share whose
  // folder times are kept, with enough known sub-folders, not a mount point
  // inside the drive nor in one.
  bool worthListingAhead(const std::string& rel) const {
    if (!drive.network || !keepTimes) return false;
    const auto kids = children.find(rel);
    if (kids == children.end() || kids->second.size() < subsWorthAListing) return false;
    for (std::string p = rel;; p = Path::parent(p)) {
      if (inner.count(p)) return false;
      if (p.empty()) return true;
    }
  }

  // What `lstat` says of the known sub-folders `kids` of the folder `rel`
  // at `full`, from one listing of its names, leaving out the mount points
  // inside the drive, which are never looked at.
  std::vector<std::pair<std::string, FolderListing::Info>> kidsFacts(const std::string& full, const std::string& rel,
                                                                     std::vector<std::string> kids) const {
    std::erase_if(kids, [this](const std::string& kid) { return inner.count(kid) > 0; });
    return factsOf(full, rel, kids);
  }

  // The photographs and sub-folders of the folder `rel` at `full`. Through
  // the share's own listing, what it says of the sub-folders goes to `told`,
  // so that their visits need not look at them again: a folder of the drive's
  // file system and mount (GVfs shares are folders of one FUSE mount, and
  // mounts inside the drive are never looked at), its times in whole seconds
  // as GVfs's FUSE folder gives the drive's top folder. On such a share every
  // folder is listed on every read, and a look at each through the FUSE folder
  // would be one more call on a server that answers one at a time.
  std::optional<FolderListing::Listed> list(const std::string& full, const std::string& rel,
                                            std::vector<std::pair<std::string, FolderListing::Info>>& told) const {
    if (!folders)
      return call([full, rel, home = drive.startup, network = drive.network] {
        return FolderListing::list(full, rel, home, network);
      });
    const std::optional<std::vector<FolderEntry>> names =
        call([folders = folders, full] { return folders->list(full); });
    if (!names) return std::nullopt;
    FolderListing::Listed listed = FolderListing::listed(entriesOf(*names), rel, drive.startup);
    const std::unordered_set<std::string_view> subs(listed.subs.begin(), listed.subs.end());
    for (const FolderEntry& name : *names) {
      if (name.kind != FolderEntry::Kind::folder) continue;
      std::string sub = rel.empty() ? name.name : rel + "/" + name.name;
      if (!subs.count(sub)) continue;
      const double mtime = std::floor(name.mtime);
      told.emplace_back(std::move(sub), FolderListing::Info{true, false, false, device, name.size, mtime,
                                                            name.ctime ? std::floor(*name.ctime) : mtime, mount});
    }
    return listed;
  }

  // A share whose server has gone keeps its mount point, and the look of it,
  // in its client (GVfs, a FUSE client): only reading its top folder tells.
  bool stillAnswering() const {
    if (!stillThere()) return false;
    return !drive.network || call([mount = drive.mount] { return FolderListing::entries(mount, false).has_value(); });
  }
};

// Reads one folder, whose facts its parent's listing may have `told`;
// throws ShareCalls::Abandoned.
Visit Scanner::Read::visit(const std::string& rel, const std::optional<FolderListing::Info>& told,
                           const FactsForVisit& factsForVisit) const {
  Visit visit;
  const auto known = this->known.find(rel);
  visit.known = known != this->known.end();
  const std::string full = rel.empty() ? drive.mount : drive.mount + "/" + rel;
  // A mount point inside the drive is not even looked at: the share mounted
  // there is a drive of its own, and one whose server stopped answering
  // would hold the look up for as long as its client waits.
  if (inner.count(rel) > 0) {
    // Seen, not entered.
  } else if (const std::optional<FolderListing::Info> here =
                 told ? told : call([full] { return FolderListing::info(full); });
             !here) {
    visit.unread = true;
  } else if (!onDrive(*here)) {
    // Another file system mounted inside the drive is seen, not entered;
    // but so looks every folder of a drive that has gone from under the
    // read, and a bare mount point's folders are not the drive's.
    if (!stillThere()) visit.unread = visit.gone = true;
  } else if (!here->dir) {
    // Not a folder (a symbolic link): seen, not entered.
  } else if (visit.known && unchanged(known->second, *here)) {
    if (auto kids = children.find(rel); kids != children.end()) {
      visit.subs = kids->second;
      if (drive.network && kids->second.size() >= subsWorthAListing)
        visit.told = factsForVisit(full, rel, kids->second);
    }
  } else if (std::optional<FolderListing::Listed> listed = list(full, rel, visit.told)) {
    // A listing made while the drive went away may lack the files it could
    // no longer look at, and saving it would drop them from the index for
    // good (the folder's time would say it is unchanged). It counts as unread.
    if (stillThere()) {
      const double mtime = here->mtime > start - settling ? 0 : here->mtime;
      visit.subs = listed->subs;
      visit.listing =
          PhotoIndex::Listing{rel, mtime, std::move(listed->files), std::move(listed->subs), kernelStart, here->size};
    } else {
      visit.unread = visit.gone = true;
      visit.told.clear();
    }
  } else {
    visit.unread = true;
  }
  if (visit.unread && !visit.gone) visit.gone = !stillAnswering();
  return visit;
}

Scanner::Outcome Scanner::scan(const Drive& drive, PhotoIndex& index, std::optional<int> workers) {
  // Into an empty index, the lookups' indexes are built once at the end of
  // the read (when this goes out of scope) instead of row by row. Joined
  // first thing, so that a read that follows another at once joins the fill
  // the other reads still hold open; had it waited for the index first (the
  // folders below), they might all have ended meanwhile and built the
  // indexes, leaving this read to keep them up row by row.
  const PhotoIndex::FirstFill fill(index);
  Read read{drive, index, [this] { return cancelled(); }, 0, 0, 0, std::chrono::steady_clock::now(), 0, false, {}, {},
            {},    {}};
  std::optional<FolderListing::Info> top;
  try {
    top = awake(read);
    // A drive unmounted since it was found leaves its mount point bare, and
    // what lies in that folder is not the drive's.
    if (top && top->dir && drive.mountId != 0) {
      const std::uint64_t mount = read.call([path = drive.mount] { return FolderListing::mountOf(path); });
      if (mount != 0 && mount != drive.mountId) return Outcome::unplugged();
    }
  } catch (const ShareCalls::Abandoned& e) {
    return e.stopped ? Outcome::cancelled() : Outcome::failed(Trouble{Trouble::Kind::silent, 0, drive.mount, {}, {}});
  }
  if (!top || !top->dir) return Outcome::unplugged();
  if (drive.network && options_.shareFolders) {
    try {
      if (read.call([folders = options_.shareFolders, mount = drive.mount] { return folders->serves(mount); }))
        read.folders = options_.shareFolders;
    } catch (const ShareCalls::Abandoned& e) {
      return e.stopped ? Outcome::cancelled() : Outcome::failed(Trouble{Trouble::Kind::silent, 0, drive.mount, {}, {}});
    }
  }
  read.device = top->dev;
  read.mount = top->mount;
  read.start = secondsSince1970();
  read.kernelStart = kernelNow();
  const std::vector<Mount> mounts = options_.mountTable();
  for (std::string& rel : MountInfo::inside(mounts, drive.mount)) read.inner.insert(std::move(rel));
  // The startup disk is never a card, even where the kernel calls its disk
  // removable (some laptops' built-in readers and eMMC).
  const std::optional<Mount> holder = MountInfo::holding(mounts, drive.mount);
  read.keepTimes = !options_.everyFolder &&
                   (!holder || MountInfo::foldersKeepTimes(
                                   *holder, !drive.startup && DiskProbe::removable(holder->major, holder->minor)));
  try {
    read.known = index.dirs(drive.id);
  } catch (const DBError& e) {
    return Outcome::failed(Trouble::failedIndex(e.description, e.cause));
  }
  for (const auto& [path, dir] : read.known)
    if (!path.empty()) read.children[Path::parent(path)].push_back(path);
  // Listings ahead go from the top down, as the visits do.
  std::vector<std::string> listedAhead;
  for (const auto& [path, dir] : read.known)
    if (read.worthListingAhead(path)) listedAhead.push_back(path);
  std::stable_sort(listedAhead.begin(), listedAhead.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') + !a.empty() > std::count(b.begin(), b.end(), '/') + !b.empty();
  });
  {
    Held held(lock);
    queue = {""};
    ahead.clear();
    for (const std::string& path : listedAhead) ahead.emplace(path, Ahead::waiting);
    aheadWaiting = std::move(listedAhead);
    told.clear();
    seen.clear();
    unread.clear();
  }

  // The calling thread is one of the workers, so the read goes on even when
  // the system gives no more threads.
  std::vector<std::thread> threads;
  const int count = std::max(1, workers.value_or(drive.network ? 12 : 6));
  try {
    for (int i = 1; i < count; ++i) threads.emplace_back([this, &read] { work(read); });
  } catch (const std::system_error&) {
  }
  work(read);
  for (std::thread& t : threads) t.join();

  bool there = true;
  try {
    if (!unanswered()) there = read.stillThere();
  } catch (const ShareCalls::Abandoned&) {
    Held held(lock);
    mute = true;
  }
  std::vector<PhotoIndex::Listing> rest;
  {
    Held held(lock);
    if (!there) gone = true;
    rest.swap(pending);
  }
  if (!rest.empty()) save(read, rest);

  // The workers are done: take what they found out of the lock, so that
  // `progress` never waits for the index below.
  std::unordered_set<std::string> met, missed;
  {
    Held held(lock);
    if (problem) return Outcome::failed(*problem);
    if (mute) return Outcome::failed(Trouble{Trouble::Kind::silent, 0, drive.mount, {}, {}});
    if (gone) return Outcome::unplugged();
    if (stop) return Outcome::cancelled();
    met.swap(seen);
    missed.swap(unread);
  }
  if (missed.count("")) {
    try {
      return Outcome::failed(read.call([mount = drive.mount] { return whyShut(mount); }));
    } catch (const ShareCalls::Abandoned& e) {
      return e.stopped ? Outcome::cancelled() : Outcome::failed(Trouble{Trouble::Kind::silent, 0, drive.mount, {}, {}});
    }
  }

  // Folders the index knows but this read did not meet are gone, unless they
  // lie in a folder that could not be read.
  std::vector<std::int64_t> goneIds;
  for (const auto& [path, dir] : read.known) {
    if (met.count(path)) continue;
    bool keep = false;
    for (std::string p = path;; p = Path::parent(p)) {
      keep = keep || missed.count(p);
      if (p.empty()) break;
    }
    if (!keep) goneIds.push_back(dir.id);
  }
  try {
    if (!goneIds.empty()) index.removeDirs(goneIds);
    index.finished(drive.id, static_cast<std::int64_t>(missed.size()));
  } catch (const DBError& e) {
    return Outcome::failed(Trouble::failedIndex(e.description, e.cause));
  }
  return Outcome::done(static_cast<std::int64_t>(missed.size()));
}

void Scanner::work(const Read& read) {
  const Read::FactsForVisit facts = [this, &read](const std::string& full, const std::string& rel,
                                                  const std::vector<std::string>& kids) {
    return factsForVisit(read, full, rel, kids);
  };
  for (;;) {
    std::string rel;
    std::optional<FolderListing::Info> told;
    bool listAhead = false;
    {
      Held held(lock);
      // A worker with no folder to visit while others still read lists a
      // folder ahead, when one waits.
      for (;;) {
        while (!aheadWaiting.empty() && ahead.at(aheadWaiting.back()) != Ahead::waiting) aheadWaiting.pop_back();
        if (!queue.empty() || busy == 0 || halted() || !aheadWaiting.empty()) break;
        cond.wait(lock);
      }
      if (halted() || (queue.empty() && busy == 0)) {
        cond.notifyAll();
        return;
      }
      if (queue.empty()) {
        listAhead = true;
        rel = std::move(aheadWaiting.back());
        aheadWaiting.pop_back();
        ahead.at(rel) = Ahead::making;
      } else {
        rel = std::move(queue.back());
        queue.pop_back();
        if (const auto facts = this->told.find(rel); facts != this->told.end()) {
          told = facts->second;
          this->told.erase(facts);
        }
        prog.at = rel;
      }
      ++busy;
    }
    if (listAhead) {
      lookAhead(read, rel);
      continue;
    }
    if (options_.beforeFolder) options_.beforeFolder(rel);

    Visit visit;
    try {
      // A share in its first seconds may fail a folder it reads a moment later.
      // What the parent's listing told is used once: a try again looks itself.
      for (visit = read.visit(rel, told, facts); visit.unread && read.waking() && !cancelled();
           visit = read.visit(rel, {}, facts))
        std::this_thread::sleep_for(retryPause);
    } catch (const ShareCalls::Abandoned& e) {
      visit = Visit{};
      visit.unread = true;
      visit.silent = !e.stopped;
      if (e.stopped) cancel();
    }

    std::vector<PhotoIndex::Listing> batch;
    {
      Held held(lock);
      --busy;
      ++prog.folders;
      if (visit.gone) gone = true;
      if (visit.silent) mute = true;
      if (visit.unread) {
        unread.insert(rel);
        ++prog.unread;
      } else if (visit.known) {
        seen.insert(rel);
      }
      for (auto& [sub, facts] : visit.told) this->told.insert_or_assign(std::move(sub), facts);
      for (std::string& sub : visit.subs) queue.push_back(std::move(sub));
      if (visit.listing) {
        prog.raws += rawsIn(*visit.listing);
        pending.push_back(std::move(*visit.listing));
        if (pending.size() >= batchSize) batch.swap(pending);
      }
    }
    cond.notifyAll();
    if (!batch.empty()) save(read, batch);
  }
}

void Scanner::lookAhead(const Read& read, const std::string& rel) {
  const std::string full = rel.empty() ? read.drive.mount : read.drive.mount + "/" + rel;
  std::vector<std::pair<std::string, FolderListing::Info>> facts;
  bool silent = false;
  try {
    facts = read.kidsFacts(full, rel, read.children.at(rel));
  } catch (const ShareCalls::Abandoned& e) {
    silent = !e.stopped;
    if (e.stopped) cancel();
  }
  {
    Held held(lock);
    --busy;
    if (silent) mute = true;
    for (auto& [sub, info] : facts) told.insert_or_assign(std::move(sub), info);
    ahead.at(rel) = Ahead::made;
  }
  cond.notifyAll();
}

std::vector<std::pair<std::string, FolderListing::Info>> Scanner::factsForVisit(const Read& read,
                                                                                const std::string& full,
                                                                                const std::string& rel,
                                                                                const std::vector<std::string>& kids) {
  {
    Held held(lock);
    if (const auto made = ahead.find(rel); made != ahead.end()) {
      while (made->second == Ahead::making && !halted()) cond.wait(lock);
      // Made ahead, its facts wait in `told`; or the read is ending.
      if (made->second != Ahead::waiting) return {};
      made->second = Ahead::made;  // made here instead
    }
  }
  return read.kidsFacts(full, rel, kids);
}

void Scanner::save(const Read& read, const std::vector<PhotoIndex::Listing>& batch) {
  try {
    read.index.save(batch, read.drive.id);
  } catch (const DBError& e) {
    Held held(lock);
    if (!problem) problem = Trouble::failedIndex(e.description, e.cause);
    cond.notifyAll();
  }
}

std::optional<FolderListing::Info> Scanner::awake(const Read& read) {
  const auto look = [&read] {
    const std::optional<FolderListing::Info> top =
        read.call([mount = read.drive.mount] { return FolderListing::info(mount); });
    if (!top || !top->dir || !read.drive.network) return top;
    return read.call([mount = read.drive.mount] { return FolderListing::entries(mount, false).has_value(); })
               ? top
               : std::nullopt;
  };
  std::optional<FolderListing::Info> top = look();
  while (!top && read.waking() && !read.cancelled()) {
    std::this_thread::sleep_for(retryPause);
    top = look();
  }
  // A top folder that still fails is read as it is, and the read says why.
  if (!top && read.drive.network) top = read.call([mount = read.drive.mount] { return FolderListing::info(mount); });
  return top;
}

bool Scanner::cancelled() const {
  Held held(lock);
  return stop;
}

bool Scanner::unanswered() const {
  Held held(lock);
  return mute;
}

void Scanner::cancel() {
  Held held(lock);
  stop = true;
  cond.notifyAll();
}

Scanner::Progress Scanner::progress() const {
  Held held(lock);
  return prog;
}

Trouble Scanner::whyShut(const std::string& path) {
  errno = 0;
  if (DIR* dir = opendir(path.c_str())) {
    closedir(dir);
    return Trouble{Trouble::Kind::stopped, 0, path, {}, {}};
  }
  return Trouble::refused(path, errno);
}

}  // namespace tolvane
