// trafo: designs a single-phase power transformer by numerical optimisation.
//
// The entry point is the one place where a run ends: normally (status 0), by the run-time stop
// (its message on the standard output, status = its code) or by a break (status 255). The terminal
// is restored first, whichever way it ends.
#include <signal.h>
#include <unistd.h>

#include <string>

#include "app/dialogue.h"
#include "support/stop.h"
#include "terminal/console.h"

int main() {
  // A report or data file on a closed pipe is a failed write like any other: it stops the run
  // with the system's error number instead of killing the process silently.
  signal(SIGPIPE, SIG_IGN);
  trafo::Console con;
  try {
    trafo::ConsoleOpen(con);
    trafo::RunDialogue(con);
    trafo::ConsoleRestore(con);
    return 0;
  } catch (const trafo::RuntimeStop& stop) {
    trafo::ConsoleRestore(con);
    const std::string message = trafo::StopMessage(stop);
    if (write(STDOUT_FILENO, message.data(), message.size()) < 0) {
      // Nowhere left to tell; the exit status still carries the code.
    }
    return stop.code;
  } catch (const trafo::BreakRequest&) {
    trafo::ConsoleRestore(con);
    return 255;
  } catch (...) {
    trafo::ConsoleRestore(con);
    throw;
  }
}
