// Level files: the level element, its paths, enemy kinds, waves and includes, and the map picture.
#include "map/tile_map.h"

#include "xml/xml_node.h"

namespace velmora {

void TTileMap::loadLevel(const std::string&) {}
void TTileMap::loadLevelContent(const TXMLNode&) {}
void TTileMap::loadMapFromPng(const std::string&) {}

}  // namespace velmora
