// Reading voltline's text data files line by line, with every number checked against its bounds.
#include "data_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/error.h"
#include "platform/text.h"

namespace voltline {
namespace {

// Any magnitude above this is beyond every field's bounds; counting stops there, so that no
// number of digits can wrap it back into range.
constexpr uint64_t kMagnitudeCap = uint64_t(1) << 40;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The number in the platform's notation, its magnitude held at kMagnitudeCap.
int64_t ParseWhole(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  uint64_t magnitude = 0;
  for (; i < text.size() && DigitValue(text[i], base) >= 0; ++i) {
    magnitude = std::min(kMagnitudeCap, magnitude * base + uint64_t(DigitValue(text[i], base)));
  }
  return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

// Printable ASCII as it is, other bytes as \xNN, cut after 40 characters.
std::string Quote(const std::string& text) {
  constexpr size_t kShown = 40;
  static const char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      quoted += char(c);
    } else {
      quoted += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  if (text.size() > kShown) quoted += "...";
  return quoted + "\"";
}

}  // namespace

std::string DataLineError(const std::string& file, int lineNr, const std::string& field,
                          const std::string& text, const std::string& why) {
  return platform::FileError(file, "line " + std::to_string(lineNr) + ", " + field + ": " +
                                       Quote(text) + " " + why);
}

TDataFile::TDataFile(const std::string& path)
    : File(platform::ReadFile(path)), FilePath(path) {}

std::string TDataFile::ReadText() {
  ++LineNr;
  LastLine = File.ReadLine();
  return LastLine;
}

int32_t TDataFile::ReadWhole(const std::string& field, int32_t low, int32_t high) {
  const int64_t value = ParseWhole(ReadText());
  if (value < low) Refuse(field, "is below " + std::to_string(low));
  if (value > high) Refuse(field, "is above " + std::to_string(high));
  return int32_t(value);
}

uint8_t TDataFile::ReadLowByte(const std::string& field) {
  return uint8_t(ReadWhole(field, INT32_MIN, INT32_MAX));
}

float TDataFile::ReadReal(const std::string& field, double low) {
  const double value = platform::TextToDouble(ReadText());
  if (value < low) Refuse(field, "is below " + platform::DoubleToText(low));
  if (!(std::fabs(value) <= FLT_MAX)) Refuse(field, "is beyond the range of a real number");
  return float(value);
}

void TDataFile::Refuse(const std::string& field, const std::string& why) const {
  platform::Fatal(DataLineError(FilePath, LineNr, field, LastLine, why));
}

}  // namespace voltline
