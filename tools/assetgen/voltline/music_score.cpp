// Parsing music scores: voices, parts of notes on the sixteenth-note grid, the song order.
#include "music_score.h"

#include "source_text.h"

namespace voltgen {
namespace {

// Turns score text into a Score: ParseScore reads it line by line, ParseVoice builds each voice's
// sound, and ParseLine turns a voice's tokens into note events on the sixteenth grid once Expand
// has unrolled the repeats. Each voice keeps a running position per part, so its events follow on
// across its lines, and after the last line the voices of a part must agree on one length. Each
// fault is thrown as a SourceError with its file and line as soon as it is seen. kBar is the
// number of sixteenths between the "|" checks.
constexpr int kBar = 16;

// Expands "[a b]*2" groups (which may nest) and "x*3" repeats into plain tokens.
std::vector<std::string> Expand(const std::vector<std::string>& tokens, const std::string& file, int line) {
  // The bottom entry collects the result and each open "[" adds a group above it, so a closing
  // needs at least two entries.
  std::vector<std::vector<std::string>> stack(1);
  // Empty text means once, "*N" means N and anything else gives -1; the callers refuse -1, "*0"
  // and negative counts alike.
  auto repeatCount = [&](const std::string& text) {
    return text.empty() ? 1 : text[0] == '*' ? ParseInt(text.substr(1), file, line, "repeat") : -1;
  };
  for (std::string t : tokens) {
    // Several leading brackets open nested groups at once, as in "[[k/1".
    while (!t.empty() && t[0] == '[') {
      stack.emplace_back();
      t = t.substr(1);
    }
    // What is left: an optional plain token, then any number of "]*N" closings.
    const size_t close = t.find(']');
    const std::string plain = t.substr(0, close);
    if (!plain.empty()) {
      const size_t star = plain.find('*');
      // "x*3" passes "*3" here and so adds three copies of "x".
      const int times = star == std::string::npos ? 1 : repeatCount(plain.substr(star));
      if (times < 1) throw SourceError(file, line, "bad repeat in " + plain);
      for (int n = 0; n < times; ++n) stack.back().push_back(plain.substr(0, star));
    }
    std::string rest = close == std::string::npos ? "" : t.substr(close);
    while (!rest.empty()) {
      // Each closing runs up to the next "]": in "]]*2" the first closes once with an empty count
      // and the second twice. Example: "[k/2 h/2]*2" reaches "]*2" with the group k/2 h/2 and
      // appends it twice to the level below.
      size_t next = rest.find(']', 1);
      if (next == std::string::npos) next = rest.size();
      const int times = repeatCount(rest.substr(1, next - 1));
      if (times < 1 || stack.size() < 2) throw SourceError(file, line, "unmatched ] or bad repeat in " + t);
      // Copied before the pop, which destroys it.
      const std::vector<std::string> group = stack.back();
      stack.pop_back();
      for (int n = 0; n < times; ++n) stack.back().insert(stack.back().end(), group.begin(), group.end());
      rest = rest.substr(next);
    }
  }
  // A group still open at the end of the line is refused, not dropped.
  if (stack.size() != 1) throw SourceError(file, line, "unclosed [");
  return stack[0];
}

// Returns events whose starts count from the line's first sixteenth and sets `length` to the
// line's total, rests included; ParseScore shifts both by where the voice already stood.
std::vector<NoteEvent> ParseLine(const std::vector<std::string>& tokens, bool drums, int& length,
                                 const std::string& file, int line) {
  std::vector<NoteEvent> events;
  length = 0;
  for (const std::string& t : Expand(tokens, file, line)) {
    if (t == "|") {
      // Example: E5/4 A5/4 G5/2 r/6 reaches 16 before its "|" and passes, while a bar line after
      // 12 sixteenths is refused.
      if (length % kBar != 0) throw SourceError(file, line, "bar line at sixteenth " + std::to_string(length) + ", not on a bar");
      continue;
    }
    const size_t slash = t.find('/');
    if (slash == std::string::npos) throw SourceError(file, line, "expected NOTE/LENGTH: " + t);
    NoteEvent e;
    e.start = length;
    e.length = ParseInt(t.substr(slash + 1), file, line, "length");
    if (e.length < 1) throw SourceError(file, line, "a length is at least one sixteenth");
    const std::string what = t.substr(0, slash);
    length += e.length;
    // Rests advance the position like notes but add no event.
    if (what == "r" || what == "-") continue;
    if (drums) {
      for (const char c : what) {
        if (c != 'k' && c != 's' && c != 'h') throw SourceError(file, line, "drums are k, s and h: " + what);
        // A hit is stored by its character code, so "ks" strikes kick and snare together.
        e.notes.push_back(c);
      }
    } else {
      size_t at = 0;
      // The <= lets the piece after the last "+" be read: "C4+E4" gives C4 and E4, and a trailing
      // "+" leaves an empty piece that NoteNumber refuses.
      while (at <= what.size()) {
        size_t plus = what.find('+', at);
        if (plus == std::string::npos) plus = what.size();
        const int n = NoteNumber(what.substr(at, plus - at));
        if (n < 0) throw SourceError(file, line, "not a note: " + what);
        e.notes.push_back(n);
        at = plus + 1;
      }
    }
    events.push_back(e);
  }
  return events;
}

// t holds "voice", the name and the wave, then the settings; ParseScore calls it only with at
// least three tokens.
VoiceSound ParseVoice(const std::vector<std::string>& t, const std::string& file, int line) {
  VoiceSound v;
  size_t i = 3;
  if (t[2] == "square") {
    v.wave = Wave::kSquare;
    // An optional duty cycle follows the square wave.
    if (t.size() > 3 && t[3].find_first_not_of("0123456789.") == std::string::npos) {
      v.duty = ParseReal(t[3], file, line, "duty");
      i = 4;
    }
  } else if (t[2] == "saw") v.wave = Wave::kSaw;
  else if (t[2] == "triangle") v.wave = Wave::kTriangle;
  else if (t[2] == "sine") v.wave = Wave::kSine;
  else throw SourceError(file, line, "waves are square, saw, triangle and sine");
  // The rest are name and value pairs: a repeated name keeps its last value, and an odd token left
  // over is refused.
  for (; i < t.size(); i += 2) {
    if (i + 1 >= t.size()) throw SourceError(file, line, "no value for " + t[i]);
    const double value = ParseReal(t[i + 1], file, line, t[i]);
    if (t[i] == "vol") v.volume = value;
    else if (t[i] == "pan") v.pan = value;
    else if (t[i] == "attack") v.attack = value;
    else if (t[i] == "decay") v.decay = value;
    else if (t[i] == "sustain") v.sustain = value;
    else if (t[i] == "release") v.release = value;
    else if (t[i] == "vibrato") v.vibrato = value;
    else if (t[i] == "echo") v.echo = value;
    else if (t[i] == "lowpass") v.lowpass = value;
    else throw SourceError(file, line, "unknown voice setting " + t[i]);
  }
  return v;
}

}  // namespace

// ParseScore refuses a song that names a missing part, so at() finds every name of a parsed score.
// Example: song A B A with parts of 32 and 16 sixteenths gives 80.
int Score::SongSteps() const {
  int steps = 0;
  for (const std::string& name : song) steps += parts.at(name).length;
  return steps;
}

// Example: A4 gives 12 * (4 + 1) + 9 = 69, C#5 gives 73 and Bb3 gives 58.
int NoteNumber(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int n = kSemitone[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') { ++n; ++at; }
  else if (name[at] == 'b') { --n; ++at; }
  // The octave must be the single last character; "C#" fails here because name[2] is the string's
  // terminating null.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return -1;
  // With octaves 0 to 8 the results run from 11 for Cb0 to 120 for B#8.
  return 12 * (name[at] - '0' + 1) + n;
}

Score ParseScore(const std::string& text, const std::string& file) {
  Score score;
  Part* part = nullptr;
  std::map<std::string, std::map<std::string, int>> lengths;  // per part and voice, in sixteenths
  std::map<std::string, std::map<std::string, int>> lastLines;  // where each voice of a part ends
  std::map<std::string, std::vector<std::string>> voiceOrder;   // per part, voices as they come
  std::string partName;
  // Where the tempo and the song are set; a score without them is refused at its first line.
  const std::vector<SourceLine> lines = ReadSourceLines(text);
  const int firstLine = lines.empty() ? 1 : lines.front().number;
  int tempoLine = firstLine, songLine = firstLine;
  for (const SourceLine& line : lines) {
    // ReadSourceLines drops blank lines and trims line ends, so every line here has at least one
    // token and t[0] exists.
    const std::vector<std::string> t = Tokens(line.text, " \t");
    if (t[0] == "tempo" && t.size() == 2) {
      score.tempo = ParseReal(t[1], file, line.number, "tempo");
      tempoLine = line.number;
    } else if (t[0] == "song") {
      score.song.assign(t.begin() + 1, t.end());
      songLine = line.number;
    } else if (t[0] == "voice" && t.size() >= 3) {
      // A later voice line with the same name replaces the earlier sound.
      score.voices[t[1]] = ParseVoice(t, file, line.number);
    } else if (t[0] == "drums" && t.size() == 3 && t[1] == "vol") {
      score.drumVolume = ParseReal(t[2], file, line.number, "drum volume");
    } else if (t[0] == "part" && t.size() == 2) {
      partName = t[1];
      // std::map keeps its elements in place, so this pointer stays valid as more parts are added;
      // naming a part again reopens it, and its voices go on where they stopped.
      part = &score.parts[partName];
    } else if (t.size() >= 2 && t[1] == "|") {
      const bool drums = t[0] == "drums";
      if (!part) throw SourceError(file, line.number, "notes before the first part");
      if (!drums && !score.voices.count(t[0])) throw SourceError(file, line.number, "unknown voice " + t[0]);
      // The drums setting and each voice are checked as the line is read, so they must come before
      // their first note line.
      if (drums && score.drumVolume <= 0) throw SourceError(file, line.number, "drums line without a drums setting");
      // A voice may take several lines in a part; each continues where the last ended.
      if (!lengths[partName].count(t[0])) voiceOrder[partName].push_back(t[0]);
      std::vector<NoteEvent>& events = part->voices[t[0]];
      int& at = lengths[partName][t[0]];
      int length = 0;
      for (NoteEvent e : ParseLine(std::vector<std::string>(t.begin() + 1, t.end()), drums, length, file, line.number)) {
        // e.start counts from the line's start; adding `at` places the event after the voice's
        // earlier lines in this part.
        e.start += at;
        events.push_back(e);
      }
      at += length;
      lastLines[partName][t[0]] = line.number;
    } else {
      throw SourceError(file, line.number, "expected tempo, song, voice, drums, part or a voice line");
    }
  }
  // The voice that comes first sets the part's length; one that differs is told at its end.
  for (const auto& [name, voices] : voiceOrder) {
    // The voice that came first sets the reference: where lead comes first with 32 sixteenths and
    // bass follows with 16, the refusal points at bass's last line and says it lasts 16, another
    // 32.
    Part& p = score.parts[name];
    for (const std::string& voice : voices) {
      const int length = lengths[name][voice];
      if (p.length != 0 && length != p.length)
        throw SourceError(file, lastLines[name][voice],
                          "in part " + name + " voice " + voice + " lasts " + std::to_string(length) +
                              " sixteenths, another " + std::to_string(p.length));
      p.length = length;
    }
  }
  // Without a song line, songLine is still the first line.
  if (score.song.empty()) throw SourceError(file, songLine, "no song line");
  for (const std::string& name : score.song)
    if (!score.parts.count(name) || score.parts[name].length == 0)
      throw SourceError(file, songLine, "song names an empty part " + name);
  // A score without a tempo line keeps the default of 120, which passes.
  if (score.tempo < 30 || score.tempo > 300) throw SourceError(file, tempoLine, "tempo out of range");
  return score;
}

}  // namespace voltgen
