#include "tests/testing/fifo_feed.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trafo::testing {

FifoFeed::FifoFeed(const std::string& path, std::string first, std::string again) : path_(path) {
  if (mkfifo(path.c_str(), 0600) != 0) {
    error = std::string("no FIFO can be made here: ") + std::strerror(errno);
    return;
  }
  writer_ = std::thread(&FifoFeed::Feed, this, std::move(first), std::move(again));
}

FifoFeed::~FifoFeed() {
  stop_ = true;
  if (writer_.joinable()) writer_.join();
}

void FifoFeed::Feed(std::string first, std::string again) {
  // A reader that goes is EPIPE here, not a SIGPIPE that ends the test.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  int fd = -1;
  while (!stop_) {
    fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO) break;
    poll(nullptr, 0, 5);  // no reader yet
  }
  if (fd < 0) return;
  // Whatever the reader does, the writer looks at the feed's end between its writes.
  const auto write = [&](const std::string& text) {
    for (std::size_t done = 0; done < text.size() && !stop_;) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        poll(&ready, 1, 20);
      } else {
        return false;  // the reader closed it
      }
    }
    return !stop_;
  };
  if (write(first)) {
    begun_ = true;
    if (again.empty()) {
      while (!stop_) {
        pollfd gone{fd, 0, 0};  // POLLERR once the reader closed it
        if (poll(&gone, 1, 20) > 0) break;
      }
    } else {
      while (write(again)) {
      }
    }
  }
  close(fd);
}

}  // namespace trafo::testing
