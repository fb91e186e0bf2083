// The five levels: each level file and the shared kinds are copied as written, each map text is
// turned into its picture, and a level that breaks a rule stops the generator.
#include <fstream>
#include <sstream>

#include "groups.h"
#include "level_rules.h"

namespace velgen {

namespace {

constexpr int LEVEL_COUNT = 5;  // the level list names level/level1.xml to level/level5.xml

bool ReadSource(const Output& out, const std::string& path, std::string& text) {
  std::ifstream in(out.source(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace

void WriteLevels(const Output& out) {
  LevelSources sources;
  sources.readFile = [&out](const std::string& path, std::string& text) {
    return ReadSource(out, path, text);
  };
  sources.pictures = EnemyPictureFiles();

  for (int n = 1; n <= LEVEL_COUNT; ++n) {
    const std::string level = "level/level" + std::to_string(n) + ".xml";
    const std::string problem = CheckLevel(level, sources);
    if (!problem.empty()) assetgen::Fail("level refused: " + problem);

    // The checks have read both files already; they cannot fail here.
    std::string text;
    std::vector<XmlElement> top;
    ReadSource(out, level, text);
    ParseXml(text, top);
    const std::string map = top[0].get("map");
    MapGrid grid;
    ReadSource(out, MapSourceOf(map), text);
    ParseMapText(text, grid);
    out.picture(map, MapPicture(grid));
    out.copy(level, level);
  }
  out.copy("level/kinds.xml", "level/kinds.xml");
}

}  // namespace velgen
