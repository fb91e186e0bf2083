// The game screen's own drawing read back from the back buffer after the program's frame: the
// wave banner, the statistics rows with their leak-rate digits, and the next-wave preview with
// its outline for near-black kinds. A text counts as drawn where exactly the glyph pixels of that
// text show its colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_screen_play.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using testplay::LevelOnScreen;
using testplay::Player;
using testplay::WriteLevel;
using testsupport::GameFolder;
using testsupport::GameRun;

// One row of ways: the map stays clear of the preview's spawner rows, which then lie on the
// black of the cleared screen.
std::string StripLevel(GameFolder& folder, const std::string& limits) {
  return WriteLevel(
      folder, "strip", {"########"}, "startcredits=\"120\" " + limits,
      "\t<enemy name=\"Blob\" image=\"res/enemy_grub.png\" color=\"$FF000000\" credits=\"5\" "
      "hp=\"8\" speed=\"0.001\"/>\n"
      "\t<enemy name=\"Imp\" image=\"res/enemy_grub.png\" color=\"$FFFF0000\" credits=\"7\" "
      "hp=\"8\" speed=\"0.001\"/>\n"
      "\t<path name=\"way\" startx=\"0\" starty=\"0\" endx=\"7\" endy=\"0\"/>\n"
      "\t<wave displayname=\"Mixed\" credits=\"20\">\n"
      "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"3\" startms=\"0\" msbetween=\"4000\"/>\n"
      "\t\t<spawn enemy=\"Imp\" path=\"way\" amount=\"2\" startms=\"0\" msbetween=\"4000\"/>\n"
      "\t</wave>\n"
      "\t<wave displayname=\"Later\" credits=\"20\">\n"
      "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"1\" startms=\"0\" msbetween=\"500\"/>\n"
      "\t</wave>\n");
}

struct Region {
  int x, y, w, h;
};

std::vector<uint32_t> grab(const Region& r) {
  const platform::Pixmap shot = platform::GrabPixmap(r.x, r.y, r.w, r.h);
  std::vector<uint32_t> out;
  for (int j = 0; j < r.h; ++j) {
    for (int i = 0; i < r.w; ++i) out.push_back(shot.Read(i, j) & 0xFFFFFF);
  }
  return out;
}

std::vector<bool> maskOf(const std::vector<uint32_t>& pixels, uint32_t rgb) {
  std::vector<bool> mask;
  for (const uint32_t p : pixels) mask.push_back(p == rgb);
  return mask;
}

// The glyph pixels of a text in the built-in font, w x 16 from its top-left corner. Clears the
// back buffer: grab the frame first.
std::vector<bool> glyphs(const std::string& text, int w) {
  platform::Cls();
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  platform::DrawText(text, 0, 0);
  return maskOf(grab({0, 0, w, 16}), 0xFFFFFF);
}

int count(const std::vector<bool>& mask) {
  int n = 0;
  for (const bool b : mask) n += b ? 1 : 0;
  return n;
}

// A text expected in a colour with its top-left corner at (x, y).
struct Drawn {
  std::string text;
  int x, y;
  uint32_t rgb;
};

// Grabs every text's place from the frame now shown, then compares each with its glyphs.
void expectDrawn(const std::vector<Drawn>& texts) {
  std::vector<std::vector<uint32_t>> shots;
  for (const Drawn& d : texts) {
    shots.push_back(grab({d.x, d.y, 8 * static_cast<int>(d.text.size()), 16}));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const Drawn& d = texts[i];
    SCOPED_TRACE("\"" + d.text + "\"");
    const auto expected = glyphs(d.text, 8 * static_cast<int>(d.text.size()));
    ASSERT_GT(count(expected), 0);
    EXPECT_EQ(maskOf(shots[i], d.rgb), expected);
  }
}

// The screen after the fade-in, the cursor resting over the map.
void settle(Player& p) {
  p.rest();
  ASSERT_TRUE(p.frameUntil([&] { return p.game().fadeeffect == nullptr; }, 40));
}

