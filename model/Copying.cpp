// Copying the found raws out to a folder, and showing files in the file
// manager.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <future>
#include <set>

#include "base/Failure.h"
#include "base/Path.h"
#include "base/ShareCalls.h"
#include "copying/Copier.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "platform/Platform.h"

namespace tolvane {

namespace {

constexpr std::size_t listed = 5;

void appendLines(std::string& text, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < std::min(lines.size(), listed); ++i) text += "\n" + lines[i];
}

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

}  // namespace

std::string CopyReport::text() const {
  std::string text = std::to_string(copied) + " copied and checked.";
  if (already > 0) text += " " + std::to_string(already) + " already there.";
  if (notReached > 0) text += " Stopped; " + std::to_string(notReached) + " not copied.";
  if (!away.empty()) text += " " + fetch(away, true);
  if (!failures.empty()) {
    text += " " + std::to_string(failures.size()) + " failed:";
    appendLines(text, failures);
  }
  if (!renamed.empty()) {
    // A name in the folder held another file: say where each raw went.
    text +=
        "\n" + std::to_string(renamed.size()) + (renamed.size() == 1 ? " under another name:" : " under other names:");
    appendLines(text, renamed);
  }
  return text;
}

std::string CopyReport::fetch(const std::vector<Away>& away, bool more) {
  std::string text;
  for (std::size_t i = 0; i < away.size(); ++i) {
    if (i > 0) text += i + 1 == away.size() ? " and " : ", ";
    const std::string verb = away[i].network ? "connect " : "plug in ";
    text += (i == 0 ? std::string(1, static_cast<char>(std::toupper(verb[0]))) + verb.substr(1) : verb) + away[i].drive;
    const int n = away[i].raws;
    text += " for " + std::to_string(n) + (more ? " more" : n == 1 ? " raw" : " raws");
  }
  return text + ".";
}

void Model::copyOut(const std::string& folder, bool make) {
  if (copying_) return;
  // Each raw to copy as the copies of it that can be read now, the first
  // first, once however many items it answers; the raws only on drives that
  // are away, counted by drive.
  std::vector<std::vector<std::string>> raws;
  std::set<std::string> sources;
  std::vector<CopyReport::Away> away;
  std::vector<std::string> silent;     // "NAME: SHARE isn't answering", for raws only on such shares
  std::set<std::int64_t> unreachable;  // match ids: two items of one raw count it once
  for (const Item& item : items_) {
    if (!item.found()) continue;
    const Match& best = item.answer.matches.front();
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
      silent.push_back(best.name + ": " + first.drive + " isn't answering");
      continue;
    }
    auto drive = std::find_if(away.begin(), away.end(), [&](const auto& a) { return a.drive == first.drive; });
    if (drive == away.end()) drive = away.insert(away.end(), {first.drive, first.network, 0});
    ++drive->raws;
  }
  if (raws.empty()) {
    // Nothing to copy now: what to fetch, and what does not answer.
    std::string text;
    for (const std::string& line : silent) text += (text.empty() ? "" : "\n") + line;
    if (!away.empty()) text += (text.empty() ? "" : "\n") + CopyReport::fetch(away, false);
    if (!text.empty()) setMessage(silent.empty() ? Message::information(text) : Message::error(text));
    return;
  }

  std::sort(raws.begin(), raws.end());
  const std::string total = std::to_string(raws.size());
  copying_ = "Copying 1 of " + total;
  emit copyingChanged();

  stopCopying_ = std::make_shared<Flag>();
  auto ended = std::make_shared<std::promise<void>>();
  copyEnded_ = ended->get_future();
  Pools::userInitiated().async(
      [raws, away, silent, folder, make, total, mailbox = mailbox_, stop = stopCopying_, ended] {
        const ShareCalls::Stop stopped = [stop] { return stop->on(); };
        CopyReport report;
        report.away = away;
        report.failures = silent;
        try {
          ShareCalls::run(
              folder,
              [folder, make] {
                if (make) Copier::makeFolder(folder);
                Copier::removeLeftovers(folder);
              },
              stopped);
        } catch (const ShareCalls::Abandoned&) {
          // Each copy says so in its turn.
        } catch (const Failure& e) {
          // Without the folder no copy can be made: that is the one failure.
          report.failures.push_back(e.description);
          mailbox->post([report = std::move(report)](Model& m) {
            m.copying_.reset();
            emit m.copyingChanged();
            m.setMessage(Message::copied(report));
          });
          ended->set_value();
          return;
        }
        std::vector<std::string> shown;
        // A stop ends the loop at the file it came before or during: that file
        // and those after it are not reached.
        std::size_t k = 0;
        for (; k < raws.size() && !stopped(); ++k) {
          mailbox->post([line = "Copying " + std::to_string(k + 1) + " of " + total](Model& m) {
            m.copying_ = line;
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
            const std::string landed = Path::last(result.path);
            if (landed != Path::last(source)) report.renamed.push_back(Path::last(source) + " as " + landed);
          } catch (const Copier::Stopped&) {
            break;
          } catch (const ShareCalls::Abandoned& e) {
            if (e.stopped) break;
            report.failures.push_back(name + ": " + e.what());
          } catch (const std::exception& e) {
            report.failures.push_back(e.what());  // already "NAME: why"
          }
        }
        report.notReached = static_cast<int>(raws.size() - k);
        mailbox->post([report = std::move(report), shown](Model& m) {
          m.copying_.reset();
          emit m.copyingChanged();
          m.setMessage(Message::copied(report));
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
    std::string why;
    try {
      there = ShareCalls::run(path, [path] { return exists(path); });
    } catch (const ShareCalls::Abandoned& e) {
      why = e.what();
    }
    mailbox->post([path, there, why](Model& m) {
      --m.revealing_;
      if (!there) {
        m.setMessage(Message::error(why + "."));
      } else if (*there) {
        m.platform_.reveal({path});
      } else {
        m.setMessage(Message::information("It isn't there any more. Looking again."));
        m.refresh(true);
      }
    });
  });
}

void Model::openPrivacy() { platform_.openPrivacy(); }

}  // namespace tolvane
