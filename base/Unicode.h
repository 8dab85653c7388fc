#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace tolvane::Unicode {

// Full Unicode case mapping of UTF-8 text (ß becomes SS), locale-neutral.
// Invalid UTF-8 sequences come back as U+FFFD.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string repair(std::string_view utf8);

// The characters of UTF-8 text whose general category is a letter (L) or a
// number (N), in order, each as its original bytes. Invalid sequences are
// dropped.
std::string lettersAndNumbers(std::string_view utf8);
// The characters whose general category is a number (N), likewise.
std::string numbers(std::string_view utf8);

// Orders two UTF-8 texts by code point, with canonically equivalent texts
// (é precomposed, or e and a combining accent) comparing equal. No locale,
// no case folding. Invalid sequences count as U+FFFD.
std::weak_ordering compare(std::string_view a, std::string_view b);

}  // namespace tolvane::Unicode
