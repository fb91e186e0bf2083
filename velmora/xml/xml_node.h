// One element of an XML tree, or the document node (empty name) at its top.
#pragma once
#include <memory>
#include <string>

#include "platform/containers.h"

namespace velmora {

class TXMLNode {
 public:
  std::string name;
  // The enclosing element; empty for the document node and for trees built in code.
  std::weak_ptr<TXMLNode> parent;
  // The attributes, one value per name, names in ascending order.
  platform::OrderedMap<std::string> values;
  // The child elements in document order.
  platform::ObjectList<TXMLNode> children;

  TXMLNode() = default;
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;
  // Takes deep trees apart without recursion: a hostile file may nest thousands of elements.
  ~TXMLNode();

  // The attribute's value, or "" when there is none.
  std::string getValue(const std::string& attribute) const;
  void setValue(const std::string& attribute, const std::string& value);
};

}  // namespace velmora
