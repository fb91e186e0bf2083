// The XML reader: a small state machine over each line; what it makes of odd input is kept as is.
#include "xml/xml_reader.h"

namespace velmora {

namespace {

enum class Mode { Text, TagOpen, StartTag };

bool endsName(char c) { return c == ' ' || c == '/' || c == '>' || c == '='; }

}  // namespace

void TXMLReader::ignoreSpaces(const std::string& line, size_t& p) {
  while (p < line.size() && line[p] == ' ') ++p;
}

std::string TXMLReader::readName(const std::string& line, size_t& p) {
  if (p < line.size() && line[p] == ' ') return "";
  const size_t begin = p;
  while (p < line.size() && !endsName(line[p])) ++p;
  return line.substr(begin < line.size() ? begin : line.size(), p - begin);
}

std::string TXMLReader::readValue(const std::string& line, size_t& p) {
  // Skip to the opening quote: whatever stands between "=" and it is dropped.
  do {
    ++p;
  } while (p < line.size() && line[p] != '"');
  if (p >= line.size()) {
    p = line.size();
    return "";
  }
  ++p;
  const size_t begin = p;
  while (p < line.size() && line[p] != '"') ++p;
  return line.substr(begin, p - begin);
}

std::shared_ptr<TXMLNode> TXMLReader::ReadXML(platform::Stream& stream) {
  // Owns both the open element and its document (the root owns the tree: nodes only hold their
  // parent weakly), so its parents stay reachable.
  const auto held = std::make_shared<TXMLDocument>(Read(stream));
  return std::shared_ptr<TXMLNode>(held, held->open.get());
}

std::shared_ptr<TXMLNode> TXMLReader::ReadXMLDocument(platform::Stream& stream) {
  return Read(stream).root;
}

TXMLDocument TXMLReader::Read(platform::Stream& stream) {
  const auto document = std::make_shared<TXMLNode>();
  std::shared_ptr<TXMLNode> current = document;
  Mode mode = Mode::Text;
  bool strayEndTag = false;

  while (!stream.Eof()) {
    const std::string line = stream.ReadLine();
    size_t p = 0;
    while (p < line.size()) {
      const char c = line[p];
      switch (mode) {
        case Mode::Text:
          if (c == '<') mode = Mode::TagOpen;
          ++p;
          break;

        case Mode::TagOpen:
          if (c == '/') {
            // An end tag or the end of a self-closing tag: the name in an end tag is never
            // compared, "/" closes whatever is open. A ">" missing from this line ends the tag at
            // the line's end, so a broken file cannot swallow the rest of the document.
            while (p < line.size() && line[p] != '>') ++p;
            // More end tags than start tags: the document stays current.
            if (auto up = current->parent.lock()) {
              current = std::move(up);
            } else {
              strayEndTag = true;
            }
            mode = Mode::Text;
            ++p;
          } else if (c == ' ') {
            ++p;
          } else {
            auto element = std::make_shared<TXMLNode>();
            element->parent = current;
            current->children.AddLast(element);
            current = std::move(element);
            current->name = readName(line, p);
            mode = Mode::StartTag;
          }
          break;

        case Mode::StartTag:
          ignoreSpaces(line, p);
          if (p >= line.size()) break;  // the start tag goes on in the next line
          if (line[p] == '/') {
            mode = Mode::TagOpen;  // handled as the "/" of an end tag: closes this element
          } else if (line[p] == '>') {
            mode = Mode::Text;
            ++p;
          } else {
            const std::string attribute = readName(line, p);
            if (p < line.size() && line[p] == '=') current->setValue(attribute, readValue(line, p));
            // The character after a name without "=" is skipped, even a ">" or "/".
            ++p;
          }
          break;
      }
    }
  }
  return {document, current, mode == Mode::StartTag ? current : nullptr, strayEndTag};
}

}  // namespace velmora
