#pragma once

#include <string>

#include "cli/Records.h"
#include "model/Item.h"

namespace tolvane::cli {

// An item of the model as the commands print it (cli/Records.h).
inline std::string itemJson(const Item& item) {
  return answerJson(item.path, item.state == Item::State::done, item.answer);
}
inline std::string itemText(const Item& item) {
  return answerText(item.path, item.state == Item::State::done, item.answer);
}

}  // namespace tolvane::cli
