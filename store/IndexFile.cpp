#include "store/IndexFile.h"

#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "base/HomeFolder.h"

namespace tolvane {

std::string IndexFile::folder() {
  std::string home = homeFolder();
  if (home.back() != '/') home += '/';
  return home + "Library/Application Support/Tolvane";
}

std::string IndexFile::path() { return folder() + "/index.db"; }

void IndexFile::makeFolder() {
  const std::string where = folder();
  std::error_code error;
  std::filesystem::create_directories(where, error);
  if (error) throw Failure("Can't create the folder " + where + ": " + error.message());
}

}  // namespace tolvane
