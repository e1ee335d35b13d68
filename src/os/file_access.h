// The system calls behind the text files, each raising the run-time stop at the caller's statement
// when the system reports a failure; the stop notes the operation and the file name as typed.
//
// A call interrupted by a signal is made again, unless a break is pending: then, and during any
// wait on a descriptor that may wait long (a pipe, FIFO, terminal or socket), the break ends the
// run with BreakRequest. Regular files and block devices never wait long; their reads still look
// at the break note every time and at the terminal's hang-up now and then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/stop.h"

namespace trafo {

// Opens the file of that name with open(2) flags; mode 0666 less the umask for a file created. The
// stop carries the system's error number. Opening a FIFO waits for its other side without blocking
// the break; the descriptor is left in blocking mode.
int OpenFile(std::string_view name, int flags, Where where);
// Whether I/O on `fd` may wait for long (anything but a regular file or block device).
bool MayWait(int fd);
// Reads at most `size` bytes; 0 at the physical end. `name` is the file's name as typed (empty
// for the standard input).
std::size_t ReadSome(int fd, bool mayWait, std::string_view name, char* data, std::size_t size,
                     Where where);
// Writes all of `bytes` in one call; a call that writes fewer is stop 101. `name` as for ReadSome
// (empty for the standard output).
void WriteOnce(int fd, bool mayWait, std::string_view name, std::string_view bytes, Where where);
void CloseDescriptor(int fd, std::string_view name, Where where);

// At the start: puts /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so
// that neither the terminal nor a file takes its number; reading or writing such a stream later
// stops with EBADF, as the closed descriptor would have.
void HoldClosedStandardDescriptors();
bool StandardDescriptorWasClosed(int fd);

}  // namespace trafo
