#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvane {

// What a drop of files and folders gives to search: the pictures given, and
// those in the folders given, walked depth first in name order without
// hidden names or links to folders, entering only the folders that a drive
// read enters (FolderListing::entered). Reads only folder listings and
// file types; a path on a share that stops answering is left out, where the
// drop can stop waiting for it (base/ShareCalls.h). Any thread.
namespace Drop {

constexpr std::size_t mostPictures = 2000;

struct Picked {
  std::vector<std::string> paths;  // sorted by their bytes
  int raws = 0;                    // raws given as files, which are no pictures to search for
  std::size_t leftOut = 0;         // pictures met in folders after the first mostPictures
  std::string unanswered;          // the share of the first of the paths left out for its share
};

Picked pick(const std::vector<std::string>& given);

}  // namespace Drop

}  // namespace tolvane
