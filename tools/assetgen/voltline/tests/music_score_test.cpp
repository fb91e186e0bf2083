// Reading music scores: note names, repeats and the bar checks that catch mistyped lengths.
#include <gtest/gtest.h>

#include <string>

#include "music_score.h"
#include "source_text.h"

namespace voltgen {
namespace {

// The expected numbers follow MIDI numbering, twelve to the octave with A4 at 69: C#5 is C5 (72)
// plus one and Bb3 is B3 (59) less one. An unknown letter, a missing octave or a two-digit octave
// gives -1.
TEST(NoteNumber, ReadsNamesSharpsFlatsAndOctaves) {
  const std::pair<const char*, int> cases[] = {{"A4", 69}, {"C4", 60}, {"C#5", 73}, {"Bb3", 58}, {"E2", 40},
                                               {"G#3", 56}, {"H4", -1}, {"A", -1}, {"A#", -1}, {"C10", -1}};
  for (const auto& [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
}

// This is the shared header: part A played twice, a lead voice and the drums. Each test below
// appends only the part's bar lines to it.
const std::string kHead =
    "tempo 120\nsong A A\nvoice lead square 0.25 vol 0.1 pan 0.2\ndrums vol 0.5\npart A\n";

// The inner repeat is four one-step notes, so one outer pass is 4 + 4 = 8 steps and five notes.
// Two passes give 16 steps and ten notes, with G4 (67) at step 4. The second lead line goes on at
// step 16 with a 16-step chord, so the part lasts 32 steps and the song A A lasts 64. At tempo 120
// a step is a sixteenth, 0.125 seconds.
TEST(Score, ExpandsNestedRepeatsAndContinuedLines) {
  const Score s = ParseScore(kHead +
                                 "lead | [[C4/1 E4/1]*2 G4/4]*2 |\n"
                                 "lead | C4+E4+G4/16 |\n"
                                 "drums | [k/2 h/2]*8 |\n",
                             "test");
  const Part& a = s.parts.at("A");
  EXPECT_EQ(a.length, 32);
  const std::vector<NoteEvent>& lead = a.voices.at("lead");
  ASSERT_EQ(lead.size(), 11u);  // ten notes, then the chord
  EXPECT_EQ(lead[4].notes, std::vector<int>{67});
  EXPECT_EQ(lead[4].start, 4);
  EXPECT_EQ(lead[10].start, 16);
  EXPECT_EQ(lead[10].notes, (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(a.voices.at("drums").size(), 16u);
  EXPECT_EQ(s.SongSteps(), 64);
  EXPECT_DOUBLE_EQ(s.SecondsPerStep(), 0.125);
  EXPECT_DOUBLE_EQ(s.voices.at("lead").duty, 0.25);
  EXPECT_DOUBLE_EQ(s.voices.at("lead").pan, 0.2);
}

TEST(Score, RefusesWhatDoesNotAddUp) {
  const char* bad[] = {
      "lead | C4/4 C4/4 | C4/8 |\n",                     // bar line inside a bar
      "lead | C4/16 |\ndrums | k/8 |\n",                 // voices of different lengths
      "bass | C2/16 |\n",                                // no such voice
      "lead | X4/16 |\n",                                // no such note
      "drums | q/16 |\n",                                // no such drum
      "lead | [C4/8 |\n",                                // unclosed repeat
      "lead | C4/8]*2 |\n",                              // unopened repeat
  };
  for (const char* body : bad) EXPECT_THROW(ParseScore(kHead + body, "test"), SourceError) << body;
  // The song line names part B, which this score never defines.
  EXPECT_THROW(ParseScore("tempo 120\nsong B\nvoice lead sine\npart A\nlead | C4/16 |\n", "test"), SourceError);
}

TEST(Score, RefusesWhatTheWholeScoreGetsWrongAtTheLineThatSaysIt) {
  const struct {
    const char* text;
    int line;
    const char* fault;
  } cases[] = {
      {"tempo 120\nsong A\nvoice lead sine\nvoice bass saw\npart A\nlead | C4/16 |\nbass | C2/16 |\n"
       "bass | C2/16 |\n",
       8, "in part A voice bass lasts 32 sixteenths, another 16"},
      {"# no song\ntempo 120\nvoice lead sine\npart A\nlead | C4/16 |\n", 2, "no song line"},
      {"tempo 120\nvoice lead sine\nsong A B\npart A\nlead | C4/16 |\n", 3, "song names an empty part B"},
      {"song A\nvoice lead sine\ntempo 500\npart A\nlead | C4/16 |\n", 3, "tempo out of range"},
  };
  for (const auto& c : cases) {
    try {
      ParseScore(c.text, "test");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const SourceError& e) {
      EXPECT_EQ(std::string(e.what()), "test:" + std::to_string(c.line) + ": " + c.fault);
    }
  }
}

}  // namespace
}  // namespace voltgen
