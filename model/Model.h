#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/WorkerPool.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "model/Counts.h"
#include "model/Flag.h"
#include "model/IndexWatch.h"
#include "model/Item.h"
#include "model/Message.h"
#include "model/PublishedDrives.h"
#include "store/Drive.h"
#include "store/PhotoIndex.h"

namespace tolvane {

class Platform;
class Mailbox;

namespace ShareCalls {
class Watcher;
}

namespace test {
class ModelStage;
}

// The one application object behind the window: the photo index and the raw
// finder on it, one scanner per drive being read, three serial work queues,
// and the observable state the interface draws from.
//
// A Model lives on the Qt main thread, and every property, derived value and
// operation below is for that thread only. Operations return at once; the
// work runs on the model's queues and the shared pools and comes back to the
// main thread as jobs posted through the mailbox (model/Mailbox.h); no
// background job holds the model. Every change of a property, an in-place
// change of one element included, emits its signal on the main thread. Every
// thread and queue is listed in ARCHITECTURE.md.
//
// Construction cannot fail: an index that will not open becomes a `message`
// of kind indexWontOpen and the model runs on without one, searching and
// reading nothing.
class Model : public QObject {
  Q_OBJECT

 public:
  // How one drive is read into the index: the scanner's own read unless a
  // test stands in for it. Runs on a background thread.
  using ReadDrive = std::function<Scanner::Outcome(Scanner&, const Drive&, PhotoIndex&)>;

  // `indexPath` absent: the index every run of the program uses
  // (store/IndexFile.h), its folder made, and the index moved there from
  // where earlier versions kept it, when only the old one exists. The
  // platform gives the mounted volumes and their events and outlives the model.
  explicit Model(Platform& platform, std::optional<std::string> indexPath = std::nullopt, ReadDrive read = {},
                 QObject* parent = nullptr);
  ~Model() override;

  // Published properties.
  const std::vector<Drive>& drives() const { return drives_; }
  const std::map<std::string, Scanner::Progress>& scans() const { return scans_; }
  const std::map<std::string, Trouble>& troubles() const { return troubles_; }
  const std::vector<Item>& items() const { return items_; }
  const std::optional<QUuid>& selected() const { return selected_; }
  const std::optional<std::pair<std::int64_t, std::int64_t>>& harder() const { return harder_; }
  // Look by picture's progress (files printed, files to print) while it runs.
  const std::optional<std::pair<std::int64_t, std::int64_t>>& byPicture() const { return byPicture_; }
  const std::set<std::string>& connecting() const { return connecting_; }
  const std::optional<CopyProgress>& copying() const { return copying_; }
  const std::optional<Message>& message() const { return message_; }
  // The drives queued for a read, first to be read first.
  const std::vector<std::string>& waiting() const { return waiting_; }
  // The ids of connected shares that do not answer now: a call on each was
  // given up (base/ShareCalls.h) and has not returned. Their copies count as
  // out of reach in every answer until they answer again.
  const std::set<std::string>& notAnswering() const { return notAnswering_; }

  // The two properties the interface sets itself.
  void setSelected(std::optional<QUuid> id);
  void setMessage(std::optional<Message> message);

  // Derived values.
  std::optional<Item> current() const;  // the selected item, else the first
  bool scanning() const;                // a read runs or waits
  // A connected drive not left out is being read, or waits to be, for the
  // first time: answers without a raw may not be the last ones yet. Told
  // with scansChanged.
  bool firstReading() const;
  // When the last Look Through the Drives Again (refresh(true)) ended with
  // every read it started, in seconds since 1970; none before one has.
  // Told with scansChanged.
  const std::optional<double>& lookedAgain() const { return lookedAgain_; }
  std::int64_t totalRaws() const;  // raws on drives not left out
  // Items whose best match is likely or sure (Item::found).
  std::int64_t foundCount() const { return counts_.found(); }
  // The raws a copy-out would copy now: one for each found item's best
  // match with a copy in reach, a raw that answers two items counted once.
  std::int64_t copyableCount() const { return counts_.copyable(); }
  // Of the answered names of lists: how many were found in their list's
  // shoot, how many only elsewhere, and how many not at all.
  struct ListCounts {
    std::int64_t inShoot = 0, elsewhere = 0, notFound = 0;
    bool operator==(const ListCounts&) const = default;
  };
  ListCounts listCounts() const;
  std::vector<Drive> away() const;  // remembered shares that can be reconnected
  // Why answers may miss raws because the index could not be brought up to
  // date: it can only be read, or a drive's read could not be stored in it
  // (until a later read of that drive is). None while the index is up to
  // date. Changes are told with troublesChanged.
  std::optional<Behind> outdated() const;

