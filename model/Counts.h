#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/Item.h"

namespace tolvane {

// The counts the views and the command line show of a drop, kept as its
// items change one at a time, so that an answer costs a lookup and not a
// look at every item: the items found (Item::found) and the raws a copy-out
// would copy now (one per Item::copySource, however many items share it).
// Plain value; the model's main thread.
class Counts {
 public:
  bool operator==(const Counts&) const = default;

  std::int64_t found() const { return found_; }
  std::int64_t copyable() const { return static_cast<std::int64_t>(sources_.size()); }

  void take(const std::vector<Item>& items) {
    *this = Counts();
    for (const Item& item : items) add(item);
  }
  void add(const Item& item) {
    found_ += item.found();
    if (auto source = item.copySource()) ++sources_[*source];
  }
  void remove(const Item& item) {
    found_ -= item.found();
    if (auto source = item.copySource(); source && --sources_[*source] == 0) sources_.erase(*source);
  }

 private:
  std::int64_t found_ = 0;
  std::map<std::string, int> sources_;  // path to copy from → items it answers
};

}  // namespace tolvane
