// Splitting data sources into lines and tokens; numbers that name the line when they are bad.
#include "source_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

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

int ParseInt(const std::string& token, const std::string& file, int line, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(token.c_str(), &end, 10);
  if (token.empty() || *end != '\0') throw SourceError(file, line, what + " is not a whole number: " + token);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
    throw SourceError(file, line, what + " is beyond the range of a whole number: " + token);
  return int(value);
}

double ParseReal(const std::string& token, const std::string& file, int line,
                 const std::string& what) {
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  if (token.empty() || *end != '\0') throw SourceError(file, line, what + " is not a number: " + token);
  return value;
}

}  // namespace voltgen
