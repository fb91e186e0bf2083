// Music scores of voltline as readable text: voices with their sound, parts written as notes
// on a grid of sixteenth notes, and the order in which the parts play.
//
//   tempo 124                         beats (quarter notes) per minute
//   song A B C B                      parts in playing order
//   voice lead square 0.25 vol 0.14 pan -0.2 attack 0.005 decay 0.1 sustain 0.6 release 0.06
//   drums vol 0.5                     the drum kit: k kick, s snare, h hat
//   part A                            then one line per voice: "name | tokens |"
//   lead | E5/4 A5/4 G5/2 r/6 |       NOTE/LENGTH in sixteenths, r a rest, C4+E4+G4 a chord,
//   drums | [k/2 h/2 s/2 h/2]*2 |     [...]*N repeats; every "|" must fall on a bar line
#pragma once
#include <map>
#include <string>
#include <vector>

namespace voltgen {

enum class Wave { kSquare, kSaw, kTriangle, kSine };

struct VoiceSound {
  Wave wave = Wave::kSquare;
  double duty = 0.5;  // square waves only
  double volume = 0.1, pan = 0;
  double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.05;  // seconds, level
  double vibrato = 0;  // depth as a fraction of the pitch
  double echo = 0;     // level of a dotted-eighth echo
  double lowpass = 0;  // cut-off in Hz, 0 for none
};

struct NoteEvent {
  int start = 0, length = 0;  // in sixteenths from the start of the part
  std::vector<int> notes;     // MIDI note numbers (60 = C4); drums: 'k', 's', 'h'
};

struct Part {
  int length = 0;  // sixteenths
  std::map<std::string, std::vector<NoteEvent>> voices;
};

struct Score {
  double tempo = 120;
  std::vector<std::string> song;
  std::map<std::string, VoiceSound> voices;
  double drumVolume = 0;  // 0: no drums
  std::map<std::string, Part> parts;
  double SecondsPerStep() const { return 60.0 / tempo / 4.0; }
  int SongSteps() const;
};

// MIDI number of a note name such as A4 (69), C#5 or Bb3; -1 when it is not one.
int NoteNumber(const std::string& name);

// Throws SourceError with the line of anything that does not add up.
Score ParseScore(const std::string& text, const std::string& file);

}  // namespace voltgen
