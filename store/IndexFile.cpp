#include "store/IndexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "base/HomeFolder.h"
#include "base/Path.h"

namespace tolvane {

std::string IndexFile::folder() {
  std::string home = homeFolder();
  if (home.back() != '/') home += '/';
  return home + "Library/Application Support/Tolvane";
}

std::string IndexFile::path() { return folder() + "/index.db"; }

void IndexFile::makeFolder() {
  const std::string where = folder();
  std::error_code error;
  std::filesystem::create_directories(where, error);
  if (error) throw Failure("Can't create the folder " + where + ": " + error.message());
}

std::optional<std::string> IndexFile::unwritable(const std::string& folder) {
  const std::string probe = folder + "/.tolvane-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EACCES && errno != EPERM && errno != EROFS) return std::nullopt;
    return std::string(std::strerror(errno));
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

IndexFile::Opened IndexFile::open(const std::optional<std::string>& given) {
  if (!given) makeFolder();
  const std::string path = given ? *given : IndexFile::path();
  try {
    return {std::make_shared<PhotoIndex>(path), std::nullopt};
  } catch (const DBError&) {
    // A folder that cannot be written still lets the index in it be read.
    const std::string parent = Path::parent(path);
    const std::string folder = !parent.empty() ? parent : path.starts_with("/") ? "/" : ".";
    const std::optional<std::string> why = unwritable(folder);
    if (!why) throw;
    const std::string cause = "the folder " + folder + " can't be written (" + *why + ")";
    try {
      return {std::make_shared<PhotoIndex>(path, true), cause};
    } catch (const DBError&) {
      throw DBError(cause);
    }
  }
}

}  // namespace tolvane
