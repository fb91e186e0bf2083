// Screen fades.
#include "gui/view_fade_effect.h"

#include <cmath>

#include "framework/color_helpers.h"
#include "framework/program_settings.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

std::unique_ptr<TViewFadeEffect> TViewFadeEffect::Create(uint8_t direction, double durationMs,
                                                         uint8_t curve, uint32_t color) {
  auto effect = std::make_unique<TViewFadeEffect>();
  effect->fadeDirectionMode = direction;
  effect->duration = durationMs;
  effect->fadeCalcMode = curve;
  effect->fadecolor = color;
  // reset runs process(0) so that fade holds its starting value before the first frame is drawn:
  // for FADEDIR_IN that is 1 - 0 = 1, a full cover.
  effect->reset();
  return effect;
}

void TViewFadeEffect::reset() {
  finished = false;
  progress = 0;
  timecounter = 0;
  process(0);
}

void TViewFadeEffect::process(double dt) {
  timecounter += dt;
  // duration must be above 0. For example, 500 ms into a 1000 ms fade gives a progress of 0.5.
  progress = timecounter / duration;
  if (progress > 1) {
    progress = 1;
    finished = true;
  }
  if (fadeDirectionMode == FADEDIR_IN) {
    fade = 1 - progress;
  } else if (fadeDirectionMode == FADEDIR_OUT) {
    fade = progress;
  }
  switch (fadeCalcMode) {
    case FADECALC_SIN:
      // platform::Sin takes degrees here, so 0 maps to 0 and 1 maps to 1. For example, 0.5 gives
      // sin 45 ≈ 0.707, while EXP gives 0.25 and SQR gives about 0.707.
      fade = platform::Sin(fade * 90);
      break;
    case FADECALC_EXP:
      fade = fade * fade;
      break;
    case FADECALC_SQR:
      fade = std::sqrt(fade);
      break;
    // FADECALC_LINEAR and unknown curve values keep the linear fade.
    default:
      break;
  }
}

void TViewFadeEffect::draw() const {
  platform::SetBlend(platform::ALPHABLEND);
  setIntColor(fadecolor);
  platform::SetAlpha(fade);
  platform::DrawRect(0, 0, TProgramSettings::GFX_WIDTH, TProgramSettings::GFX_HEIGHT);
  // Restoring these keeps later drawing in the frame from being dimmed or tinted by the cover
  // colour.
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

bool TViewFadeEffect::isFinished() const { return finished; }

}  // namespace velmora
