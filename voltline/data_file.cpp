// Reading voltline's text data files line by line, with every number checked against its bounds.
#include "data_file.h"

#include <cfloat>
#include <cmath>

#include "platform/error.h"
#include "platform/text.h"

namespace voltline {
namespace {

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
  // Beyond 64 bits the reader holds the end of the range on the number's side, which lies
  // outside every field's bounds, so the refusal names the right side.
  long long value = 0;
  platform::TextToLongChecked(ReadText(), value);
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
