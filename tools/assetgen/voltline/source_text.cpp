// Splitting data sources into lines and tokens; numbers that name the line when they are bad.
#include "source_text.h"

#include <climits>
#include <cstdlib>
#include <iostream>

namespace voltgen {

std::vector<SourceLine> ReadSourceLines(const std::string& text, bool stripComments) {
  std::vector<SourceLine> lines;
  size_t start = 0;
  int number = 1;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Only whole lines are comments: "#" is also the road's map character.
    if (stripComments && line.find_first_not_of(" \t") == line.find('#')) line.clear();
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.pop_back();
    if (!stripComments || !line.empty()) lines.push_back({number, line});
    if (end == text.size()) break;
    start = end + 1;
    ++number;
  }
  return lines;
}

std::vector<std::string> Tokens(const std::string& text, const std::string& separators) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

namespace {

// Decimal digits with an optional sign, the only whole numbers of the sources. strtoll takes
// blanks and letters after the digits that the sources do not.
long long ReadDecimal(const std::string& token, const std::string& file, int line,
                      const std::string& what) {
  const size_t digits = token.find_first_not_of("+-") == 1 ? 1 : 0;
  if (token.size() == digits || token.find_first_not_of("0123456789", digits) != std::string::npos)
    throw SourceError(file, line, what + " is not a whole number: " + token);
  // Beyond 64 bits strtoll gives the end of the range on the number's side.
  return std::strtoll(token.c_str(), nullptr, 10);
}

}  // namespace

int ParseInt(const std::string& token, const std::string& file, int line, const std::string& what) {
  const long long value = ReadDecimal(token, file, line, what);
  if (value < INT_MIN || value > INT_MAX)
    throw SourceError(file, line, what + " is beyond the range of a whole number: " + token);
  return int(value);
}

double ParseReal(const std::string& token, const std::string& file, int line,
                 const std::string& what) {
  // Only decimal notation: no "nan", "inf" or hex, which the game reads otherwise.
  const bool decimal = !token.empty() && token.find_first_not_of("+-.0123456789eE") == std::string::npos;
  char* end = nullptr;
  const double value = decimal ? std::strtod(token.c_str(), &end) : 0;
  if (!decimal || *end != '\0') throw SourceError(file, line, what + " is not a number: " + token);
  return value;
}

double ParseReal(const std::string& token, const std::string& file, int line,
                 const std::string& name, double low) {
  const double value = ParseReal(token, file, line, name);
  const std::string why = voltline::RealFault(value, low);
  if (!why.empty()) throw SourceError(file, line, voltline::FieldFault(name, token, why));
  return value;
}

void ExitRefusing(const SourceError& refusal) {
  // The message leads with the source so that editors and terminals can jump to the line.
  std::cerr << refusal.what() << "\n";
  std::exit(1);
}

void RefuseIf(const std::string& file, int line, const std::string& why) {
  if (!why.empty()) throw SourceError(file, line, why);
}

int ParseWhole(const std::string& token, const std::string& file, int line,
               const voltline::WholeField& field, const std::string& name) {
  const long long value = ReadDecimal(token, file, line, name);
  const std::string why = voltline::WholeFault(value, field);
  if (!why.empty()) throw SourceError(file, line, voltline::FieldFault(name, token, why));
  return int(value);
}

}  // namespace voltgen