TEST(GameScreenDrawing, BannerStatisticsAndPreview) {
  LevelOnScreen game(
      [](GameFolder& f) {
        return StripLevel(f, "leftthroughtoleranceabsolute=\"4\" leftthroughtolerancerelative=\"0.5\"");
      },
      "strip");
  auto& [folder, run, p, g] = game;
  settle(p);
  ASSERT_GT(g.nextWaveCounter, 59000);
  // 25 characters, 200 wide: centred at x 300. The rows stand 20 apart from y 20; the preview
  // leaves one row empty, its texts centred on x 75.
  expectDrawn({
      {"Next Wave in: 60 Seconds!", 300, 20, 0xFFFF00},
      {"Kills:0", 10, 20, 0x800000},
      {"LeftThrough:0/4", 10, 40, 0x808080},
      {"LeftThroughRate:0/5000", 10, 60, 0x808080},
      {"Credits: 120", 10, 80, 0xFF8000},
      {"Points: 0", 10, 100, 0x8080FF},
      {"Next Wave:", 35, 140, 0x888888},
      {"<Mixed>", 47, 160, 0xFFFFFF},
      {"3 x Blob", 43, 180, 0x000000},
      {"2 x Imp", 47, 200, 0xFF0000},
  });

  // The black kind is outlined in faint white, the red one in black: next to its letters the
  // blue of the preview box turns lighter for the first and darker for the second.
  p.frame();
  const Region blobRow{43 - 1, 180 - 1, 8 * 8 + 2, 18}, impRow{47 - 1, 200 - 1, 7 * 8 + 2, 18};
  const std::vector<uint32_t> blob = grab(blobRow), imp = grab(impRow);
  const uint32_t box = grab({2, 190, 1, 1})[0];
  ASSERT_NE(box, 0u);
  auto brightness = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  auto outline = [&](const std::vector<uint32_t>& row, const Region& r, uint32_t letters) {
    std::vector<uint32_t> out;
    for (int y = 1; y + 1 < r.h; ++y) {
      for (int x = 1; x + 1 < r.w; ++x) {
        auto at = [&](int dx, int dy) { return row[static_cast<size_t>((y + dy) * r.w + x + dx)]; };
        if (at(0, 0) == letters) continue;
        if (at(-1, -1) == letters || at(1, 1) == letters || at(1, -1) == letters ||
            at(-1, 1) == letters) {
          out.push_back(at(0, 0));
        }
      }
    }
    return out;
  };
  const auto blobOutline = outline(blob, blobRow, 0x000000);
  const auto impOutline = outline(imp, impRow, 0xFF0000);
  ASSERT_GT(blobOutline.size(), 10u);
  ASSERT_GT(impOutline.size(), 10u);
  for (const uint32_t px : blobOutline) EXPECT_GT(brightness(px), brightness(box)) << std::hex << px;
  for (const uint32_t px : impOutline) EXPECT_LT(brightness(px), brightness(box)) << std::hex << px;

  // During the wave the banner names it and the preview is gone.
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  ASSERT_EQ(g.gameplaystate, ViewGameMap::GAMEPLAYSTATE_SPAWNING);
  expectDrawn({{"Mixed", 380, 20, 0xFFFF00}});
  EXPECT_EQ(count(maskOf(grab({35, 140, 80, 16}), 0x888888)), 0);
}

TEST(GameScreenDrawing, LeakRateDigits) {
  LevelOnScreen game(
      [](GameFolder& f) {
        return StripLevel(f, "leftthroughtoleranceabsolute=\"-1\" leftthroughtolerancerelative=\"0.5\"");
      },
      "strip");
  auto& [folder, run, p, g] = game;
  settle(p);
  p.key(platform::KEY_P);  // paused: the counters set below stay as they are
  TTileMap& map = p.map();
  struct Case {
    int leaks, spawned;
    float tolerance;
    std::string row;
  };
  const std::vector<Case> cases = {
      {3, 7, 0.5f, "LeftThroughRate:4286/5000"},
      {1, 10, 0.1f, "LeftThroughRate:1001/1001"},  // 0.1 as a 32-bit real lies just above 0.1
      {0, 0, 0.25f, "LeftThroughRate:0/2500"},
      {5, 5, 1.0f, "LeftThroughRate:10000/10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    map.leftThrough = c.leaks;
    map.totalSpawnedEnemies = c.spawned;
    map.leftThroughTolleranceRelative = c.tolerance;
    p.frame();
    // Without an absolute limit its row is left out: the rate is the second row.
    expectDrawn({{"Kills:0", 10, 20, 0x800000}, {c.row, 10, 40, 0x808080}});
  }
}

TEST(GameScreenDrawing, WithoutLeakLimitsThreeRowsAndThePreviewMovesUp) {
  LevelOnScreen game([](GameFolder& f) { return StripLevel(f, ""); }, "strip");
  auto& [folder, run, p, g] = game;
  settle(p);
  expectDrawn({
      {"Kills:0", 10, 20, 0x800000},
      {"Credits: 120", 10, 40, 0xFF8000},
      {"Points: 0", 10, 60, 0x8080FF},
      {"Next Wave:", 35, 100, 0x888888},
  });
  // Pressed while paused, the next-wave button stops the countdown's banner; no wave runs yet,
  // so no banner at all.
  p.key(platform::KEY_P);
  p.clickCentre(*p.game().nextWaveButton);
  p.rest();
  EXPECT_EQ(count(maskOf(grab({250, 20, 300, 16}), 0xFFFF00)), 0);
}

}  // namespace
}  // namespace velmora
