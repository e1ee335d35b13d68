// Placeholder until the terminal console lands: every operation is the run-time stop.
#include "support/console.h"

#include <cerrno>

#include "support/stop.h"

namespace trafo {

void ConsoleOpen(Console&) { RaiseStop(ENOTTY); }
void ConsoleOpenOn(Console& con, int fd) { con.fd = fd; }
void ConsoleRestore(Console&) {}
void ConsoleSetBackground(Console&, Color) {}
void ConsoleSetForeground(Console&, Color) {}
void ConsoleLowIntensity(Console&) {}
void ConsoleClear(Console&) {}
void ConsoleWrite(Console&, std::string_view) {}
void ConsoleWriteLine(Console&, std::string_view) {}
void ConsoleWriteTyped(Console&, std::string_view) {}
std::string ConsoleReadLine(Console&) { RaiseStop(ENOTTY); }
bool ConsoleKeyPressed(Console&) { return true; }
void ConsoleWaitKey(Console&) {}

}  // namespace trafo
