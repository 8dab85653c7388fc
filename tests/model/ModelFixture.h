#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "model/Model.h"
#include "support/ScriptedDesktop.h"
#include "support/TempDir.h"

namespace tolvane {

// How GoogleTest shows a message in a failure: its kind and what it carries.
inline void PrintTo(const Message& message, std::ostream* os) {
  *os << (message.error() ? "error " : "information ") << static_cast<int>(message.kind) << " name=" << message.name
      << " drive=" << message.drive << " path=" << message.path << " detail=" << message.detail
      << " count=" << message.count;
  if (message.behind)
    *os << " behind=" << static_cast<int>(message.behind->kind) << " " << message.behind->drive << " "
        << static_cast<int>(message.behind->cause);
}

}  // namespace tolvane

namespace tolvane::test {

// Stands in for the scanner's read of a drive: records which drives were
// read, can hold every read until the test lets go, and can make a drive's
// read end with a given outcome instead of reading it. Reads it does not
// script are real scans of the drive's folder.
class Reads {
 public:
  Model::ReadDrive reader();

  void hold();
  void release();
  void script(const std::string& id, Scanner::Outcome outcome);

  std::vector<std::string> started() const;  // drive ids, in the order their reads began
  std::vector<bool> inBackground() const;    // whether each read's thread ran in the background, in that order
  // Each read's drive id, and whether it was to list every folder.
  std::vector<std::pair<std::string, bool>> everyFolder() const;
  int running() const;
  // Waits (without the event loop) until no read is running.
  void waitIdle();

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool held_ = false;
  int running_ = 0;
  std::vector<std::string> started_;
  std::vector<bool> inBackground_;
  std::vector<std::pair<std::string, bool>> everyFolder_;
  std::map<std::string, Scanner::Outcome> scripted_;
};

// A model on an index in a temporary folder, with drives that are folders
// in it, on a scripted desktop.
class ModelTest : public testing::Test {
 protected:
  void TearDown() override;

  // A local drive with this UUID as id and name, its folder made under the
  // temporary folder at drivePath(uuid).
  Volume local(const std::string& uuid);
  // A network share with the id net:nas/NAME (its address smb://nas/NAME),
  // its folder made under the temporary folder.
  Volume share(const std::string& name);
  std::string drivePath(const std::string& name) const { return dir / ("drives/" + name); }

  Model& start();
  // Plugs volumes in or out as a volume event would tell the model, and
  // waits until it has looked at them and is idle.
  void mount(std::vector<Volume> volumes);
  // Runs the event loop until `done` holds or ten seconds pass.
  bool waitFor(const std::function<bool()>& done);
  bool waitIdle() {
    return waitFor([&] { return model->idle(); });
  }
  std::optional<Drive> drive(const std::string& id) const;
  std::string indexPath() const { return dir / "index.db"; }

  TempDir dir;
  ScriptedDesktop platform;
  Reads reads;
  std::unique_ptr<Model> model;
};

}  // namespace tolvane::test
