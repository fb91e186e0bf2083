// Degree-based math and the conversions the games rely on.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;

inline double Sin(double deg) { return std::sin(deg * kDegToRad); }
inline double Cos(double deg) { return std::cos(deg * kDegToRad); }
inline double Tan(double deg) { return std::tan(deg * kDegToRad); }
// Arc tangent of y / x in degrees, -180..180 (y vertical, x horizontal).
inline double ATan2(double y, double x) { return std::atan2(y, x) / kDegToRad; }
inline double ATan(double v) { return std::atan(v) / kDegToRad; }
inline double Sqr(double v) { return std::sqrt(v); }
inline double Floor(double v) { return std::floor(v); }
inline double Ceil(double v) { return std::ceil(v); }
inline double Log(double v) { return std::log(v); }
inline double Pow(double a, double b) { return std::pow(a, b); }
// Remainder of a real division; keeps the sign of the dividend.
inline double FMod(double a, double b) { return std::fmod(a, b); }

// Real to 32-bit integer, truncating toward zero; NaN or a value outside the 32-bit range gives
// -2147483648.
inline int32_t ToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace platform
