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

// While Zeit is above 0, WT works as a one-second timer that counts Zeit down, and nothing spawns.
// At 0, one enemy of level Welle / 2 spawns every 0-100 ms until QuorvelCount reaches QuorvelWave.
// Once all have spawned and Gegnerlist is empty, the wave is cleared.
void UpdateWellen() {
  const int32_t now = platform::MilliSecs();
  if (Game.WT < now && Game.Zeit > 0) {
    Game.WT = now + 1000;
    Game.Zeit -= 1;
  }
  if (Game.Zeit >= 1) return;

  if (Game.QuorvelCount < Game.QuorvelWave && Game.WT < now) {
    Game.WT = now + platform::Rand(0, 100);
    AddGegner(Gegner::Create(kSpawnX, kSpawnY, uint8_t(Game.Welle / 2)));
    Game.QuorvelCount += 1;
  } else if (Game.Gegnerlist.IsEmpty() && Game.QuorvelCount >= Game.QuorvelWave) {
    Game.QuorvelCount = 0;
    Game.Zeit = Game.Intervall;
    // Equals 5 * (Welle + 1), the size of the next wave. For example, clearing wave 2 pays 100 and
    // sets 15 enemies for wave 3.
    Game.QuorvelWave = 5 * Game.Welle + 5;
    const int32_t bonus = int32_t(Game.Welle) * 50;
    AddMoney(bonus);
    Message(platform::IntToText(bonus) + " Geldbonus erhalten", 3000);
    // An unlock wave adds 15 s to the break. Its banner replaces the bonus banner, since Message
    // overwrites Msg.
    if (Game.Welle == 5 || Game.Welle == 10 || Game.Welle == 15 || Game.Welle == 20) {
      Game.BauFreiSchalt = uint8_t(Game.BauFreiSchalt + 1);
      Game.Zeit += 15;
      Message("Neues Geschuetz freigeschaltet und " + platform::IntToText(bonus) +
                  " Geldbonus erhalten",
              5000);
    }
    Game.Welle = uint16_t(Game.Welle + 1);
  }
}

void Message(const std::string& Str, int32_t iZeit) {
  Game.Msg = Str;
  Game.MsgAlpha = 1;
  Game.MsgTime = platform::MilliSecs() + iZeit;
}

void UpdateMessage() {
  if (Game.Msg.empty()) return;
  const int32_t now = platform::MilliSecs();
  platform::SetColor(25, 25, 25);
  platform::SetAlpha(Game.MsgAlpha);
  platform::DrawRect(0, Game.WHeight / 2 - 50, Game.WWidth, 100);
  platform::SetColor(255, 255, 255);
  const int textWidth = int(platform::TextWidth(Game.Msg));
  platform::DrawText(Game.Msg, Game.WWidth / 2 - textWidth / 2, Game.WHeight / 2);
  platform::SetAlpha(1);
  // After MsgTime passes, alpha drops 0.05 every 50 ms, so the fade takes 20 steps (about 1 s)
  // before Msg is cleared, which stops the drawing.
  if (Game.MsgTime < now) {
    Game.MsgTime = now + 50;
    Game.MsgAlpha -= 0.05f;
    if (Game.MsgAlpha <= 0) Game.Msg.clear();
  }
}

}  // namespace quorvel
