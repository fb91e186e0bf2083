// Waves and banner. Wave n brings 5 * n enemies of level n div 2; clearing it pays n * 50 and
// waves 5, 10, 15 and 20 unlock the next tower type.
#include "waves.h"

#include "enemies.h"
#include "globals.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timing.h"

namespace quorvel {

namespace {
constexpr float kSpawnX = 0, kSpawnY = 192;
}

void UpdateWellen() {
  const int32_t now = platform::MilliSecs();
  if (WT < now && Zeit > 0) {
    WT = now + 1000;
    Zeit -= 1;
  }
  if (Zeit >= 1) return;

  if (QuorvelCount < QuorvelWave && WT < now) {
    WT = now + platform::Rand(0, 100);
    AddGegner(Gegner::Create(kSpawnX, kSpawnY, uint8_t(Welle / 2)));
    QuorvelCount += 1;
  } else if (Gegnerlist.IsEmpty() && QuorvelCount >= QuorvelWave) {
    QuorvelCount = 0;
    Zeit = Intervall;
    QuorvelWave = 5 * Welle + 5;
    const int32_t bonus = int32_t(Welle) * 50;
    Geld += bonus;
    Message(platform::IntToText(bonus) + " Geldbonus erhalten", 3000);
    if (Welle == 5 || Welle == 10 || Welle == 15 || Welle == 20) {
      BauFreiSchalt = uint8_t(BauFreiSchalt + 1);
      Zeit += 15;
      Message("Neues Geschuetz freigeschaltet und " + platform::IntToText(bonus) +
                  " Geldbonus erhalten",
              5000);
    }
    Welle = uint16_t(Welle + 1);
  }
}

void Message(const std::string& Str, int32_t iZeit) {
  Msg = Str;
  MsgAlpha = 1;
  MsgTime = platform::MilliSecs() + iZeit;
}

void UpdateMessage() {
  if (Msg.empty()) return;
  const int32_t now = platform::MilliSecs();
  platform::SetColor(25, 25, 25);
  platform::SetAlpha(MsgAlpha);
  platform::DrawRect(0, WHeight / 2 - 50, WWidth, 100);
  platform::SetColor(255, 255, 255);
  const int textWidth = int(platform::TextWidth(Msg));
  platform::DrawText(Msg, WWidth / 2 - textWidth / 2, WHeight / 2);
  platform::SetAlpha(1);
  if (MsgTime < now) {
    MsgTime = now + 50;
    MsgAlpha -= 0.05f;
    if (MsgAlpha <= 0) Msg.clear();
  }
}

}  // namespace quorvel
