// The shell-type model's formulas on plain doubles, without the range checks of Real: the
// yardstick for what the checks cost.
#pragma once

#include <cmath>

namespace trafo::bench {

struct PlainParameters {
  double Ko, Kc, Kf, R, Pg, B1, AF, gc_density, F1, P1, alpha, gk_density, F;
  bool mass;
};

struct PlainQuantities {
  double am, bm, cok, kpd, s, pc, pk, Vc, lw, c2, c1, gk, gc, obj, t;
};

inline void PlainShellModel(const PlainParameters& p, const double v[5], double GM,
                            PlainQuantities& out) {
  const double b = v[0], j = v[1], x = v[2], y = v[3], z = v[4];
  const double q = 1 / (1.05 * p.R) + 1;
  const double w = x * z / (y * q);
  out.s = std::sqrt(p.Pg * 1e-6 / (4 * p.Kf * b * p.Ko * p.Kc * w * j * p.F));
  out.am = std::sqrt(out.s / y);
  const double m = out.s * out.am;
  out.bm = std::sqrt(out.s * y);
  out.cok = out.am * x;
  out.Vc = (2.2 * z + 2 * x + 1.570795) * m;
  out.c1 = out.cok / (1 + q);
  out.c2 = out.c1 * q;
  const double V1 = 2 * m * w * (1 + y + 1.570795 * x / q);
  const double V2 =
      (2 * m * w / (1.05 * p.R)) * (1 + y + 3.14159 * x * (0.5 / (1.05 * p.R) + 1) / q);
  const double Sk = (out.s / y) * ((3.14159 * x + 2) * 2 * x + (3.14159 * x + 1) * 2.2 * z);
  const double Sc = ((1 + y) * 2 * (2 * x + z) + (2 * y + 1) * 3.14159) * out.s / y;
  out.pc = std::exp(std::log(b / p.B1) * p.AF) * std::exp(std::log(p.F / p.F1) * GM) *
           p.gc_density * p.Kc * out.Vc * p.P1 * 1000;
  out.pk = j * j * 0.021 * p.Ko * 1e6 * ((1.05 * p.R) * (1.05 * p.R) * V2 + V1);
  const double r = out.pc / out.pk;
  out.lw = (out.am + out.bm + 3.14159 * out.c2) * 2;
  out.gk = p.Ko * p.gk_density * (V1 + V2) * 1000;
  out.gc = out.Vc * p.Kc * p.gc_density * 1000;
  out.t = (out.pc + out.pk) / (p.alpha * 1e4 * (std::sqrt(r) * Sc + Sk));
  if (p.mass) out.obj = (out.gk + out.gc) / p.Pg;
  if (!p.mass) out.obj = (out.gk / p.gk_density + out.gc / p.gc_density) / p.Pg;
  out.kpd = (p.Pg - (out.pc + out.pk)) / p.Pg;
}

}  // namespace trafo::bench
