#include "support/real.h"

namespace trafo {

void RaiseRealFault(int code, std::source_location where) { RaiseStop(code, where); }

}  // namespace trafo
