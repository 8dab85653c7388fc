#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/Mailbox.h"

namespace tolvane {

class Model;

// The progress callback of a long job on a background thread, which reaches
// the model at most once every 0.3 seconds however often the job reports;
// the first report is always shown. A shown report posts `show(model, done,
// total)` to the main thread; the others are dropped. Called from the job's
// thread only; a copy keeps its own time of the last shown report.
class Throttled {
 public:
  using Show = void (*)(Model& model, std::int64_t done, std::int64_t total);

  Throttled(std::shared_ptr<Mailbox> mailbox, Show show) : mailbox_(std::move(mailbox)), show_(show) {}

  void operator()(std::int64_t done, std::int64_t total) {
    const auto now = std::chrono::steady_clock::now();
    if (last_ && now - *last_ <= every) return;
    last_ = now;
    mailbox_->post([show = show_, done, total](Model& m) { show(m, done, total); });
  }

  static constexpr std::chrono::milliseconds every{300};

 private:
  std::shared_ptr<Mailbox> mailbox_;
  Show show_;
  std::optional<std::chrono::steady_clock::time_point> last_;  // none until the first report
};

}  // namespace tolvane
