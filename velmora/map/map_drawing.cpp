// Drawing the map: tiles back to front, the depth-sorted objects, then shots and particles.
#include <algorithm>
#include <limits>

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "particles/particle_emitter.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/math.h"
#include "towers/area_damage_effect.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"

namespace velmora {

// Gives the range of diagonals d = l + r that can be on screen for the vertical offset, with dEnd
// excluded by callers. For example, oy = -100 gives (200 - 600) / 32 = -12.5 and (600 + 200) / 32
// + 2 = 27, before rounding.
void TTileMap::visibleDiagonals(float oy, int& dStart, int& dEnd) {
  dStart = platform::ToInt((-2.0 * oy - 600) / 32);
  dEnd = platform::ToInt((600 - 2.0 * oy) / 32 + 2);
}

// Gives the r range on diagonal d that can be on screen for the horizontal offset; callers must
// still check l = d - r. For example, d = 10 and ox = 0 give 0.5 * (11 - 12.5) = -0.75 and 0.5 *
// (11 + 12.5) = 11.75 before clamping. The std::max keeps clamp's upper bound from falling below 0
// when RSIZE is 0.
void TTileMap::visibleColumns(int d, float ox, int& rMin, int& rMax) const {
  rMin = platform::ToInt(0.5 * ((d + 1) + (-2.0 * ox - 800) / 64));
  rMax = platform::ToInt(0.5 * ((d + 1) + (800 - 2.0 * ox) / 64));
  rMin = std::clamp(rMin, 0, std::max(RSIZE - 1, 0));
  rMax = std::clamp(rMax, 0, std::max(RSIZE - 1, 0));
}

// Draws in forEachVisibleTile's order, skipping each tile whose box lies wholly outside the
// half-open box [x0, x1) x [y0, y1). The tile (ml, mr) is drawn in grey 128.
void TTileMap::drawTiles(int ml, int mr, int x0, int y0, int x1, int y1) {
  forEachVisibleTile([&](int l, int r, int px, int py) {
    const platform::Image& tile = baseTiles[static_cast<size_t>(base(l, r))];
    if (px >= x1 || py >= y1 || px + tile.Width() <= x0 || py + tile.Height() <= y0) return;
    if (l == ml && r == mr) {
      platform::SetColor(128, 128, 128);
      platform::DrawImage(tile, px, py, 0);
      // Restores white so that later tiles are not tinted.
      platform::SetColor(255, 255, 255);
    } else {
      platform::DrawImage(tile, px, py, 0);
    }
  });
}

void TTileMap::draw() {
  drawables_.clear();
  setIntColor(0xFFFFFFFF);
  platform::SetBlend(platform::ALPHABLEND);

  // The tile under the mouse; beside the map, the edge tile the clamping gives.
  int ml = 0, mr = 0;
  getLRforXY(static_cast<float>(platform::MouseX()), static_cast<float>(platform::MouseY()), ml,
             mr);

  // The first ground layer that draws stops the search, and scaledGround_ is tried only when
  // groundLayer_ declines. The tile loop runs only when keepGround is off or both layers decline.
  if (!keepGround ||
      (!groundLayer_.draw(*this, ml, mr) && !scaledGround_.draw(*this, ml, mr))) {
    // The int extremes make a box that culls no tile.
    drawTiles(ml, mr, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
              std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  }

  // Kept for the shot and particle passes after the objects.
  const double ox = offset_x, oy = offset_y;
  // Enemies, towers and area effects by depth; equal depths keep this order.
  for (const auto& enemy : TEnemy::list) {
    // Each object's x and y are set from its l and r before the sort.
    getXYforLRNoOffset(enemy->l, enemy->r, enemy->x, enemy->y);
    drawables_.push_back(enemy);
  }
  for (const auto& tower : TTower::list) {
    getXYforLRNoOffset(tower->l, tower->r, tower->x, tower->y);
    drawables_.push_back(tower);
  }
  for (const auto& effect : TAreaDamageEffect::list) {
    getXYforLRNoOffset(effect->l, effect->r, effect->x, effect->y);
    drawables_.push_back(effect);
  }
  std::stable_sort(drawables_.begin(), drawables_.end(), [](const auto& a, const auto& b) {
    // A negative result puts a before b.
    return TTileMapDrawObject::CompareFunction(*a, *b) < 0;
  });
  for (const auto& drawable : drawables_) drawable->draw(*this);
  drawables_.clear();  // the storage stays for the next frame; the objects are not held

  // Shots, then particles, are drawn after every object, so they lie over them.
  TShootEffect::drawAll(ox, oy);
  TParticleEmitter::drawAll(ox, oy);

  // The render state goes back to defaults, whatever the drawn objects left set.
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetRotation(0);
  platform::SetScale(1, 1);
}

}  // namespace velmora
