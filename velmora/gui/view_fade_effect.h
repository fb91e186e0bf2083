// A full-screen cover of one colour whose opacity runs from 1 to 0 (fade in) or from 0 to 1
// (fade out) over a given time along one of four curves. The screens advance it with their
// frame time, draw it over everything else and wait for it to finish before moving on.
#pragma once
#include <cstdint>
#include <memory>

namespace velmora {

class TViewFadeEffect {
 public:
  static constexpr uint8_t FADEDIR_IN = 0;
  static constexpr uint8_t FADEDIR_OUT = 1;
  static constexpr uint8_t FADECALC_LINEAR = 0;
  static constexpr uint8_t FADECALC_SIN = 1;  // sin(value x 90 degrees)
  static constexpr uint8_t FADECALC_EXP = 2;  // value squared
  static constexpr uint8_t FADECALC_SQR = 3;  // square root of value

  bool finished = false;
  double progress = 0;     // elapsed / duration, at most 1
  double fade = 0;         // current opacity of the cover
  double duration = 0;     // ms, greater than 0
  double timecounter = 0;  // elapsed ms
  uint32_t fadecolor = 0;  // its alpha byte is not used
  uint8_t fadeDirectionMode = 0;
  uint8_t fadeCalcMode = 0;

  // A running fade whose opacity already holds its starting value.
  static std::unique_ptr<TViewFadeEffect> Create(uint8_t direction, double durationMs, uint8_t curve,
                                                 uint32_t color);
  void reset();
  // Finishes only once the elapsed time is past the duration, not when it equals it.
  void process(double dt);
  // Covers the 800 x 600 virtual screen; leaves alpha blending, opacity 1 and white.
  void draw() const;
  bool isFinished() const;
};

}  // namespace velmora
