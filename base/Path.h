#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// The two functions the system uses on slash-separated paths.
namespace Path {

// Everything before the last "/"; empty when there is none.
std::string parent(std::string_view path);
// Everything after the last "/"; the whole path when there is none.
std::string last(std::string_view path);

}  // namespace Path

}  // namespace tolvane
