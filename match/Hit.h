#pragma once

#include <cstdint>

#include "match/Match.h"
#include "store/FileRow.h"

namespace tolvane {

// The raw finder's verdict on one index row, before rows that are the same
// file are grouped into a Match. Only the finder makes and reads these.
struct Hit {
  FileRow row;
  Sureness sure = Sureness::name;
  Reason reason = Reason::noTime;
  bool sameName = false;
  std::int64_t hours = 0;  // for Reason::clockMoved
  bool smallDng = false;

  bool operator==(const Hit&) const = default;
};

}  // namespace tolvane
