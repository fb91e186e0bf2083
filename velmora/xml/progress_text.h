// The progress file's text: the scores read from it, the text the game writes for scores, and
// why a file is not one the game wrote itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/stream.h"
#include "xml/progress.h"

namespace velmora {

using ScoreMap = platform::OrderedMap<std::shared_ptr<TLevelScore>>;

struct ReadScore {
  std::string id;
  int score = 0;
  std::string playername;
};

// What a progress file holds: the scores that count, in file order, and why the file does not
// read as one document of progress (empty when it does).
struct ProgressContent {
  std::vector<ReadScore> scores;
  std::string damage;
};

// Reads the stream to its end, however deep its elements nest, and leaves it open.
ProgressContent readProgress(platform::Stream& stream);

// The bytes the game writes for the scores: one levelscore per level in key order.
std::string progressText(const ScoreMap& scores);

// Why the file, whose whole bytes are given and whose stream stands at its start, is not the one
// the game would have written for the scores read from it; empty when it is, byte for byte.
std::string damageOf(platform::Stream& stream, const std::string& bytes);

}  // namespace velmora
