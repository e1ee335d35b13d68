#include "support/break_flag.h"

#include <atomic>

#include "support/stop.h"

namespace trafo {
namespace {

std::atomic<int> gBreak{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler writes it");

}  // namespace

void NoteBreak(BreakKind kind) {
  int expected = 0;
  gBreak.compare_exchange_strong(expected, static_cast<int>(kind), std::memory_order_relaxed);
}

BreakKind PendingBreak() {
  return static_cast<BreakKind>(gBreak.load(std::memory_order_relaxed));
}

BreakKind TakeBreak() {
  return static_cast<BreakKind>(gBreak.exchange(0, std::memory_order_relaxed));
}

void HonourBreak() {
  if (PendingBreak() != BreakKind::kNone) throw BreakRequest{};
}

}  // namespace trafo
