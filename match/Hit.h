#pragma once

#include <string>

#include "match/Match.h"
#include "store/FileRow.h"

namespace tolvane {

// The raw finder's verdict on one index row, before rows that are the same
// file are grouped into a Match. Only the finder makes and reads these.
struct Hit {
  FileRow row;
  Sureness sure = Sureness::name;
  std::string why;
  bool sameName = false;
  bool otherMaker = false;  // a raw of another camera maker than the JPEG's

  bool operator==(const Hit&) const = default;
};

}  // namespace tolvane
