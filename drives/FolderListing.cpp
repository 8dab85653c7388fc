#include "drives/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/Unicode.h"

namespace tolvane::FolderListing {

namespace {

// Asks statx for a mount's number that is never given to another mount;
// older headers do not name it, older kernels do not know it and give the
// mount table's number instead.
constexpr unsigned mountUnique = 0x00004000U;  // STATX_MNT_ID_UNIQUE

double seconds(const struct timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; }

// A time truncated to whole seconds. Some file systems keep any 64-bit count
// of seconds, and the last few hundred of them round up to 2^63 as a real
// number, which no 64-bit integer holds: those are the last second.
std::int64_t wholeSeconds(double t) {
  if (t >= 0x1p63) return INT64_MAX;
  return static_cast<std::int64_t>(t);
}

bool hidden(const char* name) { return name[0] == '.'; }

// Closes the folder on every way out.
struct OpenFolder {
  explicit OpenFolder(const std::string& path) : dir(opendir(path.c_str())) {}
  ~OpenFolder() {
    if (dir) closedir(dir);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  DIR* dir;
};

// The facts the network way reads of one entry: only its type, size and
// modification time, and only from what the client already holds
// (AT_STATX_DONT_SYNC), so a share is not asked again for each name.
std::optional<Entry::Facts> facts(int folder, Entry& entry) {
  struct statx st;
  if (statx(folder, entry.name.c_str(), AT_STATX_DONT_SYNC | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME,
            &st) != 0)
    return std::nullopt;
  Entry::Facts out;
  const bool typed = st.stx_mask & STATX_TYPE;
  entry.dir = typed && S_ISDIR(st.stx_mode);
  entry.file = typed && S_ISREG(st.stx_mode);
  entry.link = typed && S_ISLNK(st.stx_mode);
  if (st.stx_mask & STATX_SIZE) out.size = static_cast<std::int64_t>(st.stx_size);
  if (st.stx_mask & STATX_MTIME) out.mtime = seconds({st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec});
  return out;
}

// The day of a folder: the first day found in the last four pieces of its
// relative path, from the last one back.
std::int64_t folderDay(const std::string& rel) {
  std::vector<std::string_view> pieces;
  std::string_view rest = rel;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view piece = rest.substr(0, slash);
    if (!piece.empty()) pieces.push_back(piece);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  for (std::size_t tried = 0; tried < 4 && tried < pieces.size(); ++tried)
    if (std::int64_t day = FrameKey::day(pieces[pieces.size() - 1 - tried]); day > 0) return day;
  return 0;
}

Info infoOf(const struct stat& st) {
  return {S_ISDIR(st.st_mode),
          S_ISREG(st.st_mode),
          S_ISLNK(st.st_mode),
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::int64_t>(st.st_size),
          seconds(st.st_mtim),
          seconds(st.st_ctim)};
}

// What lstat says of a name in an open folder, without walking the whole
// path again.
std::optional<Info> infoAt(int folder, const char* name) {
  struct stat st;
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return infoOf(st);
}

// The names in an open folder; nothing when reading it stops with an error.
std::optional<std::vector<Entry>> names(DIR* folder, bool network) {
  const int fd = dirfd(folder);
  std::vector<Entry> out;
  for (;;) {
    errno = 0;
    const struct dirent* e = readdir(folder);
    if (!e) break;
    Entry entry;
    entry.name = e->d_name;
    if (network) {
      entry.info = facts(fd, entry);
    } else if (e->d_type == DT_UNKNOWN) {
      if (const std::optional<Info> seen = infoAt(fd, e->d_name)) {
        entry.dir = seen->dir;
        entry.file = seen->file;
        entry.link = seen->link;
      }
    } else {
      entry.dir = e->d_type == DT_DIR;
      entry.file = e->d_type == DT_REG;
      entry.link = e->d_type == DT_LNK;
    }
    out.push_back(std::move(entry));
  }
  if (errno != 0) return std::nullopt;
  return out;
}

std::optional<Kind> kindOf(const std::string& ext) {
  if (FrameKey::rawExts().count(ext)) return Kind::raw;
  if (FrameKey::jpegExts().count(ext)) return Kind::jpeg;
  if (ext == "heic" || ext == "heif") return Kind::heic;
  return std::nullopt;
}

// The photographs and sub-folders among the names `read` of the folder
// `rel`; `facts` gives a regular file's size and time, nothing for any
// other name.
template <class Facts>
Listed sorted(const std::vector<Entry>& read, const std::string& rel, bool home, const Facts& facts) {
  const bool homeTop = home && rel.empty();
  std::optional<std::int64_t> day;  // the folder's, worked out on first need

  Listed out;
  for (const Entry& entry : read) {
    if (hidden(entry.name.c_str())) continue;
    const FrameKey::Split split = FrameKey::split(entry.name);

    if (entry.dir) {
      if (entered(rel, entry.name, homeTop)) out.subs.push_back(rel.empty() ? entry.name : rel + "/" + entry.name);
      continue;
    }

    const std::optional<Kind> kind = kindOf(split.ext);
    if (!kind) continue;
    const FrameKey::Parsed parsed = FrameKey::parse(split.stem);
    if (*kind == Kind::jpeg && !parsed.bare) continue;

    const std::optional<Entry::Facts> file = facts(entry);
    if (!file) continue;
    if (*kind == Kind::jpeg && file->size < 1'000'000) continue;

    std::int64_t fileDay = FrameKey::day(split.stem);
    if (fileDay == 0) {
      if (!day) day = folderDay(rel);
      fileDay = *day;
    }
    out.files.push_back({entry.name, parsed.best, *kind, file->size, wholeSeconds(file->mtime), fileDay});
  }
  return out;
}

}  // namespace

std::optional<Info> info(const std::string& path) {
  // As lstat, which does not set off an automount either, with the mount:
  // by the number no later mount gets where the kernel has one (Linux 6.8),
  // else by the number of the mount table, which a mount made after this
  // one went may be given again.
  struct statx st;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | mountUnique, &st) != 0)
    return std::nullopt;
  Info out;
  out.dir = S_ISDIR(st.stx_mode);
  out.file = S_ISREG(st.stx_mode);
  out.link = S_ISLNK(st.stx_mode);
  out.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  out.size = static_cast<std::int64_t>(st.stx_size);
  out.mtime = seconds({st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec});
  out.ctime = seconds({st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec});
  if (st.stx_mask & (STATX_MNT_ID | mountUnique)) out.mount = st.stx_mnt_id;
  return out;
}

