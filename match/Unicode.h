#pragma once

#include <string>
#include <string_view>

namespace tolvane::Unicode {

// Full Unicode case mapping of UTF-8 text (ß becomes SS), locale-neutral.
// Invalid UTF-8 sequences come back as U+FFFD.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string repair(std::string_view utf8);

}  // namespace tolvane::Unicode
