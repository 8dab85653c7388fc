#include "base/ShareCalls.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>

#include "base/ThreadSafety.h"

namespace tolvane::ShareCalls {

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting caller looks at its call, its `stop` and its deadline.
constexpr std::chrono::milliseconds poll{40};
// How often it asks whether the call's thread has run since the last look.
constexpr std::chrono::milliseconds sample{250};
// A helper thread with nothing to do for this long ends.
constexpr std::chrono::seconds idleFor{30};

// One call handed to a helper thread. Its lock is taken before the
// registry's, never after it.
struct Call {
  Mutex lock;
  CondVar ended;
  std::function<void()> body;  // set before it is handed out; the helper takes it
  std::vector<Share> shares;   // every share it touches; fixed before it is handed out
  bool done GUARDED_BY(lock) = false;
  bool abandoned GUARDED_BY(lock) = false;
  pid_t thread GUARDED_BY(lock) = 0;  // the helper's, once it has begun
};

// What calls given up have left on one share.
struct Tally {
  std::string name;
  int leftBehind = 0;   // given up, not returned
  bool silent = false;  // one of them was given up for lack of running
};

struct Registry {
  Mutex lock;
  CondVar more;  // wakes helpers waiting for work
  std::map<const Watcher*, std::vector<Share>> published GUARDED_BY(lock);
  std::map<const Watcher*, std::function<void()>> watchers GUARDED_BY(lock);
  std::map<std::string, Tally> tallies GUARDED_BY(lock);  // by mount point, while calls are left behind
  std::deque<std::shared_ptr<Call>> work GUARDED_BY(lock);
  std::size_t idle GUARDED_BY(lock) = 0;  // helpers waiting for work
  std::chrono::milliseconds deadline GUARDED_BY(lock){10000};
  std::atomic<bool> any{false};              // some share is published: the one thing plain calls look at
  std::atomic<std::uint64_t> generation{0};  // grows with every abandonAll

  std::vector<std::function<void()>> callbacks() REQUIRES(lock) {
    std::vector<std::function<void()>> out;
    for (const auto& [who, changed] : watchers)
      if (changed) out.push_back(changed);
    return out;
  }
};

// Never destroyed: helper threads may still use it while the process ends.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

thread_local Call* current = nullptr;  // the call this helper thread runs

bool within(const std::string& path, const std::string& mount) {
  return path.size() >= mount.size() && path.compare(0, mount.size(), mount) == 0 &&
         (path.size() == mount.size() || path[mount.size()] == '/');
}

// The shares the paths lie on, the innermost one for each path.
std::vector<Share> sharesOf(Registry& reg, const std::vector<std::string>& paths) REQUIRES(reg.lock) {
  std::vector<Share> out;
  for (const std::string& path : paths) {
    const Share* best = nullptr;
    for (const auto& [who, shares] : reg.published)
      for (const Share& share : shares)
        if (within(path, share.mount) && (!best || share.mount.size() > best->mount.size())) best = &share;
    if (best && std::none_of(out.begin(), out.end(), [&](const Share& s) { return s.mount == best->mount; }))
      out.push_back(*best);
  }
  return out;
}

// How many times the thread has been given a processor, which grows while
// it runs and stands still while it is blocked; none when it cannot be told.
std::optional<std::uint64_t> runs(pid_t thread) {
  const std::string task = "/proc/self/task/" + std::to_string(thread);
  std::uint64_t ran = 0, waited = 0, slices = 0;
  if (std::ifstream(task + "/schedstat") >> ran >> waited >> slices) return slices;
  // Without scheduler statistics, its context switches tell the same.
  std::ifstream status(task + "/status");
  std::optional<std::uint64_t> switches;
  for (std::string line; std::getline(status, line);) {
    if (line.find("ctxt_switches:") == std::string::npos) continue;
    switches = switches.value_or(0) + std::stoull(line.substr(line.find(':') + 1));
  }
  return switches;
}

void help() {
  Registry& reg = registry();
  for (;;) {
    std::shared_ptr<Call> call;
    {
      Held held(reg.lock);
      ++reg.idle;
      const Clock::time_point until = Clock::now() + idleFor;
      while (reg.work.empty() && Clock::now() < until) reg.more.waitFor(reg.lock, until - Clock::now());
      --reg.idle;
      if (reg.work.empty()) return;
      call = std::move(reg.work.front());
      reg.work.pop_front();
    }
    std::function<void()> body = std::move(call->body);
    {
      Held held(call->lock);
      call->thread = static_cast<pid_t>(::syscall(SYS_gettid));
    }
    current = call.get();
    body();
    current = nullptr;
    body = nullptr;  // what the call held goes now, not with the next call

    std::vector<std::function<void()>> changed;
    {
      Held held(call->lock);
      call->done = true;
      if (call->abandoned) {
        Held r(reg.lock);
        bool answers = false;
        for (const Share& share : call->shares) {
          Tally& tally = reg.tallies[share.mount];
          if (--tally.leftBehind > 0) continue;
          answers = answers || tally.silent;
          reg.tallies.erase(share.mount);
        }
        if (answers) changed = reg.callbacks();
      }
    }
    call->ended.notifyAll();
    for (const auto& tell : changed) tell();
  }
}

// Hands the call to a helper thread; false when no thread could be had.
bool handOut(Registry& reg, const std::shared_ptr<Call>& call) {
  bool start;
  {
    Held held(reg.lock);
    reg.work.push_back(call);
    start = reg.work.size() > reg.idle;
    if (!start) reg.more.notifyOne();
  }
  if (!start) return true;
  try {
    std::thread(help).detach();
    return true;
  } catch (const std::system_error&) {
    Held held(reg.lock);
    const auto at = std::find(reg.work.begin(), reg.work.end(), call);
    if (at == reg.work.end()) return true;  // a helper that was already there took it
    reg.work.erase(at);
    return false;
  }
}

}  // namespace

