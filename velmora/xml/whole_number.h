// Whole numbers from data files. They are read as the game reads every number from text: leading
// white space, an optional sign, then "$" and hexadecimal digits, "%" and binary digits, or
// decimal digits, up to the first character that does not belong; text without a number reads
// as 0. But however many digits a number has, it is never wrapped into another value: it either
// lies in the range its field allows or it is refused.
#pragma once
#include <string>

namespace velmora {

// True with the number in `value` when it lies from low to high; false (value unchanged) when it
// lies outside, also when it is too large for 64 bits.
bool readWholeNumber(const std::string& text, long long low, long long high, long long& value);

}  // namespace velmora
