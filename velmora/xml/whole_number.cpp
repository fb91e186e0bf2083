// Reading whole numbers without wrapping them.
#include "xml/whole_number.h"

#include <cstdint>
#include <limits>

namespace velmora {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A digit beyond the base, such as 'a' in decimal or '2' in binary, gives -1 and so ends the
  // number.
  return v < base ? v : -1;
}

}  // namespace

bool readWholeNumber(const std::string& text, long long low, long long high, long long& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && isSpace(text[i])) ++i;
  bool negative = false;
  // The sign comes before the prefix: "-$10" reads as -16, while "$-10" has no digits and reads as
  // 0.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  }
  // The magnitude, up to 2^63: anything larger lies outside every range a field has.
  constexpr uint64_t LIMIT = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (int d = 0; i < n && (d = digitValue(text[i], base)) >= 0; ++i) {
    // Refuses before multiplying when the result would pass 2^63. In decimal, magnitude
    // 922337203685477580 followed by digit 9 would make 9223372036854775809, one past the limit,
    // so reading stops with false there.
    if (magnitude > (LIMIT - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  long long number = 0;
  if (negative) {
    // 2^63 fits only as a negative, -2^63, the lowest long long, which negating the cast magnitude
    // cannot give.
    number = magnitude == LIMIT ? std::numeric_limits<long long>::min()
                                : -static_cast<long long>(magnitude);
  } else {
    if (magnitude == LIMIT) return false;
    number = static_cast<long long>(magnitude);
  }
  // Text without digits reads as 0, refused only when 0 lies outside low to high.
  if (number < low || number > high) return false;
  value = number;
  return true;
}

}  // namespace velmora
