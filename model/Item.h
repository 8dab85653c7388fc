#pragma once

#include <QUuid>
#include <string>

#include "base/Path.h"
#include "match/Match.h"

namespace tolvane {

// One dropped picture and the latest answer published for it. A plain value;
// `id` is fresh for every item and identifies it in the model's lists.
struct Item {
  enum class State { looking, done };

  QUuid id;
  std::string path;  // absolute; bytes as the file system gave them
  State state = State::looking;
  Answer answer;

  std::string name() const { return Path::last(path); }

  // The best match is likely or sure: what the window counts as found.
  bool found() const {
    const auto best = answer.best();
    return best && best->sureness >= Sureness::likely;
  }

  // Found for good: a sure best match with a copy on a drive that was
  // connected when the answer was made. Settled items are not searched again.
  bool settled() const {
    const auto best = answer.best();
    return state == State::done && best && best->sureness == Sureness::sure && best->path();
  }
};

}  // namespace tolvane
