// Text conversion. Text is std::string of 8-bit code units.
#pragma once
#include <string>

namespace platform {

// Skip leading white space, optional sign, then "$" + hex digits, "%" + binary digits, or decimal
// digits; stop at the first character that does not belong. No number gives 0.
// "12abc" -> 12, " $1F" -> 31, "%101" -> 5, "0x10" -> 0. Wraps like 32-bit arithmetic.
int TextToInt(const std::string& text);
long long TextToLong(const std::string& text);

// The same notation, but never wrapped: true with the number in `value` when it fits 64 bits;
// false when it does not, with `value` at the end of the 64-bit range on the number's side.
bool TextToLongChecked(const std::string& text, long long& value);

// Decimal digits with optional sign, fraction and exponent; no number gives 0. "1.5e3" -> 1500.
double TextToDouble(const std::string& text);

// Decimal text of a number; reals are printed with up to 9 significant digits.
std::string IntToText(long long value);
std::string DoubleToText(double value);

}  // namespace platform
