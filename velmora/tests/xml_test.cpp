// The XML dialect: what the reader makes of its input (the dialect's edge cases and input
// outside it), the writer's exact bytes, round trips, and random input that must never hang or
// crash the reader.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "test_support.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace velmora {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// A tree as one line: name(attr=value;...)[children], "#" for the document node.
std::string describe(const TXMLNode& node) {
  // An empty name prints as "#", so a named element whose name is empty would print the same as
  // the document node; attributes appear in the order node.values iterates them, which the
  // expected strings below depend on.
  std::string out = node.name.empty() ? "#" : node.name;
  out += "(";
  bool first = true;
  for (const auto& [name, value] : node.values) {
    if (!first) out += ";";
    first = false;
    out += name + "=" + value;
  }
  out += ")";
  // Brackets appear only when there are children, so a childless element prints as "name()" and
  // nothing more.
  if (!node.children.IsEmpty()) {
    out += "[";
    first = true;
    for (const auto& child : node.children) {
      if (!first) out += ",";
      first = false;
      out += describe(*child);
    }
    out += "]";
  }
  return out;
}

// Every read and write goes through a real file in a temporary folder, because the reader and
// writer work on a platform::Stream; each call overwrites in.xml or out.xml.
class XmlFiles : public ::testing::Test {
 protected:
  // Returns what ReadXML gives: the document node when everything closed, otherwise the innermost
  // element still open (e.g. "<a b/>\n<c/>" gives a()[c()], with no "#").
  std::shared_ptr<TXMLNode> read(const std::string& bytes) {
    platform::Stream stream = open(bytes);
    return TXMLReader::ReadXML(stream);
  }
  // Unlike read, this always returns the document node, even for input cut off with elements still
  // open.
  std::shared_ptr<TXMLNode> readDocument(const std::string& bytes) {
    platform::Stream stream = open(bytes);
    return TXMLReader::ReadXMLDocument(stream);
  }
  platform::Stream open(const std::string& bytes) {
    const std::string path = dir_.file("in.xml");
    writeFile(path, bytes);
    platform::Stream stream = platform::ReadFile(path);
    EXPECT_TRUE(stream) << path;
    return stream;
  }
  // The inner block ends the write stream's life before readFile runs, so the bytes compared are
  // those the stream left behind when it was destroyed.
  std::string write(const TXMLNode& node, int depth = 0) {
    const std::string path = dir_.file("out.xml");
    {
      platform::Stream stream = platform::WriteFile(path);
      EXPECT_TRUE(stream) << path;
      TXMLWriter::WriteXML(node, stream, depth);
    }
    return testsupport::readFile(path);
  }
  TempDir dir_;
};

// what labels the case in the failure trace, input is the file's bytes, and tree is the expected
// describe() string.
struct ReadCase {
  const char* what;
  std::string input;
  std::string tree;
};

// ASSERT_NE returns from this function, so a null result ends the whole table at that case.
void expectTrees(const std::vector<ReadCase>& cases,
                 const std::function<std::shared_ptr<TXMLNode>(const std::string&)>& reader) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto node = reader(c.input);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(describe(*node), c.tree);
  }
}

