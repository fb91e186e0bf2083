// The world of one level: an isometric grid of tiles, what each tile shows and allows, the tower
// on it, the enemies standing on it this frame, the level's counters and leak limits, and the
// scroll offset. Tile (l, r): l is the map picture's row, r its column; every grid is indexed
// [l, r]. The centre of tile (l, r) lies at the map point (400 + 32 (r - l), 300 + 16 (l + r));
// screen point = map point + (offset_x, offset_y).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "map/grid.h"
#include "map/ground_layer.h"
#include "map/scaled_ground.h"
#include "platform/image.h"
#include "platform/math.h"

namespace velmora {

class TEnemy;
class TTileMapDrawObject;
class TTower;
class TXMLNode;

class TTileMap {
 public:
  static constexpr int TILE_W = 64;
  static constexpr int TILE_H = 32;
  static constexpr int FIELDOPTION_ISPASSABLE = 1;
  static constexpr int FIELDOPTION_ALLOWBUILD = 2;
  // The largest map a level may bring, in tiles along each side.
  static constexpr int MAX_MAP_SIZE = 256;
  // The most money one value of a level may name (start credits, a kind's or a wave's reward):
  // far beyond any real level, and far below the 32-bit range, where sums stop (saturatedSum).
  static constexpr int MAX_LEVEL_CREDITS = 1000000;
  // The most enemies a wave may send, all its spawners together, and a level in all its waves.
  // Only one wave's enemies are ever alive, and all of them may be drawn at once: each costs the
  // game half a kilobyte, but an OpenGL that draws on the processor queues tens of kilobytes of
  // drawing for it every frame, and that is where a crowded level's memory went.
  static constexpr int MAX_WAVE_ENEMIES = 5000;
  static constexpr int MAX_LEVEL_ENEMIES = 50000;
  // Every number that sets a time is bounded, so every wave of a level ends in bounded time:
  // the slowest enemy (path cells per millisecond: ten seconds a cell, well below the slowest
  // shipped kind; how long its way is, the player's maze decides), the latest first release of a
  // spawn and the longest pause between two of its releases (milliseconds).
  static constexpr double MIN_ENEMY_SPEED = 0.0001;
  static constexpr double MAX_START_MS = 600000;
  static constexpr int MAX_MS_BETWEEN = 60000;

  // Build results of addTower / setTower.
  static constexpr int BUILD_OK = 1;
  static constexpr int BUILD_PASSABLE_DURING_WAVE = -1;
  static constexpr int BUILD_OCCUPIED = -2;
  static constexpr int BUILD_NOT_ALLOWED = -3;
  static constexpr int BUILD_TOO_EXPENSIVE = -4;
  static constexpr int BUILD_BLOCKS_PATH = -5;

  // The enemies standing on one tile in the current frame, in the order they registered.
  using CollisionCell = std::vector<std::shared_ptr<TEnemy>>;

  int RSIZE = 0;  // tile columns: the map picture's width
  int LSIZE = 0;  // tile rows: the map picture's height
  float offset_x = 0, offset_y = 0;
  float minOffset_x = 0, maxOffset_x = 0, minOffset_y = 0, maxOffset_y = 0;
  // 0 way, 1 maze field, 2 build slot, 3..6 ground.
  std::array<platform::Image, 7> baseTiles;
  TGrid<int> base;
  TGrid<std::shared_ptr<TTower>> towerObject;
  TGrid<float> pathfindingCost;  // 1 free, -1 blocked; rebuilt before every route search
  TGrid<int> fieldoptions;
  int BUILDINGALLOWED = 0;       // 1 in the build phase: passable tiles may be built on
  TGrid<CollisionCell> collision;
  int points = 0;
  int kills = 0;
  int leftThrough = 0;
  int totalSpawnedEnemies = 0;
  int credits = 0;
  int leftThroughTolleranceAbsolute = 10;      // negative: off
  float leftThroughTolleranceRelative = -1.0f; // negative: off
  bool gameover = false;
  // Draw the ground from a kept picture: on a display shown 1:1 where that gives the same pixels
  // as drawing tile by tile (ground_layer.h), on one that scales as the 800 x 600 frame scaled
  // (scaled_ground.h). Off, every tile is drawn one by one.
  bool keepGround = true;

  // Loads the tile pictures and empties every global list of the last level.
  TTileMap();
  TTileMap(const TTileMap&) = delete;
  TTileMap& operator=(const TTileMap&) = delete;

