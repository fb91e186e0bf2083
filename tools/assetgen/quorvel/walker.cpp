// Walk: the level installed as quorvel's, one enemy updated by the game each frame.
#include "walker.h"

#include <memory>
#include <vector>

#include "enemies.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/random.h"

namespace quorvel_assets {

namespace {

using quorvel::Game;

// The game's level state as loading the written level files gives it; the fields in their order.
std::vector<std::shared_ptr<quorvel::KIKommandoFeld>> InstallLevel(const Level& level) {
  quorvel::ResetGlobals();
  Game.MapWidth = uint16_t(level.columns - 1);
  Game.MapHeight = uint16_t(level.rows - 1);
  Game.Map = quorvel::CellGrid(level.columns, level.rows);
  for (int row = 0; row < level.rows; ++row)
    for (int column = 0; column < level.columns; ++column)
      Game.Map(column, row) = uint8_t(level.at(column, row));
  std::vector<std::shared_ptr<quorvel::KIKommandoFeld>> fields;
  for (const CommandField& f : level.fields) {
    fields.push_back(quorvel::KIKommandoFeld::Create(uint16_t(f.left), uint16_t(f.top), uint16_t(f.width),
                                                     uint16_t(f.height), uint8_t(f.command)));
    Game.Kommandofeldlist.AddLast(fields.back());
  }
  return fields;
}

}  // namespace

WalkResult Walk(const Level& level, int seed, int maxFrames,
                const std::function<void(const Walker&)>& visit, const Walker& start) {
  const std::vector<std::shared_ptr<quorvel::KIKommandoFeld>> fields = InstallLevel(level);
  platform::SeedRnd(seed);
  const std::shared_ptr<quorvel::Gegner> g = quorvel::Gegner::Create(start.x, start.y, 0);
  g->xs = start.xs;
  g->ys = start.ys;
  g->r = start.r;
  if (start.lastField >= 0) g->lastKF = fields[size_t(start.lastField)];
  quorvel::AddGegner(g);

  Walker w;
  for (int frame = 1; frame <= maxFrames; ++frame) {
    g->Update();
    w.x = g->x;
    w.y = g->y;
    w.xs = g->xs;
    w.ys = g->ys;
    w.r = g->r;
    w.lastField = -1;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i] == g->lastKF) w.lastField = int(i);
    if (visit) visit(w);
    // The game lets an enemy go only by the right edge.
    if (!g->link.Linked()) return {WalkEnd::OffRight, frame};
    // Off the left or below the grid nothing solid is ever met again: the walker is lost.
    if (w.x + 32 < 0) return {WalkEnd::OffLeft, frame};
    if (w.y > float(level.rows * 32)) return {WalkEnd::OffBottom, frame};
  }
  return {WalkEnd::TimedOut, maxFrames};
}

}  // namespace quorvel_assets
