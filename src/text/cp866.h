// Texts of the program in code page 866.
//
// The dialogue and the report are Russian. Their texts are written in this source as ordinary
// UTF-8 literals and turned into code page 866 bytes while compiling, so the program holds them
// byte for byte as the report file must carry them:
//
//   WriteText(report, "Рабочая индукция b="_cp866);
//
// A character that code page 866 lacks is a compile error. Only ASCII and the Russian alphabet
// (with Ё and ё) are mapped: the program's texts use no other letters.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trafo {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

template <std::size_t N>
struct Cp866Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// Code page 866 byte of one Unicode code point; a throw here stops the compilation.
consteval unsigned char Cp866Byte(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= U'А' && c <= U'п') return static_cast<unsigned char>(0x80 + (c - U'А'));
  if (c >= U'р' && c <= U'я') return static_cast<unsigned char>(0xE0 + (c - U'р'));
  if (c == U'Ё') return 0xF0;
  if (c == U'ё') return 0xF1;
  throw "character without a code page 866 byte";
}

template <std::size_t N>
consteval Cp866Text<N> ToCp866(const Utf8Literal<N>& utf8) {
  Cp866Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the last byte is the literal's terminating zero
    const auto lead = static_cast<unsigned char>(utf8.bytes[i]);
    char32_t c = 0;
    std::size_t length = 1;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      length = 3;
    } else {
      throw "UTF-8 sequence outside the Basic Multilingual Plane";
    }
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8.bytes[i + k]) & 0x3F);
    }
    out.bytes[out.size++] = static_cast<char>(Cp866Byte(c));
    i += length;
  }
  return out;
}

template <Utf8Literal Text>
inline constexpr auto kCp866Text = ToCp866(Text);

template <Utf8Literal Text>
consteval std::string_view operator""_cp866() {
  return kCp866Text<Text>.view();
}

}  // namespace trafo
