/*
 * Lists the folders of GVfs shares through GIO, for mounts whose paths GIO does not count as
 * native. A listing names the attributes it wants up front, walks the enumerator and turns each
 * answer into a FolderEntry. The result is all or nothing: an error at any point gives no value,
 * while an empty folder gives an empty list. Nothing is kept between calls.
 */
#include "platform/linux/GioShareFolders.h"

#include <gio/gio.h>

#include <QLoggingCategory>
#include <cstdint>
#include <memory>

namespace tolvane {

namespace {

Q_LOGGING_CATEGORY(shareFoldersLog, "tolvane.shares", QtWarningMsg)

// What a listing asks of each name; the name is bytes as the file system
// would give them.
constexpr const char* wanted = G_FILE_ATTRIBUTE_STANDARD_NAME
    "," G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_SIZE "," G_FILE_ATTRIBUTE_TIME_MODIFIED
    "," G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC "," G_FILE_ATTRIBUTE_TIME_CHANGED "," G_FILE_ATTRIBUTE_TIME_CHANGED_USEC;

// unique_ptr does not call its deleter on null, so a GIO call that returned nothing leaves nothing
// to unref.
struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

FolderEntry::Kind kindOf(GFileType type) {
  switch (type) {
    case G_FILE_TYPE_DIRECTORY:
      return FolderEntry::Kind::folder;
    case G_FILE_TYPE_REGULAR:
      return FolderEntry::Kind::file;
    case G_FILE_TYPE_SYMBOLIC_LINK:
      return FolderEntry::Kind::link;
    default:
      return FolderEntry::Kind::other;
  }
}

// A time of seconds and microseconds as the kernel's seconds and
// nanoseconds come out as a real number (drives/FolderListing), bit for bit,
// so that a time read here equals the same time read through the FUSE folder.
double secondsOf(GFileInfo* info, const char* seconds, const char* micros) {
  // 250000 microseconds become 250000000 nanoseconds and then 0.25. Multiplying the microseconds
  // by 1e-6 instead could round differently in the last bit, and equal times would compare as
  // different.
  const std::int64_t nanos = static_cast<std::int64_t>(g_file_info_get_attribute_uint32(info, micros)) * 1000;
  return static_cast<double>(g_file_info_get_attribute_uint64(info, seconds)) + nanos * 1e-9;
}

FolderEntry entryOf(GFileInfo* info) {
  FolderEntry entry;
  entry.name = g_file_info_get_name(info);
  entry.kind = kindOf(g_file_info_get_file_type(info));
  entry.size = g_file_info_get_size(info);
  entry.mtime = secondsOf(info, G_FILE_ATTRIBUTE_TIME_MODIFIED, G_FILE_ATTRIBUTE_TIME_MODIFIED_USEC);
  // Without this check a missing change time would read as 0, a real moment in 1970; as it is,
  // ctime keeps its FolderEntry default.
  if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_TIME_CHANGED))
    entry.ctime = secondsOf(info, G_FILE_ATTRIBUTE_TIME_CHANGED, G_FILE_ATTRIBUTE_TIME_CHANGED_USEC);
  return entry;
}

}  // namespace

bool GioShareFolders::serves(const std::string& mount) const {
  const Owned<GFile> file(g_file_new_for_path(mount.c_str()));
  if (g_file_is_native(file.get())) return false;
  const std::unique_ptr<char, decltype(&g_free)> uri(g_file_get_uri(file.get()), g_free);
  qCInfo(shareFoldersLog, "the folders of %s are listed through GIO as %s", mount.c_str(), uri.get());
  return true;
}

std::optional<std::vector<FolderEntry>> GioShareFolders::list(const std::string& path) const {
  const Owned<GFile> folder(g_file_new_for_path(path.c_str()));
  GError* failed = nullptr;
  const Owned<GFileEnumerator> names(
      g_file_enumerate_children(folder.get(), wanted, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &failed));
  std::vector<FolderEntry> out;
  while (names && !failed) {
    // Null means either the end of the folder or an error. Only `failed` tells them apart, so it
    // is looked at again after the loop.
    const Owned<GFileInfo> info(g_file_enumerator_next_file(names.get(), nullptr, &failed));
    if (!info) break;
    out.push_back(entryOf(info.get()));
  }
  if (names) g_file_enumerator_close(names.get(), nullptr, nullptr);
  if (failed) {
    const std::unique_ptr<GError, ErrorFree> error(failed);
    qCInfo(shareFoldersLog, "cannot list %s: %s", path.c_str(), error->message);
    return std::nullopt;
  }
  return out;
}

}  // namespace tolvane
