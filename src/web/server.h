// The server of the page: one form, its designs and downloads, on one address.
//
// Safety, since the page has no login: a request whose Host is not a name of the address served
// is refused (403), so that a page elsewhere cannot reach the server through a name that resolves
// to it (allowed_hosts.h); a POST whose Origin is another site's is refused (403); a body over
// kMaxBody is refused (413) before it is read; the connections are bounded and each request must
// come whole within its time (connections.h); at most kRunningLimit requests design at once, the
// rest wait up to the queue's wait and then get 503; a request designs at most kMaxRequestDesigns
// and ends when its client goes away, after kRequestTimeLimit, or when the server ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "web/connections.h"

namespace trafo::web {

inline constexpr std::size_t kMaxBody = std::size_t{1} << 20;  // 1 MiB
inline constexpr int kRunningLimit = 4;
inline constexpr std::chrono::seconds kRequestTimeLimit{60};

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;                      // 0: a free port
  std::vector<std::string> allowHosts;  // public names of the server besides its own
  ConnectionLimits limits;
  std::chrono::milliseconds queueWait{10000};  // for a place to design; then 503
};

// Serves until SIGINT or SIGTERM (which cancel the requests under way and drop the clients still
// sending) and returns the exit status: 0, or 69 when the address cannot be bound (the reason on
// `err`). The address served is printed on `out` as "trafo-web: serving http://HOST:PORT/" once
// it listens; the host names it answers to, where it is not a loopback address, on `err`.
int Serve(const ServerOptions& options, std::FILE* out, std::FILE* err);

}  // namespace trafo::web
