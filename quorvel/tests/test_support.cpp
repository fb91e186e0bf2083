// The game tests' folder, pictures, levels and session fixture.
#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "assetgen.h"
#include "game.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "settings.h"
#include "waves.h"

namespace fs = std::filesystem;

namespace qtest {

namespace {
// Creates any missing parent folders first; a bare file name has an empty parent path, so nothing
// is created for it.
void MakeParent(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
}
}  // namespace

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  // The ASSERT leaves this function early when the pixel count is not width times height, so no
  // file is written for a wrong-sized picture.
  ASSERT_EQ(argb.size(), size_t(width) * size_t(height)) << path;
  assetgen::Bitmap picture(width, height);
  picture.argb = argb;
  assetgen::WritePng(path, picture);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Making the parent first lets tests write straight into gfx/Tower or Maps/Level in a fresh
  // folder, and trunc makes a shorter payload replace the whole of an older file.
  MakeParent(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// Little-endian: the low byte goes first, so 300 (0x012C) becomes 0x2C then 0x01.
void Put16(std::string& b, uint16_t v) {
  b += char(v & 0xFF);
  b += char(v >> 8);
}

void Put32(std::string& b, int32_t v) {
  // Converting to unsigned first keeps the shifts well defined for negative money; -1 is written
  // as four 0xFF bytes.
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) b += char((u >> (8 * i)) & 0xFF);
}

// A body of the right size with a few greys, so that pictures show on the back buffer.
std::vector<uint32_t> SheetPixels() {
  // Eight 32 x 48 frames side by side in a 256-wide row. Each frame gets a white block at x 6..25
  // and y 4..47; for example, frame 2 at (6, 4) is index 4 * 256 + 2 * 32 + 6 = 1094.
  std::vector<uint32_t> px(256 * 48, 0);
  for (int f = 0; f < 8; ++f) {
    for (int y = 4; y < 48; ++y) {
      for (int x = 6; x < 26; ++x) px[size_t(y) * 256 + size_t(f * 32 + x)] = 0xFFFFFFFF;
    }
  }
  return px;
}

// A turret: a white disc with a barrel to the left.
std::vector<uint32_t> TurretPixels() {
  std::vector<uint32_t> px(32 * 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 16;
      // 64 is the squared radius, so the disc reaches 8 pixels from (16, 16); the barrel covers
      // rows 14..17 of the left half.
      const bool disc = dx * dx + dy * dy <= 64;
      const bool barrel = x < 16 && y >= 14 && y < 18;
      if (disc || barrel) px[size_t(y) * 32 + size_t(x)] = 0xFFFFFFFF;
    }
  }
  return px;
}

}  // namespace

std::string LevelBytes(int32_t money, uint16_t firstWave, uint16_t betweenWaves,
                       const std::vector<quorvel::FieldRecord>& fields) {
  // After an 8-byte header, each record adds 9 bytes, so a level with one field is 17 bytes long.
  std::string b;
  Put32(b, money);
  Put16(b, firstWave);
  Put16(b, betweenWaves);
  for (const auto& f : fields) {
    Put16(b, f.x);
    Put16(b, f.y);
    Put16(b, f.w);
    Put16(b, f.h);
    b += char(f.Kommando);
  }
  return b;
}

std::string WriteLevel(const std::string& name, const std::vector<std::string>& rows, int32_t money,
                       uint16_t firstWave, uint16_t betweenWaves,
                       const std::vector<quorvel::FieldRecord>& fields) {
  // The first row sets the width. Shorter rows leave their missing cells as white air, and longer
  // rows are cut at that width.
  const int h = int(rows.size());
  const int w = int(rows.front().size());
  std::vector<uint32_t> px(size_t(w) * size_t(h), 0xFFFFFFFF);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w && x < int(rows[size_t(y)].size()); ++x) {
      const char c = rows[size_t(y)][size_t(x)];
      uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
      if (c == '#') p = 0xFF000000;
      if (c == 'g') p = 0xFF00FF00;
      if (c == 'r') p = 0xFFFF0000;
    }
  }
  WritePng("Maps/Level/" + name + ".png", w, h, px);
  WriteBytes("Maps/Level/" + name + ".Map", LevelBytes(money, firstWave, betweenWaves, fields));
  // The files are written with forward slashes, but the returned name uses the backslash form the
  // game's level paths take.
  return "Maps\\Level\\" + name;
}

