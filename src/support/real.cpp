#include "support/real.h"

namespace trafo {

void RaiseRealFault(int code, Where where) {
  RaiseStop(code, where);
}

}  // namespace trafo
