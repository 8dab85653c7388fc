#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolvane::ShareCalls {

// Calls into network shares, made so that the caller can stop waiting.
//
// A share whose server hangs (a NAS that stops answering, an SSHFS client
// that is stopped) leaves every call on its mount blocked in the kernel for
// as long as the server keeps quiet, and no signal the program may send
// ends such a call. So `run` makes each call on a thread of its own, with
// nothing of the caller's (no lock, no index, no reference into its stack),
// and waits for it until it returns, until its thread has not run for
// `deadline()` (a call that keeps running, a long listing or a big copy,
// is never given up), until the caller's `stop` says so, or until
// `abandonAll` is called. A call given up for lack of running marks its
// share not answering; while any call given up on a share has not returned,
// every new call on it is refused at once, so a hung share costs one wait,
// not one per file. When the last of them returns, the share answers again.
//
// Paths count as on a share when they lie in the mount point of a share
// that a live `Watcher` has published; calls on other paths run at once on
// the calling thread, as plain calls. Thread-safe throughout; the helper
// threads are never joined, so a call stuck for good holds up nobody, the
// process's exit included.

// A share: its mount point and the name the user knows it by.
struct Share {
  std::string mount;
  std::string name;
  bool operator==(const Share&) const = default;
};

// Thrown by `run` when its caller stopped waiting: `stopped` when the
// caller's `stop` or `abandonAll` asked for it, else the share did not
// answer (this call, or one before it that has not returned). The text is
// the share's name and " isn't answering".
class Abandoned : public std::runtime_error {
 public:
  Abandoned(std::string share, bool stopped)
      : std::runtime_error(share + " isn't answering"), share(std::move(share)), stopped(stopped) {}
  const std::string share;  // its name
  const bool stopped;
};

// Asked every few hundredths of a second while a call is waited for; true
// stops the waiting. Called on the waiting thread.
using Stop = std::function<bool()>;

// One user of the shares, for as long as it lives: the shares it publishes
// take part, and `changed` is called whenever a share stops or starts
// answering, on any thread, with no lock held (it should only post a note
// to its owner's thread). Thread-safe.
class Watcher {
 public:
  explicit Watcher(std::function<void()> changed = {});
  ~Watcher();
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // The shares this watcher knows of now, in place of those it gave before.
  void publish(std::vector<Share> shares);
};

// The mount points of the shares that do not answer now.
std::set<std::string> notAnswering();

// How long a call's thread may go without running before the call is given
// up: 10 seconds unless changed (tests make it shorter).
std::chrono::milliseconds deadline();
void setDeadline(std::chrono::milliseconds deadline);

// Every caller waiting now stops waiting, as if its `stop` had said so: for
// a program that is ending, or told to stop.
void abandonAll();

// On a thread that runs a call for `run`: whether its caller has given it
// up, so that a long call can end early and undo what it started. False on
// any other thread.
bool givenUp();

namespace detail {
// Whether any of `paths` lies on a published share.
bool onShare(const std::vector<std::string>& paths);
// Runs `body` as `run` describes; throws Abandoned.
void await(const std::vector<std::string>& paths, std::function<void()> body, const Stop& stop);
}  // namespace detail

// Calls `call` as above when any of `paths` lies on a share, else directly.
// `call` must own all it uses (capture by value): when it is given up it
// runs on after `run` has returned. Returns what `call` returns and passes
// on what it throws; throws Abandoned when the caller stopped waiting.
template <class F>
auto run(const std::vector<std::string>& paths, F call, const Stop& stop = {}) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  static_assert(!std::is_reference_v<R>, "a call given up cannot hand back a reference");
  if (!detail::onShare(paths)) return call();
  struct Out {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
  };
  const auto out = std::make_shared<Out>();
  detail::await(
      paths,
      [out, call = std::move(call)]() mutable {
        try {
          if constexpr (std::is_void_v<R>) {
            call();
          } else {
            out->value.emplace(call());
          }
        } catch (...) {
          out->error = std::current_exception();
        }
      },
      stop);
  if (out->error) std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<R>) return std::move(*out->value);
}

template <class F>
auto run(const std::string& path, F call, const Stop& stop = {}) -> std::invoke_result_t<F&> {
  return run(std::vector<std::string>{path}, std::move(call), stop);
}

}  // namespace tolvane::ShareCalls
