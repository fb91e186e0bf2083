// The generator's programs run as the build runs them, on a copy of the sources. A refused
// source ends a run with status 1 and one line "<source>:<line>: <fault>" naming the line at
// fault (or the first line of its section when the fault has no line of its own), and before
// any file is written. A level holding as many units as the game takes is written; one unit
// wave more is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "assetgen.h"

namespace {
namespace fs = std::filesystem;

// The outcome of one program run: status is the exit code when the program exited normally, and -1
// when it did not exit normally or could not be started; output is everything it printed.
struct GeneratorRun {
  int status;
  std::string output;  // stdout and stderr
};

// Runs `command` through the shell with stderr sent into the same pipe, so output holds both
// streams; it reads 256-byte chunks until fread returns 0, then turns the wait status from pclose
// into an exit code.
GeneratorRun RunCommand(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  GeneratorRun run{-1, ""};
  // A failed popen is already recorded as a test failure above, and returning status -1 makes the
  // caller's status checks fail too.
  if (!pipe) return run;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // A program ended by a signal gives -1, which matches neither expected status, 0 or 1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single quotes keep a path with spaces in one shell argument.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The first `from` in `text` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no " << from;
  // When `from` is missing, the failure is recorded and `text` comes back unchanged, so the test
  // goes on and its later checks show the effect.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `text` without the lines that start with `prefix`.
std::string DropLines(const std::string& text, const std::string& prefix) {
  std::string kept;
  for (size_t start = 0; start < text.size();) {
    // `end` is the index just past this line's newline; a last line without one gets text.size(),
    // so in "ab\ncd" the lines are [0, 3) and [3, 5).
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    // compare looks only at what remains of the text, so a last line shorter than `prefix` does
    // not match.
    if (text.compare(start, prefix.size(), prefix) != 0) kept += text.substr(start, end - start);
    start = end;
  }
  return kept;
}

// The number of the first line of `text` that starts with `prefix`, or 0.
int LineStarting(const std::string& text, const std::string& prefix) {
  // Lines count from 1, and the counter moves on with each line scanned; empty text or no match
  // gives 0, which callers treat as a failed lookup.
  int number = 1;
  for (size_t start = 0; start < text.size(); ++number) {
    if (text.compare(start, prefix.size(), prefix) == 0) return number;
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

// Every folder and file below `root` with the bytes of each file.
std::map<std::string, std::string> Contents(const fs::path& root) {
  std::map<std::string, std::string> contents;
  // A missing folder lists as empty, so comparing it with a full listing reports every entry as
  // removed.
  if (!fs::exists(root)) return contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // Folders get a marker instead of bytes, so an added empty folder still shows up as new.
    contents[name] = entry.is_directory() ? "(folder)" : assetgen::ReadFile(entry.path().string());
  }
  return contents;
}

// What was added, changed or removed between two listings of Contents.
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::vector<std::string> differences;
  // Additions and changes come in the sorted order of `after`, then removals in the order of
  // `before`; an empty result means the two listings match.
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old == before.end()) differences.push_back("new " + name);
    else if (old->second != bytes) differences.push_back("changed " + name);
  }
  for (const auto& entry : before)
    if (!after.count(entry.first)) differences.push_back("removed " + entry.first);
  return differences;
}

// Each test gets a fresh copy of the shipped data folder in the temporary directory, so edits to
// sources never touch the tree; `out` is left for the programs to create.
class GeneratorFolder : public testing::Test {
 protected:
  GeneratorFolder()
      : folder_(fs::temp_directory_path() / ("voltline_generator_" + std::to_string(getpid()))) {
    // Every test in one process uses the same folder name, so anything left from an earlier test
    // is cleared before copying.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy(VOLTLINE_DATA_DIR, folder_ / "data", fs::copy_options::recursive);
  }
  ~GeneratorFolder() override { fs::remove_all(folder_); }

