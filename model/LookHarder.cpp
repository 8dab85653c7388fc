// Look harder: reading the capture time inside every undated raw on the
// connected drives, for the items that are still without a good answer.
#include <optional>

#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "model/Throttled.h"

namespace tolvane {

void Model::lookHarder() {
  if (!finder_ || harder_) return;
  std::vector<std::string> times;
  for (const Item& item : items_) {
    if (item.answer.shot.valid() && !item.found()) times.push_back(item.answer.shot.captured);
  }
  if (times.empty()) return;

  stopHarder_->setOn(false);
  harder_ = std::pair<std::int64_t, std::int64_t>(0, 0);
  emit harderChanged();
  Pools::userInitiated().async([finder = finder_, times, drives = drives_, stop = stopHarder_, mailbox = mailbox_] {
    bool failed = false;
    try {
      finder->lookHarder(
          times, drives, [&] { return stop->on(); },
          Throttled(mailbox, [](Model& m, std::int64_t done, std::int64_t total) {
            if (!m.harder_) return;
            m.harder_ = std::pair(done, total);
            emit m.harderChanged();
          }));
    } catch (const std::exception& e) {
      failed = true;
      mailbox->post(
          [text = std::string(e.what())](Model& m) { m.setMessage(Message::failure(Message::Kind::failed, text)); });
    }
    mailbox->post([stop, failed](Model& m) {
      m.harder_.reset();
      emit m.harderChanged();
      m.searchAgain();
      if (!stop->on() && !failed) m.setMessage(Message::of(Message::Kind::allChecked));
    });
  });
}

void Model::stopLookingHarder() { stopHarder_->setOn(true); }

}  // namespace tolvane
