// Which drives are read into the index, the reads themselves (at most four at
// once), their progress and troubles, and what the user does to drives.
#include <algorithm>

#include "base/Clock.h"
#include "base/Log.h"
#include "drives/Drives.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "platform/Platform.h"
#include "platform/core/Url.h"

namespace tolvane {

namespace {

constexpr std::size_t mostReads = 4;
constexpr double day = 86400;
constexpr int tickMilliseconds = 500;
constexpr int connectMilliseconds = 45000;
// How soon a share the desktop mounted is looked for again until it is
// listed: at first soon, then less often, since each look searches the
// unsettled items again.
constexpr int lookAgainMilliseconds = 250;
constexpr int lookAgainAtMostMilliseconds = 4000;

}  // namespace

void Model::refresh(bool force) {
  if (!index_) return;
  lookingAgain_ = lookingAgain_ || force;
  if (refreshing_) {
    // Requests while one is in flight collapse into one unforced repeat.
    refreshAgain_ = true;
    return;
  }
  refreshing_ = true;
  discovery_.async([&platform = platform_, index = index_, mailbox = mailbox_, force] {
    std::vector<Drive> merged = Drives::merge(Drives::connected(platform), *index);
    mailbox->post([merged = std::move(merged), force](Model& m) { m.drivesDiscovered(merged, force); });
  });
}

void Model::drivesDiscovered(const std::vector<Drive>& merged, bool force) {
  refreshing_ = false;
  setDrives(merged);
  bool reconnected = false;
  for (const Drive& d : drives_)
    if (d.connected) reconnected = connecting_.erase(d.id) > 0 || reconnected;
  if (reconnected) emit connectingChanged();

  const double now = secondsSince1970();
  for (const Drive& d : drives_) {
    if (!d.connected || d.skip) continue;
    if (!force && d.scanned) {
      // A share is read once a day, a local drive once a run.
      const double threshold = d.network ? now - day : secondsSince1970(started_);
      if (*d.scanned >= threshold) continue;
    }
    if (scanners_.count(d.id)) continue;
    enqueue(d.id);
    // Looking again lists every folder, whatever its times say.
    if (force) whole_.insert(d.id);
  }
  pump();
  noteLookedAgain();
  if (!discovered_) {
    // Items dropped before the drives were known have waited for them.
    discovered_ = true;
    for (const Item& item : std::vector<Item>(items_))
      if (item.state == Item::State::looking) search(item);
  }
  searchAgain();
  if (refreshAgain_) {
    refreshAgain_ = false;
    refresh(false);
  }
}

void Model::readOldDrives() {
  if (!readAgainAfter_ || !index_ || index_->readOnly()) return;
  const double before = secondsSince1970() - *readAgainAfter_;
  bool any = false;
  for (const Drive& d : drives_)
    if (d.connected && !d.skip && d.scanned && *d.scanned < before && !notAnswering_.count(d.id) &&
        !scanners_.count(d.id)) {
      enqueue(d.id);
      any = true;
    }
  if (any) pump();
}

void Model::keepTo(const std::set<std::string>& drives) {
  keptTo_ = drives;
  if (index_) index_->keepTo(drives);
}

void Model::enqueue(const std::string& id) {
  if (!keptTo_.empty() && !keptTo_.count(id)) return;
  if (scanners_.count(id) || std::find(waiting_.begin(), waiting_.end(), id) != waiting_.end()) return;
  waiting_.push_back(id);
  emit scansChanged();  // `scanning` counts waiting drives too
}

void Model::pump() {
  while (scanners_.size() < mostReads && !waiting_.empty()) {
    const std::string id = waiting_.front();
    waiting_.erase(waiting_.begin());
    auto drive = std::find_if(drives_.begin(), drives_.end(), [&](const Drive& d) { return d.id == id; });
    // A drive unplugged or left out while it waited is dropped without a
    // word, and so is every drive when what is read could not be stored.
    if (index_ && !index_->readOnly() && drive != drives_.end() && drive->connected && !drive->skip)
      startScanner(*drive);
    else whole_.erase(id);
  }
  emit scansChanged();
  if (scanners_.empty() || timer_) return;
  timer_ = std::make_unique<QTimer>();
  timer_->setInterval(tickMilliseconds);
  QObject::connect(timer_.get(), &QTimer::timeout, this, &Model::tick);
  timer_->start();
}

void Model::startScanner(const Drive& drive) {
  Scanner::Options options;
  options.everyFolder = whole_.erase(drive.id) > 0;
  options.shareFolders = platform_.shareFolders();
  auto scanner = std::make_shared<Scanner>(std::move(options));
  scanners_[drive.id] = scanner;
  scans_[drive.id] = Scanner::Progress{};
  if (troubles_.erase(drive.id)) emit troublesChanged();
  Pools::background().async([read = read_, drive, index = index_, scanner, mailbox = mailbox_] {
    const Scanner::Outcome outcome = read(*scanner, drive, *index);
    mailbox->post([id = drive.id, outcome](Model& m) { m.ended(id, outcome); });
  });
}

void Model::tick() {
  for (const auto& [id, scanner] : scanners_) scans_[id] = scanner->progress();
  emit scansChanged();
  if (++ticks_ % 10 == 0) searchAgain();
}

void Model::ended(const std::string& id, const Scanner::Outcome& outcome) {
  scanners_.erase(id);
  scans_.erase(id);
  if (outcome.is() == Scanner::Outcome::Case::failed && outcome.indexCause()) {
    auto drive = std::find_if(drives_.begin(), drives_.end(), [&](const Drive& d) { return d.id == id; });
    const std::string name = drive != drives_.end() ? drive->name : id;
    const Behind behind{Behind::Kind::notStored, name, *outcome.indexCause(), outcome.trouble().detail};
    unsaved_[id] = behind;
    Message notStored = Message::of(Message::Kind::notStored);
    notStored.behind = behind;
    setMessage(notStored);
  } else if (outcome.is() == Scanner::Outcome::Case::done) {
    unsaved_.erase(id);
  }
  switch (outcome.is()) {
    case Scanner::Outcome::Case::failed:
      troubles_[id] = outcome.trouble();
      break;
    case Scanner::Outcome::Case::unplugged:
      troubles_[id] = Trouble{Trouble::Kind::disconnected, 0, {}, {}, {}};
      break;
    case Scanner::Outcome::Case::done:
    case Scanner::Outcome::Case::cancelled:
      troubles_.erase(id);
      break;
  }
  emit troublesChanged();
  pump();
  if (scanners_.empty()) timer_.reset();
  noteLookedAgain();
  reload();
}

void Model::noteLookedAgain() {
  if (!lookingAgain_ || scanning() || refreshing_) return;
  lookingAgain_ = false;
  lookedAgain_ = secondsSince1970();
  emit scansChanged();
}

void Model::reload() {
  if (!index_) return;
  std::vector<Drive> connected;
  std::copy_if(drives_.begin(), drives_.end(), std::back_inserter(connected),
               [](const Drive& d) { return d.connected; });
  ++reloading_;
  discovery_.async([connected, index = index_, mailbox = mailbox_] {
    std::vector<Drive> merged = Drives::merge(connected, *index);
    mailbox->post([merged = std::move(merged)](Model& m) {
      --m.reloading_;
      m.setDrives(merged);
      m.searchAgain();
    });
  });
}

void Model::watchIndex(const std::string& path) {
  watch_ = std::make_unique<IndexWatch>(path);
  QObject::connect(watch_.get(), &IndexWatch::touched, this, &Model::indexTouched);
  indexTouched();  // the version the checks start from
}

void Model::indexTouched() {
  // Asked on the drives queue, behind any discovery or reload, so that the
  // main thread never waits for the index.
  discovery_.async([index = index_, mailbox = mailbox_] {
    std::int64_t version = 0;
    try {
      version = index->othersVersion();
    } catch (const DBError&) {
      return;  // the next write asks again
    }
    mailbox->post([version](Model& m) {
      const bool first = !m.othersVersion_;
      if (m.othersVersion_ == version) return;
      m.othersVersion_ = version;
      if (!first) m.reload();
    });
  });
}

void Model::stopScanning() {
  waiting_.clear();
  whole_.clear();
  for (const auto& [id, scanner] : scanners_) scanner->cancel();
  emit scansChanged();
}

void Model::use(const Drive& drive, bool on) {
  const bool skip = !on;
  // The views show the change at once; the searches wait for the index,
  // whose lookups leave out the drives it marks, and the index is written on
  // the drives queue, where no one waits for its lock.
  auto skipped = [id = drive.id, skip](std::vector<Drive> drives) {
    for (Drive& d : drives)
      if (d.id == id) d.skip = skip;
    return drives;
  };
  drives_ = skipped(std::move(drives_));
  emit drivesChanged();
  if (index_) {
    ++reloading_;
    discovery_.async([index = index_, mailbox = mailbox_, id = drive.id, skip, skipped] {
      try {
        index->setSkip(id, skip);
      } catch (const DBError& e) {
        // The drive list still changes for this run.
        Log::failure("store of whether the drive " + id + " is left out", e.description);
      }
      mailbox->post([skipped](Model& m) {
        --m.reloading_;
        // A discovery that came back meanwhile read the drive from the index
        // before the change.
        m.setDrives(skipped(m.drives_));
        for (const Item& item : std::vector<Item>(m.items_)) m.search(item);
      });
    });
  }
  if (on) {
    if (drive.connected && !drive.scanned) {
      enqueue(drive.id);
      pump();
    }
  } else {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), drive.id), waiting_.end());
    whole_.erase(drive.id);
    if (auto running = scanners_.find(drive.id); running != scanners_.end()) running->second->cancel();
    emit scansChanged();
  }
  for (Item& item : items_) item.state = Item::State::looking;
  emit itemsChanged();
  if (!index_) setDrives(drives_);
}

