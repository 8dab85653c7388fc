#pragma once

#include <functional>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace tolvane {

// A thread of its own running a GLib main loop on a context of its own, so
// that GIO's asynchronous calls and signals run there, whatever the
// application's main thread does. `post` may be called from any thread; the
// work runs on the loop's thread in the order posted. The destructor runs
// what was posted before it, then stops the loop and waits for the thread.
class GioLoop {
 public:
  GioLoop();
  ~GioLoop();
  GioLoop(const GioLoop&) = delete;
  GioLoop& operator=(const GioLoop&) = delete;

  void post(std::function<void()> work);

 private:
  GMainContext* context;
  GMainLoop* loop;
  std::thread thread;
};

}  // namespace tolvane