TEST_F(XmlFiles, ReadsTheDialectAndWhatLiesOutsideIt) {
  // The zero-byte case gives the length 9 explicitly; built from the literal alone, the string
  // would stop at the zero byte.
  const std::vector<ReadCase> cases = {
      {"empty file", "", "#()"},
      {"one self-closing element",
       "<item a=\"1\" b=\"two\" c=\"\"/>", "#()[item(a=1;b=two;c=)]"},
      {"the same over several lines",
       "<item\n a=\"1\"\n b=\"two\"\n c=\"\"\n/>", "#()[item(a=1;b=two;c=)]"},
      {"extra spaces everywhere",
       "<  item   a=\"1\"    b=\"two\"  c=\"\"   />", "#()[item(a=1;b=two;c=)]"},
      {"nesting, text, blank lines and indentation",
       "<level x=\"1\">\n\n\tsome text\n  <path name=\"p\"/>\n\t<wave>\n\t\t<spawn/>\n\t</wave>\n</level>\n",
       "#()[level(x=1)[path(name=p),wave()[spawn()]]]"},
      {"two top-level elements", "<a/>\n<b/>\n", "#()[a(),b()]"},
      {"CR LF line ends", "<a x=\"1\">\r\n\t<b/>\r\n</a>\r\n", "#()[a(x=1)[b()]]"},
      {"tab between attributes joins the second name",
       "<a x=\"1\"\ty=\"2\"/>", "#()[a(\ty=2;x=1)]"},
      {"tab after the element name joins the name; the attribute goes under the empty name",
       "<a\tx=\"1\"/>", "#()[a\tx(=1)]"},
      {"a repeated attribute keeps its last value", "<a x=\"1\" x=\"2\"/>", "#()[a(x=2)]"},
      {"an end tag's name is never compared", "<a>\n</b>\n<c/>", "#()[a(),c()]"},
      {"a word before /> skips the / and leaves the element open",
       "<a b/>\n<c/>", "a()[c()]"},
      {"values keep >, /, =, spaces and single quotes",
       "<a v=\"x > y / z = 'w'\"/>", "#()[a(v=x > y / z = 'w')]"},
      {"an unquoted value takes the next quoted text", "<a x=1 y=\"2\"/>", "#()[a(x=2)]"},
      {"an unquoted value with no quote after it is empty and takes the > with it",
       "<a x=1>\n<b/>", "a(x=)"},
      {"a declaration opens an element that takes what follows",
       "<?xml version=\"1.0\"?>\n<a/>", "?xml(version=1.0)"},
      {"a < at a line end leaves the name for the next line", "<\na x=\"1\"/>", "#()[a(x=1)]"},
      {"an element never closed is what the reader returns", "<a>\n<b/>\n", "a()[b()]"},
      // Broken files must still end and close what they started.
      {"an end tag whose > is on the next line closes at the line end",
       "<a>\n</a\n>\n<b/>", "#()[a(),b()]"},
      {"a self-closing / whose > is on the next line closes at the line end",
       "<a x=\"1\" /\n>\n<b/>", "#()[a(x=1),b()]"},
      {"an end tag with nothing open is ignored", "</a>\n<b/>\n</b></c>\n<d/>", "#()[b(),d()]"},
      {"a zero byte ends a line", std::string("<a/>\0<b/>", 9), "#()[a(),b()]"},
  };
  // The lambda captures this so each case runs through the fixture's file-backed read.
  expectTrees(cases, [this](const std::string& bytes) { return read(bytes); });
}

TEST_F(XmlFiles, ElementsKnowTheirParentAndMissingAttributesReadEmpty) {
  const auto document = read("<a x=\"1\">\n<b/>\n</a>");
  const auto a = document->children.First();
  ASSERT_NE(a, nullptr);
  const auto b = a->children.First();
  ASSERT_NE(b, nullptr);
  // parent is a weak link and must be locked; the document node's link is empty, so its lock gives
  // null.
  EXPECT_EQ(b->parent.lock(), a);
  EXPECT_EQ(a->parent.lock(), document);
  EXPECT_EQ(document->parent.lock(), nullptr);
  EXPECT_EQ(a->getValue("x"), "1");
  // A missing attribute reads as the empty string rather than failing.
  EXPECT_EQ(a->getValue("missing"), "");
  a->setValue("x", "2");
  EXPECT_EQ(a->getValue("x"), "2");
}

