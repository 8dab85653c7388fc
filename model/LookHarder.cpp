// Look harder: reading the capture time inside every undated raw on the
// connected drives, for the items that are still without a good answer.
#include <algorithm>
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
  // The drives looked at are those connected now: one not read to the end
  // holds raws the index does not know, which no look at the index checks.
  const std::optional<Behind> unread = unreadDrive();
  std::vector<Drive> drives = drives_;
  if (!keptTo_.empty()) std::erase_if(drives, [&](const Drive& d) { return !keptTo_.count(d.id); });
  std::set<std::string> lookedAt;
  for (const Drive& d : drives) lookedAt.insert(d.id);
  // The run holds the index the finder reads and stores into: it goes on
  // past a model that closes meanwhile, to the end of the batch it reads.
  Pools::background().async(
      [finder = finder_, index = index_, times, drives = std::move(drives), stop = stopHarder_, mailbox = mailbox_,
       unread, lookedAt] {
        bool failed = false;
        std::int64_t read = 0;  // the last count told, which the throttled progress may not have shown
        Throttled shown(mailbox, [](Model& m, std::int64_t done, std::int64_t total) {
          if (!m.harder_) return;
          m.harder_ = std::pair(done, total);
          emit m.harderChanged();
        });
        try {
          finder->lookHarder(
              times, drives, [&] { return stop->on(); },
              [&](std::int64_t done, std::int64_t total) {
                read = done;
                shown(done, total);
              });
        } catch (const std::exception& e) {
          failed = true;
          mailbox->post([text = std::string(e.what())](Model& m) {
            m.setMessage(Message::failure(Message::Kind::failed, text));
          });
        }
        mailbox->post([stop, failed, unread, lookedAt, read](Model& m) {
          m.harder_.reset();
          emit m.harderChanged();
          m.searchAgain();
          if (stop->on() || failed) return;
          // Only the raws in the index were read, and none on a share that
          // kept quiet; it says so unless it holds every raw of every drive
          // looked at and each of them answered.
          std::optional<Behind> why = m.silentDrive(lookedAt);
          if (!why) why = m.outdated() ? m.outdated() : unread;
          if (why) {
            Message partly = Message::of(Message::Kind::checkedPartly);
            partly.behind = why;
            partly.count = read;
            m.setMessage(partly);
          } else {
            Message all = Message::of(Message::Kind::allChecked);
            all.count = read;
            m.setMessage(all);
          }
        });
      });
}

void Model::stopLookingHarder() { stopHarder_->setOn(true); }

std::optional<Behind> Model::silentDrive(const std::set<std::string>& lookedAt) {
  answeringMayHaveChanged();
  for (const Drive& d : drives_)
    if (lookedAt.count(d.id) && notAnswering_.count(d.id)) return Behind{Behind::Kind::notAnswering, d.name, {}, {}};
  return std::nullopt;
}

std::optional<Behind> Model::unreadDrive() const {
  for (const Drive& d : drives_) {
    if (!d.connected || d.skip || (!keptTo_.empty() && !keptTo_.count(d.id))) continue;
    const bool reading = scanners_.count(d.id) || std::count(waiting_.begin(), waiting_.end(), d.id);
    if (!d.scanned || troubles_.count(d.id) || reading) return Behind{Behind::Kind::unread, d.name, {}, {}};
  }
  return std::nullopt;
}

}  // namespace tolvane
