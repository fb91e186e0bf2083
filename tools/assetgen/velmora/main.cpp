// velmora_assetgen DATA_DIR RUN_DIR FONT_FILE
// Writes every runtime file of velmora into RUN_DIR from the readable sources in DATA_DIR,
// lettering the pictures with FONT_FILE.
#include "assetgen.h"
#include "groups.h"
#include "paint.h"

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: velmora_assetgen DATA_DIR RUN_DIR FONT_FILE");
  const velgen::Output out{argv[1], argv[2]};
  const assetgen::Lettering lettering(argv[3]);

  velgen::WriteDataFiles(out);
  velgen::DrawMenuPictures(out);
  velgen::DrawCarrierChameleonBlackHolePictures(out);
  velgen::DrawWorldPictures(out);
  velgen::DrawEnemyPictures(out);
  velgen::WriteLevels(out);
  velgen::DrawTowerPictures(out);
  velgen::DrawHudPictures(out);
  return 0;
}
