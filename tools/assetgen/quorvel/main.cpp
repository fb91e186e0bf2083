// quorvel_assetgen DATA_DIR OUT_DIR FONT_FILE
// Writes every runtime file of quorvel into OUT_DIR: settings, font, pictures and levels.
#include <string>

#include "assetgen.h"
#include "config_file.h"

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: quorvel_assetgen DATA_DIR OUT_DIR FONT_FILE");
  const std::string data = argv[1];
  const std::string out = argv[2];
  const std::string font = argv[3];

  assetgen::WriteFile(out + "/Config.cfg", quorvel_assets::ConfigFileBytes(800, 600, 0, 1));
  assetgen::CopyFile(font, out + "/Fonts/Alexis 3D.ttf");
  assetgen::CopyFile(data + "/fonts/LICENSE-DejaVu.txt", out + "/Fonts/LICENSE-DejaVu.txt");
  return 0;
}
