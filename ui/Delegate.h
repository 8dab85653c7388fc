#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// Catches files opened with the program from outside (the command line of
// the desktop's "Open With", a second start handing its files over) and
// holds those that come before the main window is up. Main thread only.
class Delegate {
 public:
  // `adding`: the files join the list (tolvane --add) instead of replacing it.
  using Opened = std::function<void(const std::vector<std::string>& paths, bool adding)>;

  // Files opened from outside: straight to the handler once it is set,
  // otherwise kept until it is.
  void openFiles(const std::vector<std::string>& paths, bool adding = false);
  // The main window is up: from now on files go to `handler`, and those kept
  // so far go to it now, in arrival order, in one call, which adds only
  // when every one of them was added.
  void ready(Opened handler);

  const std::vector<std::string>& early() const { return early_; }

 private:
  Opened opened_;
  std::vector<std::string> early_;
  bool earlyAdding_ = true;
};

}  // namespace tolvane
