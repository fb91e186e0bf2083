// The main body of velmora.
#include "framework/run_game.h"

#include <memory>

#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "screens/view_intro.h"
#include "xml/level_list.h"
#include "xml/progress.h"

namespace velmora {

int RunGame() {
  // The type-level globals, each started once and in this order.
  TProgramSettings::startview = std::make_shared<ViewIntro>();
  // (here: the enemy, tower, area effect and wave lists, the enemy kinds and the path list)
  TLevelEntry::list.Clear();
  // (here: the tower kind table)
  TLevelScore::levelscores.Clear();
  // (here: the particle pool, the emitter list and the shot list)

  {
    TProgramManager manager;
    manager.Main();
  }
  // The screens and their pictures go while the platform is still up.
  TProgramSettings::startview.reset();
  TLevelEntry::list.Clear();
  TLevelScore::levelscores.Clear();
  return 0;
}

}  // namespace velmora
