// The levels' sources and the rules a level must keep before the generator ships it.
// A level is an XML file written by hand (paths, kinds by include, waves) naming its map, and the
// map is a text grid turned into the picture the game reads. The game itself checks only what
// would break it; the generator also refuses what would make a level unplayable or silently
// different from what its author wrote (a typo in an element or attribute name, a path that
// does not start on a way, a route that mazing cannot lengthen).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"

namespace velgen {

// A map as text, one row (tile row l) per line, one character per column r:
//   '#' way   '+' maze field   'o' build slot   '.' ground
struct MapGrid {
  std::vector<std::string> rows;
  int height() const { return static_cast<int>(rows.size()); }
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  char at(int l, int r) const { return rows[static_cast<size_t>(l)][static_cast<size_t>(r)]; }
};

// The exact map colour of a grid character (0xAARRGGBB).
uint32_t MapColour(char tile);
// Reads map text; "" on success, else what is wrong. Empty lines are ignored.
std::string ParseMapText(const std::string& text, MapGrid& grid);
// The map picture: one pixel per tile in its exact colour.
assetgen::Bitmap MapPicture(const MapGrid& grid);

// One element of a data file.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;
  bool has(const std::string& attribute) const;
  std::string get(const std::string& attribute) const;  // "" when missing
};
// A strict reader for our own data files: elements and double-quoted attributes only. It
// refuses what the game's reader would take differently from how it reads to a person
// (comments, declarations, tabs inside tags, unclosed or mismatched elements, text in tags).
// "" on success, else what is wrong and on which line.
std::string ParseXml(const std::string& text, std::vector<XmlElement>& top);

// The source file of a map picture a level names: "level/level1.png" -> "level/level1.txt".
std::string MapSourceOf(const std::string& picture);

// Where a level's files come from. Paths are the ones the game opens (relative to its run
// folder), which are also the sources' paths relative to the data folder.
struct LevelSources {
  std::function<bool(const std::string& path, std::string& text)> readFile;
  std::vector<std::string> pictures;  // every picture the generator writes
};

// "" when the level keeps every rule, else the first rule it breaks.
std::string CheckLevel(const std::string& levelPath, const LevelSources& sources);

}  // namespace velgen
