// Axis scales with "nice" ticks: steps of 1, 2 or 5 times a power of ten, the ends on ticks; or
// logarithmic, the ends and ticks on 1, 2 or 5 times a power of ten.
#pragma once

#include <string>
#include <vector>

namespace trafo::chart {

// The least and greatest of the values added: what a scale must cover.
struct ValueRange {
  double min = 0;
  double max = 0;
  bool any = false;  // no value added yet
  void Add(double v);
};

struct Scale {
  double lo = 0;
  double hi = 1;
  double step = 0.2;
  int exponent = 0;  // tick labels show value / 10^exponent (a multiple of 3, or 0)
  bool log = false;  // logarithmic: lo > 0, and step is unused
  // Logarithmic: the most decades over which 1, 2 and 5 times each power are all labelled (an
  // axis across the page has room for three, one up the page for two).
  int decadesOf125 = 2;
};

// A scale over [min, max] with about `ticks` ticks; a single value gets a small span around it.
Scale NiceScale(double min, double max, int ticks = 6);

// A logarithmic scale over [min, max], both above 0: its ends the nearest of 1, 2 or 5 times a
// power of ten outside them.
Scale LogScale(double min, double max);

// The labelled tick values lo, lo+step, ..., hi. Logarithmic: each power of ten and the ends (over
// more than eight decades every second power or fewer, without the ends); over decadesOf125
// decades or less 1, 2 and 5 times each power, or every whole multiple where that leaves fewer than
// four, or within about a decade a linear scale's round values.
std::vector<double> TickValues(const Scale& scale);

// A logarithmic scale's unlabelled ticks: the whole multiples of each power of ten that are not
// labelled; none for a linear one.
std::vector<double> MinorTickValues(const Scale& scale);

// Where `value` lies on the scale, from 0 at lo to 1 at hi.
double ScaleFraction(const Scale& scale, double value);

// A tick's label: value / 10^exponent, with as many decimals as the step needs. Logarithmic: the
// value in plain decimals from 0.001 to 99999, else as 10⁻⁶ or 2·10⁸ (1.5·10⁻⁶ within a decade).
std::string TickLabel(const Scale& scale, double value);

// " 10⁻⁶" for exponent -6; "" for 0.
std::string ExponentText(int exponent);

}  // namespace trafo::chart