  fs::path Source(const std::string& name) const { return folder_ / "data" / name; }
  std::string Read(const std::string& name) const { return assetgen::ReadFile(Source(name).string()); }
  void Write(const std::string& name, const std::string& text) const {
    assetgen::WriteFile(Source(name).string(), text);
  }
  // Not created here: the refusal tests check that a refused run leaves it absent.
  fs::path Out() const { return folder_ / "out"; }

 public:  // the programs, for the tables
  // These are public so the instantiations below can take their addresses as member pointers; each
  // one passes the copied data folder, the out folder and, for two of them, a third path.
  GeneratorRun DataGen() const {
    return RunCommand(std::string(VOLTLINE_DATAGEN) + " " + Quoted(folder_ / "data") + " " + Quoted(Out()) +
                      " " + Quoted(Source("font/LICENSE-DejaVu.txt")));
  }
  GeneratorRun GfxGen() const {
    return RunCommand(std::string(VOLTLINE_GFXGEN) + " " + Quoted(folder_ / "data") + " " + Quoted(Out()) +
                      " " + Quoted(VOLTLINE_LETTERING));
  }
  GeneratorRun MusicGen() const {
    return RunCommand(std::string(VOLTLINE_MUSICGEN) + " " + Quoted(folder_ / "data") + " " + Quoted(Out()));
  }

 protected:
  fs::path folder_;
};

// --- refusals name their source line ---

struct BrokenSource {
  const char* name;
  const char* source;                   // below the data folder
  std::string (*edit)(const std::string&);
  const char* at;                       // the start of the line the refusal names, after the edit
  // Must follow "<source>:<line>: " exactly and end the only line of output.
  const char* message;
};

// googletest prints a parameter through this, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const BrokenSource& broken, std::ostream* out) { *out << broken.name; }

class RefusedSourceFile : public GeneratorFolder, public testing::WithParamInterface<BrokenSource> {};

TEST_P(RefusedSourceFile, IsToldAtItsLineBeforeAnythingIsWritten) {
  const BrokenSource& broken = GetParam();
  // The broken text is written over the copy, and the expected line is looked up in that same
  // text, so it follows any lines the edit added or removed.
  const std::string text = broken.edit(Read(broken.source));
  Write(broken.source, text);
  const int line = LineStarting(text, broken.at);
  ASSERT_GT(line, 0) << "no line starts with " << broken.at;

  const GeneratorRun run = DataGen();
  EXPECT_EQ(run.status, 1);
  // The whole output must be this one line, with nothing printed before or after it.
  EXPECT_EQ(run.output,
            Source(broken.source).string() + ":" + std::to_string(line) + ": " + broken.message + "\n");
  // The out folder is never created, so the refusal came before any file was written.
  EXPECT_FALSE(fs::exists(Out()));
}

