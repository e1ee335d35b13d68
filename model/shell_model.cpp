// Shell-type (armoured core) transformer: the steps of shell_steps.h on checked Reals, and on
// plain doubles for the points where a proof has shown that no check can fire.
#include <array>
#include <cmath>

#include "model/models.h"
#include "model/shell_steps.h"

namespace trafo {

namespace {

// A double with the bare operations: one rounded IEEE operation each and nothing else, the same
// operation and the same library function as the checked Real performs before its range check.
struct Unchecked {
  double value = 0.0;

  constexpr Unchecked() = default;
  constexpr Unchecked(double v) : value(v) {}  // NOLINT(google-explicit-constructor)
};

inline Unchecked operator+(Unchecked a, Unchecked b) {
  return a.value + b.value;
}
inline Unchecked operator-(Unchecked a, Unchecked b) {
  return a.value - b.value;
}
inline Unchecked operator*(Unchecked a, Unchecked b) {
  return a.value * b.value;
}
inline Unchecked operator/(Unchecked a, Unchecked b) {
  return a.value / b.value;
}
inline Unchecked Sqrt(Unchecked a) {
  return std::sqrt(a.value);
}
inline Unchecked Ln(Unchecked a) {
  return std::log(a.value);
}
inline Unchecked Exp(Unchecked a) {
  return std::exp(a.value);
}

// Where the checked model gives 0 the plain one may give -0 (zero has no sign in a Real); adding
// +0 turns -0 into 0 and leaves every other value as it is.
inline Real Signless(Unchecked a) {
  return Real{a.value + 0.0};
}

}  // namespace

void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& out) {
  ShellSteps<Real>(p, criterion, v.e, GM, out);
}

void ShellModelUnchecked(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                         DesignQuantities& out) {
  const ShellParameters<Unchecked> up = ShellParametersOf<Unchecked>(p);
  const std::array<Unchecked, kDesignVariables> uv = {v[0].value, v[1].value, v[2].value,
                                                      v[3].value, v[4].value};
  ShellQuantities<Unchecked> q;
  q.obj = out.obj.value;  // kept, as the checked model keeps it, if no criterion assigns it
  ShellSteps<Unchecked>(up, criterion, uv, GM.value, q);
  out.am = Signless(q.am);
  out.bm = Signless(q.bm);
  out.cok = Signless(q.cok);
  out.kpd = Signless(q.kpd);
  out.s = Signless(q.s);
  out.pc = Signless(q.pc);
  out.pk = Signless(q.pk);
  out.lw = Signless(q.lw);
  out.gk = Signless(q.gk);
  out.gc = Signless(q.gc);
  out.obj = Signless(q.obj);
  out.t = Signless(q.t);
  out.Vc = Signless(q.Vc);
  out.c1 = Signless(q.c1);
  out.c2 = Signless(q.c2);
}

}  // namespace trafo
