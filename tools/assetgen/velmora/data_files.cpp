// Data files written by hand in velmora/data, copied into the run folder as they stand.
#include "groups.h"

namespace velgen {

void WriteDataFiles(const Output& out) {
  out.copy("settings.ini", "res/settings.ini");
  out.copy("levelreihenfolge.xml", "res/levelreihenfolge.xml");
}

}  // namespace velgen