std::uint64_t mountOf(const std::string& path) {
  struct statx st;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_MNT_ID, &st) != 0 ||
      !(st.stx_mask & STATX_MNT_ID))
    return 0;
  return st.stx_mnt_id;
}

std::optional<std::vector<Entry>> entries(const std::string& path, bool network) {
  OpenFolder folder(path);
  if (!folder.dir) return std::nullopt;
  return names(folder.dir, network);
}

std::optional<std::vector<std::pair<std::string, Info>>> infoIn(const std::string& path,
                                                                const std::vector<std::string>& wanted) {
  OpenFolder folder(path);
  if (!folder.dir) return std::nullopt;
  const std::optional<std::vector<Entry>> read = names(folder.dir, false);
  if (!read) return std::nullopt;
  std::unordered_set<std::string_view> there;
  for (const Entry& entry : *read) there.insert(entry.name);
  std::vector<std::pair<std::string, Info>> out;
  for (const std::string& name : wanted)
    if (there.count(name))
      if (std::optional<Info> seen = infoAt(dirfd(folder.dir), name.c_str())) out.emplace_back(name, *seen);
  return out;
}

std::optional<Listed> list(const std::string& path, const std::string& rel, bool home, bool network) {
  OpenFolder folder(path);
  if (!folder.dir) return std::nullopt;
  const std::optional<std::vector<Entry>> read = names(folder.dir, network);
  if (!read) return std::nullopt;
  if (network) return listed(*read, rel, home);
  return sorted(*read, rel, home, [fd = dirfd(folder.dir)](const Entry& entry) -> std::optional<Entry::Facts> {
    const std::optional<Info> file = infoAt(fd, entry.name.c_str());
    if (!file || !file->file) return std::nullopt;
    return Entry::Facts{file->size, file->mtime};
  });
}

Listed listed(const std::vector<Entry>& read, const std::string& rel, bool home) {
  return sorted(read, rel, home, [](const Entry& entry) { return entry.file ? entry.info : std::nullopt; });
}

bool entered(std::string_view folder, std::string_view name, bool homeTop) {
  if (skipNames().count(name) || skipExts().count(FrameKey::split(name).ext)) return false;
  if (homeTop && name == "Library") return false;
  return !photoLibrary(folder) || name == "originals" || name == "Masters";
}

bool photoLibrary(std::string_view name) {
  const std::string lower = Unicode::lower(name);
  return lower.ends_with(".photoslibrary") || lower.ends_with(".aplibrary");
}

const std::set<std::string, std::less<>>& skipNames() {
  static const std::set<std::string, std::less<>> names{
      "@eaDir",     "#recycle",         "#snapshot",    "$RECYCLE.BIN",         "System Volume Information",
      "lost+found", "Backups.backupdb", "node_modules", "Network Trash Folder", "Temporary Items",
      "RECYCLER"};
  return names;
}

const std::set<std::string, std::less<>>& skipExts() {
  // Linux marks no folder as a package, so the extensions that packages
  // carry on a Mac stand for them.
  static const std::set<std::string, std::less<>> exts{"lrdata",       "app",    "framework", "cocatalog",
                                                       "fcpbundle",    "logicx", "bundle",    "sparsebundle",
                                                       "backupbundle", "plugin", "rtfd"};
  return exts;
}

}  // namespace tolvane::FolderListing
