// The model's state, construction and derived values.
#include "model/Model.h"

#include <algorithm>
#include <chrono>

#include "base/ShareCalls.h"
#include "model/Logging.h"
#include "model/Mailbox.h"
#include "platform/Platform.h"
#include "store/IndexFile.h"

namespace tolvane {

// Starts the model on its index and keeps its state in step with the signals that tell of it.
// Opening the index yields the finder or a message; then the share and volume watchers are set up,
// whose callbacks may run on any thread and so only post jobs, which customEvent runs on the
// model's thread. The setters store first and emit afterwards. A new set of drives goes to the
// search passes and the share watcher, and then every answer is placed again on what can be
// reached. The remaining functions derive values from that state.
Model::Model(Platform& platform, std::optional<std::string> indexPath, ReadDrive read, QObject* parent)
    : QObject(parent),
      platform_(platform),
      read_(read ? std::move(read)
                 : [](Scanner& scanner, const Drive& drive, PhotoIndex& index) { return scanner.scan(drive, index); }),
      mailbox_(std::make_shared<Mailbox>(this)) {
  Logging::start();
  try {
    if (!indexPath) IndexFile::makeFolder();
    const std::string path = indexPath ? *indexPath : IndexFile::path();
    IndexFile::Opened opened = IndexFile::open(path);
    index_ = std::move(opened.index);
    finder_ = std::make_shared<RawFinder>(*index_, platform.shareFiles());
    watchIndex(path);
    // Assigned without setMessage, since nothing can be connected to messageChanged while the
    // constructor runs. When the open throws instead, index_ and finder_ stay null, which is why
    // outdated() tests index_ before using it.
    message_ = Message::notice(opened);
  } catch (const IndexFile::Refused& e) {
    message_ = Message::of(Message::Kind::indexWontOpen);
    message_->index = e.problem;
  } catch (const std::exception& e) {
    message_ = Message::failure(Message::Kind::indexWontOpen, e.what());
  }

  // A share may stop or start answering on any thread; the model looks on this one.
  shares_ = std::make_unique<ShareCalls::Watcher>(
      [mailbox = mailbox_] { mailbox->post([](Model& m) { m.answeringMayHaveChanged(); }); });

  // Volume events may arrive on any thread; the refresh runs on this one.
  platform_.watchVolumes(
      [mailbox = mailbox_](const VolumeEvent&) { mailbox->post([](Model& m) { m.refresh(false); }); });
  // Comes last because setDrives dereferences shares_, and because a volume that mounts from here
  // on is already being watched for.
  refresh(false);
}

Model::~Model() {
  // Closed before anything is told to stop, so that whatever the stopping work still posts is
  // dropped. The callbacks share ownership of the mailbox, so it outlives the model for as long as
  // one of them holds it.
  mailbox_->close();
  stopHarder_->setOn(true);
  stopByPicture_->setOn(true);
  stale_->setOn(true);
  for (auto& [id, scanner] : scanners_) scanner->cancel();
  // A copy-out stops at its next block and takes its partial file away; it
  // never waits long, since it stops waiting for a share as soon as asked.
  stopCopying_->setOn(true);
  // The future is valid only once a copy-out has been started, and waiting on an invalid one is
  // undefined. The limit keeps closing from hanging for more than 30 seconds.
  if (copyEnded_.valid()) copyEnded_.wait_for(std::chrono::seconds(30));
}

void Model::customEvent(QEvent* event) { mailbox_->deliver(event, *this); }

// The id is not checked against items_: one that matches no item makes current() fall back to the
// first. The signal goes out even when the id is unchanged.
void Model::setSelected(std::optional<QUuid> id) {
  selected_ = id;
  emit selectedChanged();
}

void Model::setMessage(std::optional<Message> message) {
  message_ = std::move(message);
  emit messageChanged();
}

void Model::setItems(std::vector<Item> items) {
  items_ = std::move(items);
  Counts counts;
  counts.take(items_);
  // The counts are right before any view hears of the items.
  const bool counted = setCounts(std::move(counts));
  emit itemsChanged();
  if (counted) emit countsChanged();
}

// `item` must be an element of items_, since counts_ is adjusted by taking the old item out and
// putting the new one in. Only the four compared fields count as a change; altering any other
// alone emits nothing.
void Model::changeItem(Item& item, const std::function<void(Item&)>& change) {
  const Item before = item;
  change(item);
  if (item.state == before.state && item.answer == before.answer && item.lookalikes == before.lookalikes &&
      item.chosen == before.chosen)
    return;
  Counts counts = counts_;
  counts.remove(before);
  counts.add(item);
  const bool counted = setCounts(std::move(counts));
  emit itemChanged(item.id);
  if (counted) emit countsChanged();
}

bool Model::setCounts(Counts counts) {
  if (counts == counts_) return false;
  counts_ = std::move(counts);
  return true;
}

void Model::setDrives(std::vector<Drive> drives) {
  drives_ = std::move(drives);
  published_->publish(drives_);
  std::vector<ShareCalls::Share> shares;
  for (const Drive& d : drives_)
    if (d.connected && d.network) shares.push_back({d.mount, d.name});
  shares_->publish(std::move(shares));
  emit drivesChanged();
  // answeringMayHaveChanged places the answers itself when the silent shares changed. Otherwise it
  // is done here, as drives may have come, gone or moved all the same.
  if (!answeringMayHaveChanged()) placeAnswers();
}

bool Model::answeringMayHaveChanged() {
  const std::set<std::string> mounts = ShareCalls::notAnswering();
  std::set<std::string> silent;
  for (const Drive& d : drives_)
    if (d.connected && d.network && mounts.count(d.mount)) silent.insert(d.id);
  if (silent == notAnswering_) return false;
  std::vector<std::string> answering;
  // Leaves the ids that were silent and no longer are: from {a, b} before and {b, c} now, it gives
  // {a}. Both are std::set, so they are sorted as set_difference needs.
  std::set_difference(notAnswering_.begin(), notAnswering_.end(), silent.begin(), silent.end(),
                      std::back_inserter(answering));
  // Replaced only after the difference is taken, and before placeAnswers, which reads it through
  // reachable().
  notAnswering_ = std::move(silent);
  emit answeringChanged();
  placeAnswers();
  // A share that answers again is read again if its read ended for its
  // silence, and what was searched without it is searched again.
  for (const std::string& id : answering)
    if (auto trouble = troubles_.find(id); trouble != troubles_.end() && trouble->second.kind == Trouble::Kind::silent)
      enqueue(id);
  if (!answering.empty()) {
    pump();
    searchAgain();
  }
  return true;
}

DriveMap Model::reachable() const {
  DriveMap map = RawFinder::driveMap(drives_);
  for (const std::string& id : notAnswering_)
    if (auto d = map.find(id); d != map.end()) d->second.connected = false;
  return map;
}

void Model::placeAnswers() {
  const DriveMap drives = reachable();
  // Directly connected slots of itemChanged run inside this loop, so they must not replace items_.
  for (Item& item : items_)
    changeItem(item, [&](Item& item) {
      for (Match& match : item.answer.matches) RawFinder::relocate(match, drives);
      if (item.answer.cameraJpeg) RawFinder::relocate(*item.answer.cameraJpeg, drives);
      for (Match& match : item.lookalikes) RawFinder::relocate(match, drives);
    });
}

std::optional<Item> Model::current() const {
  if (items_.empty()) return std::nullopt;
  for (const Item& item : items_)
    if (selected_ && item.id == *selected_) return item;
  return items_.front();
}

bool Model::scanning() const { return !scans_.empty() || !waiting_.empty(); }

bool Model::firstReading() const {
  for (const Drive& d : drives_)
    if (d.connected && !d.skip && !d.scanned &&
        (scans_.count(d.id) || std::find(waiting_.begin(), waiting_.end(), d.id) != waiting_.end()))
      return true;
  return false;
}

std::int64_t Model::totalRaws() const {
  std::int64_t total = 0;
  for (const Drive& d : drives_)
    if (!d.skip) total += d.raws;
  return total;
}

Model::ListCounts Model::listCounts() const {
  ListCounts counts;
  for (const Item& item : items_) {
    // Unanswered names are skipped, so the three counts add up to the answered ones: of 10 names
    // with 8 done, 5 found and 2 with only a weaker best match, they are 5, 2 and 1.
    if (!item.listed || item.state != Item::State::done) continue;
    // Only a raw in the list's shoot is likely for a name.
    if (item.found()) ++counts.inShoot;
    else if (item.answer.best()) ++counts.elsewhere;
    else ++counts.notFound;
  }
  return counts;
}

std::optional<Behind> Model::outdated() const {
  // A default Behind is of kind readOnly. This outranks unsaved reads, of which only the first by
  // drive id is told.
  if (index_ && index_->readOnly()) return Behind{};
  if (unsaved_.empty()) return std::nullopt;
  return unsaved_.begin()->second;
}

std::vector<Drive> Model::away() const {
  std::vector<Drive> out;
  std::copy_if(drives_.begin(), drives_.end(), std::back_inserter(out), [](const Drive& d) { return d.canConnect(); });
  return out;
}

bool Model::idle() const {
  // A running copy-out or a share being connected does not keep the model from being idle.
  return !refreshing_ && !scanning() && asking_.empty() && quickRunning_ == 0 && walking_ == 0 && reloading_ == 0 &&
         revealing_ == 0 && !harder_ && !byPicture_;
}

}  // namespace tolvane
