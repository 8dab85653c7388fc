#include <algorithm>
#include <string>
#include <vector>

#include "base/FrameKey.h"
#include "base/Unicode.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// Raw extensions that only one camera maker's cameras write, and the words
// of the Make texts that maker's cameras (and its bodies sold under other
// names) put in their pictures, as uppercase letters and numbers. Every
// other extension, DNG and TIFF first, may come from anyone.
struct Maker {
  std::vector<std::string_view> exts;
  std::vector<std::string_view> makes;
};

const std::vector<Maker>& makers() {
  static const std::vector<Maker> table{
      // Hasselblad's Lunar, Stellar and HV are Sony bodies.
      {{"arw", "sr2", "srf"}, {"SONY", "HASSELBLAD"}},
      {{"nef", "nrw"}, {"NIKON"}},
      {{"cr2", "cr3", "crw"}, {"CANON"}},
      {{"raf"}, {"FUJI"}},
      {{"orf"}, {"OLYMPUS", "OMDIGITAL", "OMSYSTEM"}},
      {{"rw2"}, {"PANASONIC"}},
      // Pentax bodies have said RICOH IMAGING since 2013; Samsung's GX ones are Pentax's.
      {{"pef"}, {"PENTAX", "RICOH", "SAMSUNG"}},
      {{"srw"}, {"SAMSUNG"}},
      {{"x3f"}, {"SIGMA"}},
      {{"rwl"}, {"LEICA"}},
      {{"3fr", "fff"}, {"HASSELBLAD", "IMACON"}},
      // Leaf's Credo backs write Phase One's format.
      {{"iiq"}, {"PHASEONE", "LEAF", "MAMIYA"}},
  };
  return table;
}

}  // namespace

bool FinderSteps::otherMaker(std::string_view make, std::string_view fileName) {
  const std::string named = Unicode::lettersAndNumbers(Unicode::upper(make));
  if (named.empty()) return false;
  const std::string ext = FrameKey::split(fileName).ext;
  for (const Maker& maker : makers()) {
    if (std::find(maker.exts.begin(), maker.exts.end(), ext) == maker.exts.end()) continue;
    return std::none_of(maker.makes.begin(), maker.makes.end(),
                        [&](std::string_view word) { return named.find(word) != std::string::npos; });
  }
  return false;
}

}  // namespace tolvane
