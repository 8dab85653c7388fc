#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Clang's thread-safety analysis (-Wthread-safety) checks at compile time
// that a member marked GUARDED_BY(m) is only touched with m held, and that a
// function marked REQUIRES(m) or EXCLUDES(m) is called with m held or not
// held. Other compilers see empty macros.
#if defined(__clang__)
#define TOLVANE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TOLVANE_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) TOLVANE_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY TOLVANE_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) TOLVANE_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) TOLVANE_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) TOLVANE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) TOLVANE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) TOLVANE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) TOLVANE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS TOLVANE_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace tolvane {

// std::mutex as a capability the analysis knows. Not recursive.
class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { m_.lock(); }
  void unlock() RELEASE() { m_.unlock(); }

 private:
  friend class CondVar;
  std::mutex m_;
};

// std::recursive_mutex as a capability: the thread that holds it may take
// it again.
class CAPABILITY("mutex") RecursiveMutex {
 public:
  void lock() ACQUIRE() { m_.lock(); }
  void unlock() RELEASE() { m_.unlock(); }

 private:
  std::recursive_mutex m_;
};

// Holds a mutex for the life of the object, like std::lock_guard.
template <typename M>
class SCOPED_CAPABILITY Held {
 public:
  explicit Held(M& m) ACQUIRE(m) : m_(m) { m_.lock(); }
  ~Held() RELEASE() { m_.unlock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  M& m_;
};

// A condition variable for waiting on state that a Mutex guards: `wait`
// takes the mutex the caller holds, releases it while asleep and holds it
// again on return (possibly without a notify, so callers wait in a loop on
// their condition). Every wait on one CondVar uses the same mutex.
class CondVar {
 public:
  void wait(Mutex& held) REQUIRES(held) {
    std::unique_lock<std::mutex> relock(held.m_, std::adopt_lock);
    cond_.wait(relock);
    relock.release();
  }
  // As `wait`, but wakes after `timeout` at the latest; false when it ran out.
  template <class Rep, class Period>
  bool waitFor(Mutex& held, std::chrono::duration<Rep, Period> timeout) REQUIRES(held) {
    std::unique_lock<std::mutex> relock(held.m_, std::adopt_lock);
    const bool woken = cond_.wait_for(relock, timeout) == std::cv_status::no_timeout;
    relock.release();
    return woken;
  }
  void notifyOne() { cond_.notify_one(); }
  void notifyAll() { cond_.notify_all(); }

 private:
  std::condition_variable cond_;
};

}  // namespace tolvane
