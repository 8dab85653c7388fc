#pragma once

#include <QUuid>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Path.h"
#include "match/Match.h"
#include "match/NameList.h"

namespace tolvane {

// One dropped picture, or one name of a list of names, and the latest answer
// published for it. A plain value; `id` is fresh for every item and
// identifies it in the model's lists.
struct Item {
  enum class State { looking, done };

  QUuid id;
  std::string path;  // absolute; bytes as the file system gave them; empty for a name
  State state = State::looking;
  Answer answer;
  // Files found by look by picture alone, closest first, all of sureness
  // name; kept so that later searches show them too.
  std::vector<Match> lookalikes{};
  // For a name of a list of names (Model::openList): the name, and the
  // list, whose names are answered together. There is no picture.
  std::optional<NameList::Name> listed{};
  QUuid list{};
  // The match the photographer chose by hand ("Use This One"), known by any
  // of its copies' ids: it is the item's raw while an answer holds it.
  std::optional<std::int64_t> chosen{};

  // The picture's file name, or the name as the list writes it.
  std::string name() const { return listed ? listed->written : Path::last(path); }

  // Puts the lookalikes first in an answer without a likely or sure match,
  // and the answer's own matches after them, but for files among them.
  void addLookalikes() {
    if (lookalikes.empty() || found()) return;
    std::unordered_set<std::int64_t> files;
    for (const Match& lookalike : lookalikes)
      for (const Copy& copy : lookalike.copies) files.insert(copy.id);
    std::vector<Match> matches = lookalikes;
    for (const Match& match : answer.matches)
      if (std::none_of(match.copies.begin(), match.copies.end(), [&](const Copy& c) { return files.count(c.id) > 0; }))
        matches.push_back(match);
    answer.matches = std::move(matches);
  }

  // The match chosen by hand when the answer holds it; none otherwise.
  const Match* chosenMatch() const {
    if (!chosen) return nullptr;
    for (const Match& match : answer.matches)
      if (std::any_of(match.copies.begin(), match.copies.end(), [&](const Copy& c) { return c.id == *chosen; }))
        return &match;
    return nullptr;
  }

  // The item's raw: the match chosen by hand, else the best match when it is
  // likely or sure; none when there is neither. Read in place: a copy of the
  // best match for every item on every answer would cost more than the answer.
  const Match* raw() const {
    if (const Match* hand = chosenMatch()) return hand;
    if (!answer.matches.empty() && answer.matches.front().sureness >= Sureness::likely) return &answer.matches.front();
    return nullptr;
  }

  // The item has a raw: what every view and the command line count as found.
  bool found() const { return raw() != nullptr; }

  // Where a copy-out takes this item's raw from: the first copy in reach of
  // its raw, when the item is found. Items of one raw give one path, and a
  // raw is copied once however many items it answers.
  std::optional<std::string> copySource() const {
    const Match* match = raw();
    if (!match) return std::nullopt;
    for (const Copy& copy : match->copies)
      if (copy.path) return copy.path;
    return std::nullopt;
  }

  // Found for good: a sure best match with a copy on a drive that was
  // connected when the answer was made. Settled items are not searched again.
  bool settled() const {
    const auto best = answer.best();
    return state == State::done && best && best->sureness == Sureness::sure && best->path();
  }
};

}  // namespace tolvane
