// Turning what the user drops into items, and answering each item with a
// quick pass over plugged-in local drives and a full pass over every drive.
#include <algorithm>
#include <set>

#include "base/ShareCalls.h"
#include "copying/Sidecars.h"
#include "drives/Drop.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "pictures/ByEye.h"

namespace tolvane {

namespace {

constexpr std::size_t shownMatches = 12;  // as many as the candidate strip shows

// Tells each copy in reach on a local drive, of the matches the window may
// show, which editors' sidecars lie beside it. Copies on a share are not
// looked at: an answer never waits on a share that may not answer (the
// copy-out still copies their sidecars).
void lookForSidecars(Answer& answer) {
  for (std::size_t k = 0; k < answer.matches.size() && k < shownMatches; ++k)
    for (Copy& copy : answer.matches[k].copies) {
      if (!copy.path || copy.network) continue;
      try {
        std::vector<std::string> found =
            ShareCalls::run(*copy.path, [path = *copy.path] { return Sidecars::beside(path); });
        copy.sidecars.clear();
        for (const std::string& sidecar : found) copy.sidecars.push_back(Path::last(sidecar));
      } catch (const ShareCalls::Abandoned&) {
      }
    }
}

}  // namespace

void Model::open(const std::vector<std::string>& paths, bool adding) {
  ++walking_;
  Pools::userInitiated().async([paths, adding, mailbox = mailbox_] {
    Drop::Picked dropped = Drop::pick(paths);
    mailbox->post([dropped = std::move(dropped), adding](Model& m) {
      --m.walking_;
      if (!dropped.unanswered.empty()) {
        Message silent =
            Message::of(dropped.paths.empty() ? Message::Kind::notAnswering : Message::Kind::droppedNotAnswering);
        silent.name = dropped.unanswered;
        m.setMessage(silent);
        if (dropped.paths.empty()) return;
      }
      if (dropped.paths.empty()) {
        m.setMessage(Message::of(dropped.raws > 0 ? Message::Kind::alreadyRaw : Message::Kind::noPictures));
        return;
      }
      if (dropped.leftOut > 0) {
        Message leftOut = Message::of(Message::Kind::leftOut);
        leftOut.count = static_cast<std::int64_t>(dropped.leftOut);
        m.setMessage(leftOut);
      }
      m.readOldDrives();
      if (adding) return m.add(dropped.paths);
      std::vector<Item> items;
      for (const std::string& path : dropped.paths)
        items.push_back(Item{QUuid::createUuid(), path, Item::State::looking, Answer()});
      m.replaceItems(std::move(items));
    });
  });
}

// The items already in the list keep their answers, their searches and a
// look harder or by picture that runs for them; a picture already in the
// list is not listed twice. The first of the pictures is selected.
void Model::add(const std::vector<std::string>& paths) {
  std::set<std::string> listed;
  for (const Item& item : items_) listed.insert(item.path);
  std::vector<Item> items = items_;
  std::vector<Item> added;
  for (const std::string& path : paths)
    if (listed.insert(path).second) added.push_back(Item{QUuid::createUuid(), path, Item::State::looking, Answer()});
  items.insert(items.end(), added.begin(), added.end());
  if (!added.empty()) setItems(std::move(items));
  for (const Item& item : items_)
    if (item.path == paths.front()) setSelected(item.id);
  for (const Item& item : added) search(item);
}

void Model::remove(const std::set<QUuid>& ids) {
  std::vector<Item> kept;
  std::optional<QUuid> before, after;  // the nearest items kept on either side of the selected one
  bool past = false;
  for (const Item& item : items_) {
    if (ids.count(item.id)) {
      past = past || selected_ == item.id;
      continue;
    }
    kept.push_back(item);
    if (!past) before = item.id;
    else if (!after) after = item.id;
  }
  if (kept.size() == items_.size()) return;
  if (kept.empty()) return clear();
  setItems(std::move(kept));
  if (past) setSelected(after ? after : before);
}

void Model::choose(const QUuid& id, std::optional<std::int64_t> copy) {
  for (Item& item : items_)
    if (item.id == id) changeItem(item, [&](Item& item) { item.chosen = copy; });
}

void Model::openList(const std::vector<NameList::Name>& names) {
  if (names.empty()) return;
  const QUuid list = QUuid::createUuid();
  std::vector<Item> items;
  for (const NameList::Name& name : names)
    items.push_back(Item{QUuid::createUuid(), "", Item::State::looking, Answer(), {}, name, list});
  replaceItems(std::move(items));
}

void Model::replaceItems(std::vector<Item> items) {
  // How look harder ended was said of the list it ran for.
  if (message_ && (message_->kind == Message::Kind::allChecked || message_->kind == Message::Kind::checkedPartly))
    setMessage(std::nullopt);
  stopHarder_->setOn(true);
  stopByPicture_->setOn(true);
  asking_.clear();
  replaceStale();
  setItems(std::move(items));
  setSelected(items_.front().id);
  for (const Item& item : std::vector<Item>(items_)) search(item);
}

void Model::clear() {
  stopHarder_->setOn(true);
  stopByPicture_->setOn(true);
  replaceStale();
  setItems({});
  setSelected(std::nullopt);
}

void Model::replaceStale() {
  stale_->setOn(true);
  stale_ = std::make_shared<Flag>();
}

void Model::search(const Item& item) {
  if (!finder_) return;
  // Until the first discovery has set the drives, items stay looking; that
  // discovery searches them.
  if (!discovered_) return;
  if (item.listed) return searchList(item.list);
  if (!asking_.insert(item.id).second) return;
  const std::shared_ptr<Flag> stale = stale_;
  const bool network =
      std::any_of(drives_.begin(), drives_.end(), [](const Drive& d) { return d.connected && d.network; });

  if (item.state == Item::State::looking && network) {
    ++quickRunning_;
    quickly_.async([finder = finder_, mailbox = mailbox_, published = published_, stale, item] {
      std::optional<Answer> answer;
      if (!stale->on()) {
        try {
          answer = finder->find(item.path, published->now()->drives, true);
        } catch (const std::exception&) {
          // A failed quick pass costs nothing: the full pass follows.
        }
      }
      mailbox->post([id = item.id, answer = std::move(answer)](Model& m) {
        --m.quickRunning_;
        const auto best = answer ? answer->best() : std::nullopt;
        if (best && best->sureness == Sureness::sure) m.publish(id, *answer, true);
      });
    });
  }

  searching_.async([finder = finder_, mailbox = mailbox_, published = published_, stale, item] {
    std::optional<std::uint64_t> answeredOn;
    if (!stale->on()) {
      // The drives as they are now, not as they were when the pass was queued.
      const std::shared_ptr<const PublishedDrives::Snapshot> drives = published->now();
      try {
        Answer answer = finder->find(item.path, drives->drives, false);
        ByEye::rankByEye(answer, item.path);
        lookForSidecars(answer);
        answeredOn = drives->version;
        mailbox->post([id = item.id, answer = std::move(answer)](Model& m) { m.publish(id, answer, false); });
      } catch (const std::exception& e) {
        mailbox->post(
            [text = std::string(e.what())](Model& m) { m.setMessage(Message::failure(Message::Kind::failed, text)); });
      }
    }
    mailbox->post([id = item.id, answeredOn](Model& m) { m.passEnded(id, answeredOn); });
  });
}

void Model::searchList(const QUuid& list) {
  if (!asking_.insert(list).second) return;
  std::vector<QUuid> ids;
  std::vector<NameList::Name> names;
  for (const Item& item : items_) {
    if (item.list != list) continue;
    ids.push_back(item.id);
    names.push_back(*item.listed);
  }
  searching_.async([finder = finder_, mailbox = mailbox_, published = published_, stale = stale_, list, ids, names] {
    std::optional<std::uint64_t> answeredOn;
    if (!stale->on()) {
      const std::shared_ptr<const PublishedDrives::Snapshot> drives = published->now();
      try {
        std::vector<Answer> answers = finder->findList(names, drives->drives);
        answeredOn = drives->version;
        mailbox->post([ids, answers = std::move(answers)](Model& m) {
          for (std::size_t i = 0; i < ids.size(); ++i) m.publish(ids[i], answers[i], false);
        });
      } catch (const std::exception& e) {
        mailbox->post(
            [text = std::string(e.what())](Model& m) { m.setMessage(Message::failure(Message::Kind::failed, text)); });
      }
    }
    mailbox->post([list, answeredOn](Model& m) { m.passEnded(list, answeredOn); });
  });
}

// A pass whose answer was made on a drive list that changed while it ran is
// followed by one more, on the list as it is now. A pass that failed is not
// repeated: the item keeps its state, as after any failed search. `id` is
// an item's, or a list's for the pass of its names.
void Model::passEnded(const QUuid& id, std::optional<std::uint64_t> answeredOn) {
  asking_.erase(id);
  if (!answeredOn || *answeredOn == published_->version()) return;
  auto item = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id || i.list == id; });
  if (item != items_.end()) search(*item);
}

void Model::publish(const QUuid& id, const Answer& answer, bool onlyWhileLooking) {
  for (Item& item : items_) {
    if (item.id != id) continue;
    if (onlyWhileLooking && item.state != Item::State::looking) return;
    changeItem(item, [&](Item& item) {
      item.answer = answer;
      item.state = Item::State::done;
      // The drives may have changed since the pass took them.
      const DriveMap drives = reachable();
      for (Match& match : item.answer.matches) RawFinder::relocate(match, drives);
      if (item.answer.cameraJpeg) RawFinder::relocate(*item.answer.cameraJpeg, drives);
      item.addLookalikes();
    });
    return;
  }
}

void Model::searchAgain() {
  for (const Item& item : std::vector<Item>(items_))
    if (item.state == Item::State::done && !item.settled()) search(item);
}

}  // namespace tolvane
