#pragma once

#include <string>
#include <vector>

#include "capture/Shot.h"

namespace tolvane::SelfCheck {

// One photograph the self-check writes when it is given no folder: its file
// name, its bytes and the capture facts its header holds.
struct OwnSample {
  std::string name;
  std::string bytes;
  Shot shot;
};

// A camera JPEG, an exported JPEG whose XMP keeps its raw's name, a
// TIFF-based raw, a RAF and a CR3. The exported JPEG and the RAF are a pair:
// the same camera, frame number and moment. Any thread.
const std::vector<OwnSample>& ownSamples();

// The pair's two file names.
inline constexpr char exportedName[] = "20200312_DSCF7522-41.jpg";
inline constexpr char pairedRawName[] = "DSCF7522.RAF";

}  // namespace tolvane::SelfCheck