  // Empties the global lists of paths, kinds, enemies, waves, area effects and towers.
  void remove();
  // A new map with the level file loaded and every route planned.
  static std::unique_ptr<TTileMap> Create(const std::string& file);

  // Building (result codes above); removeTower with refund pays back 75 % of the cost.
  int addTower(int kind, int l, int r);
  int setTower(int kind, int l, int r);
  void removeTower(int l, int r, bool refund);

  // New grids, collision cells and scroll limits; the view starts in the middle of its range.
  void setMapSize(int rsize, int lsize);

  // Level file loading. A level the game could not play (no level element, no readable map,
  // an include cycle, a kind without hp or speed, a spawn naming nothing, a path leaving the
  // game's folder, ...) ends the program with one line naming the level file.
  void loadLevel(const std::string& file);
  void loadLevelContent(const TXMLNode& node);
  void loadMapFromPng(const std::string& file);

  // Route planning: true when every path has a route.
  bool checkPath();
  void updatePathfindingCost();

  // Point to tile (clamped into the map) and tile to point (the top-left of the tile's box).
  int getLRforXY(float x, float y, int& l, int& r) const;
  void getXYforLR(float l, float r, float& x, float& y) const;
  int getLRforXYNoOffset(float x, float y, int& l, int& r) const;
  void getXYforLRNoOffset(float l, float r, float& x, float& y) const;

  // Sets gameover once a leak limit is reached; it is never cleared.
  bool CheckGameOver();
  // One world step of dt milliseconds.
  void process(double dt);
  // Tiles back to front, the depth-sorted objects, then shots and particles; onto the 800 x 600
  // area just cleared, as the game screen draws it.
  void draw();
  // The visible tiles one by one, back to front, the tile (ml, mr) at half brightness; only
  // those whose box meets the rectangle [x0, x1) x [y0, y1) of the 800 x 600 area.
  void drawTiles(int ml, int mr, int x0, int y0, int x1, int y1);
  // Calls fn(l, r, px, py) for the visible tiles in drawing order: diagonals from the top of the
  // screen down and, within one, r rising from left to right; (px, py) is the tile's box corner
  // on the screen, truncated toward zero to whole pixels.
  template <class Fn>
  void forEachVisibleTile(Fn fn) const;
  const TGroundLayer& groundLayer() const { return groundLayer_; }
  const TScaledGround& scaledGround() const { return scaledGround_; }

  // The diagonals (l + r) whose tiles can reach the screen at the vertical offset: dStart up to
  // dEnd - 1. draw() visits these.
  static void visibleDiagonals(float oy, int& dStart, int& dEnd);
  // The columns r of diagonal d that can reach the screen, limited to the map.
  void visibleColumns(int d, float ox, int& rMin, int& rMax) const;

 private:
  [[noreturn]] void levelError(const std::string& what) const;
  // The whole number of an attribute when it lies from low to high; otherwise one line naming
  // the level file, `owner` (what the element is, or "") and the attribute ends the program.
  long long wholeNumber(const TXMLNode& element, const std::string& attribute, long long low,
                        long long high, const std::string& owner) const;
  // The real number of an attribute when it lies from -largest to largest (a double's or a
  // float's range); a number beyond it, however written, ends the program the same way.
  double realNumber(const TXMLNode& element, const std::string& attribute, double largest,
                    const std::string& owner) const;

  std::string levelFile_;                  // the level file being loaded, for messages
  std::vector<std::string> includeChain_;  // the files being read, the level file first
  int includeCount_ = 0;
  long long levelEnemies_ = 0;             // enemies the waves read so far send
  // The depth-sorted drawables of the last draw, kept to reuse their storage.
  std::vector<std::shared_ptr<TTileMapDrawObject>> drawables_;
  TGroundLayer groundLayer_;
  TScaledGround scaledGround_;
};

template <class Fn>
void TTileMap::forEachVisibleTile(Fn fn) const {
  const double ox = offset_x, oy = offset_y;
  int dStart = 0, dEnd = 0;
  visibleDiagonals(offset_y, dStart, dEnd);
  for (int d = dStart; d < dEnd; ++d) {
    int rMin = 0, rMax = 0;
    visibleColumns(d, offset_x, rMin, rMax);
    for (int r = rMin; r <= rMax; ++r) {
      const int l = d - r;
      if (l < 0 || l >= LSIZE || r >= RSIZE) continue;
      fn(l, r, platform::ToInt(((r - l - 1) * 64 + 800) * 0.5 + ox),
         platform::ToInt(((l + r - 1) * 32 + 600) * 0.5 + oy));
    }
  }
}

}  // namespace velmora
