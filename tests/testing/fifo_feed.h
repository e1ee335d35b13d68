// A FIFO of the test's folder that a thread of the test feeds, as a device or a program that
// gives data without end would: the program under test reads it like any file.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace trafo::testing {

class FifoFeed {
 public:
  // Makes the FIFO `path` and, once a reader opens it, writes `first` and then `again` over and
  // over (nothing more where `again` is empty, the FIFO held open) until the reader closes it
  // or the feed goes. "" in `error` when the FIFO was made, else why not.
  FifoFeed(const std::string& path, std::string first, std::string again);
  ~FifoFeed();
  FifoFeed(const FifoFeed&) = delete;
  FifoFeed& operator=(const FifoFeed&) = delete;

  std::string error;
  // Whether a reader has opened the FIFO and `first` was written.
  bool Begun() const { return begun_.load(); }

 private:
  void Feed(std::string first, std::string again);

  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> begun_{false};
  std::thread writer_;
};

}  // namespace trafo::testing
