// A text data file read one value a line, as the kind tables and wave lists are written.
// Whole numbers are read exactly: one beyond its field's bounds is refused with a line that
// quotes the text as written, never wrapped into range.
#pragma once
#include <cstdint>
#include <string>

#include "data_limits.h"
#include "platform/stream.h"

namespace voltline {

// The one form of a message about a value of a data file:
// "<file>: line <n>, <field>: "<text as written>" <why>" (FieldFault after the line).
std::string DataLineError(const std::string& file, int lineNr, const std::string& field,
                          const std::string& text, const std::string& why);

class TDataFile {
 public:
  explicit TDataFile(const std::string& path);

  // The next line as read; "" past the end of the file.
  std::string ReadText();
  // The next line as a whole number in the platform's notation (leading blanks, a sign, "$" hex,
  // "%" binary or decimal digits, up to the first other character; 0 without digits), which
  // must lie within the bounds of `field`; `name` is the field as a refusal names it.
  int32_t ReadWhole(const WholeField& field, const std::string& name);
  int32_t ReadWhole(const WholeField& field) { return ReadWhole(field, field.name); }
  // The low 8 bits of a whole number that fits 32 bits.
  uint8_t ReadLowByte(const WholeField& field, const std::string& name);
  uint8_t ReadLowByte(const WholeField& field) { return ReadLowByte(field, field.name); }
  // The next line as a real number, at least `low` and finite as a 32-bit real.
  float ReadReal(const std::string& field, double low);

  // Ends the program with DataLineError for the line read last, unless `why` is empty.
  void RefuseIf(const std::string& field, const std::string& why) const;

 private:
  platform::Stream File;
  std::string FilePath;
  int LineNr = 0;
  std::string LastLine;
};

}  // namespace voltline
