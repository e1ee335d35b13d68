#include "chart/nice_scale.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace trafo::chart {
namespace {

// The nice number nearest above `span`: 1, 2, 5 or 10 times a power of ten.
double NiceStep(double span) {
  const double power = std::pow(10.0, std::floor(std::log10(span)));
  const double fraction = span / power;
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  return nice * power;
}

// 10^k exactly for the powers a chart meets: std::pow's result is not exact everywhere.
double PowerOfTen(int k) {
  double p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  for (int i = 0; i > k; --i) p /= 10;
  return p;
}

int DecadeOf(double v) {
  // The slack keeps 1000 from counting as 999.99...
  return static_cast<int>(std::floor(std::log10(v) + 1e-9));
}

// The values m·10^k of [lo, hi] for the multipliers m given, in rising order.
std::vector<double> Multiples(const Scale& s, std::initializer_list<int> multipliers) {
  std::vector<double> values;
  for (int k = DecadeOf(s.lo); k <= DecadeOf(s.hi); ++k) {
    for (const int m : multipliers) {
      const double v = m * PowerOfTen(k);
      if (v >= s.lo * (1 - 1e-9) && v <= s.hi * (1 + 1e-9)) values.push_back(v);
    }
  }
  return values;
}

}  // namespace

void ValueRange::Add(double v) {
  min = any ? std::fmin(min, v) : v;
  max = any ? std::fmax(max, v) : v;
  any = true;
}

Scale NiceScale(double min, double max, int ticks) {
  if (min > max) std::swap(min, max);
  if (!(max > min)) {
    // One value: a span of a few per cent of it (or 1 around zero).
    const double half = min == 0 ? 1 : std::fabs(min) * 0.05;
    min -= half;
    max += half;
  }
  Scale s;
  s.step = NiceStep((max - min) / (ticks > 1 ? ticks - 1 : 1));
  // A little slack keeps a value that lies on a tick (up to rounding) from adding a tick.
  const double slack = s.step * 1e-9;
  s.lo = std::floor((min + slack) / s.step) * s.step;
  s.hi = std::ceil((max - slack) / s.step) * s.step;
  if (!(s.hi > s.lo)) s.hi = s.lo + s.step;
  const double largest = std::fmax(std::fabs(s.lo), std::fabs(s.hi));
  if (largest > 0 && (largest < 1e-2 || largest >= 1e5)) {
    s.exponent = static_cast<int>(std::floor(std::floor(std::log10(largest)) / 3) * 3);
  }
  return s;
}

Scale LogScale(double min, double max) {
  if (min > max) std::swap(min, max);
  constexpr int kSteps[] = {1, 2, 5};
  Scale s;
  s.log = true;
  s.step = 0;
  // The greatest m·10^k at or below min, the least at or above max.
  const int low = DecadeOf(min);
  s.lo = PowerOfTen(low);
  for (const int m : kSteps) {
    if (m * PowerOfTen(low) <= min * (1 + 1e-9)) s.lo = m * PowerOfTen(low);
  }
  const int high = DecadeOf(max);
  s.hi = 10 * PowerOfTen(high);
  for (int i = 2; i >= 0; --i) {
    if (kSteps[i] * PowerOfTen(high) >= max * (1 - 1e-9)) s.hi = kSteps[i] * PowerOfTen(high);
  }
  // One value: the steps either side of it.
  if (!(s.hi > s.lo * (1 + 1e-9))) return LogScale(min / 1.001, max * 1.001);
  return s;
}

double ScaleFraction(const Scale& s, double value) {
  if (s.log) return std::log10(value / s.lo) / std::log10(s.hi / s.lo);
  return (value - s.lo) / (s.hi - s.lo);
}

std::vector<double> MinorTickValues(const Scale& s) {
  if (!s.log) return {};
  const std::vector<double> labelled = TickValues(s);
  std::vector<double> minor;
  for (const double v : Multiples(s, {1, 2, 3, 4, 5, 6, 7, 8, 9})) {
    bool taken = false;
    for (const double t : labelled) taken = taken || std::fabs(t - v) <= v * 1e-9;
    if (!taken) minor.push_back(v);
  }
  return minor;
}

std::vector<double> TickValues(const Scale& s) {
  if (s.log) {
    const double decades = std::log10(s.hi / s.lo);
    if (decades > s.decadesOf125 + 1e-9) {
      // At most about eight labels: every n-th power of ten.
      const int every = static_cast<int>(std::ceil(decades / 8));
      std::vector<double> values;
      for (const double v : Multiples(s, {1})) {
        if (DecadeOf(v) % every == 0) values.push_back(v);
      }
      // Ends on 2 or 5 times a power of ten are labelled too, where each power is.
      if (every == 1 && values.front() > s.lo * (1 + 1e-9)) values.insert(values.begin(), s.lo);
      if (every == 1 && values.back() < s.hi * (1 - 1e-9)) values.push_back(s.hi);
      return values;
    }
    std::vector<double> values = Multiples(s, {1, 2, 5});
    if (values.size() < 4) values = Multiples(s, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (values.size() < 4) {
      // Within a decade or so: the round values of a linear scale over the same span.
      values.clear();
      for (const double v : TickValues(NiceScale(s.lo, s.hi))) {
        if (v >= s.lo * (1 - 1e-9) && v <= s.hi * (1 + 1e-9)) values.push_back(v);
      }
    }
    return values;
  }
  std::vector<double> values;
  const long n = std::lround((s.hi - s.lo) / s.step);
  for (long k = 0; k <= n; ++k) {
    const double v = s.lo + static_cast<double>(k) * s.step;
    values.push_back(std::fabs(v) < s.step * 1e-9 ? 0.0 : v);
  }
  return values;
}

std::string TickLabel(const Scale& s, double value) {
  if (s.log) {
    const double v = value / PowerOfTen(s.exponent);
    const int k = DecadeOf(v);
    char text[64];
    if (k >= -3 && k <= 4) {
      std::snprintf(text, sizeof text, "%.6g", v);
      return text;
    }
    std::snprintf(text, sizeof text, "%.6g", v / PowerOfTen(k));
    const std::string power = ExponentText(k).substr(1);  // "10⁻⁶"
    return std::string(text) == "1" ? power : text + ("·" + power);
  }
  const double unit = std::pow(10.0, s.exponent);
  const double step = s.step / unit;
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value / unit);
  std::string label = text;
  // A value that rounds to zero is 0, without a sign.
  if (label[0] == '-' && label.find_first_not_of("-0.") == std::string::npos) label.erase(0, 1);
  return label;
}

std::string ExponentText(int exponent) {
  if (exponent == 0) return "";
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = " 10";
  if (exponent < 0) text += "⁻";
  const std::string digits = std::to_string(std::abs(exponent));
  for (const char d : digits) text += kDigits[d - '0'];
  return text;
}

}  // namespace trafo::chart
