// Reader of the game's small XML dialect: elements and double-quoted attributes, read line by
// line; text between tags is ignored. It accepts any input without complaint and never hangs:
// what it makes of input outside the dialect is fixed by the rules in xml_reader.cpp.
#pragma once
#include <memory>
#include <string>

#include "platform/stream.h"
#include "xml/xml_node.h"

namespace velmora {

// A whole read: the document node, and whether the file closed as one document.
struct TXMLDocument {
  std::shared_ptr<TXMLNode> root;     // the document node, whatever was left open
  std::shared_ptr<TXMLNode> open;     // the element still open at the end; root when none is
  std::shared_ptr<TXMLNode> cutOff;   // the element whose start tag the file ends in, if any
  bool strayEndTag = false;           // an end tag came when no element was open

  // Every element closed, and no end tag beyond them: the nesting is as written. A file that
  // fails this has lost its shape somewhere, and an element may sit inside the wrong parent.
  bool closesAsOne() const { return open == root && !strayEndTag; }
};

class TXMLReader {
 public:
  // Reads to the end of the stream (leaving it open) and returns the element still open there:
  // for a well-formed document a new document node whose children are the top-level elements.
  // The element returned keeps its whole document alive, so its parents stay reachable.
  static std::shared_ptr<TXMLNode> ReadXML(platform::Stream& stream);
  // The same read, returning the document node whatever was left open: the file's first
  // element is its first child, also when the file was cut off before its last end tag. An
  // empty file gives a document node without children.
  static std::shared_ptr<TXMLNode> ReadXMLDocument(platform::Stream& stream);
  // The same read, also telling whether the file closed as one document.
  static TXMLDocument Read(platform::Stream& stream);

  // Helpers of ReadXML; each moves the position forward.
  static void ignoreSpaces(const std::string& line, size_t& p);
  static std::string readName(const std::string& line, size_t& p);
  static std::string readValue(const std::string& line, size_t& p);
};

}  // namespace velmora
