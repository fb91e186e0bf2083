// The game shell: the state machine driven by real input events, when the program ends, the
// victory and defeat screens, and the music rotation.
#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/testing.h"
#include "platform/timing.h"

using namespace voltline;
using vltest::GameFolder;

namespace {

void WriteLevelWithoutWaves(const GameFolder& folder) {
  vltest::Level level = vltest::DefaultLevel();
  level.waves = "0\n";
  folder.WriteLevel("map1", level);
}

// The game started headless in `folder` on a first level that sends no unit, at its first frame.
void StartLevelWithoutWaves(const GameFolder& folder) {
  WriteLevelWithoutWaves(folder);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
}

struct EndRequest {
  const char* name;
  void (*push)();
};

const EndRequest kEndRequests[] = {
    {"Escape", [] { platform::testing::PressKey(platform::KEY_ESCAPE); }},
    {"CloseButton", [] { platform::testing::PushWindowClose(); }},
};

}  // namespace

TEST(StartUp, OpensIntoTheMenuWithMapOneLoaded) {
  GameFolder folder;
  vltest::StartHeadless();
  EXPECT_EQ(Globals.GameState, STATE_MENU);
  EXPECT_EQ(Globals.Money, 150);
  EXPECT_EQ(Globals.Lives, 10);
  EXPECT_EQ(Globals.PanelX, 768);
  EXPECT_EQ(Globals.MusicNr, 0);
  ASSERT_TRUE(Globals.CurrentMap);
  EXPECT_EQ(Globals.CurrentMap->Ways.Count(), 1u);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 300);
  EXPECT_EQ(Globals.GameGui->Frames.Count(), 2u);
  EXPECT_EQ(Globals.PanelFrame->Buttons.Count(), 2u);
  EXPECT_EQ(Globals.TowerFrame->Buttons.Count(), 3u);
  EXPECT_EQ(Globals.MenuFrame->Buttons.Count(), 4u);
  std::vector<std::string> labels;
  for (const auto& label : Globals.TowerFrame->Labels) labels.push_back(label->Txt);
  EXPECT_EQ(labels, (std::vector<std::string>{"50", "Q", "80", "W", "100", "E"}));
  // The menu does not run the map.
  vltest::RunFrames(30);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 300);
}

TEST(Ending, InTheMenuTheProgramEndsAtOnceWithoutShowingTheFrame) {
  for (const EndRequest& request : kEndRequests) {
    SCOPED_TRACE(request.name);
    GameFolder folder;
    vltest::StartHeadless();
    vltest::RunFrames(2);
    const int32_t before = platform::MilliSecs();
    request.push();
    EXPECT_FALSE(RunFrame());
    // The frame never reached the timer wait that precedes presenting it.
    EXPECT_EQ(platform::MilliSecs(), before);
  }
}

TEST(Ending, WhilePlayingTheProgramEndsAfterTheFrame) {
  for (const EndRequest& request : kEndRequests) {
    SCOPED_TRACE(request.name);
    GameFolder folder;
    vltest::StartHeadless();
    vltest::StartLevelFromMenu(1);
    const int32_t before = platform::MilliSecs();
    request.push();
    EXPECT_FALSE(RunFrame());
    EXPECT_GT(platform::MilliSecs(), before);
    EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 299);  // the frame ran whole
  }
}

TEST(Ending, TheExitButtonEndsAfterTheFrame) {
  GameFolder folder;
  vltest::StartHeadless();
  platform::testing::Click(1, 384 + 128, 650 + 32);
  const int32_t before = platform::MilliSecs();
  EXPECT_FALSE(RunFrame());
  EXPECT_GT(platform::MilliSecs(), before);
}

TEST(EndScreens, EndOnATypedCharacterButNeverEndTheProgram) {
  struct Case {
    const char* what;
    void (*push)();
    bool leaves;
  };
  // Escape does not end the program here, but like Enter it types a character.
  const Case cases[] = {
      {"close button", [] { platform::testing::PushWindowClose(); }, false},
      {"a mouse click", [] { platform::testing::Click(1, 512, 440); }, false},
      {"a letter", [] { platform::testing::PushText("a"); }, true},
      {"Escape", [] { platform::testing::PressKey(platform::KEY_ESCAPE); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    StartLevelWithoutWaves(folder);
    vltest::RunFrames(300);
    ASSERT_EQ(Globals.GameState, STATE_VICTORY);
    c.push();
    vltest::RunFrames(1);
    EXPECT_EQ(Globals.GameState, c.leaves ? STATE_MENU : STATE_VICTORY);
  }
}

// A key that nothing took in its frame is gone afterwards: it neither ends a later victory screen
// nor selects a tower once the tower buttons can take it again.
TEST(Keys, AKeyNothingTookDoesNotActLater) {
  struct Case {
    const char* what;
    void (*before)();  // from the level's first frame on
    void (*check)();
  };
  const Case cases[] = {
      {"a letter typed during play, then the victory",
       [] {
         vltest::RunFrames(10);
         platform::testing::PushText("z");
         vltest::RunFramesUntil([] { return Globals.GameState != STATE_PLAYING; }, 400);
         vltest::RunFrames(5);
       },
       [] { EXPECT_EQ(Globals.GameState, STATE_VICTORY); }},
      {"Q with the tower buttons hidden, then the tab that shows them",
       [] {
         platform::testing::PressKey(platform::KEY_2);
         vltest::RunFrames(1);
         platform::testing::PressKey(platform::KEY_Q);
         vltest::RunFrames(3);
         platform::testing::Click(1, 768 + 112 + 24, 344);
         vltest::RunFrames(3);
       },
       [] {
         EXPECT_EQ(Globals.TowerFrame->Buttons.First()->visible, 1);
         EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
       }},
      {"a key typed on the victory screen still ends it",
       [] {
         vltest::RunFramesUntil([] { return Globals.GameState != STATE_PLAYING; }, 400);
         vltest::RunFrames(5);
         platform::testing::PushText("z");
         vltest::RunFrames(1);
       },
       [] { EXPECT_EQ(Globals.GameState, STATE_MENU); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    StartLevelWithoutWaves(folder);
    c.before();
    c.check();
  }
}

TEST(Music, FirstTrackTwiceThenTheRotation) {
  GameFolder folder;
  vltest::StartHeadless();
  // The silent output: its channels never play, so every frame starts the next track.
  ASSERT_TRUE(platform::SetAudioDriver(platform::AUDIO_SILENT));
  Globals.MusicChannel = platform::PlaySound(Globals.Music1);
  ASSERT_FALSE(platform::ChannelPlaying(Globals.MusicChannel));
  std::vector<int> tracks;
  for (int frame = 0; frame < 7; ++frame) {
    vltest::RunFrames(1);
    tracks.push_back(Globals.MusicNr);
  }
  // Start-up played track 1 already; the rotation begins with it again.
  EXPECT_EQ(tracks, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST(Music, APlayingTrackIsLeftAlone) {
  GameFolder folder;
  folder.WriteMusic(20);
  vltest::StartHeadless();
  if (!platform::ChannelPlaying(Globals.MusicChannel)) GTEST_SKIP() << "no audio output plays here";
  vltest::RunFrames(3);
  EXPECT_EQ(Globals.MusicNr, 0);
}
