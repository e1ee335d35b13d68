// The system calls behind the text files, each raising the run-time stop at the caller's statement
// when the system reports a failure. A call interrupted by a signal is made again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/stop.h"

namespace trafo {

inline constexpr std::size_t kFileNameLimit = 79;  // characters of a name the files use

// The first 79 characters of a name (a UTF-8 character counts once).
std::string FileNamePrefix(std::string_view name);

// Opens the file of that name (its first 79 characters) with open(2) flags; mode 0666 less the
// umask for a file created. The stop carries the system's error number.
int OpenFile(std::string_view name, int flags, Where where);
// Reads at most `size` bytes; 0 at the physical end.
std::size_t ReadSome(int fd, char* data, std::size_t size, Where where);
// Writes all of `bytes` in one call; a call that writes fewer is stop 101.
void WriteOnce(int fd, std::string_view bytes, Where where);
void CloseDescriptor(int fd, Where where);

}  // namespace trafo
