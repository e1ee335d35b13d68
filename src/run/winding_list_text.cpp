#include "run/winding_list_text.h"

#include <cmath>

#include "run/usage_error.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {
namespace {

// The message is built in steps, which g++ 12 at -O3 compiles without a false warning.
[[noreturn]] void Fail(const std::string& what, std::string_view part, const std::string& why) {
  std::string message = what;
  message += ": '";
  message += Escaped(std::string(part));
  message += "' ";
  message += why;
  throw UsageError{std::move(message)};
}

std::string Named(std::string_view words, std::string_view name) {
  std::string text(words);
  text += " (";
  text += name;
  text += ')';
  return text;
}

// A voltage or current of the list: a positive finite number.
double Positive(const std::string& what, std::string_view text, std::string_view name) {
  const std::optional<double> value = ParseNumberText(std::string(text));
  if (!value) Fail(what, text, Named("is not a number", name));
  if (!(*value > 0) || !std::isfinite(*value)) Fail(what, text, Named("is not above 0", name));
  return *value;
}

SecondaryWinding ReadSecondary(const std::string& what, std::string_view w) {
  SecondaryWinding s;
  std::string_view rest = w;
  const std::size_t slash = rest.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view load = rest.substr(slash + 1);
    if (load == "bridge") {
      s.load = WindingLoad::kBridge;
    } else if (load == "centre-tap" || load == "center-tap") {
      s.load = WindingLoad::kCentreTap;
    } else if (load != "ac") {
      std::string why = "has no load '";
      why += Escaped(std::string(load));
      why += "' (ac, bridge or centre-tap)";
      Fail(what, w, why);
    }
    rest = rest.substr(0, slash);
  }
  if (rest.starts_with("2x")) {
    if (s.Rectified()) Fail(what, w, "is a rectified winding: its load says how it is tapped");
    s.centreTapped = true;
    rest = rest.substr(2);
  }
  const std::size_t at = rest.find('@');
  std::string_view volts = rest.substr(0, at);
  if (volts.ends_with("dc") || volts.ends_with("DC")) {
    if (!s.Rectified()) Fail(what, w, "gives DC volts to an ac load (add /bridge or /centre-tap)");
    volts.remove_suffix(2);
  }
  s.U = Positive(what, volts, s.Rectified() ? "DC volts" : "volts");
  if (at != std::string_view::npos) {
    s.I = Positive(what, rest.substr(at + 1), s.Rectified() ? "DC amperes" : "amperes");
  } else if (s.Rectified() || s.centreTapped) {
    Fail(what, w, "needs its current: U@I");
  }
  return s;
}

}  // namespace

WindingList ReadWindingList(const std::string& what, std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    Fail(what, text, "is not U1:U2 or U1:W[,W...] (W: U@I, 2xU@I, Udc@I/bridge, Udc@I/centre-tap)");
  }
  WindingList list;
  const std::string_view primary = text.substr(0, colon);
  if (!ParseNumberText(std::string(primary))) Fail(what + " U1", primary, "is not a number");
  list.U1 = *ParseNumberText(std::string(primary));
  std::string_view rest = text.substr(colon + 1);
  // The plain U1:U2 keeps its own messages and values as they were: any number, checked later.
  if (rest.find_first_of(",@/x") == std::string_view::npos) {
    const std::optional<double> U2 = ParseNumberText(std::string(rest));
    if (!U2) Fail(what + " U2", rest, "is not a number");
    list.secondaries.push_back({*U2});
    return list;
  }
  while (true) {
    const std::size_t comma = rest.find(',');
    list.secondaries.push_back(ReadSecondary(what, rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (list.secondaries.size() > static_cast<std::size_t>(kMostSecondaries)) {
    std::string why = "has more than ";
    why += std::to_string(kMostSecondaries);
    why += " secondaries";
    Fail(what, text, why);
  }
  if (list.secondaries.size() > 1) {
    for (const SecondaryWinding& s : list.secondaries) {
      if (s.I == 0) {
        Fail(what, text, "gives a secondary without its current: several secondaries state each "
                         "its current (U@I)");
      }
    }
  }
  return list;
}

}  // namespace trafo::run
