#pragma once

#include <atomic>
#include <cstdint>
#include <map>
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
// when the relay goes. Where the stream is SMB2's (Samba), it also counts
// the messages each way, so a benchmark can tell round trips, not only
// bytes. Counters may be read from any thread.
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

  // The SMB2 messages carried so far: requests to the server (each command
  // of a compound counted) and replies back (an interim "pending" reply
  // too), each request's command by its number (5 create, 6 close, 8 read,
  // 16 query info...), and the lengths its reads asked for.
  struct Smb {
    std::uint64_t requests = 0, replies = 0;
    std::map<int, std::uint64_t> commands;
    std::map<std::uint32_t, std::uint64_t> readLengths;
  };
  Smb smb() const EXCLUDES(lock);

 private:
  void accept();
  void carry(int from, int to, std::atomic<std::uint64_t>& count, bool toServer);
  void tally(const std::string& message, bool toServer) EXCLUDES(lock);

  const int serverPort;
  const int delayMs;
  int listener = -1;
  std::atomic<bool> stopping{false};
  std::atomic<std::uint64_t> up{0}, down{0};
  mutable Mutex lock;
  std::vector<int> sockets GUARDED_BY(lock);
  std::vector<std::thread> threads GUARDED_BY(lock);
  Smb counted GUARDED_BY(lock);
  std::thread acceptor;
};

}  // namespace tolvane::test
