/*
 * Passes files on to a handler, or queues them until ready sets one.
 */
#include "ui/Delegate.h"

namespace tolvane {

void Delegate::openFiles(const std::vector<std::string>& paths, bool adding) {
  if (paths.empty()) return;
  if (opened_) {
    opened_(paths, adding);
  } else {
    early_.insert(early_.end(), paths.begin(), paths.end());
    earlyAdding_ = earlyAdding_ && adding;
  }
}

void Delegate::ready(Opened handler) {
  opened_ = std::move(handler);
  if (early_.empty() || !opened_) return;
  std::vector<std::string> kept;
  // Emptied before the handler runs, so that a call back into ready cannot deliver the same files
  // twice.
  kept.swap(early_);
  const bool adding = earlyAdding_;
  earlyAdding_ = true;
  opened_(kept, adding);
}

}  // namespace tolvane
