// Saved progress: the score of the last win per level, with the player's name, kept in memory
// in TLevelScore::levelscores and in the file save/progress.xml. A level counts as won when it
// has an entry; later levels unlock by it.
#pragma once
#include <memory>
#include <string>

#include "platform/containers.h"

namespace velmora {

class TLevelScore {
 public:
  std::string id;
  int score = 0;
  std::string playername;

  static platform::OrderedMap<std::shared_ptr<TLevelScore>> levelscores;  // by level id

  // Stores a score under id, replacing that level's earlier one whatever its points.
  static std::shared_ptr<TLevelScore> Create(const std::string& id, int score,
                                             const std::string& playername);
  // The score stored under id, or none.
  static std::shared_ptr<TLevelScore> get(const std::string& id);
};

class TProgressManager {
 public:
  TProgressManager() = delete;

  static std::string progressfile;  // "save/progress.xml"

  // Merges the file's scores into the map (entries of other levels stay). A missing file is
  // normal and changes nothing; so does one that holds no element or cannot be read. From a
  // damaged file (below) every entry found counts, wherever the broken nesting put it and however
  // deep, except one cut off in its tag; a score beyond an int reads as the nearest int.
  static void Load();
  // Rewrites the file from the map without ever losing it: the new content goes to a temporary
  // file beside it, which is closed and checked; then a damaged old file is copied aside; only
  // then is the new file renamed over the old. A missing folder is made. A damaged file is one
  // the game would not have written itself, byte for byte, for the scores read from it (its
  // elements do not close as one document, it holds no progress element or more than one top
  // element, a score beyond an int, or any other byte than the game writes); it is kept as
  // progress.xml.damaged (the first free one of .damaged, .damaged2, ..., or one that holds the
  // same bytes already), with a line on standard error saying why. A file there that cannot be
  // read is never replaced: the save fails. On any failure the old file stays as it was at its
  // name, nothing is kept aside, the scores stay in memory, a line on standard error names the
  // file and the reason, and false is returned; the game goes on either way.
  static bool save();
};

}  // namespace velmora