  // What the user dropped or chose: files and folders, as absolute paths.
  // Folders give at most Drop::mostPictures pictures; `message` then says
  // how many more were left out.
  // `adding`: the pictures join the list (Model::add) instead of replacing it.
  void open(const std::vector<std::string>& paths, bool adding = false);
  // Takes the items with these ids out of the list; when the selected one
  // goes, the one after it is selected (the one before it at the end).
  void remove(const std::set<QUuid>& ids);
  // A list of names instead of pictures (match/NameList.h): the items become
  // one per name, named as the list writes it, answered together by frame
  // number and the list's shoot (RawFinder::findList), never sure. No names
  // leave the items as they are.
  void openList(const std::vector<NameList::Name>& names);
  // Forget the current drop.
  void clear();
  // "Use This One": the match of the item's answer that has the copy `copy`
  // becomes its raw, chosen by hand, for counting, copying out and
  // revealing; none gives the choice back to the answer.
  void choose(const QUuid& item, std::optional<std::int64_t> copy);

  // Look again at the mounted drives and read those that need it; `force`
  // reads every connected drive that is not left out, listing every folder
  // whatever its times say. An index that can only be read has no drive
  // read into it.
  void refresh(bool force);
  void stopScanning();
  // Use a drive again (`on`) or leave it out.
  void use(const Drive& drive, bool on);
  void forget(const Drive& drive);
  // Ask the desktop to mount remembered shares again.
  void connect(const std::vector<Drive>& drives);

  // Copy the found raws of every item into `folder`, an absolute path the
  // front end asked the user for, each from a copy on a connected drive that
  // answers. With `make`, a folder not there yet is made first, as a file
  // manager makes a folder of a typed name; without, every copy into a
  // missing folder fails. Raws only on drives that are away are named in the
  // report ("Plug in CARD for 2 more."), raws only on shares that do not
  // answer count as failed, and when nothing can be copied (copyableCount()
  // is 0) a message says why and nothing starts. Does nothing while a
  // copy-out runs.
  void copyOut(const std::string& folder, bool make = false);
  // Stop a running copy-out after the file being copied (a big file at its
  // next block); what was copied and checked stays and is reported. Closing
  // the model stops it the same way.
  void stopCopying();
  // Show one file in the file manager, or look again if it has gone. Looks
  // at the file off the main thread, so a share that does not answer holds
  // up nothing; `message` then says so.
  void reveal(const std::string& path);
  void openPrivacy();

  // Read the capture times of undated raws for the items still without a
  // likely answer, then search again.
  void lookHarder();
  void stopLookingHarder();

  // Look by picture (model/ByPicture.cpp): for the items still without a
  // likely answer, print the previews still unprinted on the connected
  // drives and give the files whose pictures look most like each item's as
  // matches of sureness name, kept across later searches.
  void lookByPicture();
  void stopLookingByPicture();

  // From now on, every drop reads again, in the background and as any read
  // does (only the folders that changed), each connected drive whose last
  // read ended more than `seconds` ago, so that raws imported since are
  // found once it ends. The window's; the command line reads when it is told.
  void readAgainOnDrop(double seconds) { readAgainAfter_ = seconds; }

  // Keeps this run to the drives named (every drive when empty): only they
  // are read and looked harder at, and answers come only from them. For the
  // command line; call before the first events are handled.
  void keepTo(const std::set<std::string>& drives);

  // A drive discovery is in flight.
  bool refreshing() const { return refreshing_; }
  // Dropped files and folders are still being walked.
  bool walking() const { return walking_ > 0; }

  // True while no refresh, read, search or look harder is queued or running:
  // what the command line waits for before it prints.
  bool idle() const;

 signals:
  void drivesChanged();
  void scansChanged();
  void troublesChanged();
  // The items were replaced, or all of them changed at once.
  void itemsChanged();
  // One item's answer or state changed, and no other: a view redraws that
  // one item. Emitted once per answer.
  void itemChanged(const QUuid& id);
  // foundCount() or copyableCount() changed.
  void countsChanged();
  void selectedChanged();
  void harderChanged();
  void byPictureChanged();
  void connectingChanged();
  void answeringChanged();
  void copyingChanged();
  void messageChanged();

 protected:
  // Runs the jobs that background work posts through the mailbox.
  void customEvent(QEvent* event) override;

 private:
  // Window tests put scripted drives, reads and answers in place.
  friend class test::ModelStage;