void Model::forget(const Drive& drive) {
  if (!index_) return;
  ++reloading_;
  discovery_.async([id = drive.id, index = index_, mailbox = mailbox_] {
    try {
      index->forget(id);
    } catch (const DBError& e) {
      // Nothing to tell the user: the reload below shows what the index holds.
      Log::failure("forgetting the drive " + id, e.description);
    }
    mailbox->post([](Model& m) {
      --m.reloading_;
      m.reload();
    });
  });
}

void Model::lookUntilListed(const std::string& id, int wait) {
  // A share of a desktop's own file system (GVfs) is no mount of its own: no
  // mount event need follow, and GVfs lists its folder a moment after it
  // says the share is mounted, later still on a busy machine. So the drives
  // are looked at until it is there, or the wait for it is given up.
  if (!connecting_.count(id)) return;
  refresh(false);
  QTimer::singleShot(wait, this,
                     [this, id, wait] { lookUntilListed(id, std::min(2 * wait, lookAgainAtMostMilliseconds)); });
}

void Model::connect(const std::vector<Drive>& drives) {
  for (const Drive& d : drives) {
    if (!d.canConnect() || !Url::parse(d.remote)) continue;
    connecting_.insert(d.id);
    emit connectingChanged();
    platform_.connect(d.remote,
                      [mailbox = mailbox_, id = d.id, name = d.name](const std::optional<std::string>& error) {
                        mailbox->post([id, name, error](Model& m) {
                          if (!error) return m.lookUntilListed(id, lookAgainMilliseconds);
                          if (m.connecting_.erase(id)) emit m.connectingChanged();
                          Message message = Message::failure(Message::Kind::wontConnect, *error);
                          message.name = name;
                          message.drive = id;
                          m.setMessage(message);
                        });
                      });
    QTimer::singleShot(connectMilliseconds, this, [this, id = d.id] {
      if (connecting_.erase(id)) emit connectingChanged();
    });
  }
}

}  // namespace tolvane
