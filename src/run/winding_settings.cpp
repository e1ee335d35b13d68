#include "run/winding_settings.h"

#include "run/run.h"
#include "run/usage_error.h"

namespace trafo::run {

bool SetBuildSetting(WindingOptions& options, const std::string& option, std::string_view name,
                     const std::string& text) {
  for (const BuildSettingInfo& setting : kBuildSettings) {
    if (setting.name != name) continue;
    const double value = ReadNumber(option + " " + std::string(name), text);
    const std::string fault = BuildSettingFault(name, value);
    if (!fault.empty()) throw UsageError{option + ": " + fault};
    options.build.*setting.member = value;
    return true;
  }
  return false;
}

std::optional<ThermalLaw> FindThermalLaw(std::string_view name) {
  if (name == "model") return ThermalLaw::kModel;
  if (name == "surface") return ThermalLaw::kSurface;
  return std::nullopt;
}

}  // namespace trafo::run
