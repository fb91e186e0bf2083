// voltline_datagen DATA_DIR OUT_DIR FONT_FILE
// Writes voltline's kind tables, levels and font from the readable sources in DATA_DIR into
// the game folder OUT_DIR.
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "data_sources.h"
#include "kind_tables.h"
#include "level_source.h"
#include "source_text.h"

namespace {

void Generate(const std::string& data, const std::string& out, const std::string& font) {
  using namespace voltgen;
  // Everything is read and checked before the first file is written: a refused source leaves
  // the game folder as it was.
  const DataSources sources = ReadDataSources(data);
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes
  files.emplace_back(out + "/data/tiles.txt", TilesFile(sources.tiles));
  for (const UnitKind& u : sources.units) files.emplace_back(out + "/data/" + u.name + ".txt", UnitFile(u));
  for (const TowerKind& t : sources.towers)
    files.emplace_back(out + "/data/" + t.name + ".txt", TowerFile(t));
  for (size_t i = 0; i < sources.levels.size(); ++i) {
    const std::string folder = out + "/level/" + kLevelNames[i];
    files.emplace_back(folder + "/map", MapFile(sources.levels[i]));
    files.emplace_back(folder + "/waves.txt", WavesFile(sources.levels[i]));
  }
  files.emplace_back(out + "/font/STENCIL.TTF", assetgen::ReadFile(font));
  files.emplace_back(out + "/font/LICENSE-DejaVu.txt",
                     assetgen::ReadFile(data + "/font/LICENSE-DejaVu.txt"));

  for (const auto& [path, bytes] : files) assetgen::WriteFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: voltline_datagen DATA_DIR OUT_DIR FONT_FILE");
  try {
    Generate(argv[1], argv[2], argv[3]);
  } catch (const voltgen::SourceError& e) {
    voltgen::ExitRefusing(e);
  }
  return 0;
}
