// One-line messages about data files. A text taken from a file (an element name, a kind, a path)
// is shown quoted, with the bytes a terminal cannot show escaped and cut to a readable length,
// so that even a file of random bytes gives one line a person can read.
#pragma once
#include <string>

namespace velmora {

// "text", with control bytes, DEL and bytes above 127 written as \xHH; a text longer than
// QUOTED_TEXT_MAX bytes is cut there and ends in "...".
inline constexpr size_t QUOTED_TEXT_MAX = 80;
std::string quotedText(const std::string& text);
// The same without the quotes, for a line that starts with a file's name.
std::string escapedText(const std::string& text);

// Prints the message as one line on standard error; the game goes on.
void warn(const std::string& message);

}  // namespace velmora
