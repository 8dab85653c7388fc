#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

// What an indexed file is, stored in files.kind as 1, 2 and 3.
enum class Kind { raw = 1, heic = 2, jpeg = 3 };

// The kind with the given code, or nothing for any other integer.
inline std::optional<Kind> kindFrom(std::int64_t code) {
  if (code < 1 || code > 3) return std::nullopt;
  return static_cast<Kind>(code);
}

// One indexed file joined with its folder and drive.
struct FileRow {
  std::int64_t id = 0;
  std::string vol;  // drive id
  std::string dir;  // folder relative to the drive's mount point; "" is the top
  std::string name;
  std::string key;
  Kind kind = Kind::raw;
  std::int64_t size = 0;
  std::int64_t mtime = 0;               // whole seconds since 1970
  std::int64_t day = 0;                 // YYYYMMDD, 0 for none
  std::optional<std::string> captured;  // absent: never read; "": read, none found
  std::string subsec;
  std::string model;

  // The file's path relative to its drive's mount point.
  std::string relative() const { return dir.empty() ? name : dir + "/" + name; }

  bool operator==(const FileRow&) const = default;
};

}  // namespace tolvane
