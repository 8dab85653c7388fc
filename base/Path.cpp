/*
 * Splits paths at the last slash as plain text, without consulting the file system.
 */
#include "base/Path.h"

namespace tolvane::Path {

std::string parent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Both "/a" and "a" give an empty parent.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string last(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A trailing slash leaves nothing after it: "a/b/" gives an empty string.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tolvane::Path
