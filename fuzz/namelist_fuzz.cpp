// Reads arbitrary bytes as a pasted list of names, as the window and
// find-list do: whatever the text, each name is of one line and has a frame
// number to look up, and each line reported as holding none is a line of
// the text, in order, once, without its line end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "match/NameList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tolvane::NameList list = tolvane::NameList::parse(text);
  for (const tolvane::NameList::Name& name : list.names) {
    if (name.written.empty() || name.written.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    if (name.keys.empty() && name.number.empty()) __builtin_trap();
  }
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                     std::count(text.begin(), text.end(), '\r')) +
                            1;
  std::size_t line = 0;
  for (const tolvane::NameList::Unread& unread : list.unread) {
    if (unread.line <= line || unread.line > lines || unread.text.empty()) __builtin_trap();
    if (unread.text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    line = unread.line;
  }
  return 0;
}
