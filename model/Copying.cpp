// Copying the found raws out to a folder, and showing files in the file
// manager.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "base/Log.h"
#include "base/Path.h"
#include "copying/Copier.h"
#include "model/Mailbox.h"
#include "model/Model.h"
#include "model/Pools.h"
#include "platform/Platform.h"

namespace tolvane {

void Model::copyOut() {
  std::vector<std::string> paths;
  for (const Item& item : items_) {
    if (item.found() && item.answer.best()->path()) paths.push_back(*item.answer.best()->path());
  }
  if (paths.empty() || copying_) return;

  const std::optional<std::string> folder = platform_.chooseFolder(paths.size());
  if (!folder) return;

  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  const auto total = static_cast<std::int64_t>(paths.size());
  copying_ = CopyProgress{1, total};
  emit copyingChanged();

  stopCopying_ = std::make_shared<Flag>();
  Pools::userInitiated().async([paths, folder = *folder, total, mailbox = mailbox_, stop = stopCopying_] {
    Copier::removeLeftovers(folder);
    CopyReport report;
    std::vector<std::string> shown;
    const Copier::Stop stopped = [stop] { return stop->on(); };
    // A stop ends the loop at the file it came before or during: that file
    // and those after it are not reached.
    std::size_t k = 0;
    for (; k < paths.size() && !stopped(); ++k) {
      mailbox->post([now = CopyProgress{static_cast<std::int64_t>(k + 1), total}](Model& m) {
        m.copying_ = now;
        emit m.copyingChanged();
      });
      try {
        const Copier::Result result = Copier::copy(paths[k], folder, stopped);
        (result.is == Copier::Result::copied ? report.copied : report.already) += 1;
        shown.push_back(result.path);
        const std::string name = Path::last(paths[k]), landed = Path::last(result.path);
        if (landed != name) report.renamed.push_back({name, landed});
      } catch (const Copier::Stopped&) {
        break;
      } catch (const Copier::Failed& e) {
        report.failures.push_back(e.fault);
      } catch (const std::exception& e) {
        // Nothing the copier names (memory, threads): the file is still reported as failed.
        const auto* system = dynamic_cast<const std::system_error*>(&e);
        report.failures.push_back({Copier::Fault::Step::copyInto, Path::last(paths[k]), folder,
                                   system ? system->code().value() : EIO});
        Log::failure("copy of " + paths[k], e.what());
      }
    }
    report.notReached = static_cast<int>(paths.size() - k);
    mailbox->post([report = std::move(report), shown](Model& m) {
      m.copying_.reset();
      emit m.copyingChanged();
      m.setMessage(Message::copiedOut(report));
      if (!shown.empty()) m.platform_.reveal(shown);
    });
  });
}

void Model::stopCopying() { stopCopying_->setOn(true); }

void Model::reveal(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    platform_.reveal({path});
    return;
  }
  setMessage(Message::of(Message::Kind::gone));
  refresh(true);
}

void Model::openPrivacy() { platform_.openPrivacy(); }

}  // namespace tolvane
