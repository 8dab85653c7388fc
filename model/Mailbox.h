#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <mutex>

namespace tolvane {

// How background work hands results to an object on the main thread: `post`
// queues a call on the object's thread, from any thread, and the call is
// dropped once the object has closed the mailbox (as it does when it is
// destroyed), so late results never reach a dead object.
class Mailbox {
 public:
  explicit Mailbox(QObject* receiver) : receiver_(receiver) {}

  void post(std::function<void()> call) {
    std::lock_guard<std::mutex> held(lock_);
    if (receiver_) QMetaObject::invokeMethod(receiver_, std::move(call), Qt::QueuedConnection);
  }

  // Called on the receiver's thread before it goes.
  void close() {
    std::lock_guard<std::mutex> held(lock_);
    receiver_ = nullptr;
  }

 private:
  std::mutex lock_;
  QObject* receiver_;
};

}  // namespace tolvane
