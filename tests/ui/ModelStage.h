#pragma once

#include <QDateTime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UiTest.h"
#include "model/Model.h"
#include "ui/MainWindow.h"

namespace tolvane::test {

// Puts scripted drives, reads, troubles and answers into a model, each change
// announced with the model's own signal, so that views can be shown in every
// state without reading drives or searching. Main thread only; the model
// should be idle first, or its own work may overwrite what is staged.
class ModelStage {
 public:
  explicit ModelStage(Model& model) : model_(model) {}

  void drives(std::vector<Drive> drives) { model_.setDrives(std::move(drives)); }
  void scans(std::map<std::string, Scanner::Progress> scans) {
    model_.scans_ = std::move(scans);
    emit model_.scansChanged();
  }
  void troubles(std::map<std::string, Trouble> troubles) {
    model_.troubles_ = std::move(troubles);
    emit model_.troublesChanged();
  }
  // Drives whose read the index could not take, by id.
  void unsaved(std::map<std::string, Behind> unsaved) {
    model_.unsaved_ = std::move(unsaved);
    emit model_.troublesChanged();
  }
  // When Look Through the Drives Again last ended.
  void lookedAgain(double when) {
    model_.lookedAgain_ = when;
    emit model_.scansChanged();
  }
  void harder(std::optional<std::pair<std::int64_t, std::int64_t>> harder) {
    model_.harder_ = harder;
    emit model_.harderChanged();
  }
  void byPicture(std::optional<std::pair<std::int64_t, std::int64_t>> progress) {
    model_.byPicture_ = progress;
    emit model_.byPictureChanged();
  }
  void connecting(std::set<std::string> ids) {
    model_.connecting_ = std::move(ids);
    emit model_.connectingChanged();
  }
  void copying(std::optional<CopyProgress> progress) {
    model_.copying_ = progress;
    emit model_.copyingChanged();
  }
  // Replaces the items by one per path, all in `state` with `answer`, the
  // first selected. Returns their ids.
  std::vector<QUuid> items(const std::vector<std::string>& paths, Item::State state, const Answer& answer = {}) {
    std::vector<Item> items;
    for (const std::string& path : paths) items.push_back(Item{QUuid::createUuid(), path, state, answer});
    std::vector<QUuid> ids;
    for (const Item& item : items) ids.push_back(item.id);
    model_.setItems(std::move(items));
    model_.setSelected(ids.front());
    return ids;
  }
  // One item's new answer and state, as a search publishes it.
  void answer(const QUuid& id, Item::State state, const Answer& answer) {
    for (Item& item : model_.items_)
      if (item.id == id)
        model_.changeItem(item, [&](Item& item) {
          item.state = state;
          item.answer = answer;
        });
  }

 private:
  Model& model_;
};

// A drive as discovery lists it: `name` is its id too; a network share has an
// address to connect it again from; it was read three hours ago and holds
// 1,234 raws.
inline Drive stagedDrive(const std::string& name, bool connected, bool network = false) {
  Drive d;
  d.id = name;
  d.name = name;
  d.connected = connected;
  d.network = network;
  d.scanned = static_cast<double>(QDateTime::currentSecsSinceEpoch() - 3 * 3600);
  d.raws = 1234;
  if (network) d.remote = "smb://nas/" + name;
  return d;
}

// The main window on a model that tests stage, made afresh for every test.
struct StagedWindow {
  bool open() {
    w = std::make_unique<Window>();
    main = w->show();
    if (!main) return false;
    stage = std::make_unique<ModelStage>(w->model());
    return true;
  }
  void close() {
    stage.reset();
    w.reset();
  }

  std::unique_ptr<Window> w;
  MainWindow* main = nullptr;
  std::unique_ptr<ModelStage> stage;
};

}  // namespace tolvane::test
