// Copying the found raws out to a folder, and showing files in the file
// manager.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <set>
#include <system_error>

#include "base/Log.h"
#include "base/Path.h"
#include "base/ShareCalls.h"
#include "copying/Copier.h"
#include "copying/Sidecars.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "platform/Platform.h"

namespace tolvane {

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The first of a raw's copies that is there now: one on a card pulled since
// the answer was made is passed over. When none is, the first (its copy then
// says why), or ShareCalls::Abandoned when a share among them did not answer.
std::string present(const std::vector<std::string>& paths, const ShareCalls::Stop& stop) {
  std::optional<ShareCalls::Abandoned> silent;
  for (const std::string& path : paths) {
    try {
      if (ShareCalls::run(
              path, [path] { return exists(path); }, stop))
        return path;
    } catch (const ShareCalls::Abandoned& e) {
      if (e.stopped) throw;
      if (!silent) silent.emplace(e);
    }
  }
  if (silent) throw *silent;
  return paths.front();
}

// The editors' sidecars beside `source` copied into `folder` beside its
// copy, named `landed` there, each checked like the raw; each one copied or
// already there is counted, each one that failed is a fault of its own. A
// stop is passed on (Copier::Stopped, or ShareCalls::Abandoned stopped).
void copySidecars(const std::string& source, const std::string& folder, const std::string& landed,
                  const std::shared_ptr<Flag>& stop, const ShareCalls::Stop& stopped, CopyReport& report) {
  std::vector<std::string> sidecars;
  try {
    sidecars = ShareCalls::run(
        source, [source] { return Sidecars::beside(source); }, stopped);
  } catch (const ShareCalls::Abandoned& e) {
    if (e.stopped) throw;
    return;  // the raw came; its sidecars cannot be looked for
  }
  for (const std::string& sidecar : sidecars) {
    const std::string name = Sidecars::renamed(Path::last(sidecar), Path::last(source), landed);
    try {
      ShareCalls::run(
          {sidecar, folder},
          [sidecar, folder, name, stop] {
            return Copier::copyAs(sidecar, folder, name, [stop] { return stop->on() || ShareCalls::givenUp(); });
          },
          stopped);
      ++report.sidecars;
    } catch (const Copier::Failed& e) {
      report.failures.push_back(e.fault);
    } catch (const ShareCalls::Abandoned& e) {
      if (e.stopped) throw;
      report.failures.push_back({Copier::Fault::Step::notAnswering, Path::last(sidecar), e.share, 0});
    }
  }
}

// Where `path` lies: the drive whose mount point holds it most closely, and
// the path inside that drive; none when no connected drive holds it.
std::optional<std::pair<std::string, std::string>> onDrive(const std::string& path, const std::vector<Drive>& drives) {
  const Drive* best = nullptr;
  for (const Drive& d : drives) {
    const std::string mount = d.mount == "/" ? std::string() : d.mount;
    if (!d.connected || d.mount.empty() || path.size() <= mount.size() || path.compare(0, mount.size(), mount) != 0 ||
        path[mount.size()] != '/')
      continue;
    if (!best || d.mount.size() > best->mount.size()) best = &d;
  }
  if (!best) return std::nullopt;
  const std::size_t cut = best->mount == "/" ? 1 : best->mount.size() + 1;
  return std::pair{best->id, path.substr(cut)};
}

// Remembers the raws a copy-out made in `folder` in the index, so that once
// the folder is read they are told from their originals. The folder as the
// system names it, links resolved, is where the drives are looked for.
void rememberDelivered(PhotoIndex& index, const std::string& folder, const std::vector<std::string>& made,
                       const std::vector<Drive>& drives) {
  if (made.empty()) return;
  char* real = ::realpath(folder.c_str(), nullptr);
  const std::string resolved = real ? real : folder;
  std::free(real);
  const auto place = onDrive(resolved + "/x", drives);
  if (!place) return;
  std::vector<std::string> names;
  for (const std::string& path : made) names.push_back(Path::last(path));
  try {
    index.delivered(place->first, Path::parent(place->second), names);
  } catch (const DBError& e) {
    Log::failure("remembering the copies made in " + folder, e.what());
  }
}

}  // namespace

