// Reading the line-oriented data sources of voltline: comments, tokens and located errors.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "voltline/data_limits.h"

namespace voltgen {

// A fault in a source file, with the file name and line number in its message.
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

struct SourceLine {
  int number;        // 1-based line number in the file
  std::string text;  // the line without its comment and trailing white space
};

// Splits `text` into lines and drops trailing white space. With `stripComments`, lines that
// start with "#" and empty lines are left out; without it every line is kept as it stands.
std::vector<SourceLine> ReadSourceLines(const std::string& text, bool stripComments = true);

// Splits at any of `separators` (by default white space and commas).
std::vector<std::string> Tokens(const std::string& text, const std::string& separators = " \t,");

// Whole number / real number in decimal notation, or a SourceError naming `what`.
int ParseInt(const std::string& token, const std::string& file, int line, const std::string& what);
double ParseReal(const std::string& token, const std::string& file, int line,
                 const std::string& what);

// A real number the game keeps in 32 bits and holds to at least `low`, refused as the game
// refuses it (`name` is the field as the refusal names it).
double ParseReal(const std::string& token, const std::string& file, int line,
                 const std::string& name, double low);

// Ends the program with status 1 and the refusal as its one line, "<file>:<line>: <why>".
[[noreturn]] void ExitRefusing(const SourceError& refusal);

// Throws SourceError(file, line, why) unless `why` is empty.
void RefuseIf(const std::string& file, int line, const std::string& why);

// A whole number of a field the game holds to bounds, refused as the game refuses it (`name` is
// the field as the refusal names it): a number beyond 64 bits counts as the end of its side.
int ParseWhole(const std::string& token, const std::string& file, int line,
               const voltline::WholeField& field, const std::string& name);
inline int ParseWhole(const std::string& token, const std::string& file, int line,
                      const voltline::WholeField& field) {
  return ParseWhole(token, file, line, field, field.name);
}

}  // namespace voltgen