// Removes every wave line and puts `waves`, each ending in a newline, just before the "map" line;
// the leading newline makes the match a whole line.
std::string WavesBeforeTheMap(const std::string& level, const std::string& waves) {
  return Replace(DropLines(level, "wave "), "\nmap\n", "\n" + waves + "map\n");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusedSourceFile,
    testing::Values(
        BrokenSource{"TileValuesRunPastTheLast", "tilekinds.txt",
                     [](const std::string& s) { return Replace(s, "60-63 ", "60-70 "); }, "60-70",
                     "values run past 63, the last tile value"},
        BrokenSource{"TileValuesStopShort", "tilekinds.txt",
                     [](const std::string& s) { return Replace(s, "60-63 ", "60-62 "); }, "60-62",
                     "tile values end at 62: they must run to 63"},
        BrokenSource{"RoadOfFifteenValues", "tilekinds.txt",
                     [](const std::string& s) {
                       // Splits the road group into 8-22 and a one-value group for 23, so the
                       // values still run to 63 but road has only 15.
                       return Replace(s, "8-23      road      0      1     #", "8-22 road 0 1 #\n23 track 0 1 %");
                     },
                     "8-22", "road has 15 values: it takes 16, one per join"},
        BrokenSource{"NoRoad", "tilekinds.txt",
                     [](const std::string& s) { return Replace(s, "8-23      road", "8-23      path"); },
                     "0-5", "no road group: road takes 16 values, one per join"},
        BrokenSource{"SeventhUnitKind", "unitkinds.txt",
                     [](const std::string& s) { return s + "jeep2 gfx/jeep2.png 32 1 2.0 70 9\n"; }, "jeep2",
                     "unit kind 7, jeep2, is one too many: the game has 6"},
        BrokenSource{"UnitKindsOutOfOrder", "unitkinds.txt",
                     [](const std::string& s) { return Replace(s, "robot    gfx", "rbot     gfx"); }, "rbot",
                     "unit kind 2 must be robot, not rbot"},
        BrokenSource{"MissingUnitKind", "unitkinds.txt",
                     [](const std::string& s) { return DropLines(s, "jeep "); }, "tank ",
                     "unit kind 6, jeep, is missing: the game has 6"},
        BrokenSource{"TowerKindsOutOfOrder", "towerkinds.txt",
                     [](const std::string& s) { return Replace(s, "guntower      gfx", "gun           gfx"); },
                     "gun ", "tower kind 1 must be guntower, not gun"},
        BrokenSource{"MissingTowerKind", "towerkinds.txt",
                     [](const std::string& s) { return DropLines(s, "teslatower "); }, "guntower ",
                     "tower kind 3, teslatower, is missing: the game has 3"},
        BrokenSource{"NoTowerForTheStartingMoney", "towerkinds.txt",
                     [](const std::string& s) {
                       // After both edits the cheapest tower costs 160, above the starting money
                       // of 150, and the refusal names the guntower line.
                       return Replace(Replace(s, "30     100", "30     160"), "45     150", "45     200");
                     },
                     "guntower ", "the cheapest tower costs 160: the starting money (150) must buy one"},
        BrokenSource{"LevelWithoutWaves", "levels/map3.txt",
                     [](const std::string& s) { return DropLines(s, "wave "); }, "map",
                     "no wave before the map: a level needs 1 to 255 waves"},
        BrokenSource{"LevelOf256Waves", "levels/map2.txt",
                     [](const std::string& s) {
                       std::string waves;
                       // These 255 waves reach the limit exactly.
                       for (int w = 0; w < 255; ++w) waves += "wave 1 robot\n";
                       // The 256th wave differs from the others, so LineStarting finds its line
                       // and not the first wave's.
                       return WavesBeforeTheMap(s, waves + "wave 2 robot\n");
                     },
                     "wave 2 robot", "wave 256 is one too many: a level holds at most 255 waves"},
        BrokenSource{"GridWithoutItsMapLine", "levels/map3.txt",
                     [](const std::string& s) { return Replace(s, "\nmap\n", "\n"); }, "^ . . . . . S",
                     "expected way, wave or the \"map\" line that starts the grid"},
        BrokenSource{"LevelEndingBeforeItsMap", "levels/map1.txt",
                     [](const std::string& s) { return s.substr(0, s.find("\nmap\n") + 1); },
                     "wave 10 tank, 8 air2, 5 air3", "the level ends without its \"map\" line and grid"},
        BrokenSource{"WayOverGrass", "levels/map1.txt",
                     [](const std::string& s) { return Replace(s, "from 2 0: dr 14,", "from 2 0: dr 13,"); },
                     "way 0", "way 0 crosses tile (8, 14), grass, which is not walkable"}),
    [](const testing::TestParamInfo<BrokenSource>& info) { return std::string(info.param.name); });

// --- a refused run leaves the game folder as it was ---