void Model::copyOut(const std::string& folder, bool make) {
  if (copying_) return;
  // Each raw to copy as the copies of it that can be read now, the first
  // first, once however many items it answers; the raws only on drives that
  // are away, counted by drive.
  std::vector<std::vector<std::string>> raws;
  std::set<std::string> sources;
  std::vector<CopyReport::Away> away;
  std::vector<Copier::Fault> silent;   // raws only on shares that aren't answering
  std::set<std::int64_t> unreachable;  // match ids: two items of one raw count it once
  for (const Item& item : items_) {
    if (!item.found()) continue;
    const Match& best = *item.raw();
    if (const std::optional<std::string> source = item.copySource()) {
      if (!sources.insert(*source).second) continue;
      std::vector<std::string> paths;
      for (const Copy& copy : best.copies)
        if (copy.path) paths.push_back(*copy.path);
      raws.push_back(std::move(paths));
      continue;
    }
    if (best.copies.empty() || !unreachable.insert(best.id()).second) continue;
    const Copy& first = best.copies.front();
    if (notAnswering_.count(first.driveID)) {
      silent.push_back({Copier::Fault::Step::notAnswering, best.name, first.drive, 0});
      continue;
    }
    auto drive = std::find_if(away.begin(), away.end(), [&](const auto& a) { return a.drive == first.drive; });
    if (drive == away.end()) drive = away.insert(away.end(), {first.drive, first.network, 0});
    ++drive->raws;
  }
  if (raws.empty()) {
    // Nothing to copy now: what to fetch, and what does not answer.
    if (!silent.empty() || !away.empty()) {
      CopyReport nothing;
      nothing.failures = silent;
      nothing.away = away;
      setMessage(Message::copiedOut(nothing, Message::Kind::nothingToCopy));
    }
    return;
  }

  std::sort(raws.begin(), raws.end());
  const auto total = static_cast<std::int64_t>(raws.size());
  copying_ = CopyProgress{1, total};
  emit copyingChanged();

  stopCopying_ = std::make_shared<Flag>();
  auto ended = std::make_shared<std::promise<void>>();
  copyEnded_ = ended->get_future();
  Pools::userInitiated().async([raws, away, silent, folder, make, total, mailbox = mailbox_, stop = stopCopying_, ended,
                                index = index_, drives = drives_] {
    const ShareCalls::Stop stopped = [stop] { return stop->on(); };
    CopyReport report;
    report.away = away;
    report.failures = silent;
    int unmade = 0;  // why the folder could not be made
    try {
      unmade = ShareCalls::run(
          folder,
          [folder, make] {
            const int why = make ? Copier::makeFolder(folder) : 0;
            if (why == 0) Copier::removeLeftovers(folder);
            return why;
          },
          stopped);
    } catch (const ShareCalls::Abandoned&) {
      // Each copy says so in its turn.
    }
    std::vector<std::string> shown;
    std::vector<std::string> made;  // raws copied anew, for the index to remember
    // Without the folder no raw can be copied into it.
    if (unmade != 0)
      for (const std::vector<std::string>& paths : raws)
        report.failures.push_back({Copier::Fault::Step::make, Path::last(paths.front()), folder, unmade});
    // A stop ends the loop at the file it came before or during: that file
    // and those after it are not reached.
    std::size_t k = 0;
    for (; unmade == 0 && k < raws.size() && !stopped(); ++k) {
      mailbox->post([now = CopyProgress{static_cast<std::int64_t>(k + 1), total}](Model& m) {
        if (m.copying_ == now) return;  // the first, set as the copy-out started
        m.copying_ = now;
        emit m.copyingChanged();
      });
      const std::string name = Path::last(raws[k].front());
      try {
        const std::string source = present(raws[k], stopped);
        // Run where the copy-out can stop waiting for a share; a copy given
        // up stops at its next block and takes its partial file away.
        const Copier::Result result = ShareCalls::run(
            {source, folder},
            [source, folder, stop] {
              return Copier::copy(source, folder, [stop] { return stop->on() || ShareCalls::givenUp(); });
            },
            stopped);
        (result.is == Copier::Result::copied ? report.copied : report.already) += 1;
        shown.push_back(result.path);
        if (result.is == Copier::Result::copied) made.push_back(result.path);
        const std::string landed = Path::last(result.path);
        if (landed != Path::last(source)) report.renamed.push_back({Path::last(source), landed});
        copySidecars(source, folder, landed, stop, stopped, report);
      } catch (const Copier::Stopped&) {
        break;
      } catch (const ShareCalls::Abandoned& e) {
        if (e.stopped) break;
        report.failures.push_back({Copier::Fault::Step::notAnswering, name, e.share, 0});
      } catch (const Copier::Failed& e) {
        report.failures.push_back(e.fault);
      } catch (const std::exception& e) {
        // Nothing the copier names (memory, threads): the file is still reported as failed.
        const auto* system = dynamic_cast<const std::system_error*>(&e);
        report.failures.push_back({Copier::Fault::Step::copyInto, name, folder, system ? system->code().value() : EIO});
        Log::failure("copy of " + raws[k].front(), e.what());
      }
    }
    if (unmade == 0) report.notReached = static_cast<int>(raws.size() - k);
    if (index) rememberDelivered(*index, folder, made, drives);
    mailbox->post([report = std::move(report), shown](Model& m) {
      m.copying_.reset();
      emit m.copyingChanged();
      m.setMessage(Message::copiedOut(report));
      if (!shown.empty()) m.platform_.reveal(shown);
    });
    ended->set_value();
  });
}

void Model::stopCopying() { stopCopying_->setOn(true); }

void Model::reveal(const std::string& path) {
  ++revealing_;
  Pools::userInitiated().async([path, mailbox = mailbox_] {
    std::optional<bool> there;  // none: its share does not answer
    std::string share;
    try {
      there = ShareCalls::run(path, [path] { return exists(path); });
    } catch (const ShareCalls::Abandoned& e) {
      share = e.share;
    }
    mailbox->post([path, there, share](Model& m) {
      --m.revealing_;
      if (!there) {
        Message silent = Message::of(Message::Kind::notAnswering);
        silent.name = share;
        m.setMessage(silent);
      } else if (*there) {
        m.platform_.reveal({path});
      } else {
        m.setMessage(Message::of(Message::Kind::gone));
        m.refresh(true);
      }
    });
  });
}

void Model::openPrivacy() { platform_.openPrivacy(); }

}  // namespace tolvane
