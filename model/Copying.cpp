// Copying the found raws out to a folder, and showing files in the file
// manager.
#include <sys/stat.h>

#include <algorithm>

#include "base/Path.h"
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

}  // namespace

std::string CopyReport::text() const {
  std::string text = std::to_string(copied) + " copied and checked.";
  if (already > 0) text += " " + std::to_string(already) + " already there.";
  if (notReached > 0) text += " Stopped; " + std::to_string(notReached) + " not copied.";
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

void Model::copyOut() {
  std::vector<std::string> paths;
  for (const Item& item : items_) {
    if (item.found() && item.answer.best()->path()) paths.push_back(*item.answer.best()->path());
  }
  if (paths.empty() || copying_) return;

  const std::string what = paths.size() == 1 ? "the raw" : std::to_string(paths.size()) + " raws";
  const std::optional<std::string> folder =
      platform_.chooseFolder("Copy Here", "Choose a folder for " + what + ". Nothing is overwritten.");
  if (!folder) return;

  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  const std::string total = std::to_string(paths.size());
  copying_ = "Copying 1 of " + total;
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
      mailbox->post([line = "Copying " + std::to_string(k + 1) + " of " + total](Model& m) {
        m.copying_ = line;
        emit m.copyingChanged();
      });
      try {
        const Copier::Result result = Copier::copy(paths[k], folder, stopped);
        (result.is == Copier::Result::copied ? report.copied : report.already) += 1;
        shown.push_back(result.path);
        const std::string name = Path::last(paths[k]), landed = Path::last(result.path);
        if (landed != name) report.renamed.push_back(name + " as " + landed);
      } catch (const Copier::Stopped&) {
        break;
      } catch (const std::exception& e) {
        report.failures.push_back(e.what());  // already "NAME: why"
      }
    }
    report.notReached = static_cast<int>(paths.size() - k);
    mailbox->post([report = std::move(report), shown](Model& m) {
      m.copying_.reset();
      emit m.copyingChanged();
      m.setMessage(Message::copied(report));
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
  setMessage(Message::information("It isn't there any more. Looking again."));
  refresh(true);
}

void Model::openPrivacy() { platform_.openPrivacy(); }

}  // namespace tolvane
