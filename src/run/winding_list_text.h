// The text form of a winding list, the one every front-end reads: U1:W[,W...], each secondary W
// as U@I (ac, rms volts at amperes), 2xU@I (a centre-tapped ac winding, U each half), Udc@I/bridge
// or Udc@I/centre-tap (a rectifier's DC volts at DC amperes; "dc" may follow the volts: 15dc@0.5/bridge).
// U1:U2 alone is the plain transformer whose one secondary carries the overall power.
#pragma once

#include <string>
#include <string_view>

#include "model/winding_list.h"

namespace trafo::run {

// The windings of `text`; a text not of the form throws UsageError naming `what` (the option or
// field it came from) and the part at fault.
WindingList ReadWindingList(const std::string& what, std::string_view text);

}  // namespace trafo::run
