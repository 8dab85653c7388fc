#include "pictures/Picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "base/FrameKey.h"
#include "base/Log.h"
#include "base/Path.h"
#include "base/ShareCalls.h"
#include "pictures/Decoders.h"
#include "platform/core/FileFlags.h"

namespace tolvane::Picture {

namespace {

// Whether the first bytes of a file are those of an ISO-media file other
// than Canon's CR3: a HEIF image (HEIC, AVIF...) for libheif. Told here, so
// that libheif is loaded only for a file it may read.
bool heif(const QByteArray& head) { return head.mid(4, 4) == "ftyp" && head.mid(8, 4) != "crx "; }

// The preview of a regular file, decoded the way its kind needs.
QImage decode(const std::string& path, int size) {
  if (FrameKey::rawExts().count(FrameKey::split(Path::last(path)).ext)) return Decoders::raw(path, size);

  // Opened by its bytes: a file name need not be valid UTF-8.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {};
  }
  // Told apart by content, as Qt's readers do, so that a misnamed file
  // still shows.
  const QByteArray head = file.peek(32);
  if (head.startsWith("8BPS")) return Decoders::psd(file, size);
  if (heif(head)) return Decoders::heic(path, size);
  return Decoders::qt(file, size, true);
}

// The preview of the file at `path`, or none when it is not a regular file
// or cannot be decoded (which the log is told).
QImage loadHere(const std::string& path, int size) {
  if (size <= 0 || FileFlags::onlyInCloud(path)) return {};
  // Only regular files: opening a pipe or a device could wait forever.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  QImage image = decode(path, size);
  if (image.isNull()) Log::failure("preview of " + path, "no picture could be decoded from it");
  return image;
}

}  // namespace

QImage load(const std::string& path, int size) {
  try {
    return ShareCalls::run(path, [path, size] { return loadHere(path, size); });
  } catch (const ShareCalls::Abandoned& e) {
    Log::failure("preview of " + path, e.what());
    return {};
  }
}

}  // namespace tolvane::Picture
