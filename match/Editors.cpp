/*
 * Tells editing software from camera firmware by looking for any of a fixed set of words in the
 * lowercased software text.
 */
#include <algorithm>
#include <array>

#include "base/Unicode.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// Words that editing applications put into the software field, lowercase.
constexpr std::array<std::string_view, 12> editorWords{"adobe",    "lightroom", "photoshop", "capture one",
                                                       "affinity", "photos",    "darktable", "dxo",
                                                       "luminar",  "snapseed",  "excire",    "gimp"};

}  // namespace

bool FinderSteps::edited(std::string_view software) {
  const std::string text = Unicode::lower(software);
  // A word counts anywhere in the text, even inside a longer word: "Adobe Photoshop 25" is
  // lowercased first and matches at "adobe".
  return std::any_of(editorWords.begin(), editorWords.end(),
                     [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

}  // namespace tolvane
