#include "model/records.h"

namespace trafo {
namespace {

constexpr Real ParameterSet::*kParameterOrder[kParameterCount] = {
    &ParameterSet::Ko,    &ParameterSet::Kc,  &ParameterSet::Kf,    &ParameterSet::R,
    &ParameterSet::Pg,    &ParameterSet::B1,  &ParameterSet::AF,    &ParameterSet::Fn,
    &ParameterSet::Fv,    &ParameterSet::GMH, &ParameterSet::GMK,   &ParameterSet::gc_density,
    &ParameterSet::F1,    &ParameterSet::P1,  &ParameterSet::alpha, &ParameterSet::gk_density,
    &ParameterSet::t_max, &ParameterSet::F,
};

}  // namespace

Real& ParameterAt(ParameterSet& p, int k) {
  return p.*kParameterOrder[k];
}
Real ParameterAt(const ParameterSet& p, int k) {
  return p.*kParameterOrder[k];
}

}  // namespace trafo
