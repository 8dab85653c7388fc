#include "support/Relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>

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
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

Relay::Relay(int serverPort, int delayMs) : serverPort(serverPort), delayMs(delayMs) {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
    running.swap(threads);
  }
  for (std::thread& t : running) t.join();
  Held held(lock);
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
    threads.emplace_back([this, client, server] { carry(client, server, up); });
    threads.emplace_back([this, client, server] { carry(server, client, down); });
  }
}

void Relay::carry(int from, int to, std::atomic<std::uint64_t>& count) {
  // What was read and when it may go on, sent as soon as it is due, while
  // reading goes on: the delay holds each chunk, it does not slow the flow.
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    Clock::time_point due;
    std::string bytes;
  };
  std::deque<Chunk> waiting;
  bool open = true;
  char buffer[65536];
  while (open || !waiting.empty()) {
    int timeout = -1;
    if (!waiting.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(waiting.front().due - Clock::now());
      timeout = static_cast<int>(std::max<long>(0, left.count()));
    }
    if (open) {
      pollfd in{from, POLLIN, 0};
      if (poll(&in, 1, timeout) > 0) {
        const ssize_t got = recv(from, buffer, sizeof buffer, 0);
        if (got <= 0) open = false;
        else waiting.push_back({Clock::now() + std::chrono::milliseconds(delayMs), std::string(buffer, got)});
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
  shutdown(to, SHUT_WR);
}

}  // namespace tolvane::test
