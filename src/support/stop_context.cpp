#include "support/stop_context.h"

#include <optional>
#include <utility>

namespace trafo {
namespace {

struct NotedStop {
  int code = 0;
  std::uint16_t file = 0;
  std::uint16_t line = 0;
  StopContext context;
};

// Per thread: a stop is caught on the thread that raised it, and designs may run on several.
std::optional<NotedStop>& Noted() {
  thread_local std::optional<NotedStop> noted;
  return noted;
}

}  // namespace

StopContext ContextAbout(StopTopic topic, std::string_view name, bool output) {
  StopContext context;
  context.topic = topic;
  context.name = name;
  context.output = output;
  return context;
}

void RaiseStopWith(int code, StopContext context, Where where) {
  Noted() = NotedStop{code, SourceFileNumber(where.file), static_cast<std::uint16_t>(where.line),
                      std::move(context)};
  RaiseStop(code, where);
}

const StopContext* ContextOfStop(const RuntimeStop& stop) {
  const std::optional<NotedStop>& noted = Noted();
  if (!noted || noted->code != stop.code || noted->file != stop.file || noted->line != stop.line) {
    return nullptr;
  }
  return &noted->context;
}

}  // namespace trafo
