// trafo-web: the designer as a page in the browser, served on this computer.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/exit_codes.h"
#include "web/allowed_hosts.h"
#include "web/server.h"

namespace {

const char kHelp[] = R"(Usage: trafo-web [OPTIONS]
Serves trafo's designer as a web page: open the address it prints in a browser.

      --host ADDRESS   the address to listen on (default 127.0.0.1, this computer only);
                       another address lets other computers use the page, which has no login;
                       0.0.0.0 or :: listens on every address of this computer
      --port N         the port (default 8080); 0 picks a free one
      --allow-host NAME
                       also answer requests that name the server NAME (a public name of
                       this computer); repeatable. Without it the page answers only at the
                       address served, localhost for a loopback address, and for 0.0.0.0
                       or :: at this computer's host name and addresses; a request that
                       names the server otherwise is refused (403), as a page elsewhere
                       may do through a name of its own that leads here
      --max-connections N
                       connections open at once, at most 1000 (default 128); one more is
                       refused (503)
      --max-peer-connections N
                       of them from one address (default 32)
      --request-time SECONDS
                       the time a client has to send its request, header and body
                       (default 30); a client still sending then is dropped
      --queue-wait SECONDS
                       the time a design waits for one of the 4 places to design (default
                       10); then it is answered 503
  -h, --help           show this help and exit
      --version        show the version and exit

It ends on Ctrl-C or SIGTERM, cancelling the designs under way and dropping the clients still
sending.
Exit status: 0, 64 for a usage error, 69 when the address cannot be listened on.
)";

int Usage(const std::string& message) {
  std::fprintf(stderr, "trafo-web: %s\n", message.c_str());
  return trafo::kExitUsage;
}

// A whole number from `lowest` to `highest`, or none.
std::optional<int> Count(const std::string& text, int lowest, int highest) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < lowest || n > highest)
    return std::nullopt;
  return n;
}

// A time in seconds from `lowest` to an hour, to the millisecond, or none.
std::optional<std::chrono::milliseconds> Seconds(const std::string& text, double lowest) {
  double s = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), s);
  if (error != std::errc() || end != text.data() + text.size() || !(s >= lowest) || s > 3600)
    return std::nullopt;
  return std::chrono::milliseconds(std::llround(s * 1000));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  trafo::web::ServerOptions options;
  const std::vector<std::string> valued = {"--host",
                                           "--port",
                                           "--allow-host",
                                           "--max-connections",
                                           "--max-peer-connections",
                                           "--request-time",
                                           "--queue-wait"};
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::string name = args[k];
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "-h" || name == "--help" || name == "--version") {
      if (value) return Usage(name + " takes no value");
      std::fputs(name == "--version" ? "trafo-web " TRAFO_VERSION "\n" : kHelp, stdout);
      return std::fflush(stdout) == 0 ? 0 : trafo::kExitOutput;
    }
    if (std::find(valued.begin(), valued.end(), name) == valued.end())
      return Usage("unknown option '" + name + "' (see --help)");
    if (!value) {
      if (k + 1 == args.size()) return Usage(name + " needs a value");
      value = args[++k];
    }
    if (name == "--host") {
      if (value->empty()) return Usage("--host needs an address");
      options.host = *value;
    } else if (name == "--port") {
      const std::optional<int> port = Count(*value, 0, 65535);
      if (!port) return Usage("--port: '" + *value + "' is not a port from 0 to 65535");
      options.port = *port;
    } else if (name == "--allow-host") {
      if (!trafo::web::IsHostName(*value))
        return Usage("--allow-host: '" + *value + "' is not a host name");
      options.allowHosts.push_back(*value);
    } else if (name == "--max-connections" || name == "--max-peer-connections") {
      // The HTTP library answers 500 on a socket whose descriptor is past select's 1024.
      const std::optional<int> n = Count(*value, 1, 1000);
      if (!n) return Usage(name + ": '" + *value + "' is not a count from 1 to 1000");
      (name == "--max-connections" ? options.limits.total : options.limits.perPeer) = *n;
    } else {
      const bool queue = name == "--queue-wait";
      const auto time = Seconds(*value, queue ? 0 : 0.001);
      if (!time) {
        return Usage(name + ": '" + *value + "' is not a time in seconds " +
                     (queue ? "from 0" : "above 0") + " to 3600");
      }
      (queue ? options.queueWait : options.limits.requestTime) = *time;
    }
  }
  if (!trafo::web::IsLoopback(options.host)) {
    std::fprintf(
        stderr,
        "trafo-web: warning: listening on %s, where other computers may reach the page; it has "
        "no login, so anyone who reaches it can use it\n",
        options.host.c_str());
  }
  return trafo::web::Serve(options, stdout, stderr);
}
