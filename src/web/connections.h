// The connections of the server: accepted, bounded and read here, each answered by the HTTP
// library on a thread of its own.
//
// cpp-httplib 0.11 serves every connection from a pool of as many threads as processors and gives
// each read of a request its own timeout, so a few clients that send a byte every few seconds, or
// requests that wait for a place to design, hold every thread and nobody else is answered; its
// accept loop takes connections without bound and waits for each client on its end. This loop in
// front of it bounds the connections in all and from each peer address, gives the whole request,
// header and body, one deadline, and ends every wait at once when the server ends. One request is
// answered on each connection, which is then closed: an idle client holds no place, and a body
// refused unread is never taken for the next request.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace httplib {
class Stream;
}

namespace trafo::web {

struct ConnectionLimits {
  int total = 128;   // connections open at once
  int perPeer = 32;  // of them from one address (a browser opens about 6 to a server)
  std::chrono::milliseconds requestTime{30000};  // to send the request's header and body
};

// The end of the server: set once, it ends every wait of a connection.
struct ServerEnd {
  std::atomic<bool> ended{false};
  int wake = -1;  // an eventfd, readable once ended
};

// Opens the eventfd of `end`; false where none can be had.
bool OpenServerEnd(ServerEnd& end);
// Sets `end` and wakes every wait. Async-signal-safe.
void EndServer(ServerEnd& end);
void CloseServerEnd(ServerEnd& end);

// Accepts the connections of the listening socket `listening` until `end` is set, and answers
// each by `answer` (which reads the request from the stream and writes its answer) on a thread of
// its own; a connection over `limits` is refused with 503 at once. Returns once every connection
// has ended, which is soon after the end: a client still sending is dropped.
void ServeConnections(int listening, const ConnectionLimits& limits,
                      const std::function<void(httplib::Stream&)>& answer, ServerEnd& end);

// The socket of the connection that this thread answers; -1 on any other thread.
int ConnectionSocket();

// Whether the peer of `fd` has closed its side or the connection failed (looks without waiting).
// A socket of -1 is never gone.
bool PeerGone(int fd);

}  // namespace trafo::web
