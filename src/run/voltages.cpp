#include "run/voltages.h"

#include <optional>

#include "run/input_names.h"
#include "text/number_text.h"
#include "text/escaped.h"

namespace trafo::run {

void SetVoltages(Run& run, const std::string& option, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
    throw UsageError{option + ": '" + Escaped(text) + "' is not U1:U2"};
  }
  const std::string parts[2] = {text.substr(0, colon), text.substr(colon + 1)};
  for (int k = 0; k < 2; ++k) {
    const int input = k == 0 ? kU1Input : kU2Input;
    const std::optional<double> value = ParseNumberText(parts[k]);
    if (!value) {
      throw UsageError{option + " " + std::string(InputNameOf(input).name) + ": '" +
                       Escaped(parts[k]) + "' is not a number"};
    }
    std::erase_if(run.settings, [input](const Override& s) { return s.input == input; });
    run.settings.push_back({input, *value});
  }
}

}  // namespace trafo::run
