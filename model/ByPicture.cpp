// Look by picture: for the items without a likely answer, the files whose
// embedded previews look like the item's picture, found through the compact
// prints in the index and put in order by eye.
#include <QImage>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "base/FrameKey.h"
#include "match/PictureFinder.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "model/Throttled.h"
#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "prints/CompactPrint.h"

namespace tolvane {

namespace {

// The closest files by print, which are put in order by eye, and how many
// of them an item is given.
constexpr std::size_t candidates = 48;
constexpr std::size_t given = 8;
// Files whose previews the eye finds farther than this from the picture are
// other pictures, however near their prints: on 10,000 generated raws the
// previews of the same picture came within 0.31 of an edited export, those
// of other pictures no nearer than 0.42.
constexpr float unlike = 0.45f;

struct Wanted {
  QUuid id;
  std::string path;
};

// One dropped picture's two prints, from the same bitmap the by-eye ranking
// uses.
struct Looked {
  QUuid id;
  PictureFinder::Wanted wanted;
  std::optional<FeaturePrint> eye;
};

std::optional<Looked> look(const Wanted& item) {
  const QImage picture = Picture::load(item.path, ByEye::printSize);
  const std::optional<CompactPrint> print = ByEye::compact(picture);
  if (!print) return std::nullopt;
  return Looked{item.id, {*print, FrameKey::day(Path::last(item.path)), item.path}, FeaturePrint::of(picture)};
}

}  // namespace

void Model::lookByPicture() {
  if (!index_ || byPicture_) return;
  std::vector<Wanted> wanted;
  for (const Item& item : items_)
    // A name of a list has no picture to look like anything.
    if (item.state == Item::State::done && !item.found() && !item.listed) wanted.push_back({item.id, item.path});
  if (wanted.empty()) return;

  stopByPicture_->setOn(false);
  byPicture_ = std::pair<std::int64_t, std::int64_t>(0, 0);
  emit byPictureChanged();
  std::set<std::string> lookedAt;
  for (const Drive& d : drives_) lookedAt.insert(d.id);
  Pools::background().async(
      [index = index_, wanted, drives = drives_, stop = stopByPicture_, mailbox = mailbox_, lookedAt] {
        PictureFinder finder(*index);
        std::vector<Looked> looked;
        for (const Wanted& item : wanted) {
          if (stop->on()) break;
          if (std::optional<Looked> one = look(item)) looked.push_back(std::move(*one));
        }
        std::vector<PictureFinder::Wanted> prints;
        for (const Looked& one : looked) prints.push_back(one.wanted);

        bool failed = false, anything = false;
        try {
          finder.printMissing(
              prints, drives, [&] { return stop->on(); },
              Throttled(mailbox, [](Model& m, std::int64_t done, std::int64_t total) {
                if (!m.byPicture_) return;
                m.byPicture_ = std::pair(done, total);
                emit m.byPictureChanged();
              }));
          if (!stop->on()) {
            std::vector<CompactPrint> compared;
            for (const PictureFinder::Wanted& w : prints) compared.push_back(w.print);
            std::vector<std::vector<Match>> found = finder.closest(compared, drives, candidates);
            for (std::size_t i = 0; i < looked.size() && !stop->on(); ++i) {
              std::vector<Match> matches = std::move(found[i]);
              // A camera JPEG dropped from an indexed drive looks most like itself.
              std::erase_if(matches, [&](const Match& match) {
                return std::any_of(match.copies.begin(), match.copies.end(),
                                   [&](const Copy& copy) { return copy.path == looked[i].wanted.path; });
              });
              if (looked[i].eye) {
                const auto distances = ByEye::orderByLooks(matches, *looked[i].eye);
                std::erase_if(matches, [&](const Match& match) {
                  const auto d = distances.find(match.id());
                  return d != distances.end() && d->second > unlike;
                });
              }
              if (matches.size() > given) matches.resize(given);
              anything = anything || !matches.empty();
              mailbox->post([id = looked[i].id, matches = std::move(matches)](Model& m) mutable {
                m.lookalikesFound(id, std::move(matches));
              });
            }
          }
        } catch (const std::exception& e) {
          failed = true;
          mailbox->post([text = std::string(e.what())](Model& m) {
            m.setMessage(Message::failure(Message::Kind::failed, text));
          });
        }
        mailbox->post([stop, failed, anything, lookedAt](Model& m) {
          m.byPicture_.reset();
          emit m.byPictureChanged();
          if (stop->on() || failed || anything) return;
          // The previews on a share that kept quiet weren't read: "nothing
          // looks like it" is said of the drives that answered, and names it.
          Message nothing = Message::of(Message::Kind::nothingAlike);
          nothing.behind = m.silentDrive(lookedAt);
          m.setMessage(nothing);
        });
      });
}

void Model::stopLookingByPicture() { stopByPicture_->setOn(true); }

void Model::lookalikesFound(const QUuid& id, std::vector<Match> lookalikes) {
  for (Item& item : items_) {
    if (item.id != id) continue;
    changeItem(item, [&](Item& item) {
      // The lookalikes of an earlier run give way to the new ones.
      std::unordered_set<std::int64_t> earlier;
      for (const Match& match : item.lookalikes)
        for (const Copy& copy : match.copies) earlier.insert(copy.id);
      std::erase_if(item.answer.matches, [&](const Match& match) { return earlier.count(match.id()) > 0; });
      item.lookalikes = std::move(lookalikes);
      item.addLookalikes();
    });
    return;
  }
}

}  // namespace tolvane
