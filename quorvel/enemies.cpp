// Enemies and blood. Enemies accelerate in the direction they face, fall, collide with solid
// cells and obey the command fields; only the right edge of the world is an exit.
#include "enemies.h"

#include <cmath>

#include "level_loading.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/timing.h"

namespace quorvel {

using platform::ToInt;

namespace {

// Negative is upward, since gravity adds to ys each frame: at 0.5 per frame a jump's speed climbs
// from -7.5 back to 0 in 15 frames.
constexpr float kJumpSpeed = -7.5f;
constexpr float kWalkAccel = 0.5f;
// Top walking speed: from rest xs grows by 0.5 per standing frame and stops at exactly 3.5 after 7
// frames, because the cap is tested before each step.
constexpr float kWalkSpeed = 3.5f;
// While airborne, xs moves 0.025 per frame toward 0.
constexpr float kAirDrag = 0.025f;
constexpr float kGravity = 0.5f;

// Applies one command field's code: r 0 faces left, r 1 faces right, and a jump sets ys to
// kJumpSpeed. Any other code leaves the enemy as it is.
void Obey(Gegner& g, uint8_t kommando) {
  switch (kommando) {
    case kTurnLeft: g.r = 0; break;
    case kTurnRight: g.r = 1; break;
    case kJump: g.ys = kJumpSpeed; break;
    case kJumpOrTurnLeft:
      // Rolls 61..100 jump and 1..60 turn, so 40 of the 100 values jump.
      if (platform::Rand(1, 100) > 60) {
        g.ys = kJumpSpeed;
      } else {
        g.r = 0;
      }
      break;
    case kJumpOrTurnRight:
      if (platform::Rand(1, 100) > 60) {
        g.ys = kJumpSpeed;
      } else {
        g.r = 1;
      }
      break;
    case kTurnEitherWay:
      // Rolls 51..100 face left and 1..50 face right.
      if (platform::Rand(1, 100) > 50) {
        g.r = 0;
      } else {
        g.r = 1;
      }
      break;
    default: break;
  }
}

// The cell column or row of a world coordinate; far-away values are clamped, since only cells
// near the grid can be solid.
int64_t CellOf(float v) {
  // Uses floor, not truncation: x = -1 gives column -1, not 0. NaN fails `c > -1e9` and lands on
  // the clamped low value, which Solid rejects.
  const double c = std::floor(double(v) / 32.0);
  if (!(c > -1e9)) return -1000000000;
  if (c > 1e9) return 1000000000;
  return int64_t(c);
}

bool Solid(int64_t ix, int64_t iy) {
  // Both bounds are inclusive because MapWidth and MapHeight are the highest indices. Outside the
  // grid is air, and only cell value 1 blocks; values 2 and 3 do not.
  return ix >= 0 && ix <= Game.MapWidth && iy >= 0 && iy <= Game.MapHeight &&
         Game.Map(int(ix), int(iy)) == 1;
}

// True when the probe rectangle touches the solid cell at (px, py); sizes pass as 16 bits.
bool Touches(float x, float y, float w, float h, int32_t px, int32_t py) {
  const int32_t hit =
      RectsOverlap(ToInt(x), ToInt(y), uint16_t(ToInt(w)), uint16_t(ToInt(h)), px, py, 32, 32);
  return hit != 0;
}

// Feet, right side, left side and head, in this order; each correction sets the speed to the
// distance to the cell's facing edge, so that the move ends flush with it.
void Collide(Gegner& g) {
  // Scans the 4 x 4 cells around the top-left corner's cell. Columns cx-1..cx+2 and rows
  // cy-1..cy+2 cover the 32 x 48 body plus one frame's move in any direction.
  const int64_t cx = CellOf(g.x), cy = CellOf(g.y);
  for (int64_t ix = cx - 1; ix <= cx + 2; ++ix) {
    for (int64_t iy = cy - 1; iy <= cy + 2; ++iy) {
      if (!Solid(ix, iy)) continue;
      const int32_t px = int32_t(ix * 32), py = int32_t(iy * 32);
      // Landing: with feet at y+48 = 148, ys = 5 and a cell top at 150, ys becomes 2. When the
      // feet are flush (148 = 148), the probe still touches, so ys becomes 0, which is how an
      // enemy comes to stand.
      if (Touches(g.x + 1, g.y + 48, 30, g.ys, px, py) && g.ys > 0) g.ys = float(py) - (g.y + 48);
      if (Touches(g.x + 32, g.y + 1, g.xs, 46, px, py) && g.xs > 0) g.xs = float(px) - (g.x + 32);
      // fabs turns a leftward speed into a positive width, so the probe reaches left of the body
      // by the distance of the move.
      if (Touches(g.x - std::fabs(g.xs), g.y + 1, std::fabs(g.xs), 46, px, py) && g.xs < 0) {
        g.xs = float(px + 32) - g.x;
      }
      if (Touches(g.x + 1, g.y - std::fabs(g.ys), 30, std::fabs(g.ys), px, py) && g.ys < 0) {
        g.ys = float(py + 32) - g.y;
      }
    }
  }
}

}  // namespace

std::shared_ptr<Gegner> Gegner::Create(float x, float y, uint8_t Typ) {
  auto g = std::make_shared<Gegner>();
  g->x = x;
  g->y = y;
  g->Typ = Typ;
  g->r = 1;
  // Life grows with the level: Typ 0 gives 2, Typ 1 about 3.1, Typ 2 about 5.4.
  g->LP = float(1.0 + std::pow(double(2.1f), double(Typ)));
  return g;
}

void Gegner::Update() {
  const int32_t now = platform::MilliSecs();
  // Commands are obeyed only while standing. lastKF stops the field stood in from firing every
  // frame, and reaching a different field re-arms it.
  if (ys == 0) {
    for (const auto& k : Game.Kommandofeldlist) {
      if (RectsOverlap(ToInt(x), ToInt(y), 32, 48, k->x, k->y, uint16_t(k->w), uint16_t(k->h)) &&
          k != lastKF) {
        lastKF = k;
        Obey(*this, k->Kommando);
      }
    }
    if (bt < now) {
      b = uint8_t(b + 1);
      bt = now + 75;
      // Walking frames run 1..6 once, then loop 3, 4, 5, 6, one step every 75 ms.
      if (b == 7) b = 3;
    }
  } else {
    b = 0;
  }

  if (r == 0 && ys == 0 && xs > -kWalkSpeed) xs -= kWalkAccel;
  if (r == 1 && ys == 0 && xs < kWalkSpeed) xs += kWalkAccel;
  if (ys != 0 && xs < 0) xs += kAirDrag;
  if (ys != 0 && xs > 0) xs -= kAirDrag;

  // Gravity is added before Collide, so the feet probe checks the fall about to happen.
  ys += kGravity;
  Collide(*this);
  x += xs;
  y += ys;

  if (LP < 1) {
    const int n = platform::Rand(15, 30);
    // Rand(15, 30) minus one spills 14..29 particles. The reward is Typ*5+10, e.g. 25 for Typ 3.
    SpillBlood(x + 16, y + 24, n - 1);
    AddMoney(int32_t(Typ) * 5 + 10);
    link.Remove();
  }
  // Exits once the left edge passes the world's right end: with MapWidth 39, when x exceeds 1280.
  // LAbEffekt 255 starts the lives flash that the bar fades by 5 per frame.
  if (x > (int32_t(Game.MapWidth) + 1) * 32) {
    Game.Leben -= 1;
    Game.LAbEffekt = 255;
    link.Remove();
  }
}

void Gegner::Draw() {
  // Off-screen enemies skip drawing only; their Update still runs.
  if (!NearScreen(x, y)) return;
  SetLevelTint(Typ);
  platform::DrawImage(r == 0 ? Game.Quorvel : Game.QuorvelR, x - Game.ScrollX, y - Game.ScrollY, b);
}

std::shared_ptr<Blut> Blut::Create(float x, float y) {
  auto p = std::make_shared<Blut>();
  p->x = x;
  p->y = y;
  p->xs = float(platform::Rand(-2, 2));
  p->ys = float(platform::Rand(-2, 0));
  p->rc = uint8_t(platform::Rand(128, 200));
  p->scale = uint8_t(platform::Rand(1, 4));
  p->Rotation = platform::Rand(0, 360);
  return p;
}

void Blut::Update_Draw() {
  ys += 0.5f;
  x += xs;
  y += ys;
  Rotation += platform::Rand(1, 3);
  if (NearScreen(x, y)) {
    platform::SetColor(rc, 0, 0);
    platform::SetRotation(Rotation);
    platform::DrawRect(x - Game.ScrollX, y - Game.ScrollY, scale, scale);
    platform::SetRotation(0);
  }
  // Tests the position one step ahead. Leaving the world or entering a solid cell removes the
  // particle.
  const float px = x + xs, py = y + ys;
  if (px <= 0 || px >= int32_t(Game.MapWidth) * 32 || py <= 0 ||
      py >= int32_t(Game.MapHeight) * 32) {
    link.Remove();
  } else if (Game.Map(int(std::floor(px / 32)), int(std::floor(py / 32))) == 1) {
    link.Remove();
  }
}

void SetLevelTint(double level) {
  if (level <= 50) {
    // Examples: level 2 gives (51, 204, 0) and level 4 gives (102, 153, 0).
    platform::SetColor(ToInt(level * 25.5), ToInt(255 - level * 25.5), 0);
  } else {
    platform::SetColor(255, 0, 0);
  }
}

void AddGegner(const std::shared_ptr<Gegner>& g) { g->link = Game.Gegnerlist.AddLast(g); }

void SpillBlood(float x, float y, int count) {
  // Only the value 1 turns blood on.
  if (Game.BloodOn != 1) return;
  for (int i = 0; i < count; ++i) {
    auto p = Blut::Create(x, y);
    p->link = Game.BlutList.AddLast(p);
  }
}

void UpdateGegner() {
  for (const auto& g : Game.Gegnerlist) g->Update();
}

void DrawGegner() {
  for (const auto& g : Game.Gegnerlist) g->Draw();
}

void Blood() {
  for (const auto& p : Game.BlutList) p->Update_Draw();
}

}  // namespace quorvel
