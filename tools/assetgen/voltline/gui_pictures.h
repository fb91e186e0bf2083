// Menu and panel pictures of voltline: the menu background (640 x 480, shown at 1.6 times),
// the side panel GUI.png (256 x 768 at x = 768, with the two tab graphics at x 112-160 and
// 160-208, y 320-368 of the panel), the level buttons (256 x 256, a view of each level) and
// the exit button (256 x 64).
#pragma once
#include "assetgen.h"
#include "level_source.h"

namespace voltgen {

struct MenuArt {
  const assetgen::Bitmap& tileset;
  const assetgen::Bitmap& gunTower;
  const assetgen::Bitmap& teslaTower;
  const assetgen::Bitmap& tank;
  const assetgen::Bitmap& helicopter;
};

assetgen::Bitmap DrawMenuImage(const Level& scenery, const MenuArt& art);
assetgen::Bitmap DrawPanel();
assetgen::Bitmap DrawLevelButton(int number, const Level& level, const assetgen::Bitmap& tileset);
assetgen::Bitmap DrawExitButton();

}  // namespace voltgen
