#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/Model.h"
#include "platform/core/HeadlessPlatform.h"
#include "platform/linux/GioLoop.h"
#include "platform/linux/GioShareFiles.h"
#include "platform/linux/GioShareFolders.h"

namespace tolvane::cli {

// The platform of tolvane-cli: the live volumes without a desktop window,
// shares mounted and their folders listed through GIO on the desktop's session
// bus, as the window does.
// A mount made here is announced as a volume event of its own, since GVfs's
// shares leave the kernel's mount table as it was.
class CliPlatform : public HeadlessPlatform {
 public:
  void connect(const std::string& address, std::function<void(const std::optional<std::string>& error)> done) override;

  std::shared_ptr<const ShareFolders> shareFolders() const override { return folders; }
  std::shared_ptr<const ShareFiles> shareFiles() const override { return files; }

 private:
  const std::shared_ptr<const ShareFolders> folders = std::make_shared<GioShareFolders>();
  const std::shared_ptr<const ShareFiles> files = std::make_shared<GioShareFiles>();
  std::once_flag started;
  std::unique_ptr<GioLoop> gio;  // made on the first connect
};

// One run of the application model in a QCoreApplication, on the index the
// app uses (or `indexPath`). Messages the window would show in an alert go
// to `onMessage` (stderr unless changed), and so does the news that a share
// stopped answering. Ctrl-C stops the drive reads, look harder and a
// copy-out, and every wait for a share (base/ShareCalls.h); the command then
// ends once they have, with what it has. A second Ctrl-C or SIGTERM ends the
// program at once, removing the partial file of a copy in progress. Main
// thread only.
class Session {
 public:
  explicit Session(const std::string& indexPath, Model::ReadDrive read = {});
  ~Session();

  Model& model() { return *model_; }
  CliPlatform& platform() { return platform_; }

  // Runs the event loop until `done` holds.
  void waitUntil(const std::function<bool()>& done);
  // Until nothing the model does is queued or running.
  void waitIdle() {
    waitUntil([this] { return model_->idle(); });
  }

  bool interrupted() const { return interrupted_; }
  // Whether any message the model gave was an error.
  bool failed() const { return failed_; }

  std::function<void(const Message&)> onMessage;

  // The absolute form of a path given on the command line, bytes unchanged.
  static std::string absolute(const std::string& path);

 private:
  void interrupt();

  std::unique_ptr<QCoreApplication> app_;
  CliPlatform platform_;
  std::unique_ptr<Model> model_;
  bool interrupted_ = false;
  bool failed_ = false;
  std::set<std::string> toldSilent_;  // shares said not to answer
};

// The drive of `model` with the id `id`, or nullptr; valid until the
// model's drives next change. Main thread only.
const Drive* driveWithId(const Model& model, const std::string& id);

// Says "No drive has the id ID." on stderr for each id of `named` that the
// model does not know; whether there was any. Main thread only.
bool unknownDrives(const Model& model, const std::set<std::string>& named);

}  // namespace tolvane::cli
