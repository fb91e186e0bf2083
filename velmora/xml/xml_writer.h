// Writer of the game's XML dialect: one tag per line, indented by tabs, attributes in name order,
// every line ended by CR LF. Names and values are written as they are.
#pragma once
#include <string>

#include "platform/stream.h"
#include "xml/xml_node.h"

namespace velmora {

class TXMLWriter {
 public:
  // Writes node and everything below it, indented by depth tabs; a document node (empty name)
  // writes its children at depth 0. A null child is skipped. Leaves the stream open.
  static void WriteXML(const TXMLNode& node, platform::Stream& stream, int depth);
  // The bytes WriteXML would write, for trees small enough to hold in memory.
  static std::string XMLText(const TXMLNode& node, int depth);
};

}  // namespace velmora
