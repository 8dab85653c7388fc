#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

#include "base/ThreadSafety.h"

namespace tolvane {

class Model;

// How background work hands results to the model on the main thread: `post`
// queues a job, a function of the model, from any thread, and the main
// thread later runs it with the model (`deliver`, from Model::customEvent). Background
// code therefore holds the mailbox, never the model, and only the job's body
// touches model state. A job posted after the model closed the mailbox (as
// it does when it is destroyed) is dropped, and one still queued then goes
// with the model's pending events, so late results never reach a dead model.
//
// A job travels in an event that Qt owns once it is posted and deletes on
// the main thread, so a job's captures are made on the posting thread and
// used and destroyed only on the main thread.
//
// Thread safety: `post` from any thread; `close` on the main thread. The
// receiver is guarded by `lock_`.
class Mailbox {
 public:
  using Job = std::function<void(Model&)>;

  // The event that carries one job to the model.
  struct Delivery : QEvent {
    explicit Delivery(Job job) : QEvent(kind()), job(std::move(job)) {}
    static QEvent::Type kind() {
      static const QEvent::Type registered = static_cast<QEvent::Type>(QEvent::registerEventType());
      return registered;
    }
    Job job;
  };

  // `model` is the model as the QObject whose thread runs the jobs.
  explicit Mailbox(QObject* model) : receiver_(model) {}

  void post(Job job) EXCLUDES(lock_) {
    Held held(lock_);
    if (receiver_) QCoreApplication::postEvent(receiver_, new Delivery(std::move(job)));
  }

  // Runs the job of a Delivery `event` with `model`, on the main thread.
  // Taking the lock first orders all the poster did before `post` (which
  // posts under the lock) before the job, in a way that tools which cannot
  // see inside Qt's event queue, such as ThreadSanitizer, can follow.
  void deliver(QEvent* event, Model& model) EXCLUDES(lock_) {
    { Held fence(lock_); }
    if (event->type() == Delivery::kind()) static_cast<Delivery*>(event)->job(model);
  }

  void close() EXCLUDES(lock_) {
    Held held(lock_);
    receiver_ = nullptr;
  }

 private:
  Mutex lock_;
  QObject* receiver_ GUARDED_BY(lock_);
};

}  // namespace tolvane
