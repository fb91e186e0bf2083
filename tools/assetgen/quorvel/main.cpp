// quorvel_assetgen DATA_DIR OUT_DIR FONT_FILE
// Writes every runtime file of quorvel into OUT_DIR: the settings file, the font, the walker
// and turret pictures, and the levels compiled from their text form in DATA_DIR.
#include <string>

#include "assetgen.h"
#include "config_file.h"
#include "enemy_sprites.h"
#include "level_files.h"
#include "level_rules.h"
#include "turret_sprites.h"

namespace {

void CompileLevel(const std::string& source, const std::string& outBase) {
  quorvel_assets::Level level;
  std::string error;
  if (!quorvel_assets::ParseLevel(assetgen::ReadFile(source), level, error)) assetgen::FailFile(source, error);
  const auto broken = quorvel_assets::BrokenLevelRules(level);
  if (!broken.empty()) assetgen::FailFile(source, broken.front());
  // The game matches the cell colours exactly: plain RGB, one pixel per cell.
  assetgen::WritePng(outBase + ".png", quorvel_assets::CellImage(level), false);
  assetgen::WriteFile(outBase + ".Map", quorvel_assets::MapFileBytes(level));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: quorvel_assetgen DATA_DIR OUT_DIR FONT_FILE");
  const std::string data = argv[1];
  const std::string out = argv[2];
  const std::string font = argv[3];

  // Shipped settings: 800 x 600 in a window, blood on.
  assetgen::WriteFile(out + "/Config.cfg", quorvel_assets::ConfigFileBytes(800, 600, 0, 1));
  assetgen::CopyFile(font, out + "/Fonts/Alexis 3D.ttf");
  assetgen::CopyFile(data + "/fonts/LICENSE-DejaVu.txt", out + "/Fonts/LICENSE-DejaVu.txt");

  assetgen::WritePng(out + "/gfx/Gegner.png", quorvel_assets::EnemySheet(quorvel_assets::Facing::Left));
  assetgen::WritePng(out + "/gfx/GegnerR.png", quorvel_assets::EnemySheet(quorvel_assets::Facing::Right));
  for (int kind = 1; kind <= quorvel_assets::kTurretKinds; ++kind)
    assetgen::WritePng(out + "/gfx/Tower/Geschuetz" + std::to_string(kind) + ".png",
                       quorvel_assets::TurretPicture(kind));

  for (const char* name : {"Level1", "Level2"})
    CompileLevel(data + "/" + name + ".txt", out + "/Maps/Level/" + name);
  return 0;
}