const std::string& StartFolder() {
  // The static records the folder on its first call only, so this must happen before any test
  // changes the current folder.
  static const std::string start = fs::current_path().string();
  return start;
}

GameFolder::GameFolder(int width, int height) {
  StartFolder();
  // mkdtemp rewrites the XXXXXX in place, which is why the name is a writable char array and not a
  // literal pointer.
  char name[] = "/tmp/quorvel-test-XXXXXX";
  if (!mkdtemp(name)) std::abort();
  path_ = name;
  owner_ = int(getpid());
  const fs::path previous = fs::current_path();
  fs::current_path(path_);

  WritePng("gfx/Gegner.png", 256, 48, SheetPixels());
  WritePng("gfx/GegnerR.png", 256, 48, SheetPixels());
  for (int i = 1; i <= 5; ++i) {
    WritePng("gfx/Tower/Geschuetz" + std::to_string(i) + ".png", 32, 32, TurretPixels());
  }
  fs::create_directories("Fonts");
  // A link, not a copy: when tests remove or overwrite this path, they remove or replace only the
  // link.
  fs::create_symlink(fs::path(StartFolder()) / "Fonts" / "Alexis 3D.ttf", "Fonts/Alexis 3D.ttf");
  quorvel::Settings s;
  s.width = uint16_t(width);
  s.height = uint16_t(height);
  quorvel::WriteSettings(quorvel::kConfigFile, s);

  // Level1: spawn over a floor, a "turn right" field on the spawn column, exit on the right.
  std::vector<std::string> flat(10, std::string(30, '.'));
  flat[8] = flat[9] = std::string(30, '#');
  WriteLevel("Level1", flat, 300, 3, 5, {{0, 5, 1, 4, 2}});

  // Level2: a one-cell step with a jump field before it, then a field that turns walkers left or
  // right at random; those sent back left are turned right again near the spawn.
  std::vector<std::string> step(12, std::string(40, '.'));
  step[10] = step[11] = std::string(40, '#');
  for (size_t x = 12; x < 40; ++x) step[9][x] = '#';
  WriteLevel("Level2", step, 500, 3, 5,
             {{0, 5, 1, 5, 2}, {10, 8, 1, 1, 3}, {20, 7, 1, 2, 6}, {1, 7, 1, 2, 2}});

  // Restores the caller's folder; the constructor only fills the new folder and does not move into
  // it.
  fs::current_path(previous);
}

GameFolder::~GameFolder() {
  // A death test's child exits through destructors too; only the maker removes the folder.
  if (!path_.empty() && owner_ == int(getpid())) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
}

void ResetSession() {
  platform::testing::UseManualClock(true, 100000);
  platform::testing::ResetInput();
  // An observer left over from an earlier test would otherwise run in this one's frames.
  quorvel::SetFrameObserver(nullptr);
  quorvel::ResetGlobals();
}

void GameTest::SetUp() {
  folder_ = std::make_unique<GameFolder>();
  fs::current_path(folder_->Path());
  ResetSession();
  // StartUp runs inside the game folder, so it reads that folder's Config.cfg and pictures.
  quorvel::StartUp();
}

void GameTest::TearDown() {
  // The observer and the display are cleared before leaving the folder and deleting it.
  quorvel::SetFrameObserver(nullptr);
  platform::CloseDisplay();
  platform::testing::ResetInput();
  fs::current_path(StartFolder());
  folder_.reset();
}

void GameTest::EnterLevel(const std::string& url, const std::string& name) {
  quorvel::LoadMap(url);
  quorvel::Game.MapName = name;
  quorvel::Game.Auswahl = 1;
  platform::SetImageFont(quorvel::Game.Font);
  platform::SetClsColor(200, 200, 200);
  quorvel::Message("Ready for " + name + "?", 2000);
}

void GameTest::Frames(int n) {
  for (int i = 0; i < n; ++i) quorvel::LevelFrame();
}

uint32_t PixelAt(int x, int y) {
  const platform::Pixmap p = platform::GrabPixmap(x, y, 1, 1);
  // The mask drops the alpha byte so that callers compare plain 0xRRGGBB colours.
  return p.Read(0, 0) & 0xFFFFFF;
}

}  // namespace qtest
