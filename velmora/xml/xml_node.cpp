// Attribute access of an XML node, and a destructor that frees deep trees without recursion.
#include "xml/xml_node.h"

#include <vector>

namespace velmora {

TXMLNode::~TXMLNode() {
  std::vector<std::shared_ptr<TXMLNode>> pending;
  for (const auto& child : children) pending.push_back(child);
  children.Clear();
  while (!pending.empty()) {
    std::shared_ptr<TXMLNode> node = std::move(pending.back());
    pending.pop_back();
    // A subtree someone else still holds stays whole.
    if (node.use_count() != 1) continue;
    for (const auto& child : node->children) pending.push_back(child);
    node->children.Clear();
  }
}

std::string TXMLNode::getValue(const std::string& attribute) const {
  return values.ValueForKey(attribute);
}

void TXMLNode::setValue(const std::string& attribute, const std::string& value) {
  values.Insert(attribute, value);
}

}  // namespace velmora
