// Text to number and number to text.
#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a digit that the base does not allow: '8' in base 2 and 'a' in base 10 both give
// -1.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// A whole number as written: its sign, and its magnitude modulo 2^64 (unsigned, so that wrapping
// is defined), with whether the true magnitude stayed below 2^64.
struct WholeNumber {
  bool negative = false;
  uint64_t magnitude = 0;
  bool exact = true;
};

WholeNumber ReadWhole(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  WholeNumber number;
  // A sign may come before the $ (hex) or % (binary) prefix, so "-$1F" is -31. Reading stops at
  // the first character that is not a digit, so empty text or text without digits gives 0.
  if (i < n && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  uint64_t base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  }
  for (int d = 0; i < n && (d = DigitValue(text[i], static_cast<int>(base))) >= 0; ++i) {
    const auto digit = static_cast<uint64_t>(d);
    // True exactly when magnitude * base + digit would pass UINT64_MAX. Once exact is false it
    // stays false, while magnitude goes on wrapping.
    if (number.magnitude > (UINT64_MAX - digit) / base) number.exact = false;
    number.magnitude = number.magnitude * base + digit;
  }
  return number;
}

}  // namespace

long long TextToLong(const std::string& text) {
  const WholeNumber number = ReadWhole(text);
  // Negates by two's complement, which wraps: "-5" gives 2^64 - 5, which turns back into -5. A
  // too-large value keeps only its low 64 bits, so "$FFFFFFFFFFFFFFFF" gives -1.
  const uint64_t bits = number.negative ? ~number.magnitude + 1 : number.magnitude;
  return static_cast<long long>(bits);
}

bool TextToLongChecked(const std::string& text, long long& value) {
  const WholeNumber number = ReadWhole(text);
  constexpr uint64_t kLargest = static_cast<uint64_t>(INT64_MAX);
  if (number.negative) {
    if (!number.exact || number.magnitude > kLargest + 1) {
      value = INT64_MIN;
      return false;
    }
    // -9223372036854775808 is handled on its own, because its magnitude does not fit in a positive
    // long long and so cannot be negated.
    value = number.magnitude == kLargest + 1 ? INT64_MIN : -static_cast<long long>(number.magnitude);
  } else {
    // Values out of range are clamped to INT64_MAX or INT64_MIN, and the function returns false.
    if (!number.exact || number.magnitude > kLargest) {
      value = INT64_MAX;
      return false;
    }
    value = static_cast<long long>(number.magnitude);
  }
  return true;
}

int TextToInt(const std::string& text) {
  // Keeps the low 32 bits: "4294967297" gives 1.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(TextToLong(text))));
}

double TextToDouble(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  // Take only what belongs to the number, then let strtod convert exactly that.
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  for (; i < n && IsDigit(text[i]); ++i, digits = true) number += text[i];
  if (i < n && text[i] == '.') {
    number += text[i++];
    for (; i < n && IsDigit(text[i]); ++i, digits = true) number += text[i];
  }
  // Text with no digits before or after the point, like "." or "e5", gives 0.
  if (!digits) return 0.0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    // An exponent is added only when a digit follows it, so "1e" gives 1 and "2.5e3x" gives 2500.
    if (j < n && IsDigit(text[j])) {
      number += text.substr(i, j - i);
      for (; j < n && IsDigit(text[j]); ++j) number += text[j];
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string IntToText(long long value) { return std::to_string(value); }

std::string DoubleToText(double value) {
  char buffer[40];
  // Nine significant digits: 1.0/3 gives "0.333333333", and large or tiny values switch to
  // exponent form.
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

}  // namespace platform
