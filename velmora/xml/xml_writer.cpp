// The XML writer: a node and its children, tab-indented, CR LF after every line.
#include "xml/xml_writer.h"

#include <string>

namespace velmora {

void TXMLWriter::WriteXML(const TXMLNode& node, platform::Stream& stream, int depth) {
  if (node.name.empty()) {
    for (const auto& child : node.children) WriteXML(*child, stream, 0);
    return;
  }
  const std::string indent(depth > 0 ? static_cast<size_t>(depth) : 0, '\t');
  std::string tag = indent + "<" + node.name;
  for (const auto& [attribute, value] : node.values) tag += " " + attribute + "=\"" + value + "\"";
  if (node.children.IsEmpty()) {
    stream.WriteLine(tag + "/>");
    return;
  }
  stream.WriteLine(tag + ">");
  for (const auto& child : node.children) WriteXML(*child, stream, depth + 1);
  stream.WriteLine(indent + "</" + node.name + ">");
}

}  // namespace velmora
