#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// The capture facts read from a picture's header. Capture times travel as
// text in the EXIF form YYYY:MM:DD HH:MM:SS, the fraction of the second in
// its own text; every field is empty when it was not found.
struct Shot {
  std::string captured;
  std::string subsec;
  std::string make;
  std::string model;
  std::string software;
  std::string rawName;  // the raw file name an editor preserved in XMP

  // The capture day as YYYYMMDD, 0 when the text does not give one.
  std::int64_t day() const;
  // A capture text in the form YYYY:MM:DD HH:MM:SS that names a real day and
  // time of day (no 13th month, no 30 February, no 25th hour) after
  // 1 January 1970. A header whose time is not valid counts as having none.
  bool valid() const;
  // The capture time read as UTC seconds since 1970.
  std::optional<std::int64_t> seconds() const { return seconds(captured); }

  // Seconds since 1970 of any capture text read as UTC, when the text holds
  // exactly six numbers; nothing when it does not or the arithmetic overflows.
  static std::optional<std::int64_t> seconds(std::string_view text);
  // The capture text of UTC seconds since 1970, in the form YYYY:MM:DD
  // HH:MM:SS: for any text `valid` takes, text(*seconds(t)) is t again.
  static std::string text(std::int64_t seconds);

  bool operator==(const Shot&) const = default;
};

}  // namespace tolvane
