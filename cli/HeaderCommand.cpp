#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "capture/PhotoHeader.h"
#include "cli/Commands.h"
#include "cli/Records.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

namespace {

// Why the file at `path` gave no header: it cannot be opened or is not a
// regular file. Nothing for a readable file too short to hold one.
std::optional<std::string> unreadable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return std::string(S_ISDIR(st.st_mode) ? "it's a folder" : "it isn't a regular file");
  return std::nullopt;
}

}  // namespace

// For each file: the capture facts of its header, or null when it has none;
// a file that cannot be read, or that needed the picture libraries when they
// could not be loaded, is also said on stderr and fails the command.
int header(const std::vector<std::string>& args) {
  const Arguments parsed(args, {});
  if (parsed.operands.empty()) throw UsageError("give at least one file");
  bool failed = false;
  for (const std::string& path : parsed.operands) {
    Json::Object line;
    line.add("path", path);
    std::string missing;
    if (const auto shot = PhotoHeader::read(path, &missing)) {
      line.raw("shot", shotJson(*shot));
    } else {
      line.null("shot");
      if (const auto why = !missing.empty() ? std::optional<std::string>(missing) : unreadable(path)) {
        std::fprintf(stderr, "%s: %s\n", Json::printable(path).c_str(), why->c_str());
        failed = true;
      }
    }
    std::printf("%s\n", line.str().c_str());
  }
  return failed ? 1 : 0;
}

}  // namespace tolvane::cli
