#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Frame-number keys in file names (DSCF7522 in 20200312_DSCF7522-41.jpg),
// the days written into names, and the raw and JPEG extension sets. Pure
// functions of their text, safe from any thread.
namespace FrameKey {

struct Split {
  std::string stem;
  std::string ext;  // lowercase, without the dot; empty when none
};

struct Parsed {
  std::vector<std::string> keys;  // in order of first appearance, no repeats
  std::string best;               // the strongest key, the earliest among equals
  bool bare = false;              // the name is only a camera name
};

// The name before its last "." and the lowercase text after it. A name with
// no dot, or whose only dot is its first character, has no extension.
Split split(std::string_view name);

// Every frame-number key in a stem, the most camera-like one, and whether the
// stem is nothing but a camera name behind any dates.
Parsed parse(std::string_view stem);

// The first day written in a text as YYYYMMDD (year 1990 to 2039, in the
// forms YYYYMMDD, YYYY-MM-DD, YYYY-DD-MM, DD-MM-YYYY, MM-DD-YYYY), or 0.
std::int64_t day(std::string_view text);

// The raw extensions and the two JPEG extensions, lowercase, without dots.
const std::set<std::string, std::less<>>& rawExts();
const std::set<std::string, std::less<>>& jpegExts();

}  // namespace FrameKey

}  // namespace tolvane
