// Turning what the user drops into items, and answering each item with a
// quick pass over plugged-in local drives and a full pass over every drive.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "base/FrameKey.h"
#include "base/ShareCalls.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "pictures/ByEye.h"

namespace tolvane {

namespace {

const std::set<std::string, std::less<>> pictures{"jpg", "jpeg", "png", "tif", "tiff", "heic", "heif", "webp", "psd"};

// Linux marks no folder as a package, so folders with the extensions that
// packages carry on a Mac (applications, photo libraries, catalogues) are
// taken as packages and not walked into.
const std::set<std::string, std::less<>> packages{
    "app",       "bundle",    "framework", "plugin",       "photoslibrary", "aplibrary", "lrdata",
    "cocatalog", "fcpbundle", "logicx",    "sparsebundle", "backupbundle",  "rtfd"};

constexpr std::size_t mostPictures = 2000;

std::string extension(const std::string& path) { return FrameKey::split(Path::last(path)).ext; }

struct Dropped {
  std::vector<std::string> paths;
  int raws = 0;
  std::size_t leftOut = 0;          // pictures met in folders after the first mostPictures
  std::size_t room = mostPictures;  // pictures folders may still give
  std::string unanswered;           // why the first of the paths left out for its share was
};

// One visible entry of a folder, by its path, and what it is: a folder of
// its own, a regular file, or something else. A link counts as what it leads
// to, except that a link to a folder is something else: links are not walked
// into. Entries of one folder share the folder's part of the path, so they
// sort by name.
struct Entry {
  enum Type { folder, file, other };
  std::string path;
  Type type;
  bool operator<(const Entry& e) const { return path < e.path; }
};

Entry::Type typeOf(unsigned char dType, const std::string& path) {
  struct stat st;
  if (dType == DT_UNKNOWN) {
    if (lstat(path.c_str(), &st) != 0) return Entry::other;
    dType = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
  }
  if (dType == DT_DIR) return Entry::folder;
  if (dType == DT_REG) return Entry::file;
  if (dType == DT_LNK && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return Entry::file;
  return Entry::other;
}

// The visible entries of a folder in name order (bytes compared unsigned),
// so that the same folder always gives the same pictures. Empty when it
// cannot be read.
std::vector<Entry> entries(const std::string& folder) {
  std::vector<Entry> out;
  DIR* d = opendir(folder.c_str());
  if (!d) return out;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    const bool picture = pictures.count(FrameKey::split(name).ext) > 0;
    // Only folders and pictures matter: nothing else needs a look at its type.
    if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN || picture) {
      const std::string path = prefix + name;
      const Entry::Type type = typeOf(entry->d_type, path);
      if (type == Entry::folder || (type == Entry::file && picture)) out.push_back({path, type});
    }
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// Walks a folder depth first in name order, each entry before what lies
// inside it, without hidden names, without entering packages and without
// following links to folders, adding pictures until `dropped` holds its
// `room` and counting those met after that. Folders that
// cannot be read are passed over.
void walk(const std::string& folder, Dropped& dropped) {
  for (const Entry& entry : entries(folder)) {
    if (entry.type == Entry::folder) {
      if (!packages.count(extension(entry.path))) walk(entry.path, dropped);
    } else if (dropped.paths.size() < dropped.room) {
      dropped.paths.push_back(entry.path);
    } else {
      ++dropped.leftOut;
    }
  }
}

// What the window says when a drop was cut at mostPictures.
std::string leftOut(std::size_t count) {
  return "Only the first 2,000 pictures were taken; " + std::to_string(count) +
         (count == 1 ? " more was left out." : " more were left out.");
}

// What one dropped path gives, when folders may still give `room` pictures.
Dropped pickOne(const std::string& path, std::size_t room) {
  Dropped out;
  out.room = room;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return out;
  if (S_ISDIR(st.st_mode)) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    walk(folder, out);
  } else if (const std::string ext = extension(path); pictures.count(ext) && S_ISREG(st.st_mode)) {
    out.paths.push_back(path);
  } else if (FrameKey::rawExts().count(ext)) {
    ++out.raws;
  }
  return out;
}

Dropped pick(const std::vector<std::string>& given) {
  Dropped out;
  for (const std::string& path : given) {
    try {
      // A path on a share is walked where the drop can stop waiting for it.
      const std::size_t room = out.paths.size() < mostPictures ? mostPictures - out.paths.size() : 0;
      Dropped one = ShareCalls::run(path, [path, room] { return pickOne(path, room); });
      out.paths.insert(out.paths.end(), one.paths.begin(), one.paths.end());
      out.raws += one.raws;
      out.leftOut += one.leftOut;
    } catch (const ShareCalls::Abandoned& e) {
      if (out.unanswered.empty()) out.unanswered = e.what();
    }
  }
  // UTF-8 bytes compared as unsigned bytes sort by code point.
  std::sort(out.paths.begin(), out.paths.end());
  return out;
}

}  // namespace

void Model::open(const std::vector<std::string>& paths) {
  ++walking_;
  Pools::userInitiated().async([paths, mailbox = mailbox_] {
    Dropped dropped = pick(paths);
    mailbox->post([dropped = std::move(dropped)](Model& m) {
      --m.walking_;
      if (!dropped.unanswered.empty()) {
        m.setMessage(Message::error(dropped.unanswered +
                                    (dropped.paths.empty() ? "." : ", so what was dropped from it was left out.")));
        if (dropped.paths.empty()) return;
      }
      if (dropped.paths.empty()) {
        m.setMessage(Message::error(dropped.raws > 0 ? "That's already a raw. Drop the JPEG instead."
                                                     : "No pictures in there. Drop a JPEG."));
        return;
      }
      if (dropped.leftOut > 0) m.setMessage(Message::information(leftOut(dropped.leftOut)));
      m.stopHarder_->setOn(true);
      m.stopByPicture_->setOn(true);
      m.asking_.clear();
      m.replaceStale();
      std::vector<Item> items;
      for (const std::string& path : dropped.paths)
        items.push_back(Item{QUuid::createUuid(), path, Item::State::looking, Answer()});
      m.setItems(std::move(items));
      m.setSelected(m.items_.front().id);
      for (const Item& item : std::vector<Item>(m.items_)) m.search(item);
    });
  });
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
        answeredOn = drives->version;
        mailbox->post([id = item.id, answer = std::move(answer)](Model& m) { m.publish(id, answer, false); });
      } catch (const std::exception& e) {
        mailbox->post([text = std::string(e.what())](Model& m) { m.setMessage(Message::error(text)); });
      }
    }
    mailbox->post([id = item.id, answeredOn](Model& m) { m.passEnded(id, answeredOn); });
  });
}

// A pass whose answer was made on a drive list that changed while it ran is
// followed by one more, on the list as it is now. A pass that failed is not
// repeated: the item keeps its state, as after any failed search.
void Model::passEnded(const QUuid& id, std::optional<std::uint64_t> answeredOn) {
  asking_.erase(id);
  if (!answeredOn || *answeredOn == published_->version()) return;
  auto item = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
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
