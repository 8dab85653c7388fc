#include "cli/Session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdio>

#include "base/ShareCalls.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "copying/Copier.h"
#include "platform/linux/ShareMount.h"

namespace tolvane::cli {

namespace {

int argc = 1;
char name[] = "tolvane-cli";
char* argv[] = {name, nullptr};

// Ctrl-C reaches the event loop through a pipe: a signal handler may only
// write a byte.
int interruptPipe[2] = {-1, -1};

// SIGTERM, or a second Ctrl-C: the program ends at once, without the
// partial file of a copy it was writing.
void onEnd(int number) {
  Copier::removePartials();
  signal(number, SIG_DFL);
  raise(number);
}

void onInterrupt(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &byte, 1);
  signal(SIGINT, onEnd);
}

}  // namespace

void CliPlatform::connect(const std::string& address,
                          std::function<void(const std::optional<std::string>& error)> done) {
  std::call_once(started, [this] { gio = std::make_unique<GioLoop>(); });
  ShareMount::start(*gio, address, [this, done](const std::optional<std::string>& error) {
    if (!error) notify({VolumeEvent::mounted, ""});
    done(error);
  });
}

Session::Session(const std::string& indexPath, Model::ReadDrive readDrive)
    : app_(std::make_unique<QCoreApplication>(argc, argv)) {
  onMessage = [](const Message& message) { std::fprintf(stderr, "%s\n", Words::message(message).c_str()); };
  model_ = std::make_unique<Model>(platform_, indexPath.empty() ? std::nullopt : std::optional(indexPath),
                                   std::move(readDrive));
  auto relay = [this] {
    if (!model_->message()) return;
    const Message message = *model_->message();
    model_->setMessage(std::nullopt);
    if (message.error()) failed_ = true;
    onMessage(message);
  };
  QObject::connect(model_.get(), &Model::messageChanged, relay);
  relay();  // the index may have failed to open already
  // A share that stops answering is said once, as the window's drive bar shows it.
  QObject::connect(model_.get(), &Model::answeringChanged, [this] {
    for (const std::string& id : model_->notAnswering()) {
      if (!toldSilent_.insert(id).second) continue;
      const Drive* drive = driveWithId(*model_, id);
      Message silent = Message::of(Message::Kind::notAnswering);
      silent.name = drive ? drive->name : id;
      silent.drive = id;
      onMessage(silent);
    }
  });

  if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto* notifier = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, app_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, [this] {
      char byte;
      while (::read(interruptPipe[0], &byte, 1) > 0) {
      }
      interrupt();
    });
    signal(SIGINT, onInterrupt);
  }
  signal(SIGTERM, onEnd);
}

Session::~Session() {
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  model_.reset();
}

void Session::interrupt() {
  interrupted_ = true;
  model_->stopScanning();
  model_->stopLookingHarder();
  model_->stopLookingByPicture();
  model_->stopCopying();
  // Searches too stop waiting for shares that do not answer, so the command
  // ends with what it has.
  ShareCalls::abandonAll();
}

void Session::waitUntil(const std::function<bool()>& done) {
  // Every change of the model's state arrives as an event on this thread.
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

const Drive* driveWithId(const Model& model, const std::string& id) {
  for (const Drive& drive : model.drives())
    if (drive.id == id) return &drive;
  return nullptr;
}

bool unknownDrives(const Model& model, const std::set<std::string>& named) {
  bool unknown = false;
  for (const std::string& id : named) {
    if (driveWithId(model, id)) continue;
    std::fprintf(stderr, "No drive has the id %s.\n", id.c_str());
    unknown = true;
  }
  return unknown;
}

std::string Session::absolute(const std::string& path) { return cli::absolute(path); }

}  // namespace tolvane::cli
