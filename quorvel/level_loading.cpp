// Level loading. Both files are checked on load: the game relies on a grid, the money, both
// countdowns and at least one command field once LoadMap returns.
#include "level_loading.h"

#include "enemies.h"
#include "platform/error.h"
#include "platform/stream.h"
#include "towers.h"

namespace quorvel {

namespace {

constexpr int32_t kLivesPerLevel = 15;  // not in the file: every level starts with these
// Header: money as a 32-bit value at byte 0, the first countdown as 16 bits at byte 4, and the
// countdown between waves as 16 bits at byte 6.
constexpr size_t kHeaderSize = 8;
// Each record holds x, y, w and h, 16 bits each, followed by one command byte.
constexpr size_t kRecordSize = 9;

// Little-endian: bytes 0x34, 0x12 give 0x1234. Each byte goes through uint8_t so a negative char
// is not sign-extended.
uint16_t U16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

int32_t I32(const std::string& b, size_t at) {
  const uint32_t v = uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
                     (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
  // The bit pattern is reinterpreted, not range-checked: four 0xFF bytes give -1.
  return int32_t(v);
}

}  // namespace

std::shared_ptr<KIKommandoFeld> KIKommandoFeld::Create(uint16_t x, uint16_t y, uint16_t w,
                                                       uint16_t h, uint8_t Kommando) {
  auto k = std::make_shared<KIKommandoFeld>();
  // Converts cell units to pixels in 32 bits: x 3 becomes 96, and even 65535 * 32 fits.
  k->x = int32_t(x) * 32;
  k->y = int32_t(y) * 32;
  k->w = int32_t(w) * 32;
  k->h = int32_t(h) * 32;
  k->Kommando = Kommando;
  return k;
}

bool ParseLevelData(const std::string& bytes, LevelData& out, std::string& error) {
  // Reset first, so a failed parse leaves empty data, not a partly filled one.
  out = LevelData();
  if (bytes.size() < kHeaderSize) {
    error = "level data ends inside its 8-byte header";
    return false;
  }
  // Exactly 8 bytes is refused because a level needs at least one command field.
  if (bytes.size() == kHeaderSize) {
    error = "level data holds no command field";
    return false;
  }
  // Example: 26 bytes leave 18 after the header, which is 2 records; 25 bytes leave 17, which is
  // not a multiple of 9.
  if ((bytes.size() - kHeaderSize) % kRecordSize != 0) {
    error = "level data ends inside a command-field record";
    return false;
  }
  out.money = I32(bytes, 0);
  out.firstWave = U16(bytes, 4);
  out.betweenWaves = U16(bytes, 6);
  for (size_t at = kHeaderSize; at < bytes.size(); at += kRecordSize) {
    FieldRecord r;
    r.x = U16(bytes, at);
    r.y = U16(bytes, at + 2);
    r.w = U16(bytes, at + 4);
    r.h = U16(bytes, at + 6);
    r.Kommando = uint8_t(bytes[at + 8]);
    out.fields.push_back(r);
  }
  return true;
}

CellGrid CellsFromPixmap(const platform::Pixmap& picture, uint16_t maxColumn, uint16_t maxRow) {
  // The maxima are highest indices, so the grid has one more column and row than each.
  CellGrid cells(int(maxColumn) + 1, int(maxRow) + 1);
  for (int ix = 0; ix <= maxColumn; ++ix) {
    for (int iy = 0; iy <= maxRow; ++iy) {
      // Only these three exact pixel values give cells 1, 2 and 3. Every other pixel stays air
      // (0).
      switch (picture.Read(ix, iy)) {
        case 0xFF000000u: cells(ix, iy) = 1; break;
        case 0xFF00FF00u: cells(ix, iy) = 2; break;
        case 0xFFFF0000u: cells(ix, iy) = 3; break;
        default: break;
      }
    }
  }
  return cells;
}

void LoadMap(const std::string& MapURL) {
  // Command fields are cleared in LoadMapDat, which replaces them.
  Game.Gegnerlist.Clear();
  Game.Turmlist.Clear();
  Game.SchussList.Clear();
  Game.BlutList.Clear();
  // The waves and the tower choice start over from their program-start values.
  const GameState start;
  Game.QuorvelCount = start.QuorvelCount;
  Game.BauWahl = start.BauWahl;
  Game.BauFreiSchalt = start.BauFreiSchalt;
  Game.Welle = start.Welle;
  Game.QuorvelWave = start.QuorvelWave;

  const std::string picturePath = MapURL + ".png";
  const platform::Pixmap picture = platform::LoadPixmap(picturePath);
  if (!picture) {
    platform::Fatal(
        platform::FileError(picturePath, "cannot load the level picture", picture.Error()));
  }
  // One cell per pixel: a 40-pixel-wide picture gives MapWidth 39.
  Game.MapWidth = uint16_t(picture.Width() - 1);
  Game.MapHeight = uint16_t(picture.Height() - 1);
  Game.Map = CellsFromPixmap(picture, Game.MapWidth, Game.MapHeight);
  LoadMapDat(MapURL);
}

void LoadMapDat(const std::string& MapURL) {
  Game.Kommandofeldlist.Clear();
  const std::string path = MapURL + ".Map";
  std::string bytes;
  if (!platform::LoadBytes(path, bytes)) {
    platform::Fatal(platform::FileError(path, "cannot read the level data"));
  }
  LevelData data;
  std::string error;
  if (!ParseLevelData(bytes, data, error)) platform::Fatal(platform::FileError(path, error));
  Game.Geld = data.money;
  // Lives are not in the file; every level starts with kLivesPerLevel.
  Game.Leben = kLivesPerLevel;
  Game.Zeit = data.firstWave;
  Game.Intervall = data.betweenWaves;
  for (const FieldRecord& r : data.fields) {
    Game.Kommandofeldlist.AddLast(KIKommandoFeld::Create(r.x, r.y, r.w, r.h, r.Kommando));
  }
}

}  // namespace quorvel
