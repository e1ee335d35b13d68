// Reading a number token, and writing a Real in fixed and in scientific notation.
#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/real.h"
#include "text/text_in.h"

namespace trafo {
namespace {

// The doubles nearest to 10^0 ... 10^127: the compiler rounds each literal correctly, which a
// computed power is not guaranteed to be.
constexpr double kPowersOfTen[] = {
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
    1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,
    1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,
    1e52,  1e53,  1e54,  1e55,  1e56,  1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64,
    1e65,  1e66,  1e67,  1e68,  1e69,  1e70,  1e71,  1e72,  1e73,  1e74,  1e75,  1e76,  1e77,
    1e78,  1e79,  1e80,  1e81,  1e82,  1e83,  1e84,  1e85,  1e86,  1e87,  1e88,  1e89,  1e90,
    1e91,  1e92,  1e93,  1e94,  1e95,  1e96,  1e97,  1e98,  1e99,  1e100, 1e101, 1e102, 1e103,
    1e104, 1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116,
    1e117, 1e118, 1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127};

constexpr int kExponentLimit = 63;     // of the written exponent, either sign
constexpr int kSignificantLimit = 11;  // digits taken from a value when writing it
constexpr int kDecimalsLimit = 11;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal digits of a magnitude: value = d0.d1d2... * 10^exponent. Digits past the end of
// `digits` are 0; an empty `digits` is the value 0.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

char DigitAt(const DecimalDigits& d, int index) {
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

// The exact decimal expansion of |v|. glibc prints the exact value of the binary number when asked
// for enough digits, and a double has at most 767 significant decimal digits.
DecimalDigits ExactDigits(double v) {
  constexpr int kPrecision = 800;
  char text[kPrecision + 16];
  std::snprintf(text, sizeof text, "%.*e", kPrecision, std::fabs(v));
  DecimalDigits d;
  if (v == 0.0) return d;
  d.digits.push_back(text[0]);
  const char* p = text + 2;  // past "d."
  while (*p != 'e' && *p != '\0') d.digits.push_back(*p++);
  d.exponent = std::atoi(p + 1);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// Keeps the first `keep` digits, rounded half up. The digits are exact, so the dropped part is at
// least half a unit of the last kept digit exactly when its first digit is 5 or more: a true tie
// goes away from zero. With keep 0 the value can only round to one unit of the digit before d0;
// with keep below 0 it rounds to 0.
DecimalDigits RoundHalfUp(DecimalDigits d, int keep) {
  if (keep < 0) return {};
  const bool up = DigitAt(d, keep) >= '5';
  if (static_cast<int>(d.digits.size()) > keep) d.digits.resize(static_cast<std::size_t>(keep));
  if (!up) return d;
  int i = keep - 1;
  while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') --i;
  if (i < 0) {  // all nines: the carry makes one more integer digit
    d.digits.assign(1, '1');
    ++d.exponent;
    return d;
  }
  d.digits.resize(static_cast<std::size_t>(i) + 1);
  ++d.digits.back();
  return d;
}

std::string AlignRight(std::string text, int width) {
  if (width > static_cast<int>(text.size())) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace

std::optional<double> ParseNumberToken(std::string_view token) {
  std::size_t i = 0;
  const auto digitHere = [&] { return i < token.size() && IsDigit(token[i]); };
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';

  double v = 0.0;  // every digit, left to right, as the integer they spell
  int integerDigits = 0;
  for (; digitHere(); ++i, ++integerDigits) v = v * 10.0 + (token[i] - '0');
  bool point = false;
  int fractionDigits = 0;
  if (i < token.size() && token[i] == '.') {
    point = true;
    for (++i; digitHere(); ++i, ++fractionDigits) v = v * 10.0 + (token[i] - '0');
  }
  if (integerDigits == 0 && !point) return std::nullopt;

  int exponent = 0;
  if (i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
      exponentNegative = token[i++] == '-';
    }
    if (!digitHere()) return std::nullopt;
    for (; digitHere(); ++i) exponent = std::min(exponent * 10 + (token[i] - '0'), 1000);
    if (exponent > kExponentLimit) return std::nullopt;
    if (exponentNegative) exponent = -exponent;
  }
  if (i != token.size()) return std::nullopt;

  // One scaling by the nearest double to the power of ten. n lies in -126..63: at most 63
  // fraction digits fit a token of 64 characters.
  const int n = exponent - fractionDigits;
  const double magnitude = n >= 0 ? v * kPowersOfTen[n] : v / kPowersOfTen[-n];
  if (magnitude > kMaxReal) return std::nullopt;
  if (magnitude < kMinReal) return 0.0;
  return negative ? -magnitude : magnitude;
}

std::optional<double> ParseNumberText(std::string_view text) {
  if (text.empty() || text.size() > kTokenLimit) return std::nullopt;
  bool digit = false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') return std::nullopt;  // blanks end a token
    if (c == 'E' || c == 'e') break;
    digit = digit || IsDigit(c);
  }
  if (!digit) return std::nullopt;
  return ParseNumberToken(text);
}

std::string FormatFixed(Real value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, kDecimalsLimit);
  DecimalDigits d = ExactDigits(value.value);
  if (!d.digits.empty()) {
    // Digit index k stands at 10^(exponent - k); the d-th decimal is index exponent + decimals.
    d = RoundHalfUp(d, std::min(kSignificantLimit, d.exponent + decimals + 1));
  }
  std::string text = value.value < 0.0 ? "-" : "";  // also when it rounded to 0
  if (d.digits.empty() || d.exponent < 0) {
    text += '0';
  } else {
    for (int k = 0; k <= d.exponent; ++k) text += DigitAt(d, k);
  }
  if (decimals > 0) {
    text += '.';
    for (int place = 1; place <= decimals; ++place) text += DigitAt(d, d.exponent + place);
  }
  return AlignRight(std::move(text), width);
}

std::string FormatScientific(Real value, int width) {
  const int significant = std::clamp(width - 6, 2, kSignificantLimit);
  const DecimalDigits d = RoundHalfUp(ExactDigits(value.value), significant);
  std::string text(1, value.value < 0.0 ? '-' : ' ');
  text += DigitAt(d, 0);
  text += '.';
  for (int k = 1; k < significant; ++k) text += DigitAt(d, k);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  text += exponent;
  return AlignRight(std::move(text), width);
}

std::string Shortest(double value) {
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

}  // namespace trafo