struct Program {
  const char* name;
  // The program to run, called on the test's own fixture through this member pointer.
  GeneratorRun (GeneratorFolder::*run)() const;
  const char* source;  // the source broken last, after every other was read
  std::string (*edit)(const std::string&);
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class RefusedRun : public GeneratorFolder, public testing::WithParamInterface<Program> {};

TEST_P(RefusedRun, LeavesTheGameFolderAsItWas) {
  // A game folder from the shipped sources, then a tank worth more and a broken source read last:
  // a run that wrote before it refused would change the tank's table or add files.
  ASSERT_EQ(DataGen().status, 0);
  // The listing of a successful run on the shipped sources, kept to compare against after the
  // refused run.
  const std::map<std::string, std::string> before = Contents(Out());
  // The tank table must be among the outputs, or the edit below could not show up as a change.
  ASSERT_TRUE(before.count("data/tank.txt"));
  // Changes one number on the tank's line, so a data run that rewrote its tables before refusing
  // would leave data/tank.txt changed.
  Write("unitkinds.txt", Replace(Read("unitkinds.txt"), "260        22", "260        23"));
  Write(GetParam().source, GetParam().edit(Read(GetParam().source)));

  // Calls the parameter's program on this fixture.
  const GeneratorRun run = (this->*GetParam().run)();
  EXPECT_EQ(run.status, 1);
  // rfind from position 0 returns 0 only when the output starts with the broken source's path,
  // that is, when the refusal names that source.
  EXPECT_EQ(run.output.rfind(Source(GetParam().source).string() + ":", 0), 0u) << run.output;
  // Any new, changed or removed entry in the out folder shows up here by name.
  EXPECT_EQ(Differences(before, Contents(Out())), std::vector<std::string>{});
}

// The data and picture programs both refuse the same broken level; the music program refuses a
// tempo line whose value gets a 9 in front, so "tempo N" becomes "tempo 9N".
INSTANTIATE_TEST_SUITE_P(
    Programs, RefusedRun,
    testing::Values(Program{"Data", &GeneratorFolder::DataGen, "levels/map3.txt",
                            [](const std::string& s) { return Replace(s, "\nmap\n", "\n"); }},
                    Program{"Pictures", &GeneratorFolder::GfxGen, "levels/map3.txt",
                            [](const std::string& s) { return Replace(s, "\nmap\n", "\n"); }},
                    Program{"Music", &GeneratorFolder::MusicGen, "music/music3.txt",
                            [](const std::string& s) { return Replace(s, "\ntempo ", "\ntempo 9"); }}),
    [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// --- the unit limit of a level ---

class WavesOfTenFullBatches : public GeneratorFolder, public testing::WithParamInterface<int> {
 protected:
  // Replaces the waves of map1 by `count` waves of ten batches of 10000 robots; returns the
  // source line of the last one.
  int WriteWaves(int count) const {
    // One wave is ten batches of 10000 robots, 100000 units, so ten waves reach 1000000 exactly.
    std::string wave = "wave 10000 robot";
    for (int b = 1; b < 10; ++b) wave += ", 10000 robot";
    std::string waves;
    for (int w = 0; w < count; ++w) waves += wave + "\n";
    const std::string source = WavesBeforeTheMap(Read("levels/map1.txt"), waves);
    Write("levels/map1.txt", source);
    // The waves sit on consecutive lines, so the last one is count - 1 lines after the first; for
    // 11 waves that is wave 11's line.
    return LineStarting(source, "wave ") + count - 1;
  }
};

TEST_P(WavesOfTenFullBatches, AreWrittenUpToTheUnitLimitOfALevel) {
  const int waves = GetParam();
  const int line = WriteWaves(waves);
  const GeneratorRun run = DataGen();
  const fs::path written = Out() / "level/map1/waves.txt";
  // Ten waves hold 1000000 units, the limit, and are written; eleven hold 1100000 and are refused.
  if (waves <= 10) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    ASSERT_TRUE(fs::exists(written));
    // waves.txt starts with the wave count and then the first wave's batch count, which for 10
    // waves gives the six bytes "10\n10\n".
    EXPECT_EQ(assetgen::ReadFile(written.string()).substr(0, 6), std::to_string(waves) + "\n10\n");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Source("levels/map1.txt").string() + ":" + std::to_string(line) +
                              ": wave 11 brings the level above 1000000 units\n");
    // Not even the level's waves file is written.
    EXPECT_FALSE(fs::exists(written));
  }
}

// The limit, and one wave past it.
INSTANTIATE_TEST_SUITE_P(Waves, WavesOfTenFullBatches, testing::Values(10, 11));

}  // namespace
