#include "store/IndexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "base/HomeFolder.h"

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

}  // namespace tolvane