TEST_F(XmlFiles, TheDocumentReadGivesTheDocumentNodeWhateverIsLeftOpen) {
  // Cut off inside a value, the element still gets the value read so far ("1" from x="1 with no
  // closing quote).
  const std::vector<ReadCase> cases = {
      {"empty file", "", "#()"},
      {"well formed", "<a x=\"1\">\n<b/>\n</a>\n", "#()[a(x=1)[b()]]"},
      {"cut off before the last end tag",
       "<progress>\r\n\t<levelscore id=\"l1\" score=\"5\"/>\r\n\t<levelscore id=\"l2\"/>\r\n",
       "#()[progress()[levelscore(id=l1;score=5),levelscore(id=l2)]]"},
      {"cut off inside a value", "<a>\n<b/>\n<c x=\"1", "#()[a()[b(),c(x=1)]]"},
      {"a declaration first is the first element and swallows the next tag",
       "<?xml version=\"1.0\"?>\n<a/>", "#()[?xml(version=1.0)]"},
  };
  expectTrees(cases, [this](const std::string& bytes) { return readDocument(bytes); });
}

// Whether a file closed as one document, for callers that must not take a broken file for a
// whole one; and which element, if any, the file ends inside the start tag of.
TEST_F(XmlFiles, TheReadTellsWhetherTheFileClosesAsOneDocument) {
  // cutOff names the element whose start tag the input ends in, "" when it ends elsewhere.
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    std::string cutOff;  // name of the element cut off in its start tag, "" for none
  };
  const std::vector<Case> cases = {
      {"empty", "", true, ""},
      {"well formed", "<a x=\"1\">\n<b/>\n</a>\n", true, ""},
      {"two top elements", "<a/>\n<b></b>", true, ""},
      {"an end tag with another name still closes", "<a>\n<b/>\n</z>\n", true, ""},
      {"an element left open", "<a>\n<b x=\"1\">\n<c/>\n</a>\n", false, ""},
      {"a stray end tag", "<a>\n<b/>\n</b>\n<c/>\n</a>\n", false, ""},
      {"an end tag before anything", "</a>\n<b/>", false, ""},
      {"cut off before the last end tag", "<a>\n<b/>\n", false, ""},
      {"cut off inside a start tag", "<a>\n<b/>\n<c x=\"1", false, "c"},
      {"cut off inside a self-closing top element", "<a x=\"1\" y", false, "a"},
      {"cut off just after a \"<\"", "<a/>\n<", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Stream stream = open(c.bytes);
    const TXMLDocument read = TXMLReader::Read(stream);
    // End-tag names are never compared, so "</z>" closes "<a>"; but an end tag with nothing
    // matching open, or one before anything, makes the file not whole, while a lone "<" at the end
    // does not.
    EXPECT_EQ(read.closesAsOne(), c.whole);
    EXPECT_EQ(read.cutOff ? read.cutOff->name : std::string(), c.cutOff);
    // The root is always the document node, whatever the input.
    EXPECT_EQ(read.root->name, "");
  }
}

// Only b is held by the test, yet both parent links still lock, so the chain up to the document
// survives as long as b does.
TEST_F(XmlFiles, AnOpenElementReturnedByTheReaderStillReachesItsParents) {
  const auto b = read("<a>\n<b>\n<c/>");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "b");
  const auto a = b->parent.lock();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "a");
  const auto document = a->parent.lock();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(describe(*document), "#()[a()[b()[c()]]]");
  EXPECT_EQ(document->parent.lock(), nullptr);
}

std::shared_ptr<TXMLNode> element(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& values = {},
                                  const std::vector<std::shared_ptr<TXMLNode>>& children = {}) {
  auto node = std::make_shared<TXMLNode>();
  node->name = name;
  // setValue replaces a repeated key, so a list with a name twice keeps its last value.
  for (const auto& [k, v] : values) node->setValue(k, v);
  for (const auto& child : children) node->children.AddLast(child);
  return node;
}

