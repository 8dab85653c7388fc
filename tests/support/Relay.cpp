#include "support/Relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "capture/JpegSegments.h"

namespace tolvane::test {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

void noDelay(int fd) {
  // Otherwise the kernel may hold small segments back to join them, adding a wait of its own to
  // the relay's delay.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // With MSG_NOSIGNAL a peer that has gone makes send fail, where it would otherwise raise
    // SIGPIPE, which by default ends the process.
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Cuts one direction of a stream into the messages of SMB's direct TCP
// framing (a zero byte and a 24-bit length before each), keeping the first
// 4 KiB of each, enough for the headers of a compound of small requests.
// Gives up for good at the first frame that holds no SMB header: the
// stream is another protocol's (SSH).
class SmbFrames {
 public:
  template <typename Each>
  void feed(const char* data, std::size_t size, Each&& each) {
    while (size > 0 && !other) {
      if (prefix.size() < 4) {
        prefix.push_back(*data++);
        --size;
        if (prefix.size() == 4) {
          if (prefix[0] != 0) other = true;
          // The length is big-endian: 00 00 01 2C announces 300 bytes. Prefix and message may be
          // split over chunks, so both are kept in members between calls.
          left = (std::uint32_t{static_cast<unsigned char>(prefix[1])} << 16) |
                 (std::uint32_t{static_cast<unsigned char>(prefix[2])} << 8) | static_cast<unsigned char>(prefix[3]);
          if (left == 0) prefix.clear();
        }
        continue;
      }
      const std::size_t take = std::min<std::size_t>(size, left);
      // Past 4096 bytes the rest is dropped but still counted off `left`, or the next prefix would
      // be looked for inside this message.
      if (message.size() < 4096) message.append(data, std::min<std::size_t>(take, 4096 - message.size()));
      data += take;
      size -= take;
      left -= take;
      if (left > 0) continue;
      if (message.size() < 4 || (message[0] != '\xfe' && message[0] != '\xff') || message.compare(1, 3, "SMB") != 0) {
        other = true;
        return;
      }
      if (message[0] == '\xfe') each(message);  // an SMB1 negotiation at the start is not counted
      message.clear();
      prefix.clear();
    }
  }

 private:
  std::string prefix, message;
  std::size_t left = 0;
  bool other = false;
};

}  // namespace

Relay::Smb Relay::smb() const {
  Held held(lock);
  return counted;
}

// Counts each command of the message; a compound's next command starts
// where the header's NextCommand says.
void Relay::tally(const std::string& message, bool toServer) {
  constexpr std::size_t header = 64;
  Held held(lock);
  for (std::size_t at = 0; at + header <= message.size();) {
    if (!toServer) {
      ++counted.replies;
    } else {
      ++counted.requests;
      const int command = static_cast<int>(JpegSegments::number(message, at + 12, 2, true));
      ++counted.commands[command];
      // In an SMB2 read request, command 8, the length asked for stands four bytes into the body,
      // behind the 64-byte header.
      if (command == 8 && at + header + 8 <= message.size())
        ++counted.readLengths[JpegSegments::number(message, at + header + 4, 4, true)];
    }
    const std::uint32_t next = JpegSegments::number(message, at + 20, 4, true);
    if (next == 0) break;
    at += next;
  }
}

Relay::Relay(int serverPort, int delayMs) : serverPort(serverPort), delayMs(delayMs) {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free one, which getsockname then tells.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 64) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    skip = "the relay could not listen on 127.0.0.1";
    return;
  }
  port = ntohs(address.sin_port);
  acceptor = std::thread([this] { accept(); });
}

Relay::~Relay() {
  stopping = true;
  if (listener >= 0) shutdown(listener, SHUT_RDWR);
  if (acceptor.joinable()) acceptor.join();
  std::vector<std::thread> running;
  {
    Held held(lock);
    for (const int fd : sockets) shutdown(fd, SHUT_RDWR);
    // Taken out under the lock but joined without it, as a carrier may need it in tally() before
    // it can end.
    running.swap(threads);
  }
  for (std::thread& t : running) t.join();
  Held held(lock);
  // By now the carriers have ended. Closed earlier, a descriptor's number could be given to
  // another file while a carrier still read from it.
  for (const int fd : sockets) close(fd);
  if (listener >= 0) close(listener);
}

void Relay::accept() {
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0 || stopping) {
      if (client >= 0) close(client);
      return;
    }
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(serverPort);
    if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      close(client);
      if (server >= 0) close(server);
      continue;
    }
    noDelay(client);
    noDelay(server);
    Held held(lock);
    sockets.insert(sockets.end(), {client, server});
    threads.emplace_back([this, client, server] { carry(client, server, up, true); });
    threads.emplace_back([this, client, server] { carry(server, client, down, false); });
  }
}

void Relay::carry(int from, int to, std::atomic<std::uint64_t>& count, bool toServer) {
  // What was read and when it may go on, sent as soon as it is due, while
  // reading goes on: the delay holds each chunk, it does not slow the flow.
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    Clock::time_point due;
    std::string bytes;
  };
  std::deque<Chunk> waiting;
  SmbFrames frames;
  bool open = true;
  char buffer[65536];
  while (open || !waiting.empty()) {
    // With nothing queued, poll waits until data or the end comes; else only until the oldest
    // chunk is due. A chunk read at 100 ms with a delay of 20 leaves 15 ms to wait at 105.
    int timeout = -1;
    if (!waiting.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(waiting.front().due - Clock::now());
      timeout = static_cast<int>(std::max<long>(0, left.count()));
    }
    if (open) {
      pollfd in{from, POLLIN, 0};
      if (poll(&in, 1, timeout) > 0) {
        const ssize_t got = recv(from, buffer, sizeof buffer, 0);
        // The end of input stops the reading only; chunks still queued go out when they are due.
        if (got <= 0) open = false;
        else {
          waiting.push_back({Clock::now() + std::chrono::milliseconds(delayMs), std::string(buffer, got)});
          // Commands are counted on reading, before the delay, while `count` grows only once a
          // chunk is sent.
          frames.feed(buffer, static_cast<std::size_t>(got),
                      [&](const std::string& message) { tally(message, toServer); });
        }
      }
    } else if (timeout > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    }
    while (!waiting.empty() && waiting.front().due <= Clock::now()) {
      if (!sendAll(to, waiting.front().bytes.data(), waiting.front().bytes.size())) {
        waiting.clear();
        open = false;
        break;
      }
      count += waiting.front().bytes.size();
      waiting.pop_front();
    }
  }
  // Passes the end of this direction on and leaves the other one open, so that a reply may still
  // come.
  shutdown(to, SHUT_WR);
}

}  // namespace tolvane::test
