#include "web/allowed_hosts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace trafo::web {
namespace {

bool IsV4(const std::string& text, in_addr& a) {
  return inet_pton(AF_INET, text.c_str(), &a) == 1;
}
bool IsV6(const std::string& text, in6_addr& a) {
  return inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

// A name as compared: lower case, an IP address in its numeric form without brackets.
std::string Canonical(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  std::string text(name);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  char numeric[INET6_ADDRSTRLEN] = "";
  in_addr v4{};
  in6_addr v6{};
  if (IsV4(text, v4) && inet_ntop(AF_INET, &v4, numeric, sizeof numeric)) return numeric;
  if (IsV6(text, v6) && inet_ntop(AF_INET6, &v6, numeric, sizeof numeric)) return numeric;
  return text;
}

std::string NumericAddress(const sockaddr* address) {
  char numeric[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, numeric,
              sizeof numeric);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, numeric,
              sizeof numeric);
  }
  return numeric;
}

// The addresses of this computer's interfaces, of `family` (AF_UNSPEC: both).
void AddInterfaceAddresses(int family, std::vector<std::string>& names) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr) continue;
    const int own = a->ifa_addr->sa_family;
    if ((own == AF_INET || own == AF_INET6) && (family == AF_UNSPEC || family == own))
      names.push_back(NumericAddress(a->ifa_addr));
  }
  freeifaddrs(list);
}

void AddResolved(const std::string& name, std::vector<std::string>& names) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return;
  for (const addrinfo* a = list; a != nullptr; a = a->ai_next)
    names.push_back(NumericAddress(a->ai_addr));
  freeaddrinfo(list);
}

}  // namespace

bool IsLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (IsV4(host, v4)) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return IsV6(host, v6) && IN6_IS_ADDR_LOOPBACK(&v6);
}

AllowedHosts HostsOf(const std::string& host, int port, const std::vector<std::string>& extra) {
  AllowedHosts hosts;
  hosts.port = port;
  std::vector<std::string>& names = hosts.names;
  names.push_back(Canonical(host));
  in_addr v4{};
  in6_addr v6{};
  const bool wild4 = IsV4(host, v4) && v4.s_addr == htonl(INADDR_ANY);
  const bool wild6 = IsV6(host, v6) && IN6_IS_ADDR_UNSPECIFIED(&v6);
  if (wild4 || wild6) {
    names.push_back("localhost");
    char own[256] = "";
    if (gethostname(own, sizeof own - 1) == 0 && own[0] != '\0') names.push_back(Canonical(own));
    AddInterfaceAddresses(wild4 ? AF_INET : AF_UNSPEC, names);
  } else if (IsV4(host, v4) || IsV6(host, v6)) {
    if (IsLoopback(host)) names.push_back("localhost");
  } else {
    AddResolved(host, names);  // the address listened on is one of them
  }
  for (const std::string& name : extra) names.push_back(Canonical(name));
  for (std::string& name : names) name = Canonical(name);
  std::vector<std::string> unique;
  for (std::string& name : names) {
    if (!name.empty() && std::find(unique.begin(), unique.end(), name) == unique.end())
      unique.push_back(std::move(name));
  }
  names = std::move(unique);
  return hosts;
}

bool Allows(const AllowedHosts& hosts, std::string_view host) {
  std::string_view name = host, port;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = host.substr(0, close + 1);
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    port = host.substr(colon + 1);
  }
  int number = 80;  // a browser leaves the default port out
  if (host.size() > name.size()) {
    const auto [end, fault] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || fault != std::errc() || end != port.data() + port.size()) return false;
  }
  if (number != hosts.port || name.empty()) return false;
  const std::string canonical = Canonical(name);
  return std::find(hosts.names.begin(), hosts.names.end(), canonical) != hosts.names.end();
}

bool AllowsOrigin(const AllowedHosts& hosts, std::string_view origin) {
  constexpr std::string_view scheme = "http://";
  return origin.starts_with(scheme) && Allows(hosts, origin.substr(scheme.size()));
}

std::string NamesText(const AllowedHosts& hosts) {
  std::string text;
  for (const std::string& name : hosts.names) {
    if (!text.empty()) text += ", ";
    text += name.find(':') != std::string::npos ? "[" + name + "]" : name;
  }
  return text;
}

bool IsHostName(std::string_view name) {
  in6_addr v6{};
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    return IsV6(std::string(name.substr(1, name.size() - 2)), v6);
  if (IsV6(std::string(name), v6)) return true;
  return !name.empty() && name.size() <= 253 && name.front() != '-' && name.front() != '.' &&
         std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

}  // namespace trafo::web
