/*
 * Ranks matches by visual likeness: feature prints are made from the pictures, their distances to
 * one reference print are gathered by match id, and a shared sort applies them. Both ranking
 * functions end in that sort, so sureness and maker outrank looks in each. Pictures are read one
 * after another on the calling thread.
 */
#include "pictures/ByEye.h"

#include <algorithm>

#include "pictures/Picture.h"

namespace tolvane::ByEye {

std::optional<FeaturePrint> look(const std::string& path) { return FeaturePrint::of(Picture::load(path, printSize)); }

void order(std::vector<Match>& matches, const std::unordered_map<std::int64_t, float>& distances) {
  auto distance = [&](const Match& match) {
    const auto found = distances.find(match.id());
    // Infinity puts an uncompared match behind compared ones of its group, and two such matches
    // tie.
    return found == distances.end() ? missing : found->second;
  };
  // Stable, so that matches equal in both keep their positions.
  std::stable_sort(matches.begin(), matches.end(), [&](const Match& a, const Match& b) {
    if (a.sureness != b.sureness) return a.sureness > b.sureness;
    if (a.otherMaker() != b.otherMaker()) return b.otherMaker();
    return distance(a) < distance(b);
  });
}

void rankByEye(Answer& answer, const std::string& path) {
  // The size test also guards `front()`, whose sureness is taken as the best.
  if (answer.matches.size() < 2 || answer.matches.front().sureness == Sureness::sure) return;
  const std::optional<FeaturePrint> jpeg = look(path);
  if (!jpeg) return;
  const Sureness best = answer.matches.front().sureness;
  std::unordered_map<std::int64_t, float> distances;
  // The limit counts positions, not comparisons: if three of the first eight have no path, at most
  // five are compared.
  for (std::size_t i = 0; i < std::min(compared, answer.matches.size()); ++i) {
    const Match& match = answer.matches[i];
    const std::optional<std::string> where = match.path();
    if (match.sureness != best || !where) continue;
    if (const std::optional<FeaturePrint> print = look(*where)) distances[match.id()] = jpeg->distance(*print);
  }
  order(answer.matches, distances);
}

std::optional<CompactPrint> compact(const QImage& picture) {
  if (picture.isNull()) return std::nullopt;
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  // Rows of a QImage are padded to four bytes, so a 510 pixel wide grey row takes 512; hence the
  // stride is passed too.
  return CompactPrint::of(grey.constBits(), grey.width(), grey.height(), grey.bytesPerLine());
}

std::unordered_map<std::int64_t, float> orderByLooks(std::vector<Match>& matches, const FeaturePrint& eye) {
  std::unordered_map<std::int64_t, float> distances;
  for (const Match& match : matches) {
    const std::optional<std::string> where = match.path();
    if (!where) continue;
    if (const std::optional<FeaturePrint> print = look(*where)) distances[match.id()] = eye.distance(*print);
  }
  order(matches, distances);
  return distances;
}

}  // namespace tolvane::ByEye