  void search(const Item& item);
  // One pass for every item of the list `list`, since the shoot is the
  // whole list's.
  void searchList(const QUuid& list);
  // The items of a new drop or list in place of the old ones, searched.
  void replaceItems(std::vector<Item> items);
  void searchAgain();
  void passEnded(const QUuid& id, std::optional<std::uint64_t> answeredOn);
  void enqueue(const std::string& id);
  void pump();
  void tick();
  // A drive discovery came back with `merged`, every drive the model knows.
  void drivesDiscovered(const std::vector<Drive>& merged, bool force);
  // Looks at the drives now and again after `wait` ms, then after longer
  // waits, until the share `id`, reported mounted, is listed or its
  // connecting ends otherwise.
  void lookUntilListed(const std::string& id, int wait);
  void ended(const std::string& id, const Scanner::Outcome& outcome);
  void reload();
  // Another process may have written the index (model/IndexWatch.h): when
  // it did, the drives are merged again and unsettled items searched again.
  void watchIndex(const std::string& path);
  void indexTouched();
  void startScanner(const Drive& drive);
  void setItems(std::vector<Item> items);
  // Changes one item in place, keeping the counts, and says so: itemChanged
  // when the item changed, then countsChanged when the counts did.
  void changeItem(Item& item, const std::function<void(Item&)>& change);
  // Takes `counts`; whether they differ from those held, for the caller to
  // emit countsChanged once its own change has been told.
  bool setCounts(Counts counts);
  void setDrives(std::vector<Drive> drives);
  void replaceStale();
  // Pictures of an adding drop, walked and picked, joining the list.
  void add(const std::vector<std::string>& paths);
  void publish(const QUuid& id, const Answer& answer, bool onlyWhileLooking);
  // The drives as answers show them: shares that do not answer count as
  // not connected.
  DriveMap reachable() const;
  // Every item's answer made again on the drives as they are now: copies
  // reordered, paths of copies out of reach gone.
  void placeAnswers();
  // A share may have stopped or started answering: `notAnswering` is made
  // again and, when it changed, the answers with it. Whether it changed.
  bool answeringMayHaveChanged();
  void lookalikesFound(const QUuid& id, std::vector<Match> lookalikes);
  // The first connected drive not left out whose raws the index may not all
  // hold (never read to the end, its last read in trouble, or being read),
  // as a Behind of kind unread; none when there is none.
  std::optional<Behind> unreadDrive() const;
  // The first of `lookedAt` (drive ids) that is a share not answering now,
  // as a Behind of kind notAnswering: a look through the drives that ends
  // skipped what lay on it, and must not say it saw everything.
  std::optional<Behind> silentDrive(const std::set<std::string>& lookedAt);

  Platform& platform_;
  ReadDrive read_;
  std::shared_ptr<Mailbox> mailbox_;

  std::vector<Drive> drives_;
  // drives_ as the search passes see it.
  std::shared_ptr<PublishedDrives> published_ = std::make_shared<PublishedDrives>();
  std::map<std::string, Scanner::Progress> scans_;
  std::map<std::string, Trouble> troubles_;
  // Drives whose last read the index could not take, by id.
  std::map<std::string, Behind> unsaved_;
  std::vector<Item> items_;
  Counts counts_;  // of items_
  std::optional<QUuid> selected_;
  std::optional<std::pair<std::int64_t, std::int64_t>> harder_;
  std::optional<std::pair<std::int64_t, std::int64_t>> byPicture_;
  std::set<std::string> connecting_;
  std::set<std::string> notAnswering_;
  std::optional<CopyProgress> copying_;
  std::optional<Message> message_;

  std::shared_ptr<PhotoIndex> index_;
  std::shared_ptr<RawFinder> finder_;
  std::map<std::string, std::shared_ptr<Scanner>> scanners_;
  std::vector<std::string> waiting_;
  std::set<std::string> keptTo_;  // the drives this run keeps to; empty for all
  std::set<std::string> whole_;   // waiting drives whose every folder is to be listed
  WorkerPool searching_{"search", 1, WorkerPool::Priority::userInitiated};
  WorkerPool quickly_{"quick", 1, WorkerPool::Priority::userInitiated};
  WorkerPool discovery_{"drives", 1, WorkerPool::Priority::utility};
  std::shared_ptr<Flag> stopHarder_ = std::make_shared<Flag>();
  std::shared_ptr<Flag> stopByPicture_ = std::make_shared<Flag>();
  std::shared_ptr<Flag> stale_ = std::make_shared<Flag>();
  std::shared_ptr<Flag> stopCopying_ = std::make_shared<Flag>();  // of the running copy-out
  std::future<void> copyEnded_;                                   // of the last copy-out started
  std::unique_ptr<ShareCalls::Watcher> shares_;
  std::unique_ptr<QTimer> timer_;
  std::unique_ptr<IndexWatch> watch_;
  std::optional<std::int64_t> othersVersion_;  // of the index, as last seen by a check of the watch
  std::chrono::system_clock::time_point started_ = std::chrono::system_clock::now();
  std::optional<double> readAgainAfter_;
  bool lookingAgain_ = false;          // a forced refresh asked for has not ended yet
  std::optional<double> lookedAgain_;  // when the last one ended
  // A forced refresh and every read it started have ended: says when.
  void noteLookedAgain();  // readAgainOnDrop's age, none until it is called
  // The reads readAgainOnDrop asks for, when a drop comes.
  void readOldDrives();
  std::int64_t ticks_ = 0;
  std::set<QUuid> asking_;
  bool refreshing_ = false;
  bool discovered_ = false;  // the first refresh has set the drives; searches wait for it
  bool refreshAgain_ = false;
  int quickRunning_ = 0;  // quick passes queued or running
  int walking_ = 0;       // drops being walked
  int reloading_ = 0;     // reloads queued or running
  int revealing_ = 0;     // files being looked at to be shown
};

}  // namespace tolvane
