// Random and damaged input through the readers: stream reads, text conversion and Ogg decoding
// must neither crash nor hang.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>

#include "ogg_test_file.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/stream.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "sound_internal.h"

namespace platform {
namespace {

// Each test gets a fresh temporary directory; `path` is the one file rewritten and read back each
// round.
class FuzzTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` fills in the `XXXXXX` in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/core_fuzz_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    path = dir + "/input";
  }
  // The file goes first because `rmdir` only removes an empty directory.
  void TearDown() override {
    std::remove(path.c_str());
    rmdir(dir.c_str());
  }
  // Lengths run from 0 to `maxLength` inclusive, so empty inputs occur too.
  std::string RandomBytes(size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(length(rng), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(rng));
    return bytes;
  }

  // A fixed seed gives the same inputs on every run, so a failing round can be reproduced.
  std::mt19937 rng{20240607};
  std::string dir, path;
};

// Starting from `round + lines`, each round cycles through the four readers at a different point;
// however the bytes fall, the reads must stop exactly at the file size, and a line read at the end
// gives "".
TEST_F(FuzzTest, StreamReadersTakeRandomBytesUpToTheEnd) {
  for (int round = 0; round < 200; ++round) {
    const std::string bytes = RandomBytes(300);
    test::WriteBytes(path, bytes);
    Stream s = ReadFile(path);
    ASSERT_TRUE(s);
    int lines = 0;
    while (!s.Eof()) {
      switch ((round + lines) % 4) {
        case 0: s.ReadLine(); break;
        case 1: s.ReadByte(); break;
        // An int read only starts with at least four bytes left; otherwise a line read takes its
        // place.
        case 2: if (s.Size() - s.Pos() >= 4) s.ReadInt(); else s.ReadLine(); break;
        default: s.ReadBytes(7); break;
      }
      // Input is at most 300 bytes, so more than 400 reads means some read consumed nothing.
      ASSERT_LE(++lines, 400) << "no progress";  // every read takes at least one byte
    }
    EXPECT_EQ(static_cast<size_t>(s.Pos()), bytes.size());
    EXPECT_EQ(s.ReadLine(), "");
  }
}

// The alphabet mixes signs, whitespace, hex digits, prefix letters, exponent parts and one high
// byte; even rounds start empty, odd ones from random bytes, then `round % 30` alphabet characters
// follow.
TEST_F(FuzzTest, TextConversionTakesAnyBytes) {
  const std::string alphabet = " \t-+$%0123456789abcdefABCDEFxe.E\xFF";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 5000; ++round) {
    std::string text = round % 2 ? RandomBytes(40) : std::string();
    for (int i = round % 30; i > 0; --i) text += alphabet[pick(rng)];
    const long long asLong = TextToLong(text);
    // `TextToInt` must equal the low 32 bits of `TextToLong`: a long of 4294967297 gives 1.
    EXPECT_EQ(TextToInt(text), static_cast<int>(static_cast<uint32_t>(asLong))) << text;
    long long checked = 0;
    if (TextToLongChecked(text, checked)) {
      EXPECT_EQ(checked, asLong) << text;  // where nothing wraps, both readers agree
    } else {
      // On failure the checked reader must leave a saturated value, never a wrapped one.
      EXPECT_TRUE(checked == INT64_MAX || checked == INT64_MIN) << text;
    }
    // Only that it returns is checked.
    TextToDouble(text);
  }
}

TEST_F(FuzzTest, DamagedOggFilesNeverCrashTheLoader) {
  const std::string good = test::EncodeOggTone(0.1, 11025, 1);
  ASSERT_GT(good.size(), 1000u);
  // Cut at many places, headers included.
  for (size_t cut = 0; cut < good.size(); cut += good.size() / 60 + 1) {
    test::WriteBytes(path, good.substr(0, cut));
    const Sound s = LoadSound(path);
    if (!s) {
      EXPECT_FALSE(s.Error().empty());
    }
  }
  // Flip bytes here and there.
  std::uniform_int_distribution<size_t> where(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 60; ++round) {
    std::string bad = good;
    // Each round overwrites 1 to 8 random positions (`round % 8 + 1`).
    for (int i = 0; i <= round % 8; ++i) bad[where(rng)] = static_cast<char>(byte(rng));
    test::WriteBytes(path, bad);
    const Sound s = LoadSound(path);
    // A stream still accepted after damage is decoded until `Read` returns 0 or less; the cap of
    // ten times the declared frames plus 100000 catches decoding that never ends.
    if (s) {  // decode it all, as the mixer would while it plays
      const auto source = internal::OpenSource(*s.data);
      float frames[2 * 512];
      int64_t total = 0;
      for (long n; (n = source->Read(frames, 512)) > 0;) {
        total += n;
        ASSERT_LE(total, 10 * s.data->frames + 100000) << "decoding does not end";
      }
    }
  }
  // Pure noise, with and without an Ogg page signature in front.
  for (int round = 0; round < 40; ++round) {
    // Odd rounds lead with the page signature so the noise starts like an Ogg page; every round
    // must still fail to load.
    test::WriteBytes(path, (round % 2 ? "OggS" : "") + RandomBytes(2000));
    EXPECT_FALSE(LoadSound(path));
  }
}

// A long random session of presses, releases, clicks, typing, flushes and reads, checked against
// a plain model of what the polled input must report. Every fifth key press is eaten by a hook.
TEST_F(FuzzTest, RandomInputSessionMatchesAModel) {
  // Hooks and input are reset before and after, so no state leaks to or from other tests.
  testing::ResetHooks();
  testing::ResetInput();
  // The hook returns nullptr for F1 presses, eating them; the model therefore counts no F1 hit or
  // down state, while F1 releases still clear it.
  AddHook([](int, Event* e, void*) -> Event* {
    return e->id == EVENT_KEYDOWN && e->data == KEY_F1 ? nullptr : e;
  }, nullptr, 1);
  const int keys[] = {KEY_A, KEY_ESCAPE, KEY_SPACE, KEY_F1, KEY_LEFT, KEY_1};
  std::map<int, int> hits, mouseHits;
  std::map<int, bool> down, mouseDown;
  std::deque<int> chars;
  std::uniform_int_distribution<int> op(0, 9), pick(0, 5), button(1, 3), letter('a', 'z');
  // `op` 0 and 1 press a key (twice as often), 2 releases it, 3 and 4 use the mouse, 5 types, 6 to
  // 8 check against the model, and 9 flushes.
  for (int step = 0; step < 3000; ++step) {
    const int key = keys[pick(rng)];
    const int b = button(rng);
    switch (op(rng)) {
      case 0:
      case 1:
        testing::PushKeyDown(key);
        if (key != KEY_F1) {
          ++hits[key];
          down[key] = true;
          // An Escape press also queues character 27, which the model expects back from `GetChar`.
          if (key == KEY_ESCAPE) chars.push_back(27);
        }
        break;
      case 2:
        testing::PushKeyUp(key);
        down[key] = false;
        break;
      case 3:
        testing::PushMouseDown(b, step, step);
        ++mouseHits[b];
        mouseDown[b] = true;
        break;
      case 4:
        testing::PushMouseUp(b, step, step);
        mouseDown[b] = false;
        break;
      case 5: {
        const char c = static_cast<char>(letter(rng));
        testing::PushText(std::string(1, c));
        chars.push_back(c);
        break;
      }
      case 6:
        // Hits count presses since the last query, so the model's count restarts at zero after
        // each check.
        ASSERT_EQ(KeyHit(key), hits[key]) << step;
        hits[key] = 0;
        ASSERT_EQ(KeyDown(key), down[key]) << step;
        break;
      case 7:
        ASSERT_EQ(MouseHit(b), mouseHits[b]) << step;
        mouseHits[b] = 0;
        ASSERT_EQ(MouseDown(b), mouseDown[b]) << step;
        break;
      case 8: {
        // With nothing typed, `GetChar` must give 0.
        const int expected = chars.empty() ? 0 : chars.front();
        if (!chars.empty()) chars.pop_front();
        ASSERT_EQ(GetChar(), expected) << step;
        break;
      }
      default:
        // Odd steps flush keys, which clears key hits, held keys and queued characters; even steps
        // flush only the mouse state.
        if (step % 2) {
          FlushKeys();
          hits.clear();
          down.clear();
          chars.clear();
        } else {
          FlushMouse();
          mouseHits.clear();
          mouseDown.clear();
        }
        break;
    }
  }
  testing::ResetHooks();
  testing::ResetInput();
}

}  // namespace
}  // namespace platform
