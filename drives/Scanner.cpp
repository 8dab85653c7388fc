// Reading a whole drive into the index with several workers over one stack
// of folders.
#include "drives/Scanner.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "base/Clock.h"
#include "base/Path.h"
#include "platform/core/MountInfo.h"

namespace tolvane {

namespace {

constexpr std::size_t batchSize = 200;
// A folder whose time is this close to the start of the read, or later, may
// still be changing: it is stored with time 0 so the next read lists it again.
constexpr double settling = 5;

std::int64_t rawsIn(const PhotoIndex::Listing& listing) {
  return std::count_if(listing.files.begin(), listing.files.end(),
                       [](const PhotoIndex::Listing::File& f) { return f.kind == Kind::raw; });
}

}  // namespace

// What every worker of one scan reads and nobody changes once it runs.
struct Scanner::Read {
  const Drive& drive;
  PhotoIndex& index;
  std::uint64_t device = 0;
  double start = 0;
  std::map<std::string, PhotoIndex::Dir> known;
  std::unordered_map<std::string, std::vector<std::string>> children;  // of each known folder
  // Where other file systems are mounted inside the drive, relative to it.
  std::unordered_set<std::string> inner;

  bool stillThere() const {
    const std::optional<Info> top = info(drive.mount);
    return top && top->dev == device;
  }

  // A share whose server has gone keeps its mount point, and the look of it,
  // in its client (GVfs, a FUSE client): only reading its top folder tells.
  bool stillAnswering() const {
    if (!stillThere()) return false;
    return !drive.network || entries(drive.mount, false).has_value();
  }
};

namespace {

// What a worker made of one folder.
struct Visit {
  bool unread = false;
  bool gone = false;   // the drive was found missing while the folder failed
  bool known = false;  // the index holds it, so the read must say it met it
  std::vector<std::string> subs;
  std::optional<PhotoIndex::Listing> listing;
};

}  // namespace

Scanner::Outcome Scanner::scan(const Drive& drive, PhotoIndex& index, std::optional<int> workers) {
  // Into an empty index, the lookups' indexes are built once at the end of
  // the read (when this goes out of scope) instead of row by row. Joined
  // first thing, so that a read that follows another at once joins the fill
  // the other reads still hold open; had it waited for the index first (the
  // folders below), they might all have ended meanwhile and built the
  // indexes, leaving this read to keep them up row by row.
  const PhotoIndex::FirstFill fill(index);
  const std::optional<Info> top = info(drive.mount);
  if (!top || !top->dir) return Outcome::unplugged();

  Read read{drive, index, top->dev, secondsSince1970(), {}, {}, {}};
  for (std::string& rel : MountInfo::inside(MountInfo::live(), drive.mount)) read.inner.insert(std::move(rel));
  try {
    read.known = index.dirs(drive.id);
  } catch (const DBError& e) {
    return Outcome::failed(Trouble::failedIndex(e.description));
  }
  for (const auto& [path, dir] : read.known)
    if (!path.empty()) read.children[Path::parent(path)].push_back(path);
  {
    Held held(lock);
    queue = {""};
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

  const bool there = read.stillThere();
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
    if (gone) return Outcome::unplugged();
    if (stop) return Outcome::cancelled();
    met.swap(seen);
    missed.swap(unread);
  }
  if (missed.count("")) return Outcome::failed(whyShut(drive.mount));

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
    return Outcome::failed(Trouble::failedIndex(e.description));
  }
  return Outcome::done(static_cast<std::int64_t>(missed.size()));
}

void Scanner::work(const Read& read) {
  for (;;) {
    std::string rel;
    {
      Held held(lock);
      while (queue.empty() && busy != 0 && !halted()) cond.wait(lock);
      if (queue.empty() || halted()) {
        cond.notifyAll();
        return;
      }
      rel = std::move(queue.back());
      queue.pop_back();
      ++busy;
      prog.at = rel;
    }

    Visit visit;
    const auto known = read.known.find(rel);
    visit.known = known != read.known.end();
    const std::string full = rel.empty() ? read.drive.mount : read.drive.mount + "/" + rel;
    // A mount point inside the drive is not even looked at: the share mounted
    // there is a drive of its own, and one whose server stopped answering
    // would hold the look up for as long as its client waits.
    if (read.inner.count(rel) > 0) {
      // Seen, not entered.
    } else if (const std::optional<Info> here = info(full); !here) {
      visit.unread = true;
    } else if (here->dev != read.device || !here->dir) {
      // Another file system mounted inside the drive, or not a folder: seen, not entered.
    } else if (visit.known && known->second.mtime == here->mtime) {
      if (auto kids = read.children.find(rel); kids != read.children.end()) visit.subs = kids->second;
    } else if (std::optional<Listed> listed = list(full, rel, read.drive.startup, read.drive.network)) {
      // A listing made while the drive went away may lack the files it could
      // no longer look at, and saving it would drop them from the index for
      // good (the folder's time would say it is unchanged). It counts as unread.
      if (read.stillThere()) {
        const double mtime = here->mtime > read.start - settling ? 0 : here->mtime;
        visit.subs = listed->subs;
        visit.listing = PhotoIndex::Listing{rel, mtime, std::move(listed->files), std::move(listed->subs)};
      } else {
        visit.unread = visit.gone = true;
      }
    } else {
      visit.unread = true;
    }
    if (visit.unread && !visit.gone) visit.gone = !read.stillAnswering();

    std::vector<PhotoIndex::Listing> batch;
    {
      Held held(lock);
      --busy;
      ++prog.folders;
      if (visit.gone) gone = true;
      if (visit.unread) {
        unread.insert(rel);
        ++prog.unread;
      } else if (visit.known) {
        seen.insert(rel);
      }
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

void Scanner::save(const Read& read, const std::vector<PhotoIndex::Listing>& batch) {
  try {
    read.index.save(batch, read.drive.id);
  } catch (const DBError& e) {
    Held held(lock);
    if (!problem) problem = Trouble::failedIndex(e.description);
    cond.notifyAll();
  }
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
