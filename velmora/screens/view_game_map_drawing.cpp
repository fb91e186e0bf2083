// The game screen's drawing: the world, the bar, the wave banner, the statistics column and the
// preview of the next wave, the fade on top.
#include <string>

#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "framework/color_helpers.h"
#include "framework/program_settings.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/math.h"
#include "screens/view_game_map.h"

namespace velmora {

namespace {

constexpr double COLUMN_WIDTH = 150;  // the statistics column
constexpr double ROW_HEIGHT = 20;
constexpr double COLUMN_CENTRE = 75;
// A kind this close to black is outlined in faint white instead of black.
constexpr double NEAR_BLACK = 0.1;

struct Rgb {
  int r, g, b;
};

std::string decimal(double whole) { return std::to_string(platform::ToInt(whole)); }

// One row: a faint bar in the row's colour, then its text in that colour.
void drawStatisticsRow(double& row, Rgb colour, const std::string& text) {
  platform::SetColor(colour.r, colour.g, colour.b);
  platform::SetAlpha(0.2);
  platform::DrawRect(0, ROW_HEIGHT * row - 2, COLUMN_WIDTH, ROW_HEIGHT);
  platform::SetAlpha(1);
  platform::DrawText(text, 10, ROW_HEIGHT * row);
  row += 1;
}

void drawCentredInColumn(const std::string& text, double y) {
  platform::DrawText(text, COLUMN_CENTRE - platform::TextWidth(text) / 2, y);
}

}  // namespace

void ViewGameMap::onDraw() {
  tilemap->draw();
  gui->draw();
  platform::SetBlend(platform::ALPHABLEND);
  setIntColor(0xFFFFFFFF);
  drawBanner();
  drawNextWavePreview(drawStatistics());
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  if (fadeeffect) fadeeffect->draw();
}

void ViewGameMap::drawBanner() const {
  std::string text;
  if (nextWaveCounter > 0 && gameplaystate == GAMEPLAYSTATE_BUILDING) {
    text = "Next Wave in: " + decimal(platform::Ceil(nextWaveCounter / 1000)) + " Seconds!";
  } else if (currentWave) {
    text = currentWave->displayname;
  } else {
    return;
  }
  const int w = platform::ToInt(platform::TextWidth(text));
  const int h = platform::ToInt(platform::TextHeight(text));
  const int x = (TProgramSettings::GFX_WIDTH - w) / 2;
  setIntColor(0x88000000);
  platform::DrawRect(x - 5, 15, w + 10, h + 10);
  setIntColor(0xFFFFFF00);
  platform::DrawText(text, x, 20);
}

double ViewGameMap::drawStatistics() const {
  const TTileMap& map = *tilemap;
  platform::SetBlend(platform::ALPHABLEND);
  setIntColor(0xFFFFFFFF);
  double row = 1;
  const Rgb grey{128, 128, 128};
  drawStatisticsRow(row, {128, 0, 0}, "Kills:" + std::to_string(map.kills));
  if (map.leftThroughTolleranceAbsolute >= 0) {
    drawStatisticsRow(row, grey, "LeftThrough:" + std::to_string(map.leftThrough) + "/" +
                                     std::to_string(map.leftThroughTolleranceAbsolute));
  }
  if (map.leftThroughTolleranceRelative >= 0) {
    // In hundredths of a percent, from the 32-bit rate and tolerance, rounded up.
    const float rate = map.totalSpawnedEnemies > 0
                           ? static_cast<float>(map.leftThrough) /
                                 static_cast<float>(map.totalSpawnedEnemies)
                           : 0.0f;
    drawStatisticsRow(
        row, grey,
        "LeftThroughRate:" + decimal(platform::Ceil(10000.0 * static_cast<double>(rate))) + "/" +
            decimal(platform::Ceil(10000.0 *
                                   static_cast<double>(map.leftThroughTolleranceRelative))));
  }
  drawStatisticsRow(row, {255, 128, 0}, "Credits: " + std::to_string(map.credits));
  drawStatisticsRow(row, {128, 128, 255}, "Points: " + std::to_string(map.points));
  platform::SetColor(255, 255, 255);
  return row;
}

void ViewGameMap::drawNextWavePreview(double row) const {
  if (!nextWave) return;
  row += 1;  // one empty row
  const double n = static_cast<double>(nextWave->spawner.Count());
  setIntColor(0x88002DA9);
  platform::DrawRect(0, ROW_HEIGHT * (row - 1) - 2, COLUMN_WIDTH, ROW_HEIGHT * (n + 3) + 4);
  setIntColor(0xFF888888);
  drawCentredInColumn("Next Wave:", ROW_HEIGHT * row);
  row += 1;
  setIntColor(0xFFFFFFFF);
  drawCentredInColumn("<" + nextWave->displayname + ">", ROW_HEIGHT * row);
  row += 1;
  for (const auto& spawner : nextWave->spawner) {
    const TEnemyTemplate& kind = *spawner->enemy;
    const std::string text = std::to_string(spawner->amount) + " x " + kind.name;
    const double x = platform::ToInt(COLUMN_CENTRE - platform::TextWidth(text) / 2);
    const double y = ROW_HEIGHT * row;
    // A dark kind would vanish in a dark outline: it gets a faint white one.
    setIntColor(calcColorDistance(kind.color, 0) < NEAR_BLACK ? 0x22FFFFFF : 0x88000000);
    platform::DrawText(text, x - 1, y - 1);
    platform::DrawText(text, x + 1, y + 1);
    platform::DrawText(text, x + 1, y - 1);
    platform::DrawText(text, x - 1, y + 1);
    setIntColor(kind.color);
    platform::DrawText(text, x, y);
    row += 1;
  }
}

}  // namespace velmora
