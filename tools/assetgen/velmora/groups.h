// The groups of velmora's runtime files. Each group lives in a source file of its own and writes
// its files through Output; main.cpp calls every group once. A new group adds its file, one
// declaration here, one call in main.cpp and one velmora_outputs() line in CMakeLists.txt.
#pragma once
#include <string>
#include <vector>

#include "assetgen.h"

namespace velgen {

// Where the sources are and where the game's files go.
struct Output {
  std::string dataDir;  // velmora/data
  std::string runDir;   // the game's run folder

  std::string source(const std::string& name) const { return dataDir + "/" + name; }
  // Writes a picture at a path relative to the run folder, e.g. "res/logo.png".
  void picture(const std::string& file, const assetgen::Bitmap& bitmap) const;
  // Copies a source file written by hand to a path relative to the run folder.
  void copy(const std::string& sourceName, const std::string& file) const;
};

// data_files.cpp: settings and level list, copied as written.
void WriteDataFiles(const Output& out);
// menu_pictures.cpp: logo, vmlogo, levelbutton, leaveButton.
void DrawMenuPictures(const Output& out);
// carrier_chameleon_blackhole_pictures.cpp: fighter, fighterlaser, chameleonlaser, tower8Bottom,
// tower8Top, tower10a, tower10b, tower10c.
void DrawCarrierChameleonBlackHolePictures(const Output& out);
// world_pictures.cpp: the seven tiles, the explosion particle and the two gradients.
void DrawWorldPictures(const Output& out);
// enemy_pictures.cpp: one picture per enemy kind, drawn in white and greys.
void DrawEnemyPictures(const Output& out);
// level_files.cpp: the five levels, their map pictures and the shared enemy kinds, each level
// checked against the rules of level_rules.h.
void WriteLevels(const Output& out);
// The enemy pictures' paths relative to the run folder, e.g. "res/enemy_grub.png".
std::vector<std::string> EnemyPictureFiles();
// tower_pictures.cpp: the projectile and beam towers, their shots and beam strips.
void DrawTowerPictures(const Output& out);
// hud_pictures.cpp: the game screen's bar, next-wave plate, eleven build buttons and the two
// continue plates.
void DrawHudPictures(const Output& out);

}  // namespace velgen