TEST_F(XmlFiles, WritesTabsSortedAttributesAndCrLf) {
  // Attributes come out sorted (x before y) whatever order they were set in; a childless element
  // is written self-closed, and every line ends in CR LF.
  EXPECT_EQ(write(*element("a", {{"y", ""}, {"x", "1"}}, {element("b")})),
            "<a x=\"1\" y=\"\">\r\n\t<b/>\r\n</a>\r\n");

  // Attribute names in code-unit order, a prefix first; deeper levels indent further.
  EXPECT_EQ(write(*element("p", {{"ab", "2"}, {"a", "1"}, {"B", "0"}},
                           {element("q", {}, {element("r", {{"v", "x y"}})})}),
                  1),
            "\t<p B=\"0\" a=\"1\" ab=\"2\">\r\n\t\t<q>\r\n\t\t\t<r v=\"x y\"/>\r\n\t\t</q>\r\n"
            "\t</p>\r\n");

  // A document node writes only its children, each starting unindented.
  EXPECT_EQ(write(*element("", {{"ignored", "1"}}, {element("a"), element("b", {}, {element("c")})}), 3),
            "<a/>\r\n<b>\r\n\t<c/>\r\n</b>\r\n");
}

TEST_F(XmlFiles, ANullChildIsSkipped) {
  // Null entries sit in the child list on both sides of b; only b is written.
  auto a = element("a", {}, {nullptr, element("b"), nullptr});
  EXPECT_EQ(write(*a), "<a>\r\n\t<b/>\r\n</a>\r\n");
  // Only null children: the element still has children, so it is written open and closed.
  EXPECT_EQ(write(*element("", {}, {nullptr, element("c", {}, {nullptr})})), "<c>\r\n</c>\r\n");
}

TEST_F(XmlFiles, AVeryDeepTreeIsWrittenWithoutRunningOutOfStack) {
  constexpr int kDepth = 100000;
  // The chain is built in a loop, not by recursion; innermost stays valid after the move because
  // the child is then owned by its parent's list.
  auto root = element("a");
  TXMLNode* innermost = root.get();
  for (int i = 1; i < kDepth; ++i) {
    auto child = element("a");
    TXMLNode* next = child.get();
    innermost->children.AddLast(std::move(child));
    innermost = next;
  }
  // The indentation alone is some five thousand million tabs: nowhere to keep them.
  platform::Stream sink = platform::WriteFile("/dev/null");
  ASSERT_TRUE(sink);
  TXMLWriter::WriteXML(*root, sink, 0);
  EXPECT_TRUE(sink.Close());

  // The same shape at a depth whose bytes can be checked.
  auto small = element("a", {}, {element("a", {}, {element("a")})});
  // Three levels: indentation grows by one tab per level, and the innermost element is
  // self-closed.
  EXPECT_EQ(write(*small), "<a>\r\n\t<a>\r\n\t\t<a/>\r\n\t</a>\r\n</a>\r\n");
}

// Names and values as the dialect allows them: any byte but 0, LF and CR; names also without
// space, "/", ">", "=", values without the double quote.
std::string randomText(std::mt19937& rng, bool isName) {
  // Names are at least one character long, since describe prints an empty name like the document
  // node; drawing from 1 to 255 leaves out the zero byte.
  std::string s;
  const int length = std::uniform_int_distribution<>(isName ? 1 : 0, 8)(rng);
  while (static_cast<int>(s.size()) < length) {
    const char c = static_cast<char>(std::uniform_int_distribution<>(1, 255)(rng));
    // Rejected characters are skipped without counting, so the loop runs until length accepted
    // characters were added.
    if (c == '\n' || c == '\r') continue;
    if (isName && (c == ' ' || c == '/' || c == '>' || c == '=')) continue;
    if (!isName && c == '"') continue;
    s += c;
  }
  return s;
}

