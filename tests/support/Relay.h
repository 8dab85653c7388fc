#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ThreadSafety.h"

namespace tolvane::test {

// A TCP relay on 127.0.0.1 that stands between a client and a server and
// holds everything it passes on for `delayMs` milliseconds in each
// direction, as a slow network would (the kernel here has no netem): a share
// mounted through it answers a round trip in twice that. It counts the bytes
// it carries each way. Each connection it accepts gets one to the server and
// two threads, one a direction; everything stops, and every socket closes,
// when the relay goes. Counters may be read from any thread.
class Relay {
 public:
  Relay(int serverPort, int delayMs);
  ~Relay();
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  std::string skip;  // why it could not listen, else empty
  int port = 0;      // where clients connect

  std::uint64_t toServer() const { return up; }
  std::uint64_t toClient() const { return down; }

 private:
  void accept();
  void carry(int from, int to, std::atomic<std::uint64_t>& count);

  const int serverPort;
  const int delayMs;
  int listener = -1;
  std::atomic<bool> stopping{false};
  std::atomic<std::uint64_t> up{0}, down{0};
  Mutex lock;
  std::vector<int> sockets GUARDED_BY(lock);
  std::vector<std::thread> threads GUARDED_BY(lock);
  std::thread acceptor;
};

}  // namespace tolvane::test
