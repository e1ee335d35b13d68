// Items computed on several threads and handed on one by one in their order, so that the output
// is the same for every number of threads. At most a window of items is computed or waiting at
// once, so memory does not grow with the number of items.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace trafo::batch {

// Calls compute(i) for i = 0 ... count-1 on `jobs` threads and deliver(result) on the calling
// thread, in the order of i. An exception of compute is thrown here when its item's turn comes;
// one of deliver ends the run at once. Either way the threads are stopped and joined first.
template <typename T, typename Compute, typename Deliver>
void RunInOrder(long long count, int jobs, Compute compute, Deliver deliver) {
  struct Slot {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
  };
  // Four items per thread keep every thread busy while the caller writes.
  const long long window = 4LL * (jobs > 0 ? jobs : 1);
  std::vector<Slot> slots(static_cast<std::size_t>(window));
  std::mutex mutex;
  std::condition_variable claimable;  // workers wait for an item within the window
  std::condition_variable finished;   // the caller waits for the item of its turn
  long long next = 0;                 // the next item to claim
  long long delivered = 0;            // items taken out of their slots
  bool cancelled = false;

  const auto work = [&] {
    for (;;) {
      long long i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        claimable.wait(lock,
                       [&] { return cancelled || next >= count || next < delivered + window; });
        if (cancelled || next >= count) return;
        i = next++;
      }
      Slot result;
      try {
        result.value.emplace(compute(i));
      } catch (...) {
        result.error = std::current_exception();
      }
      result.done = true;
      {
        std::lock_guard<std::mutex> lock(mutex);
        slots[static_cast<std::size_t>(i % window)] = std::move(result);
      }
      finished.notify_one();
    }
  };

  std::vector<std::thread> threads;
  struct Joiner {
    std::vector<std::thread>& threads;
    std::mutex& mutex;
    bool& cancelled;
    std::condition_variable& claimable;
    ~Joiner() {
      {
        std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
      }
      claimable.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } joiner{threads, mutex, cancelled, claimable};
  for (int k = 0; k < jobs && k < count; ++k) threads.emplace_back(work);

  for (long long i = 0; i < count; ++i) {
    Slot slot;
    {
      std::unique_lock<std::mutex> lock(mutex);
      Slot& turn = slots[static_cast<std::size_t>(i % window)];
      finished.wait(lock, [&] { return turn.done; });
      slot = std::move(turn);
      turn = Slot{};
      delivered = i + 1;
    }
    claimable.notify_all();
    if (slot.error) std::rethrow_exception(slot.error);
    deliver(*slot.value);
  }
}

}  // namespace trafo::batch
