#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tolvane::test {

// A platform for tests of the application model, safe to use from the
// model's background threads: the test changes the mounted volumes, can hold
// drive discovery at a gate, sends volume events, and decides how connects
// end. It counts what the model asked of it.
class ScriptedDesktop : public Platform {
 public:
  void setVolumes(std::vector<Volume> volumes) {
    std::lock_guard<std::mutex> held(lock_);
    volumes_ = std::move(volumes);
  }

  // While closed, volumes() waits: a discovery stays in flight.
  void closeGate() {
    std::lock_guard<std::mutex> held(lock_);
    open_ = false;
  }
  void openGate() {
    {
      std::lock_guard<std::mutex> held(lock_);
      open_ = true;
    }
    changed_.notify_all();
  }

  int discoveries() const {
    std::lock_guard<std::mutex> held(lock_);
    return discoveries_;
  }

  // Sends a volume event as the platform's own thread would.
  void sendEvent(VolumeEvent event) {
    std::function<void(const VolumeEvent&)> listener;
    {
      std::lock_guard<std::mutex> held(lock_);
      listener = listener_;
    }
    if (listener) listener(event);
  }

  // How the next connects end: no text for success, else the reason.
  void connectsEnd(std::optional<std::string> error) {
    std::lock_guard<std::mutex> held(lock_);
    connectError_ = std::move(error);
  }
  std::vector<std::string> connected() const {
    std::lock_guard<std::mutex> held(lock_);
    return connects_;
  }
  std::vector<std::vector<std::string>> revealed() const {
    std::lock_guard<std::mutex> held(lock_);
    return reveals_;
  }

  std::vector<Volume> volumes() const override {
    std::unique_lock<std::mutex> held(lock_);
    ++discoveries_;
    changed_.wait(held, [&] { return open_; });
    return volumes_;
  }
  std::optional<std::string> mountSource(const std::string&) const override { return std::nullopt; }
  void watchVolumes(std::function<void(const VolumeEvent&)> onEvent) override {
    std::lock_guard<std::mutex> held(lock_);
    listener_ = std::move(onEvent);
  }
  void reveal(const std::vector<std::string>& paths) override {
    std::lock_guard<std::mutex> held(lock_);
    reveals_.push_back(paths);
  }
  void connect(const std::string& address, std::function<void(const std::optional<std::string>&)> done) override {
    std::optional<std::string> error;
    {
      std::lock_guard<std::mutex> held(lock_);
      connects_.push_back(address);
      error = connectError_;
    }
    done(error);
  }
  void openPrivacy() override {}

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<Volume> volumes_;
  bool open_ = true;
  mutable int discoveries_ = 0;
  std::function<void(const VolumeEvent&)> listener_;
  std::optional<std::string> connectError_;
  std::vector<std::string> connects_;
  std::vector<std::vector<std::string>> reveals_;
};

}  // namespace tolvane::test
