#include "web/connections.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace trafo::web {
namespace {

using Clock = std::chrono::steady_clock;

// The time to write a request's answer, and the time for which a connection's input is read and
// dropped after its answer (the client may still be sending a body refused unread: it then reads
// its answer rather than a reset connection).
constexpr std::chrono::seconds kAnswerTime{60};
constexpr std::chrono::seconds kLingerTime{2};

thread_local int connectionSocket = -1;

// Waits until `fd` is ready for `events` (or has failed), `deadline` passes or the server ends;
// whether it is ready.
bool Ready(int fd, short events, Clock::time_point deadline, const ServerEnd& end) {
  for (;;) {
    if (end.ended.load()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched[2] = {{fd, events, 0}, {end.wake, POLLIN, 0}};
    const int n = poll(watched, 2, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && watched[0].revents != 0) return true;
  }
}

bool Retry(ssize_t n) {
  return n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
}

// The numeric address and port of a socket address.
void AddressOf(const sockaddr_storage& address, socklen_t size, std::string& ip, int& port) {
  char host[NI_MAXHOST] = "", service[NI_MAXSERV] = "";
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

// One connection as the HTTP library reads and writes it: its request must come whole before
// the deadline, its answer within kAnswerTime, and the server's end ends both.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int fd, const ServerEnd& end, Clock::time_point readDeadline)
      : fd_(fd), end_(end), readDeadline_(readDeadline) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      AddressOf(address, size, peerIp_, peerPort_);
    size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      AddressOf(address, size, ownIp_, ownPort_);
  }

  bool is_readable() const override {
    return next_ < filled_ || Ready(fd_, POLLIN, readDeadline_, end_);
  }
  bool is_writable() const override { return Ready(fd_, POLLOUT, WriteDeadline(), end_); }

  ssize_t read(char* ptr, size_t size) override {
    // The library reads a request's header a byte at a time: the socket is read a buffer at once.
    while (next_ == filled_) {
      if (!Ready(fd_, POLLIN, readDeadline_, end_)) return -1;
      const ssize_t n = recv(fd_, buffer_, sizeof buffer_, MSG_DONTWAIT);
      if (Retry(n)) continue;
      if (n <= 0) return n;
      next_ = 0;
      filled_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, filled_ - next_);
    std::memcpy(ptr, buffer_ + next_, n);
    next_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!Ready(fd_, POLLOUT, WriteDeadline(), end_)) return -1;
      const ssize_t n = send(fd_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (!Retry(n)) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peerIp_;
    port = peerPort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = ownIp_;
    port = ownPort_;
  }
  socket_t socket() const override { return fd_; }

 private:
  // The answer's time runs from its first write.
  Clock::time_point WriteDeadline() const {
    if (!writeDeadline_) writeDeadline_ = Clock::now() + kAnswerTime;
    return *writeDeadline_;
  }

  int fd_;
  const ServerEnd& end_;
  Clock::time_point readDeadline_;
  mutable std::optional<Clock::time_point> writeDeadline_;
  std::string peerIp_, ownIp_;
  int peerPort_ = -1, ownPort_ = -1;
  char buffer_[4096];
  std::size_t next_ = 0, filled_ = 0;
};

// The connections open, in all and from each peer address.
struct OpenConnections {
  std::mutex mutex;
  std::condition_variable changed;
  int total = 0;
  std::map<std::string, int> perPeer;
};

std::string PeerOf(const sockaddr_storage& address, socklen_t size) {
  std::string ip;
  int port = 0;
  AddressOf(address, size, ip, port);
  return ip;
}

// Refuses a connection without waiting for its client. What it has already sent is dropped
// first, so that the connection ends with the answer rather than a reset.
void Refuse(int fd) {
  const std::string body = "too many connections to this server; try again in a moment\n";
  const std::string answer =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  (void)!send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  char scrap[4096];
  while (recv(fd, scrap, sizeof scrap, MSG_DONTWAIT) > 0) {
  }
  close(fd);
}

// The input after the answer is read and dropped until the client closes, for at most
// kLingerTime.
void Linger(int fd, const ServerEnd& end) {
  shutdown(fd, SHUT_WR);
  const auto deadline = Clock::now() + kLingerTime;
  char scrap[4096];
  while (Ready(fd, POLLIN, deadline, end)) {
    const ssize_t n = recv(fd, scrap, sizeof scrap, MSG_DONTWAIT);
    if (!Retry(n) && n <= 0) break;
  }
}

void Answer(int fd, const std::string& peer, const ConnectionLimits& limits,
            const std::function<void(httplib::Stream&)>& answer, const ServerEnd& end,
            OpenConnections& open) {
  connectionSocket = fd;
  try {
    ConnectionStream stream(fd, end, Clock::now() + limits.requestTime);
    answer(stream);
  } catch (...) {
    // The library answers a handler's fault itself; what is left (no memory) ends the connection.
  }
  Linger(fd, end);
  close(fd);
  connectionSocket = -1;
  std::unique_lock lock(open.mutex);
  --open.total;
  if (--open.perPeer[peer] == 0) open.perPeer.erase(peer);
  // The server's loop may return once told: the notice comes after this thread's last use of it.
  std::notify_all_at_thread_exit(open.changed, std::move(lock));
}

void Pause(const ServerEnd& end, std::chrono::milliseconds time) {
  pollfd wake{end.wake, POLLIN, 0};
  poll(&wake, 1, static_cast<int>(time.count()));
}

}  // namespace

bool OpenServerEnd(ServerEnd& end) {
  end.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return end.wake >= 0;
}

void EndServer(ServerEnd& end) {
  end.ended.store(true);
  const std::uint64_t one = 1;
  (void)!::write(end.wake, &one, sizeof one);
}

void CloseServerEnd(ServerEnd& end) {
  if (end.wake >= 0) close(end.wake);
  end.wake = -1;
}

void ServeConnections(int listening, const ConnectionLimits& limits,
                      const std::function<void(httplib::Stream&)>& answer, ServerEnd& end) {
  OpenConnections open;
  fcntl(listening, F_SETFL, fcntl(listening, F_GETFL) | O_NONBLOCK);
  while (!end.ended.load()) {
    pollfd watched[2] = {{listening, POLLIN, 0}, {end.wake, POLLIN, 0}};
    if (poll(watched, 2, -1) <= 0 || watched[1].revents != 0) continue;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    const int fd = accept4(listening, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors or memory: the connections under way end and give theirs back.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        Pause(end, std::chrono::milliseconds(50));
      continue;
    }
    const std::string peer = PeerOf(address, size);
    {
      const std::lock_guard lock(open.mutex);
      int& fromPeer = open.perPeer[peer];
      if (open.total >= limits.total || fromPeer >= limits.perPeer) {
        if (fromPeer == 0) open.perPeer.erase(peer);
        Refuse(fd);
        continue;
      }
      ++open.total;
      ++fromPeer;
    }
    try {
      std::thread([fd, peer, &limits, &answer, &end, &open] {
        Answer(fd, peer, limits, answer, end, open);
      }).detach();
    } catch (const std::system_error&) {
      const std::lock_guard lock(open.mutex);
      --open.total;
      if (--open.perPeer[peer] == 0) open.perPeer.erase(peer);
      Refuse(fd);
    }
  }
  std::unique_lock lock(open.mutex);
  open.changed.wait(lock, [&open] { return open.total == 0; });
}

int ConnectionSocket() {
  return connectionSocket;
}

bool PeerGone(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace trafo::web
