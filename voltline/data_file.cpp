// Reading voltline's text data files line by line, with every number checked against its bounds.
#include "data_file.h"

#include "platform/error.h"
#include "platform/text.h"

namespace voltline {

// Puts the line number in front of FieldFault's text and hands both to platform::FileError
// together with the file's path.
std::string DataLineError(const std::string& file, int lineNr, const std::string& field,
                          const std::string& text, const std::string& why) {
  return platform::FileError(file,
                             "line " + std::to_string(lineNr) + ", " + FieldFault(field, text, why));
}

TDataFile::TDataFile(const std::string& path)
    : File(platform::ReadFile(path)), FilePath(path) {}

std::string TDataFile::ReadText() {
  ++LineNr;
  LastLine = File.ReadLine();
  return LastLine;
}

int32_t TDataFile::ReadWhole(const WholeField& field, const std::string& name) {
  // The value is 64 bits wide, so a number such as 3000000000 reaches WholeFault as written and is
  // refused instead of being wrapped by the cast below.
  long long value = 0;
  platform::TextToLongChecked(ReadText(), value);
  RefuseIf(name, WholeFault(value, field));
  // The cast comes only after the bounds check, and every field's bounds fit 32 bits, so it never
  // alters the value.
  return int32_t(value);
}

uint8_t TDataFile::ReadLowByte(const WholeField& field, const std::string& name) {
  // ReadWhole has already checked the number against the field's 32-bit bounds; the cast then
  // keeps only the low 8 bits, so 300 becomes 44.
  return uint8_t(ReadWhole(field, name));
}

float TDataFile::ReadReal(const std::string& field, double low) {
  const double value = platform::TextToDouble(ReadText());
  RefuseIf(field, RealFault(value, low));
  return float(value);
}

void TDataFile::RefuseIf(const std::string& field, const std::string& why) const {
  if (!why.empty()) platform::Fatal(DataLineError(FilePath, LineNr, field, LastLine, why));
}

}  // namespace voltline
