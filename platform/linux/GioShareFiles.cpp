/*
 * Reads files on GVfs shares through GIO, turning down paths that GIO counts as native. An opened
 * file owns its GFile and its stream until it is destroyed, and reads through that one stream,
 * whose position it remembers so that reads in sequence need no seek. The size and the end, once
 * learned, are kept, which saves further requests. This state changes without a lock, so calls on
 * one file must not overlap.
 */
#include "platform/linux/GioShareFiles.h"

#include <gio/gio.h>

#include <QLoggingCategory>
#include <cstdint>

namespace tolvane {

namespace {

Q_LOGGING_CATEGORY(shareFilesLog, "tolvane.shares", QtWarningMsg)

class GioShareFile : public ShareFile {
 public:
  GioShareFile(GFile* file, GFileInputStream* stream) : file(file), stream(stream) {}
  ~GioShareFile() override {
    g_input_stream_close(G_INPUT_STREAM(stream), nullptr, nullptr);
    g_object_unref(stream);
    g_object_unref(file);
  }
  GioShareFile(const GioShareFile&) = delete;
  GioShareFile& operator=(const GioShareFile&) = delete;

  std::int64_t read(char* into, std::int64_t count, std::int64_t offset) override {
    // Once a read has come back short the end is known: asking again past it
    // would be one more round trip on the share to hear nothing.
    if (end && offset >= *end) return 0;
    GError* failed = nullptr;
    // After 4096 bytes read at 0 the position is 4096, so a read at 4096 goes straight on. After a
    // failure it is -1, which no valid offset equals, so the next read seeks first.
    if (offset != at && !g_seekable_seek(G_SEEKABLE(stream), offset, G_SEEK_SET, nullptr, &failed))
      return fail(failed, "seek in");
    at = offset;
    gsize got = 0;
    if (!g_input_stream_read_all(G_INPUT_STREAM(stream), into, static_cast<gsize>(count), &got, nullptr, &failed))
      return fail(failed, "read");
    at += static_cast<std::int64_t>(got);
    // Without an error, read_all stops early only at the end of the file: 1000 bytes got of 4096
    // asked at 8192 put the end at 9192.
    if (static_cast<std::int64_t>(got) < count) end = at;
    return static_cast<std::int64_t>(got);
  }

  std::int64_t size() override {
    if (length) return *length;
    GError* failed = nullptr;
    GFileInfo* info = g_file_input_stream_query_info(stream, G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, &failed);
    length = info ? g_file_info_get_size(info) : 0;
    if (info) g_object_unref(info);
    if (failed) fail(failed, "ask the size of");
    return *length;
  }

 private:
  std::int64_t fail(GError* failed, const char* what) {
    char* path = g_file_get_path(file);
    qCInfo(shareFilesLog, "cannot %s %s: %s", what, path ? path : "?", failed->message);
    g_free(path);
    g_error_free(failed);
    at = -1;  // where the stream stands is not known any more
    return -1;
  }

  GFile* file;
  GFileInputStream* stream;
  std::int64_t at = 0;
  std::optional<std::int64_t> length;
  std::optional<std::int64_t> end;  // where a short read found the file to end
};

}  // namespace

std::unique_ptr<ShareFile> GioShareFiles::open(const std::string& path) const {
  GFile* file = g_file_new_for_path(path.c_str());
  if (g_file_is_native(file)) {
    g_object_unref(file);
    return nullptr;
  }
  GError* failed = nullptr;
  GFileInputStream* stream = g_file_read(file, nullptr, &failed);
  if (!stream) {
    qCInfo(shareFilesLog, "cannot open %s: %s", path.c_str(), failed->message);
    g_error_free(failed);
    g_object_unref(file);
    return nullptr;
  }
  return std::make_unique<GioShareFile>(file, stream);
}

}  // namespace tolvane
