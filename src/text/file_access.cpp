// The system calls behind the text files.
#include "text/file_access.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "support/stop.h"
#include "text/utf8.h"

namespace trafo {

std::string FileNamePrefix(std::string_view name) {
  Utf8Counter counter;
  std::size_t characters = 0;
  std::size_t end = 0;
  for (; end < name.size(); ++end) {
    if (StartsCharacter(counter, static_cast<unsigned char>(name[end]))) {
      if (characters == kFileNameLimit) break;
      ++characters;
    }
  }
  return std::string(name.substr(0, end));
}

int OpenFile(std::string_view name, int flags, Where where) {
  const std::string path = FileNamePrefix(name);
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0) return fd;
    if (errno != EINTR) RaiseStop(errno, where);
  }
}

std::size_t ReadSome(int fd, char* data, std::size_t size, Where where) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) RaiseStop(errno, where);
  }
}

void WriteOnce(int fd, std::string_view bytes, Where where) {
  for (;;) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      if (static_cast<std::size_t>(n) < bytes.size()) RaiseStop(kStopPartialWrite, where);
      return;
    }
    if (errno != EINTR) RaiseStop(errno, where);
  }
}

void CloseDescriptor(int fd, Where where) {
  // A close interrupted by a signal has released the descriptor all the same on Linux: calling
  // it again would only report EBADF.
  if (::close(fd) != 0 && errno != EINTR) RaiseStop(errno, where);
}

}  // namespace trafo
