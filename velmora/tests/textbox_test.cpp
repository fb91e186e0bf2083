// The text box's word wrap as a table of texts, box sizes and lines, the game's own texts in the
// boxes that show them, and where the lines are drawn. A wrap that never ends hangs this test:
// it runs under a CTest timeout of its own (test_timeouts.cmake).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_textbox.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/pixmap.h"
#include "screens/view_game_map.h"
#include "towers/tower_type.h"

namespace velmora {
namespace {

std::vector<std::string> wrap(const std::string& text, double w, double h) {
  TGuiTextbox box;
  box.width = w;
  box.height = h;
  box.Settext(text);
  return box.textlines;
}

TEST(TextBoxWrap, Table) {
  struct Case {
    const char* what;
    std::string text;
    double w, h;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"empty text", "", 400, 91, {}},
      {"words that fit", "aaaa bbbb", 72, 91, {"aaaa bbbb"}},
      {"the break keeps its space; a full line gives its last word back", "aaaa bbbb cc", 72,
       91, {"aaaa ", "bbbb cc"}},
      {"line feeds stay on their lines", "\nGame Over\n Final score: 100", 400, 91,
       {"\n", "Game Over\n", " Final score: 100"}},
      {"a closing line feed adds no line", "one\n", 400, 91, {"one\n"}},
      {"two line feeds make an empty line", "a\n\nb", 400, 91, {"a\n", "\n", "b"}},
      {"only the first space after a word is stepped over", "aaaa  bbbb", 40, 91,
       {"aaaa ", " bbbb"}},
      {"a box 91 high holds five lines", "1\n2\n3\n4\n5\n6\n7\n8", 400, 91,
       {"1\n", "2\n", "3\n", "4\n", "5\n"}},
      {"96 high still five", "1\n2\n3\n4\n5\n6\n7\n8", 400, 96, {"1\n", "2\n", "3\n", "4\n", "5\n"}},
      {"97 high six", "1\n2\n3\n4\n5\n6\n7\n8", 400, 97,
       {"1\n", "2\n", "3\n", "4\n", "5\n", "6\n"}},
      {"a box no higher than a line shows nothing", "abc", 400, 16, {}},
      // A space that ends the text used to keep the scan going for ever.
      {"a closing space ends the line", "abc ", 72, 91, {"abc "}},
      {"a closing space after a full line", "aaaa bbbb ", 72, 91, {"aaaa ", "bbbb "}},
      {"a lone space", " ", 72, 91, {" "}},
      {"a closing space on a word that fills the box", "aaaaaaaaa ", 72, 91, {"aaaaaaaaa", " "}},
      // A word wider than the box used to vanish, one character per empty line.
      {"an over-wide word breaks at the last character that fits", "abcdefghijklmnop", 72, 91,
       {"abcdefghi", "jklmnop"}},
      {"an over-wide word after others starts its own line", "ab abcdefghijklmnop qq", 72, 91,
       {"ab ", "abcdefghi", "jklmnop ", "qq"}},
      {"a word that fills the box only without its space", "aaaaaaaaa bbb", 72, 91,
       {"aaaaaaaaa", " bbb"}},
      {"an over-wide word running out of lines", std::string(60, 'x'), 72, 40,
       {std::string(9, 'x'), std::string(9, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrap(c.text, c.w, c.h), c.lines);
  }
}

TEST(TextBoxWrap, ABoxNotWiderThanTheFirstCharacterKeepsItsLines) {
  TGuiTextbox box;
  box.width = 72;
  box.height = 91;
  box.Settext("xy");
  ASSERT_EQ(box.textlines, std::vector<std::string>{"xy"});
  box.width = 8;
  box.Settext("abc");
  EXPECT_EQ(box.Gettext(), "abc");
  EXPECT_EQ(box.textlines, std::vector<std::string>{"xy"});
  EXPECT_EQ(box.lineheight, 16);
}

// Every text the game shows in a box fits it whole: the info box's tower and refusal texts and
// the end boxes' texts.
TEST(TextBoxWrap, TheGamesOwnTextsShowWhole) {
  TTowerType::init();
  std::vector<std::string> infoTexts;
  for (int kind = 0; kind < TTowerType::TOWERCOUNT; ++kind) {
    infoTexts.push_back(ViewGameMap::towerInfoText(kind));
  }
  for (int code = -5; code <= -1; ++code) infoTexts.push_back(ViewGameMap::refusalText(code));
  for (const std::string& text : infoTexts) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(text.empty());
    std::string joined;
    for (const std::string& line : wrap(text, 400, 91)) {
      EXPECT_LE(platform::TextWidth(line), 400);
      joined += line;
    }
    EXPECT_EQ(joined, text);
  }
  EXPECT_EQ(wrap("\n*PERFECT*\nYou won this Map\n Final score: 123456", 200, 120),
            (std::vector<std::string>{"\n", "*PERFECT*\n", "You won this Map\n",
                                      " Final score: 123456"}));
}

// Pixels of a rectangle of the back buffer.
std::vector<uint32_t> pixels(int x, int y, int w, int h) {
  const platform::Pixmap shot = platform::GrabPixmap(x, y, w, h);
  std::vector<uint32_t> out;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) out.push_back(shot.Read(i, j));
  }
  return out;
}

TEST(TextBoxDrawing, LinesFollowTheGravityAndTheirShadowLiesOneDownRight) {
  platform::OpenDisplay(800, 600);
  platform::SetBlend(platform::ALPHABLEND);
  const std::string line = "MWMWMWMWMW";  // 10 characters: 80 wide
  TGuiTextbox box;
  box.SetPosition(100, 100, 0, 0);
  box.setSize(400, 40);
  box.textGravityHorizontal = 0.5;
  box.textshadowcolor = 0xFFFF0000;  // opaque red, so it can be told from the line
  box.Settext(line);

  platform::Cls();
  box.textcolor = 0xFFFFFFFF;
  box.textshadow = false;
  box.draw();
  // Centred: (400 - 80) * 0.5 = 160 to the right of the box's left edge.
  platform::SetColor(255, 255, 255);
  platform::DrawText(line, 260, 300);
  EXPECT_EQ(pixels(250, 100, 100, 16), pixels(250, 300, 100, 16));

  platform::Cls();
  box.textcolor = 0x00FFFFFF;  // an invisible line leaves only its shadow
  box.textshadow = true;
  box.draw();
  platform::SetColor(255, 0, 0);
  platform::DrawText(line, 261, 301);
  platform::SetColor(255, 255, 255);
  EXPECT_EQ(pixels(250, 100, 100, 18), pixels(250, 300, 100, 18));
  platform::CloseDisplay();
}

}  // namespace
}  // namespace velmora
