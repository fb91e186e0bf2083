// Money and points never wrap around: a sum beyond the range of a 32-bit number stops at its end,
// so a long game or a generous level can only ever make the player rich, never broke.
#pragma once
#include <climits>

#include "platform/math.h"

namespace velmora {

// total + amount, truncated toward zero as every money sum is, held within the range of int.
inline int saturatedSum(int total, double amount) {
  const double sum = static_cast<double>(total) + amount;
  if (sum >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (sum <= static_cast<double>(INT_MIN)) return INT_MIN;
  return platform::ToInt(sum);
}

}  // namespace velmora
