/*
 * Lets tests hold, script and record the drive reads of a model that runs on temporary folders.
 * The model calls the function from reader() on its reading threads, while the test steers it
 * through state guarded by one mutex. One condition variable announces both the release of held
 * reads and the end of a read.
 */
#include "ModelFixture.h"

#include <QTest>
#include <filesystem>

#include "base/ThreadPriority.h"
#include "support/Volumes.h"

namespace tolvane::test {

Model::ReadDrive Reads::reader() {
  return [this](Scanner& scanner, const Drive& drive, PhotoIndex& index) {
    std::optional<Scanner::Outcome> outcome;
    {
      std::unique_lock<std::mutex> held(lock_);
      ++running_;
      started_.push_back(drive.id);
      inBackground_.push_back(ThreadPriority::inBackground());
      everyFolder_.emplace_back(drive.id, scanner.options().everyFolder);
      // Waiting gives up the lock, so other reads can start and be counted meanwhile. The script
      // is looked up afterwards, so one set during the hold still applies.
      changed_.wait(held, [&] { return !held_; });
      if (auto found = scripted_.find(drive.id); found != scripted_.end()) outcome = found->second;
    }
    // Scans without the lock, so reads can overlap and the test can query them.
    if (!outcome) outcome = scanner.scan(drive, index);
    {
      std::lock_guard<std::mutex> held(lock_);
      --running_;
    }
    changed_.notify_all();
    return *outcome;
  };
}

std::vector<bool> Reads::inBackground() const {
  std::lock_guard<std::mutex> held(lock_);
  return inBackground_;
}

std::vector<std::pair<std::string, bool>> Reads::everyFolder() const {
  std::lock_guard<std::mutex> held(lock_);
  return everyFolder_;
}

void Reads::hold() {
  std::lock_guard<std::mutex> held(lock_);
  held_ = true;
}

void Reads::release() {
  {
    std::lock_guard<std::mutex> held(lock_);
    held_ = false;
  }
  changed_.notify_all();
}

void Reads::script(const std::string& id, Scanner::Outcome outcome) {
  std::lock_guard<std::mutex> held(lock_);
  scripted_.insert_or_assign(id, std::move(outcome));
}

std::vector<std::string> Reads::started() const {
  std::lock_guard<std::mutex> held(lock_);
  return started_;
}

int Reads::running() const {
  std::lock_guard<std::mutex> held(lock_);
  return running_;
}

void Reads::waitIdle() {
  std::unique_lock<std::mutex> held(lock_);
  changed_.wait(held, [&] { return running_ == 0; });
}

void ModelTest::TearDown() {
  // Held reads must be let go first, or waitIdle() would never return. The reader keeps a pointer
  // to the fixture's Reads, so its reads must end before that is destroyed.
  reads.release();
  model.reset();
  reads.waitIdle();
}

Volume ModelTest::local(const std::string& uuid) { return localVolume(drivePath(uuid), uuid); }

Volume ModelTest::share(const std::string& name) { return shareVolume(drivePath(name), name); }

Model& ModelTest::start() {
  model = std::make_unique<Model>(platform, indexPath(), reads.reader());
  return *model;
}

void ModelTest::mount(std::vector<Volume> volumes) {
  platform.setVolumes(std::move(volumes));
  const int before = platform.discoveries();
  platform.sendEvent({VolumeEvent::mounted, ""});
  // A failure here leaves this helper but not the calling test, which runs on.
  ASSERT_TRUE(waitFor([&] { return platform.discoveries() > before && model->idle(); }));
}

bool ModelTest::waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

std::optional<Drive> ModelTest::drive(const std::string& id) const {
  for (const Drive& d : model->drives())
    if (d.id == id) return d;
  return std::nullopt;
}

}  // namespace tolvane::test
