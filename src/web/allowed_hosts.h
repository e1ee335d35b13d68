// The names by which a browser may address the server: the Host of every request and the Origin
// of every form posted must name one of them with the server's port. Against DNS rebinding, a page
// elsewhere reaching the server through a name of its own that resolves here: such a name is
// never among them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trafo::web {

struct AllowedHosts {
  std::vector<std::string> names;  // lower case; IP addresses in their numeric form, unbracketed
  int port = 0;
};

// The names of the address served, `host` as given to --host, on `port`: the address itself;
// for a loopback address also localhost; for a name (localhost) the name and the addresses it
// resolves to; for a wildcard address (0.0.0.0, ::) also this computer's host name, localhost and
// the addresses of its interfaces (IPv4 ones for 0.0.0.0, all for ::); then each of `extra`.
AllowedHosts HostsOf(const std::string& host, int port, const std::vector<std::string>& extra);

// Whether a Host header ("name:port", "[v6]:port", or the name alone on port 80) names the server.
bool Allows(const AllowedHosts& hosts, std::string_view host);

// Whether a request's Origin ("http://" and a Host) is the server's own.
bool AllowsOrigin(const AllowedHosts& hosts, std::string_view origin);

// The names as a comma list, IPv6 addresses in brackets, for a note.
std::string NamesText(const AllowedHosts& hosts);

// Whether `host` is a loopback address (127.0.0.0/8, ::1) or the name localhost.
bool IsLoopback(const std::string& host);

// Whether `name` can be a name of --allow-host: letters, digits, '-' and '.', or an IPv6 address.
bool IsHostName(std::string_view name);

}  // namespace trafo::web
