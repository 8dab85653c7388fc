#include "ui/Delegate.h"

namespace tolvane {

void Delegate::openFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (opened_) {
    opened_(paths);
  } else {
    early_.insert(early_.end(), paths.begin(), paths.end());
  }
}

void Delegate::ready(Opened handler) {
  opened_ = std::move(handler);
  if (early_.empty() || !opened_) return;
  std::vector<std::string> kept;
  kept.swap(early_);
  opened_(kept);
}

}  // namespace tolvane
