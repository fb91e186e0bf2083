// Text to number and number to text.
#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

long long TextToLong(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;  // unsigned: overflow wraps instead of being undefined
  if (i < n && text[i] == '$') {
    for (++i; i < n && HexValue(text[i]) >= 0; ++i) value = value * 16 + HexValue(text[i]);
  } else if (i < n && text[i] == '%') {
    for (++i; i < n && (text[i] == '0' || text[i] == '1'); ++i) value = value * 2 + (text[i] - '0');
  } else {
    for (; i < n && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = ~value + 1;
  return static_cast<long long>(value);
}

int TextToInt(const std::string& text) {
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
  if (!digits) return 0.0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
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
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

}  // namespace platform
