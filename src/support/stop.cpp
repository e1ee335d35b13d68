#include "support/stop.h"

#include <cstdio>
#include <cstring>

namespace trafo {

std::uint16_t SourceFileNumber(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  // 32-bit FNV-1a folded to 16 bits.
  std::uint32_t hash = 2166136261u;
  for (const char* c = base; *c != '\0'; ++c) {
    hash ^= static_cast<unsigned char>(*c);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

void RaiseStop(int code, Where where) {
  throw RuntimeStop{code, SourceFileNumber(where.file), static_cast<std::uint16_t>(where.line)};
}

std::string StopMessage(const RuntimeStop& stop) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", stop.code % 1000,
                static_cast<unsigned>(stop.file), static_cast<unsigned>(stop.line));
  return text;
}

}  // namespace trafo
