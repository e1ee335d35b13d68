// Inputs shared by the model tests: a 100 V*A transformer at 400 Hz whose figures are known.
#pragma once

#include <cstdio>
#include <string>

#include "model/shell_model.h"
#include "model/toroid_model.h"
#include "tests/testing/stop_code.h"

namespace trafo {

// One published or cross-checked figure of a model: the field and its value.
struct Figure {
  const char* name;
  Real DesignQuantities::*field;
  Real expected;  // to six significant digits
};

struct ModelInput {
  ParameterSet p;
  Criterion criterion = Criterion::kMass;
  DesignVector v;
  Real GM;
};

// Ko 0.3, Kc 0.95, Kf 1.11, R 1.2, Pg 100, B1 1, AF 2, gc_density 7.65, F1 50, P1 1.5,
// alpha 0.0012, gk_density 8.9, F 400, GM 1.5 at b 1.2, j 3, x 1, y 1.5, z 2. The parameters that
// neither model reads (Fn, Fv, GMH, GMK, t_max) stay 0.
inline ModelInput WorkedExample(Criterion criterion = Criterion::kMass) {
  ModelInput in;
  in.p.Ko = 0.3;
  in.p.Kc = 0.95;
  in.p.Kf = 1.11;
  in.p.R = 1.2;
  in.p.Pg = 100;
  in.p.B1 = 1;
  in.p.AF = 2;
  in.p.gc_density = 7.65;
  in.p.F1 = 50;
  in.p.P1 = 1.5;
  in.p.alpha = 0.0012;
  in.p.gk_density = 8.9;
  in.p.F = 400;
  in.criterion = criterion;
  in.v.e = {1.2, 3, 1, 1.5, 2};
  in.GM = 1.5;
  return in;
}

inline void Evaluate(TransformerType type, const ModelInput& in, DesignQuantities& out) {
  if (type == TransformerType::kShell) ShellModel(in.p, in.criterion, in.v, in.GM, out);
  if (type == TransformerType::kToroidal) ToroidModel(in.p, in.criterion, in.v, in.GM, out);
}

// Distinct values in every field, to see which fields a model wrote.
inline DesignQuantities Sentinels() {
  DesignQuantities q;
  q.am = -101;
  q.bm = -102;
  q.cok = -103;
  q.kpd = -104;
  q.s = -105;
  q.pc = -106;
  q.pk = -107;
  q.lw = -108;
  q.gk = -109;
  q.gc = -110;
  q.obj = -111;
  q.t = -112;
  q.Vc = -113;
  q.c1 = -114;
  q.c2 = -115;
  return q;
}

// A value rounded to six significant digits, the precision of the published figures.
inline std::string SixDigits(Real value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5e", value.value);
  return text;
}

}  // namespace trafo
