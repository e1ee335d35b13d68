// Inputs shared by the model tests: a 100 V*A transformer at 400 Hz whose figures are known.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>

#include "model/records.h"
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

// The design problem of the inputs for a transformer of `type`.
inline Problem ProblemOf(TransformerType type, const ModelInput& in) {
  Problem problem;
  problem.type = type;
  problem.criterion = in.criterion;
  problem.params = in.p;
  return problem;
}

// The worked example's published figures of the shell-type model, but the criterion's.
inline const Figure kShellFigures[] = {
    {"s", &DesignQuantities::s, 0.000271709},   {"am", &DesignQuantities::am, 0.0134588},
    {"cok", &DesignQuantities::cok, 0.0134588}, {"bm", &DesignQuantities::bm, 0.0201882},
    {"Vc", &DesignQuantities::Vc, 2.91483e-05}, {"c1", &DesignQuantities::c1, 0.00481764},
    {"c2", &DesignQuantities::c2, 0.00864117},  {"pc", &DesignQuantities::pc, 10.3535},
    {"pk", &DesignQuantities::pk, 2.96194},     {"lw", &DesignQuantities::lw, 0.121588},
    {"gk", &DesignQuantities::gk, 0.105991},    {"gc", &DesignQuantities::gc, 0.211835},
    {"t", &DesignQuantities::t, 68.5261},       {"kpd", &DesignQuantities::kpd, 0.866846},
};

// The figures of the worked example's inputs for a toroid, but the criterion's: cross-checked by
// computing the winding builds from their closed forms, ri1 = r0 sqrt(1 - u Ko),
// ri2 = r0 sqrt(1 - Ko), ro1 = sqrt(r1^2 + u Ko r0^2) and ro2 = sqrt(r1^2 + Ko r0^2).
inline const Figure kToroidFigures[] = {
    {"s", &DesignQuantities::s, 0.000433585},   {"am", &DesignQuantities::am, 0.0170017},
    {"cok", &DesignQuantities::cok, 0.0170017}, {"bm", &DesignQuantities::bm, 0.0255025},
    {"pc", &DesignQuantities::pc, 16.4520},     {"pk", &DesignQuantities::pk, 0.339128},
    {"lw", &DesignQuantities::lw, 0.106825},    {"gk", &DesignQuantities::gk, 0.0159695},
    {"gc", &DesignQuantities::gc, 0.336613},    {"t", &DesignQuantities::t, 144.406},
    {"kpd", &DesignQuantities::kpd, 0.832088},
};

// The criterion's figure of each model: specific mass, specific volume.
struct CriterionFigures {
  Real mass, volume;
};
inline constexpr CriterionFigures kShellObj{0.00317826, 0.000396000};
inline constexpr CriterionFigures kToroidObj{0.00352583, 0.000457960};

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

// Each of `figures` in q, to six significant digits.
inline void ExpectFigures(const DesignQuantities& q, std::span<const Figure> figures,
                          const char* context) {
  for (const Figure& f : figures) {
    EXPECT_EQ(SixDigits(q.*f.field), SixDigits(f.expected)) << f.name << ", " << context;
  }
}

}  // namespace trafo