// Depth 3 gives at most four levels, with up to three children each; children are drawn only while
// depth is above 0.
std::shared_ptr<TXMLNode> randomTree(std::mt19937& rng, int depth) {
  auto node = element(randomText(rng, true));
  const int attributes = std::uniform_int_distribution<>(0, 4)(rng);
  // A repeated random name keeps its last value through setValue, so the expected tree already
  // holds what the writer will see.
  for (int i = 0; i < attributes; ++i) node->setValue(randomText(rng, true), randomText(rng, false));
  const int children = depth > 0 ? std::uniform_int_distribution<>(0, 3)(rng) : 0;
  for (int i = 0; i < children; ++i) node->children.AddLast(randomTree(rng, depth - 1));
  return node;
}

TEST_F(XmlFiles, WhatIsWrittenReadsBackTheSame) {
  // The fixed seed makes every round reproducible; a mismatch stops at the first failing round,
  // which the trace names.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto document = element("");
    const int tops = std::uniform_int_distribution<>(1, 3)(rng);
    for (int i = 0; i < tops; ++i) document->children.AddLast(randomTree(rng, 3));
    const auto back = read(write(*document));
    ASSERT_EQ(describe(*back), describe(*document));
  }
}

// Random bytes and cut-off documents: the reader must finish and give a usable tree. Run under
// the sanitizer build this also checks every index the reader takes.
TEST_F(XmlFiles, RandomAndTruncatedInputNeverHangsOrCrashes) {
  const std::string document =
      "<level map=\"m.png\" startcredits=\"100\">\r\n\t<path name=\"a\" startx=\"0\"/>\r\n"
      "\t<wave name=\"w\">\r\n\t\t<spawn path=\"a\" count=\"3\"/>\r\n\t</wave>\r\n</level>\r\n";
  // Every prefix of the document is read, from empty to whole, and whatever comes back is also
  // written, so the writer runs on broken trees too.
  for (size_t cut = 0; cut <= document.size(); ++cut) {
    const auto node = read(document.substr(0, cut));
    ASSERT_NE(node, nullptr) << cut;
    write(*node);
  }

  std::mt19937 rng(99);
  // Repeated characters make markup bytes more likely; in one byte out of four on average the byte
  // is drawn from 0 to 255 instead, zero included.
  const std::string alphabet = "<<<//>>>===\"\"\"  \n\r\t?!-ab";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<>(0, 200)(rng);
    for (int i = 0; i < length; ++i) {
      bytes += std::uniform_int_distribution<>(0, 3)(rng) == 0
                   ? static_cast<char>(std::uniform_int_distribution<>(0, 255)(rng))
                   : alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    }
    const auto node = read(bytes);
    ASSERT_NE(node, nullptr) << round;
    write(*node);
  }
}

// Far deeper than any stack allows one call per element: read, written and released, open at
// the end or closed again.
TEST_F(XmlFiles, DeeplyNestedInputIsReadWrittenAndReleased) {
  // Every pair of depth and closed runs; the open inputs leave every element unclosed.
  for (const int depth : {100000, 1000000}) {
    for (const bool closed : {false, true}) {
      SCOPED_TRACE(std::to_string(depth) + (closed ? " closed" : " open"));
      std::string bytes;
      for (int i = 0; i < depth; ++i) bytes += "<a>";
      if (closed) {
        for (int i = 0; i < depth; ++i) bytes += "</a>";
      }
      platform::Stream stream = open(bytes);
      // The TXMLDocument and its tree are released at the end of each pass, which covers the
      // release of the deep chain as well.
      const TXMLDocument document = TXMLReader::Read(stream);
      EXPECT_EQ(document.closesAsOne(), closed);
      // When everything closed, open is the document node, whose name is empty.
      EXPECT_EQ(document.open->name, closed ? "" : "a");  // the innermost open element
      if (depth > 100000) continue;  // the indentation alone would be 5e11 tabs
      platform::Stream sink = platform::WriteFile("/dev/null");
      TXMLWriter::WriteXML(*document.root, sink, 0);
      EXPECT_TRUE(sink.Close());
    }
  }
}

}  // namespace
}  // namespace velmora
