// A text data file read one value a line, as the kind tables and wave lists are written.
// Whole numbers are read exactly: one beyond its field's bounds is refused with a line that
// quotes the text as written, never wrapped into range.
#pragma once
#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace voltline {

// The one form of a message about a value of a data file:
// "<file>: line <n>, <field>: "<text as written>" <why>".
std::string DataLineError(const std::string& file, int lineNr, const std::string& field,
                          const std::string& text, const std::string& why);

class TDataFile {
 public:
  explicit TDataFile(const std::string& path);

  // The next line as read; "" past the end of the file.
  std::string ReadText();
  // The next line as a whole number in the platform's notation (leading blanks, a sign, "$" hex,
  // "%" binary or decimal digits, up to the first other character; 0 without digits), which
  // must lie in [low, high].
  int32_t ReadWhole(const std::string& field, int32_t low, int32_t high);
  // The low 8 bits of a whole number that fits 32 bits.
  uint8_t ReadLowByte(const std::string& field);
  // The next line as a real number, at least `low` and finite as a 32-bit real.
  float ReadReal(const std::string& field, double low);

  // Ends the program with DataLineError for the line read last.
  [[noreturn]] void Refuse(const std::string& field, const std::string& why) const;

 private:
  platform::Stream File;
  std::string FilePath;
  int LineNr = 0;
  std::string LastLine;
};

}  // namespace voltline
