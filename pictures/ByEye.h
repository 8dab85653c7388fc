#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "match/Match.h"
#include "pictures/FeaturePrint.h"
#include "prints/CompactPrint.h"

namespace tolvane::ByEye {

// The by-eye ranking: candidates that are only as sure as the best one are
// put in the order of how much their pictures look like the dropped JPEG.
// Free functions without state, safe on any thread; failures (a picture
// that cannot be read, a flat one) leave a candidate without a distance and
// are not reported.

constexpr int printSize = 512;                                     // the longer side of the bitmap a print is made from
constexpr std::size_t compared = 8;                                // only the first matches are compared
constexpr float missing = std::numeric_limits<float>::infinity();  // a match that was not compared

// The feature print of the picture at `path`, made from its bitmap of at
// most 512 pixels; none when there is no picture or it has no structure.
std::optional<FeaturePrint> look(const std::string& path);

// Puts the matches in order: higher sureness first; among equal sureness
// raws of another maker than the JPEG's last, and otherwise the smaller
// distance (from `distances`, by match id; `missing` for a match without
// one); among equal distances, the order they had.
void order(std::vector<Match>& matches, const std::unordered_map<std::int64_t, float>& distances);

// Reorders `answer.matches` for the dropped JPEG at `path`: when the best
// match is not sure and there are at least two, each of the first 8 that is
// as sure as the best and has a reachable path gets the distance between its
// picture and the JPEG's, and the matches are put in `order`. Unchanged when
// the JPEG gives no print. Nothing else of the answer changes.
void rankByEye(Answer& answer, const std::string& path);

// The compact print of a bitmap, from its lightness.
std::optional<CompactPrint> compact(const QImage& picture);

// Puts matches found by picture in `order` by how alike each reachable one
// looks to the picture whose print is `eye`; the others keep their order
// behind them. Gives the distances, by match id.
std::unordered_map<std::int64_t, float> orderByLooks(std::vector<Match>& matches, const FeaturePrint& eye);

}  // namespace tolvane::ByEye
