// The XML writer: a node and its children, tab-indented, CR LF after every line.
#include "xml/xml_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

namespace {

// One element or document node whose children are being written.
struct Open {
  const TXMLNode* node;
  int depth;  // indentation of the node's own tags
  platform::ObjectList<TXMLNode>::iterator next;
};

// Takes one line: its indentation and its text, without the line end.
using LineSink = std::function<void(const std::string& tabs, const std::string& text)>;

// Writes one line indented by depth tabs. The tabs are one string grown and shrunk from line to
// line (the depth moves by one at a time), so a very deep tree costs no new string per line.
void writeLine(const LineSink& sink, std::string& tabs, int depth, const std::string& text) {
  tabs.resize(depth > 0 ? static_cast<size_t>(depth) : 0, '\t');
  sink(tabs, text);
}

// An explicit stack instead of recursion: a tree nested a hundred thousand deep is written
// without running out of stack.
void writeTree(const TXMLNode& node, int depth, const LineSink& sink) {
  std::vector<Open> open;
  std::string tabs;
  const auto start = [&](const TXMLNode& n, int d) {
    if (n.name.empty()) {  // a document node: only its children, from depth 0
      open.push_back({&n, -1, n.children.begin()});
      return;
    }
    std::string tag = "<" + n.name;
    for (const auto& [attribute, value] : n.values) tag += " " + attribute + "=\"" + value + "\"";
    if (n.children.IsEmpty()) {
      writeLine(sink, tabs, d, tag + "/>");
      return;
    }
    writeLine(sink, tabs, d, tag + ">");
    open.push_back({&n, d, n.children.begin()});
  };

  start(node, depth);
  while (!open.empty()) {
    Open& top = open.back();
    while (top.next != top.node->children.end() && *top.next == nullptr) ++top.next;  // no element
    if (top.next == top.node->children.end()) {
      if (!top.node->name.empty()) writeLine(sink, tabs, top.depth, "</" + top.node->name + ">");
      open.pop_back();
      continue;
    }
    const TXMLNode& child = **top.next;
    ++top.next;
    start(child, top.node->name.empty() ? 0 : top.depth + 1);  // may move `top`
  }
}

}  // namespace

void TXMLWriter::WriteXML(const TXMLNode& node, platform::Stream& stream, int depth) {
  writeTree(node, depth, [&stream](const std::string& tabs, const std::string& text) {
    if (!tabs.empty()) stream.WriteString(tabs);
    stream.WriteLine(text);
  });
}

std::string TXMLWriter::XMLText(const TXMLNode& node, int depth) {
  std::string bytes;
  writeTree(node, depth, [&bytes](const std::string& tabs, const std::string& text) {
    bytes += tabs;
    bytes += text;
    bytes += "\r\n";
  });
  return bytes;
}

}  // namespace velmora