Watcher::Watcher(std::function<void()> changed) {
  Registry& reg = registry();
  Held held(reg.lock);
  reg.watchers[this] = std::move(changed);
}

Watcher::~Watcher() {
  Registry& reg = registry();
  Held held(reg.lock);
  reg.watchers.erase(this);
  reg.published.erase(this);
  reg.any = std::any_of(reg.published.begin(), reg.published.end(), [](const auto& p) { return !p.second.empty(); });
}

void Watcher::publish(std::vector<Share> shares) {
  for (Share& share : shares)
    while (share.mount.size() > 1 && share.mount.back() == '/') share.mount.pop_back();
  std::erase_if(shares, [](const Share& s) { return s.mount.empty() || s.mount == "/"; });
  Registry& reg = registry();
  Held held(reg.lock);
  reg.published[this] = std::move(shares);
  reg.any = std::any_of(reg.published.begin(), reg.published.end(), [](const auto& p) { return !p.second.empty(); });
}

std::set<std::string> notAnswering() {
  Registry& reg = registry();
  Held held(reg.lock);
  std::set<std::string> out;
  for (const auto& [mount, tally] : reg.tallies)
    if (tally.silent) out.insert(mount);
  return out;
}

std::chrono::milliseconds deadline() {
  Registry& reg = registry();
  Held held(reg.lock);
  return reg.deadline;
}

void setDeadline(std::chrono::milliseconds deadline) {
  Registry& reg = registry();
  Held held(reg.lock);
  reg.deadline = deadline;
}

void abandonAll() { ++registry().generation; }

bool givenUp() {
  if (!current) return false;
  Held held(current->lock);
  return current->abandoned;
}

bool detail::onShare(const std::vector<std::string>& paths) {
  Registry& reg = registry();
  if (!reg.any) return false;
  Held held(reg.lock);
  return !sharesOf(reg, paths).empty();
}

void detail::await(const std::vector<std::string>& paths, std::function<void()> body, const Stop& stop) {
  Registry& reg = registry();
  const std::uint64_t generation = reg.generation;
  auto call = std::make_shared<Call>();
  std::chrono::milliseconds limit;
  {
    Held held(reg.lock);
    call->shares = sharesOf(reg, paths);
    for (const Share& share : call->shares)
      if (const auto tally = reg.tallies.find(share.mount); tally != reg.tallies.end())
        throw Abandoned(share.name, false);
    limit = reg.deadline;
  }
  call->body = std::move(body);
  // No longer published, or no thread to be had: a plain call.
  if (call->shares.empty() || !handOut(reg, call)) {
    call->body();
    return;
  }

  Clock::time_point ran = Clock::now(), looked = ran;
  std::optional<std::uint64_t> slices;
  for (;;) {
    pid_t thread;
    {
      Held held(call->lock);
      if (!call->done) call->ended.waitFor(call->lock, poll);
      if (call->done) return;
      thread = call->thread;
    }
    const bool stopped = (stop && stop()) || reg.generation != generation;
    if (!stopped) {
      const Clock::time_point now = Clock::now();
      if (thread != 0 && now - looked >= sample) {
        looked = now;
        const std::optional<std::uint64_t> seen = runs(thread);
        if (seen && seen != slices) ran = now;
        slices = seen;
      }
      if (now - ran < limit) continue;
    }

    std::vector<std::function<void()>> changed;
    {
      Held held(call->lock);
      if (call->done) return;  // it returned as it was given up
      call->abandoned = true;
      Held r(reg.lock);
      bool silenced = false;
      for (const Share& share : call->shares) {
        Tally& tally = reg.tallies[share.mount];
        tally.name = share.name;
        ++tally.leftBehind;
        if (!stopped && !tally.silent) silenced = tally.silent = true;
      }
      if (silenced) changed = reg.callbacks();
    }
    for (const auto& tell : changed) tell();
    throw Abandoned(call->shares.front().name, stopped);
  }
}

}  // namespace tolvane::ShareCalls
