// The level list res/levelreihenfolge.xml: the levels in the order the level selection shows
// them, each with its caption, its level file and the level that must be won first.
#pragma once
#include <memory>
#include <string>

#include "platform/containers.h"

namespace velmora {

inline constexpr const char* LEVELLIST_FILE = "res/levelreihenfolge.xml";

class TLevelEntry {
 public:
  std::string id;    // key of the level's saved score; what other entries name as `pre`
  std::string name;  // caption of the level's button
  std::string file;  // the level file, relative to the game's folder
  std::string pre;   // id of the level to win first; empty: always open
  // False when the entry names no level file, or one outside the game's folder: the level
  // selection shows it locked.
  bool playable = true;

  static platform::ObjectList<TLevelEntry> list;  // in file order

  // Refills `list` from the level list. A missing or unreadable list, one without any element,
  // one whose elements do not close as one document, or one that names no level ends the
  // program with one line naming the list. An entry without a file, or whose file is not a
  // relative path inside the game's folder, stays on the list unplayable, with one line on
  // standard error naming the list and the entry; every other level still plays.
  static void Init();
  static std::shared_ptr<TLevelEntry> Create(const std::string& id, const std::string& name,
                                             const std::string& file, const std::string& pre);
};

}  // namespace velmora
