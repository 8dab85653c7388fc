#pragma once

#include <string>

#include "cli/Records.h"
#include "model/Item.h"

namespace tolvane::cli {

// An item of the model as the commands print it (cli/Records.h): a
// picture by its path, a name of a list by its name.
inline std::string itemJson(const Item& item) {
  const bool done = item.state == Item::State::done;
  return item.listed ? answerJson(item.name(), done, item.answer, "name") : answerJson(item.path, done, item.answer);
}
inline std::string itemText(const Item& item) {
  return answerText(item.listed ? item.name() : item.path, item.state == Item::State::done, item.answer);
}

}  // namespace tolvane::cli
