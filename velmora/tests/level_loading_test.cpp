// Level files: what the loader reads, the map picture's colour code, and every level it refuses
// (each with one line naming the level file, never a crash). Refusals end the program, so they
// run in a child process; the fuzzing does the same with random and cut-off files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/messages.h"
#include "level_files.h"
#include "test_support.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::ScratchFolder;
using testworld::WorldTest;

// An attribute's value in quotes: the text `values` gives for `key`, else `fallback`.
std::string Quoted(const std::map<std::string, std::string>& values, const std::string& key,
                   const std::string& fallback) {
  const auto it = values.find(key);
  return "\"" + (it == values.end() ? fallback : it->second) + "\"";
}

// How a load run in a child process ended.
struct Outcome {
  bool exited = false;  // false: killed by a signal
  int code = -1;
  std::string err;
  std::string describe() const {
    return (exited ? "exit " + std::to_string(code) : std::string("killed by a signal")) +
           ", stderr: " + err;
  }
  // Ended by Fatal: status 1 and exactly one line.
  bool refused() const {
    return exited && code == 1 && !err.empty() && err.find('\n') == err.size() - 1;
  }
  bool loaded() const { return exited && code == 0 && err.empty(); }
};

class LevelLoadingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Made once: a child process starts from this map and loads the level into it.
    map = std::make_unique<TTileMap>();
  }

  // Loads the level in a child process and plans its routes, as TTileMap::Create does.
  Outcome LoadInChild(const std::string& file) {
    const std::string errFile = scratch.file("stderr.txt");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      map->loadLevel(file);
      map->checkPath();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.err = testsupport::readFile(errFile);
    return outcome;
  }

  // A level of the scratch folder around the given content, on a small map with one way.
  std::string Level(const std::string& name, const std::string& content,
                    const std::string& levelAttributes = "") {
    scratch.map("map.png", {"###", "+++", "o.."});
    return scratch.text(name, "<level map=\"" + scratch.file("map.png") +
                                  "\" startcredits=\"100\" leftthroughtoleranceabsolute=\"5\"" +
                                  levelAttributes + ">\n" + content + "</level>\n");
  }

  ScratchFolder scratch;
};

TEST_F(LevelLoadingTest, MapColoursGoToTheNearestReferenceColour) {
  struct Case {
    uint32_t argb;
    int base;  // -1: ground (3 to 6)
    int options;
  };
  const std::vector<Case> cases = {
      {0xFFFFFFFF, 0, 1}, {0xFFFAFAFA, 0, 1},  // way
      {0xFF007F00, 2, 2}, {0xFF006400, 2, 2}, {0xFF004000, 2, 2},  // build slot
      {0xFF003F00, -1, 0},  // just nearer to black
      {0xFF7F7F7F, 1, 3}, {0xFF404040, 1, 3},  // maze field: grey 0.2471, green 0.2497
      {0xFF3F3F3F, -1, 0},  // black 0.2471 is nearest
      {0xFFFF0000, 1, 3}, {0xFF0000FF, 1, 3},  // pure red and blue: grey at 0.4993
      {0xFFBFBFBF, 0, 1},  // as far from white as from grey: white comes first
      {0x00FFFFFF, 0, 1}, {0x80007F00, 2, 2},  // opacity never matters
      {0xFF000000, -1, 0}, {0x00000000, -1, 0},
  };
  std::vector<uint32_t> pixels;
  for (const Case& c : cases) pixels.push_back(c.argb);
  testworld::WritePng(scratch.file("colours.png"), static_cast<int>(pixels.size()), 1, pixels);
  map->loadMapFromPng(scratch.file("colours.png"));
  ASSERT_EQ(map->LSIZE, 1);
  ASSERT_EQ(map->RSIZE, static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(cases[i].argb));
    const int r = static_cast<int>(i);
    EXPECT_EQ(map->fieldoptions(0, r), cases[i].options);
    if (cases[i].base >= 0) {
      EXPECT_EQ(map->base(0, r), cases[i].base);
    } else {
      EXPECT_GE(map->base(0, r), 3);
      EXPECT_LE(map->base(0, r), 6);
    }
  }
}

TEST_F(LevelLoadingTest, PixelColumnsAreTileColumnsAndGroundPicturesVary) {
  // 3 pixels wide, 2 high: R 3, L 2; pixel (x 2, y 1) is tile (l 1, r 2).
  testworld::WritePng(scratch.file("small.png"), 3, 2,
                      {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF});
  map->loadMapFromPng(scratch.file("small.png"));
  EXPECT_EQ(map->RSIZE, 3);
  EXPECT_EQ(map->LSIZE, 2);
  EXPECT_EQ(map->fieldoptions(1, 2), TTileMap::FIELDOPTION_ISPASSABLE);
  EXPECT_EQ(map->fieldoptions(0, 2), 0);

  // A big field of ground uses all four ground pictures.
  scratch.map("ground.png", std::vector<std::string>(20, std::string(20, '.')));
  map->loadMapFromPng(scratch.file("ground.png"));
  std::vector<int> seen(7, 0);
  for (int l = 0; l < 20; ++l) {
    for (int r = 0; r < 20; ++r) seen[static_cast<size_t>(map->base(l, r))] += 1;
  }
  for (int kind = 3; kind <= 6; ++kind) EXPECT_GT(seen[static_cast<size_t>(kind)], 50) << kind;
}

TEST_F(LevelLoadingTest, ALevelBringsItsMapPathsKindsAndWavesInDocumentOrder) {
  scratch.map("map.png", {
                             "......",
                             "......",
                             "......",
                             "......",
                             "......",
                             "######",
                         });
  scratch.text("kinds.xml",
               "<enemy name=\"grub\" image=\"res/enemy_grub.png\" color=\"$FF5A3A1A\" "
               "credits=\"3\" hp=\"40\" speed=\"0.0015\"/>\n"
               "<enemy name=\"beetle\" image=\"res\\enemy_beetle.png\" color=\"$FF283C78\"\n"
               "       credits=\"6\" hp=\"90.5\" speed=\"0.001\"/>\n");
  // Wrapped in an element of its own, an include contributes nothing.
  scratch.text("wrapped.xml",
               "<kinds><enemy name=\"hidden\" image=\"res/enemy_grub.png\" hp=\"1\" "
               "speed=\"1\"/></kinds>\n");
  const std::string level = scratch.text(
      "level.xml",
      "<level map=\"" + scratch.file("map.png") +
          "\" startcredits=\"$C8\" leftthroughtoleranceabsolute=\"\">\n"
          "\t<include path=\"" + scratch.file("kinds.xml") + "\"/>\n"
          "\t<include path=\"" + scratch.file("wrapped.xml") + "\"/>\n"
          "\tSome text between the elements is ignored.\n"
          "\t<path name=\"low\" startx=\"0\" starty=\"5\" endx=\"5\" endy=\"5\"/>\n"
          "\t<wave displayname=\"First\" credits=\"20\">\n"
          "\t\t<spawn enemy=\"grub\" path=\"low\" amount=\"5\" startms=\"250.5\" "
          "msbetween=\"1500.7\"/>\n"
          "\t\t<spawn enemy=\"beetle\" path=\"low\" amount=\"2\" startms=\"0\" msbetween=\"900\"/>\n"
          "\t</wave>\n"
          "\t<wave displayname=\"Second\" credits=\"30\"/>\n"
          "\t<unknown element=\"ignored\"/>\n"
          "</level>\n");
  map->loadLevel(level);
  EXPECT_EQ(map->RSIZE, 6);
  EXPECT_EQ(map->LSIZE, 6);
  EXPECT_EQ(map->credits, 200);
  EXPECT_EQ(map->leftThroughTolleranceAbsolute, -1);  // empty: off
  EXPECT_FLOAT_EQ(map->leftThroughTolleranceRelative, -1);

  ASSERT_EQ(TPath::list.Count(), 1u);
  const auto low = TPath::getById("low");
  EXPECT_EQ(low->startL, 0);  // the column of the start tile
  EXPECT_EQ(low->startR, 5);  // its row
  ASSERT_TRUE(map->checkPath());
  EXPECT_EQ(low->path->front(), (TCell{5, 0}));
  EXPECT_EQ(low->path->back(), (TCell{5, 5}));

  ASSERT_EQ(TEnemyTemplate::map.Count(), 2u);
  const auto beetle = TEnemyTemplate::getByName("beetle");
  EXPECT_EQ(beetle->color, 0xFF283C78u);
  EXPECT_EQ(beetle->credits, 6);
  EXPECT_DOUBLE_EQ(beetle->hp, 90.5);
  EXPECT_DOUBLE_EQ(beetle->speed, 0.001);
  EXPECT_FALSE(TEnemyTemplate::getByName("hidden"));

  ASSERT_EQ(TWave::list.Count(), 2u);
  const auto first = TWave::list.First();
  EXPECT_EQ(first->displayname, "First");
  EXPECT_EQ(first->credits, 20);
  ASSERT_EQ(first->spawner.Count(), 2u);
  const auto grubs = first->spawner.First();
  EXPECT_EQ(grubs->enemy, TEnemyTemplate::getByName("grub"));
  EXPECT_EQ(grubs->path, low);
  EXPECT_EQ(grubs->amount, 5);
  EXPECT_DOUBLE_EQ(grubs->startms, 250.5);  // keeps its fraction
  EXPECT_DOUBLE_EQ(grubs->msbetween, 1500);  // read as a whole number
  EXPECT_EQ(TWave::list.Last()->displayname, "Second");
  EXPECT_TRUE(TWave::list.Last()->spawner.IsEmpty());
}

TEST_F(LevelLoadingTest, ACutOffLevelFileStillLoadsWhatItHolds) {
  scratch.map("map.png", {"###"});
  const std::string level = scratch.text(
      "level.xml", "<level map=\"" + scratch.file("map.png") +
                       "\" startcredits=\"50\" leftthroughtolerancerelative=\"0.25\">\n"
                       "\t<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n");
  map->loadLevel(level);
  EXPECT_EQ(map->credits, 50);
  EXPECT_EQ(map->leftThroughTolleranceAbsolute, -1);
  EXPECT_FLOAT_EQ(map->leftThroughTolleranceRelative, 0.25f);
  EXPECT_EQ(TPath::list.Count(), 1u);
}

// Nested deeper than a walk by one call per element survives: at the top, inside a wave, in an
// included file, and left open at the end. What lies beside the nesting still loads.
TEST_F(LevelLoadingTest, ANestingDeeperThanAnyStackLoadsWhatLiesBesideIt) {
  std::string open, close;
  for (int i = 0; i < 100000; ++i) {
    open += "<a>";
    close += "</a>";
  }
  scratch.map("map.png", {"###"});
  scratch.text("deep.xml", open + close + "<path name=\"q\" startx=\"0\" starty=\"0\" endx=\"1\" endy=\"0\"/>" + open);
  const std::string level = scratch.text(
      "level.xml", "<level map=\"" + scratch.file("map.png") + "\" startcredits=\"50\">\n" + open +
                       close + "\n<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n" +
                       "<wave displayname=\"w\">" + open + close + "</wave>\n<include path=\"" +
                       scratch.file("deep.xml") + "\"/>\n" + open);
  map->loadLevel(level);
  EXPECT_EQ(map->credits, 50);
  EXPECT_EQ(TPath::list.Count(), 2u);
  EXPECT_EQ(TWave::list.Count(), 1u);
}

TEST_F(LevelLoadingTest, LevelsTheGameCannotPlayEndWithOneLineNamingTheFile) {
  const std::string kind =
      "<enemy name=\"grub\" image=\"res/enemy_grub.png\" hp=\"10\" speed=\"0.001\"/>\n";
  const std::string path = "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n";
  const std::string wave = "<wave displayname=\"w\"><spawn enemy=\"grub\" path=\"p\" amount=\"1\" "
                           "msbetween=\"500\"/></wave>\n";
  auto spawnOf = [](const std::string& attributes) {
    return "<wave displayname=\"w\"><spawn enemy=\"grub\" path=\"p\" " + attributes +
           "/></wave>\n";
  };
  // A level element with only the map and the given attributes.
  auto levelWith = [&](const std::string& name, const std::string& attributes) {
    scratch.map("map.png", {"###", "+++", "o.."});
    return scratch.text(name, "<level map=\"" + scratch.file("map.png") + "\" " + attributes + "/>");
  };
  scratch.text("a.xml", "<include path=\"" + scratch.file("b.xml") + "\"/>\n");
  scratch.text("b.xml", kind + "<include path=\"" + scratch.file("a.xml") + "\"/>\n");
  scratch.text("wide.png", "");
  scratch.bytes("garbage.png", "\x89PNG\r\n\x1a\nthis is not a picture at all");
  testworld::WritePng(scratch.file("huge.png"), 257, 1, std::vector<uint32_t>(257, 0xFFFFFFFF));
  // A header that declares 20000 x 20000 pixels: refused before anything is decoded.
  std::string bomb = "\x89PNG\r\n\x1a\n";
  bomb += std::string("\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 21);
  bomb += std::string(64, '\0');
  scratch.bytes("bomb.png", bomb);

  struct Case {
    const char* what;
    std::string file;
    std::string expected;  // part of the message
  };
  const std::vector<Case> cases = {
      {"includes itself",
       Level("self.xml", "<include path=\"" + scratch.file("self.xml") + "\"/>\n"),
       "include cycle"},
      {"includes itself through two others",
       Level("cycle.xml", "<include path=\"" + scratch.file("a.xml") + "\"/>\n"), "include cycle"},
      {"includes itself spelt otherwise",
       Level("spelt.xml", "<include path=\"" + scratch.path() + "\\.\\spelt.xml\"/>\n"),
       "include cycle"},
      {"an include that is missing", Level("gone.xml", "<include path=\"no/such.xml\"/>\n"),
       "no/such.xml"},
      {"starts with a declaration",
       scratch.text("declared.xml", "<?xml version=\"1.0\"?>\n<level map=\"x.png\"/>\n"),
       "first element"},
      {"another first element", scratch.text("other.xml", "<levels map=\"x.png\"/>\n"),
       "\"levels\""},
      {"an empty file", scratch.text("empty.xml", ""), "no element"},
      {"a missing level file", scratch.file("absent.xml"), "cannot open"},
      {"no map", scratch.text("nomap.xml", "<level startcredits=\"5\"/>\n"), "no map"},
      {"a missing map",
       scratch.text("lost.xml", "<level map=\"" + scratch.file("lost.png") + "\"/>"),
       ": cannot load the map picture \"" + scratch.file("lost.png") + "\": "},
      {"an empty map",
       scratch.text("wide.xml", "<level map=\"" + scratch.file("wide.png") + "\"/>"),
       ": cannot load the map picture \"" + scratch.file("wide.png") + "\": "},
      {"an unreadable map",
       scratch.text("garbage.xml", "<level map=\"" + scratch.file("garbage.png") + "\"/>"),
       ": cannot load the map picture \"" + scratch.file("garbage.png") + "\": "},
      {"a map of 257 tiles",
       scratch.text("huge.xml", "<level map=\"" + scratch.file("huge.png") + "\"/>"), "256"},
      {"a map declaring 20000 x 20000",
       scratch.text("bomb.xml", "<level map=\"" + scratch.file("bomb.png") + "\"/>"), "20000"},
      {"a kind without hit points",
       Level("hp0.xml", "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"0\" speed=\"1\"/>"),
       "hp"},
      {"a kind with negative hit points",
       Level("hpneg.xml", "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"-5\" speed=\"1\"/>"),
       "hp"},
      {"a kind without speed",
       Level("speed0.xml", "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"5\"/>"), "speed"},
      {"a kind walking backwards",
       Level("speedneg.xml",
             "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"5\" speed=\"-0.001\"/>"),
       "speed"},
      {"msbetween 0",
       Level("between0.xml", kind + path +
                                 "<wave displayname=\"w\"><spawn enemy=\"grub\" "
                                 "path=\"p\" amount=\"1\" msbetween=\"0\"/></wave>"),
       "msbetween"},
      {"msbetween below 1",
       Level("between.xml", kind + path +
                                "<wave displayname=\"w\"><spawn enemy=\"grub\" "
                                "path=\"p\" amount=\"1\" msbetween=\"0.9\"/></wave>"),
       "msbetween"},
      {"a start before 0",
       Level("early.xml",
             kind + path + spawnOf("startms=\"-100000\" amount=\"1000\" msbetween=\"100\"")),
       "startms \"-100000\""},
      {"an infinite start",
       Level("inf.xml", kind + path + spawnOf("startms=\"1e999\" amount=\"1\" msbetween=\"100\"")),
       "startms \"1e999\""},
      {"a billion from the far past",
       Level("flood.xml",
             kind + path + spawnOf("startms=\"-1e15\" amount=\"1000000000\" msbetween=\"1\"")),
       "amount \"1000000000\" lies outside 0 to 5000"},
      {"an amount below 0",
       Level("minus.xml", kind + path + spawnOf("amount=\"-1\" msbetween=\"100\"")),
       "amount \"-1\""},
      {"an amount above the bound",
       Level("many.xml", kind + path + spawnOf("amount=\"5001\" msbetween=\"100\"")),
       "amount \"5001\""},
      {"an amount that a 32-bit reading wraps to 1",
       Level("wrap.xml", kind + path + spawnOf("amount=\"4294967297\" msbetween=\"100\"")),
       "amount \"4294967297\""},
      {"start credits of two billion", levelWith("rich.xml", "startcredits=\"2000000000\""),
       "startcredits \"2000000000\" lies outside 0 to 1000000"},
      {"start credits below 0", levelWith("debt.xml", "startcredits=\"-5\""),
       "startcredits \"-5\""},
      {"a kind paying two billion",
       Level("bounty.xml",
             "<enemy name=\"k\" image=\"res/enemy_grub.png\" credits=\"2000000000\" "
             "hp=\"5\" speed=\"1\"/>"),
       "enemy kind \"k\": credits \"2000000000\" lies outside 0 to 1000000"},
      {"a wave paying two billion",
       Level("reward.xml", kind + path + "<wave displayname=\"w\" credits=\"2000000000\"/>"),
       "wave \"w\": credits \"2000000000\""},
      {"a spawn naming an unknown kind", Level("nokind.xml", path + wave), "\"grub\""},
      {"a spawn naming an unknown path", Level("nopath.xml", kind + wave), "\"p\""},
      {"a path defined after its wave", Level("late.xml", kind + wave + path), "\"p\""},
      {"an absolute map path", scratch.text("abs.xml", "<level map=\"/etc/hostname\"/>"),
       "/etc/hostname"},
      {"a map path leaving the folder",
       scratch.text("up.xml", "<level map=\"res/../../outside.png\"/>"), "outside.png"},
      {"a map path leaving by backslashes",
       scratch.text("back.xml", "<level map=\"res\\..\\..\\outside.png\"/>"), "outside.png"},
      {"a drive letter", scratch.text("drive.xml", "<level map=\"C:\\maps\\a.png\"/>"),
       ": cannot load the map picture \"C:\\maps\\a.png\": "},
      {"an absolute include", Level("absinc.xml", "<include path=\"/etc/hostname\"/>"),
       "/etc/hostname"},
      {"a picture outside the folder",
       Level("img.xml", "<enemy name=\"k\" image=\"../res/enemy_grub.png\" hp=\"5\" speed=\"1\"/>"),
       "../res/enemy_grub.png"},
      {"a missing picture",
       Level("noimg.xml", "<enemy name=\"k\" image=\"res/none.png\" hp=\"5\" speed=\"1\"/>"),
       ": enemy kind \"k\": cannot load its picture \"res/none.png\": "},
      {"a missing picture in an include",
       Level("noimginc.xml", "<include path=\"" +
                                 scratch.text("kinds.xml", "<enemy name=\"k\" image=\"res/none.png\" "
                                                           "hp=\"5\" speed=\"1\"/>\n") +
                                 "\"/>"),
       "(in \"" + scratch.file("kinds.xml") + "\"): enemy kind \"k\": cannot load its picture "
       "\"res/none.png\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = LoadInChild(c.file);
    EXPECT_TRUE(outcome.refused()) << outcome.describe();
    EXPECT_NE(outcome.err.find(c.expected), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("level " + quotedText(c.file), 0), 0u) << outcome.err;
  }

  // The same level with everything in order loads, also with every bound reached.
  const Outcome fine = LoadInChild(Level("fine.xml", kind + path + wave));
  EXPECT_TRUE(fine.loaded()) << fine.describe();
  const Outcome edge = LoadInChild(scratch.text(
      "edge.xml", "<level map=\"" + scratch.file("map.png") + "\" startcredits=\"1000000\">\n" +
                      "<enemy name=\"grub\" image=\"res/enemy_grub.png\" credits=\"1000000\" "
                      "hp=\"10\" speed=\"0.001\"/>\n" + path +
                      "<wave displayname=\"w\" credits=\"1000000\"><spawn enemy=\"grub\" "
                      "path=\"p\" amount=\"5000\" startms=\"0\" msbetween=\"1\"/>"
                      "<spawn enemy=\"grub\" path=\"p\" amount=\"0\" startms=\"0.5\" "
                      "msbetween=\"1\"/></wave>\n</level>\n"));
  EXPECT_TRUE(edge.loaded()) << edge.describe();
}

// Every whole number of a level file is read as the game reads numbers, but never wrapped: a
// value beyond its field's range, however many digits, is refused with one line naming the level
// file and the field; a value inside it is taken as written.
TEST_F(LevelLoadingTest, WholeNumbersOutsideTheirRangeAreRefusedNeverWrapped) {
  // A level whose every whole number is set by `values` (attribute -> text).
  auto levelWith = [&](const std::string& name, const std::map<std::string, std::string>& values) {
    auto v = [&](const std::string& key, const std::string& fallback) {
      return Quoted(values, key, fallback);
    };
    scratch.map("map.png", {"###", "+++", "o.."});
    return scratch.text(
        name,
        "<level map=\"" + scratch.file("map.png") + "\" startcredits=" + v("startcredits", "100") +
            " leftthroughtoleranceabsolute=" + v("leftthroughtoleranceabsolute", "5") + ">\n" +
            "<path name=\"p\" startx=" + v("startx", "0") + " starty=" + v("starty", "0") +
            " endx=" + v("endx", "2") + " endy=" + v("endy", "0") + "/>\n" +
            "<enemy name=\"k\" image=\"res/enemy_grub.png\" color=" + v("color", "$FF102030") +
            " credits=" + v("enemy credits", "3") + " hp=\"10\" speed=\"0.001\"/>\n" +
            "<wave displayname=\"w\" credits=" + v("wave credits", "7") + ">" +
            "<spawn enemy=\"k\" path=\"p\" amount=" + v("amount", "4") +
            " startms=\"0\" msbetween=" + v("msbetween", "500") + "/></wave>\n</level>\n");
  };
  struct Refused {
    std::string attribute, text, line;  // line: what follows the level file's name
  };
  const std::string anyInt = " lies outside -2147483648 to 2147483647";
  const std::vector<Refused> refused = {
      {"startcredits", "4294967296", ": startcredits \"4294967296\" lies outside 0 to 1000000"},
      {"startcredits", "18446744073709551617",
       ": startcredits \"18446744073709551617\" lies outside 0 to 1000000"},
      {"leftthroughtoleranceabsolute", "4294967297",
       ": leftthroughtoleranceabsolute \"4294967297\"" + anyInt},
      {"leftthroughtoleranceabsolute", "-2147483649",
       ": leftthroughtoleranceabsolute \"-2147483649\"" + anyInt},
      {"startx", "4294967296", ": path \"p\": startx \"4294967296\"" + anyInt},
      {"starty", "99999999999999999999999",
       ": path \"p\": starty \"99999999999999999999999\"" + anyInt},
      {"endx", "$100000000", ": path \"p\": endx \"$100000000\"" + anyInt},
      {"endy", "-2147483649", ": path \"p\": endy \"-2147483649\"" + anyInt},
      {"color", "$1FF102030",
       ": enemy kind \"k\": color \"$1FF102030\" lies outside 0 to 4294967295"},
      {"color", "-1", ": enemy kind \"k\": color \"-1\" lies outside 0 to 4294967295"},
      {"enemy credits", "18446744073709551619",
       ": enemy kind \"k\": credits \"18446744073709551619\" lies outside 0 to 1000000"},
      {"wave credits", "%1" + std::string(64, '0'),
       ": wave \"w\": credits \"%1" + std::string(64, '0') + "\" lies outside 0 to 1000000"},
      {"msbetween", "4294967297", ": wave \"w\": msbetween \"4294967297\" lies outside 1 to 60000"},
      {"msbetween", "4294967296", ": wave \"w\": msbetween \"4294967296\" lies outside 1 to 60000"},
      {"amount", "18446744073709551617",
       ": wave \"w\": amount \"18446744073709551617\" lies outside 0 to 5000"},
      {"amount", "-9223372036854775809",
       ": wave \"w\": amount \"-9223372036854775809\" lies outside 0 to 5000"},
  };
  int n = 0;
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.attribute + "=" + c.text);
    const std::string file =
        levelWith("refused" + std::to_string(n++) + ".xml", {{c.attribute, c.text}});
    const Outcome outcome = LoadInChild(file);
    EXPECT_TRUE(outcome.refused()) << outcome.describe();
    EXPECT_EQ(outcome.err, "level " + quotedText(file) + c.line + "\n");
  }

  // Inside the range, as the game reads numbers: white space first, "$" hex, "%" binary, and
  // whatever follows the digits ignored.
  map->loadLevel(levelWith("taken.xml", {{"startcredits", " %1010"},
                                         {"leftthroughtoleranceabsolute", "2147483647"},
                                         {"startx", "-2147483648"},
                                         {"endx", "2abc"},
                                         {"color", "4294967295"},
                                         {"enemy credits", "$F4240"},
                                         {"wave credits", "+1000000"},
                                         {"amount", "5000"},
                                         {"msbetween", "60000.9"}}));
  EXPECT_EQ(map->credits, 10);
  EXPECT_EQ(map->leftThroughTolleranceAbsolute, 2147483647);
  const auto path = TPath::getById("p");
  EXPECT_EQ(path->startL, -2147483648LL);
  EXPECT_EQ(path->endL, 2);
  const auto kind = TEnemyTemplate::getByName("k");
  EXPECT_EQ(kind->color, 0xFFFFFFFFu);
  EXPECT_EQ(kind->credits, 1000000);
  const auto wave = TWave::list.First();
  EXPECT_EQ(wave->credits, 1000000);
  EXPECT_EQ(wave->spawner.First()->amount, 5000);
  EXPECT_DOUBLE_EQ(wave->spawner.First()->msbetween, 60000);
}

// Every real number of a level file is read as the game reads numbers; one beyond what the game
// holds it in (a double, or a float for the relative leak limit), however written, is refused as
// out of range with one line naming the level file, the field and the text, before any rule of
// the field could call it something else. The largest that fit are taken as written.
TEST_F(LevelLoadingTest, RealNumbersBeyondTheirTypeAreRefusedAsOutOfRange) {
  // A level whose every real number is set by `values` (attribute -> text).
  auto levelWith = [&](const std::string& name, const std::map<std::string, std::string>& values) {
    auto v = [&](const std::string& key, const std::string& fallback) {
      return Quoted(values, key, fallback);
    };
    scratch.map("map.png", {"###", "+++", "o.."});
    return scratch.text(
        name, "<level map=\"" + scratch.file("map.png") +
                  "\" startcredits=\"100\" leftthroughtolerancerelative=" +
                  v("leftthroughtolerancerelative", "0.5") + ">\n" +
                  "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n" +
                  "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=" + v("hp", "10") +
                  " speed=" + v("speed", "0.001") + "/>\n" +
                  "<wave displayname=\"w\"><spawn enemy=\"k\" path=\"p\" amount=\"4\" startms=" +
                  v("startms", "0") + " msbetween=\"500\"/></wave>\n</level>\n");
  };
  struct Refused {
    std::string attribute, text;
  };
  const std::string many = "1" + std::string(400, '0');
  const std::vector<Refused> refused = {
      {"hp", "1e400"},   {"hp", "-1e400"},      {"hp", many},
      {"hp", "2e308"},   {"speed", "1e999"},    {"speed", "-1E+400"},
      {"startms", "1e400"}, {"startms", "-" + many + ".5"},
      {"leftthroughtolerancerelative", "1e400"}, {"leftthroughtolerancerelative", "1e39"},
      {"leftthroughtolerancerelative", "-3.5e38"},
  };
  const std::map<std::string, std::string> owners = {
      {"hp", "enemy kind \"k\": "}, {"speed", "enemy kind \"k\": "}, {"startms", "wave \"w\": "}};
  int n = 0;
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.attribute + "=" + c.text);
    const std::string file =
        levelWith("refused" + std::to_string(n++) + ".xml", {{c.attribute, c.text}});
    const Outcome outcome = LoadInChild(file);
    EXPECT_TRUE(outcome.refused()) << outcome.describe();
    const auto owner = owners.find(c.attribute);
    const std::string range = c.attribute == "leftthroughtolerancerelative"
                                  ? "-3.4028234663852886e+38 to 3.4028234663852886e+38"
                                  : "-1.7976931348623157e+308 to 1.7976931348623157e+308";
    EXPECT_EQ(outcome.err, "level " + quotedText(file) + ": " +
                               (owner == owners.end() ? "" : owner->second) + c.attribute + " " +
                               quotedText(c.text) + " lies outside " + range + "\n");
  }

  // Inside the range, each field's own rule still judges: a tiny hp rounds to 0 and is refused
  // as too small, not as out of range.
  const std::string tiny = levelWith("tiny.xml", {{"hp", "1e-400"}});
  const Outcome outcome = LoadInChild(tiny);
  EXPECT_EQ(outcome.err, "level " + quotedText(tiny) + ": enemy kind \"k\" needs hp above 0\n");

  map->loadLevel(levelWith("taken.xml", {{"hp", "1.7e308"},
                                         {"speed", "1e308"},
                                         {"startms", "600000"},
                                         {"leftthroughtolerancerelative", "3.4e38"}}));
  EXPECT_FLOAT_EQ(map->leftThroughTolleranceRelative, 3.4e38f);
  const auto kind = TEnemyTemplate::getByName("k");
  EXPECT_DOUBLE_EQ(kind->hp, 1.7e308);
  EXPECT_DOUBLE_EQ(kind->speed, 1e308);
  EXPECT_DOUBLE_EQ(TWave::list.First()->spawner.First()->startms, 600000);
}

// A refusal's range words never contradict themselves: for every kind of number the loader
// bounds, the value just beyond a limit is refused with that limit printed so that the value
// visibly lies outside it (compared here in a wider type than the game reads), and the limit
// itself, written as printed, is taken.
TEST_F(LevelLoadingTest, ARefusedNumberLiesVisiblyOutsideTheLimitsPrinted) {
  static_assert(LDBL_MANT_DIG > DBL_MANT_DIG, "the texts are compared beyond a double");
  auto levelWith = [&](const std::string& name, const std::string& attribute,
                       const std::string& text) {
    std::map<std::string, std::string> values = {{"hp", "10"}, {"speed", "0.001"},
                                                 {"startms", "0"}, {"startcredits", "100"},
                                                 {"leftthroughtolerancerelative", "0.5"},
                                                 {"leftthroughtoleranceabsolute", "5"},
                                                 {"color", "0"}, {"msbetween", "500"}};
    values[attribute] = text;
    auto v = [&](const std::string& key) { return "\"" + values[key] + "\""; };
    scratch.map("map.png", {"###", "+++", "o.."});
    return scratch.text(
        name, "<level map=\"" + scratch.file("map.png") + "\" startcredits=" + v("startcredits") +
                  " leftthroughtoleranceabsolute=" + v("leftthroughtoleranceabsolute") +
                  " leftthroughtolerancerelative=" + v("leftthroughtolerancerelative") + ">\n" +
                  "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n" +
                  "<enemy name=\"k\" image=\"res/enemy_grub.png\" color=" + v("color") +
                  " hp=" + v("hp") + " speed=" + v("speed") + "/>\n" +
                  "<wave displayname=\"w\"><spawn enemy=\"k\" path=\"p\" amount=\"4\" startms=" +
                  v("startms") + " msbetween=" + v("msbetween") + "/></wave>\n</level>\n");
  };
  struct Case {
    std::string attribute;
    std::string refused;  // just beyond the limit
    bool above;           // beyond the upper limit (else below the lower)
    bool taken;           // the field takes the limit (else another rule of it refuses that too)
  };
  const std::vector<Case> cases = {
      {"leftthroughtolerancerelative", "3.40282347e+38", true, true},  // a float's largest, rounded up
      {"leftthroughtolerancerelative", "-3.40282347e+38", false, true},
      {"leftthroughtolerancerelative", "3.402823466385289e+38", true, true},
      {"hp", "1.7976931348623159e+308", true, true},  // a double's largest, rounded up
      {"speed", "-1.7976931348623159e+308", false, false},
      {"startms", "1.797693134862315808e+308", true, false},
      {"speed", "0.0000999999999999999", false, true},  // the least speed
      {"startms", "600000.0000001", true, true},
      {"startms", "-0.0000001", false, true},
      {"startcredits", "1000001", true, true},
      {"startcredits", "-1", false, true},
      {"leftthroughtoleranceabsolute", "2147483648", true, true},
      {"leftthroughtoleranceabsolute", "-2147483649", false, true},
      {"color", "4294967296", true, true},
      {"msbetween", "0", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute + "=" + c.refused);
    const std::string name = std::to_string(n++) + ".xml";
    const Outcome refused = LoadInChild(levelWith("refused" + name, c.attribute, c.refused));
    ASSERT_TRUE(refused.refused()) << refused.describe();
    // "... lies outside LOW to HIGH" or "... of at least LOW".
    std::string low, high;
    const std::string outside = " lies outside ", least = " of at least ";
    if (const size_t at = refused.err.find(outside); at != std::string::npos) {
      const std::string range = refused.err.substr(at + outside.size());
      const size_t to = range.find(" to ");
      ASSERT_NE(to, std::string::npos) << refused.err;
      low = range.substr(0, to);
      high = range.substr(to + 4, range.size() - to - 5);
    } else {
      const size_t at2 = refused.err.find(least);
      ASSERT_NE(at2, std::string::npos) << refused.err;
      low = refused.err.substr(at2 + least.size());
      low.pop_back();
    }
    const long double value = std::strtold(c.refused.c_str(), nullptr);
    const std::string& limit = c.above ? high : low;
    ASSERT_FALSE(limit.empty()) << refused.err;
    if (c.above) {
      EXPECT_GT(value, std::strtold(high.c_str(), nullptr)) << refused.err;
    } else {
      EXPECT_LT(value, std::strtold(low.c_str(), nullptr)) << refused.err;
    }
    if (!c.taken) continue;
    const Outcome taken = LoadInChild(levelWith("taken" + name, c.attribute, limit));
    EXPECT_TRUE(taken.loaded()) << limit << ": " << taken.describe();
  }
}

// Every number that sets a time is bounded, so a wave of an accepted level always ends: a speed
// too small to arrive, a start or a pause beyond what a player waits for are refused with a line
// naming the field. The slowest accepted wave still ends, played to its end on the world's clock.
TEST_F(LevelLoadingTest, EveryWaveOfAnAcceptedLevelEndsInBoundedTime) {
  const std::string path = "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n";
  auto levelOf = [&](const std::string& name, const std::string& speed, const std::string& startms,
                     const std::string& msbetween) {
    return Level(name, path + "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"10\" speed=\"" +
                           speed +
                           "\"/>\n<wave displayname=\"w\"><spawn enemy=\"k\" path=\"p\" "
                           "amount=\"2\" startms=\"" +
                           startms + "\" msbetween=\"" + msbetween + "\"/></wave>\n");
  };
  struct Case {
    const char* speed;
    const char* startms;
    const char* msbetween;
    std::string line;  // after the level file's name
  };
  const std::vector<Case> cases = {
      {"1e-300", "0", "500",
       ": enemy kind \"k\": speed \"1e-300\" must be a finite number of at least 0.0001"},
      {"0.0000999", "0", "500",
       ": enemy kind \"k\": speed \"0.0000999\" must be a finite number of at least 0.0001"},
      {"-1e300", "0", "500",
       ": enemy kind \"k\": speed \"-1e300\" must be a finite number of at least 0.0001"},
      {"0.001", "1e300", "500", ": wave \"w\": startms \"1e300\" lies outside 0 to 600000"},
      {"0.001", "600000.5", "500", ": wave \"w\": startms \"600000.5\" lies outside 0 to 600000"},
      {"0.001", "0", "60001", ": wave \"w\": msbetween \"60001\" lies outside 1 to 60000"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string file =
        levelOf("slow" + std::to_string(n++) + ".xml", c.speed, c.startms, c.msbetween);
    const Outcome outcome = LoadInChild(file);
    EXPECT_TRUE(outcome.refused()) << outcome.describe();
    EXPECT_EQ(outcome.err, "level " + quotedText(file) + c.line + "\n");
  }

  // Every bound at once: the first enemy after 600 s, the second a minute later, each 20 s on
  // its route of two cells; the spawner's time runs out a minute after its last release.
  map->loadLevel(levelOf("slowest.xml", "0.0001", "600000", "60000"));
  ASSERT_TRUE(map->checkPath());
  const auto wave = TWave::getNextWave();
  double elapsed = 0;
  bool done = false;
  while (!(done && TEnemy::list.IsEmpty()) && elapsed < 1e6) {
    done = wave->process(25, *map);
    map->process(25);
    elapsed += 25;
  }
  EXPECT_EQ(map->leftThrough, 2);
  EXPECT_LE(elapsed, 600000 + 2 * 60000 + 2 / 0.0001 + 50);
}

// All of a wave's enemies may be alive and drawn at once, so a wave and a level are bounded in
// the enemies they send, counted over every spawn, also in included files.
TEST_F(LevelLoadingTest, AWavesAndALevelsEnemiesAreBounded) {
  const std::string kind =
      "<enemy name=\"k\" image=\"res/enemy_grub.png\" hp=\"10\" speed=\"0.001\"/>\n";
  const std::string path = "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n";
  auto spawn = [](int amount) {
    return "<spawn enemy=\"k\" path=\"p\" amount=\"" + std::to_string(amount) +
           "\" msbetween=\"100\"/>";
  };
  auto waves = [&](int count, const std::string& spawns) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
      xml += "<wave displayname=\"w" + std::to_string(i) + "\">" + spawns + "</wave>\n";
    }
    return xml;
  };
  scratch.text("six.xml", waves(6, spawn(5000)));
  struct Case {
    const char* what;
    std::string content;
    std::string line;  // after the level file's name; empty: accepted
  };
  const std::vector<Case> cases = {
      {"a full wave", kind + path + waves(1, spawn(2500) + spawn(2500)), ""},
      {"one more in a wave", kind + path + waves(1, spawn(2500) + spawn(2500) + spawn(1)),
       ": wave \"w0\": sends more than 5000 enemies"},
      {"ten full waves", kind + path + waves(10, spawn(5000)), ""},
      {"one more in the level", kind + path + waves(10, spawn(5000)) + waves(1, spawn(1)),
       ": the waves send more than 50000 enemies"},
      {"six full waves included and five of its own",
       kind + path + "<include path=\"" + scratch.file("six.xml") + "\"/>\n" +
           waves(5, spawn(5000)),
       ": the waves send more than 50000 enemies"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Level("many" + std::to_string(n++) + ".xml", c.content);
    const Outcome outcome = LoadInChild(file);
    if (c.line.empty()) {
      EXPECT_TRUE(outcome.loaded()) << outcome.describe();
    } else {
      EXPECT_TRUE(outcome.refused()) << outcome.describe();
      EXPECT_EQ(outcome.err, "level " + quotedText(file) + c.line + "\n");
    }
  }
}

// A file of random bytes has a garbage first element: its name is shown with the bytes a
// terminal cannot show escaped and cut short, in one readable line.
TEST_F(LevelLoadingTest, AGarbageElementNameIsShownReadably) {
  const std::string name = "\x01\x02" "ab\x1b[2J\xff" + std::string(200, 'z');
  const Outcome outcome = LoadInChild(scratch.bytes("garbage.xml", "<" + name + "/>"));
  ASSERT_TRUE(outcome.refused()) << outcome.describe();
  const std::string shown =
      "\"\\x01\\x02ab\\x1B[2J\\xFF" + std::string(QUOTED_TEXT_MAX - 9, 'z') + "\"...";
  EXPECT_NE(outcome.err.find("the first element is " + shown + ", not \"level\""),
            std::string::npos)
      << outcome.err;
  for (const char c : outcome.err.substr(0, outcome.err.size() - 1)) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << static_cast<int>(byte);
  }
  EXPECT_LT(outcome.err.size(), 200u);
}

// The names in the chain of an include cycle come from level files too: shown escaped and cut,
// as in every other line about a level file.
TEST_F(LevelLoadingTest, AnIncludeCycleShowsItsFileNamesReadably) {
  const std::string name = "\x01loop\x1b[31m" + std::string(88, 'n') + ".xml";  // 100 bytes
  const std::string looping = scratch.text(name, "<include path=\"" + scratch.file(name) + "\"/>\n");
  const std::string level = Level("level.xml", "<include path=\"" + looping + "\"/>\n");
  const Outcome outcome = LoadInChild(level);
  ASSERT_TRUE(outcome.refused()) << outcome.describe();
  const std::string shown = quotedText(looping);
  EXPECT_EQ(shown.substr(shown.size() - 4), "\"...");
  EXPECT_NE(outcome.err.find("include cycle: " + quotedText(level) + " -> " + shown + " -> " + shown),
            std::string::npos)
      << outcome.err;
  for (const char c : outcome.err.substr(0, outcome.err.size() - 1)) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << static_cast<int>(byte);
  }
  EXPECT_EQ(outcome.err.find(name), std::string::npos);  // never the raw name
}

TEST_F(LevelLoadingTest, IncludingOneFileTwiceIsNoCycle) {
  scratch.text("kinds.xml",
               "<enemy name=\"grub\" image=\"res/enemy_grub.png\" hp=\"10\" speed=\"0.001\"/>\n");
  scratch.text("twice.xml", "<include path=\"" + scratch.file("kinds.xml") + "\"/>\n<include path=\"" +
                                scratch.file("kinds.xml") + "\"/>\n");
  map->loadLevel(Level("level.xml", "<include path=\"" + scratch.file("twice.xml") + "\"/>\n"));
  EXPECT_TRUE(TEnemyTemplate::getByName("grub"));

  // Fan-out: each file includes the next one twice, which would read 2^20 files.
  for (int i = 0; i < 20; ++i) {
    const std::string next = scratch.file("fan" + std::to_string(i + 1) + ".xml");
    scratch.text("fan" + std::to_string(i) + ".xml",
                 "<include path=\"" + next + "\"/>\n<include path=\"" + next + "\"/>\n");
  }
  scratch.text("fan20.xml", "");
  const Outcome fan =
      LoadInChild(Level("fan.xml", "<include path=\"" + scratch.file("fan0.xml") + "\"/>\n"));
  EXPECT_TRUE(fan.refused()) << fan.describe();
  EXPECT_NE(fan.err.find("includes"), std::string::npos) << fan.err;
}

// Random bytes, cut-off files and damaged bytes, as level files, included files and map
// pictures: every one either loads or ends with one line; none crashes or hangs (also under the
// sanitizers, where a fault would print a report of many lines).
TEST_F(LevelLoadingTest, RandomAndCutOffFilesLoadOrEndWithOneLine) {
  scratch.map("good.png", {"#+#+", "####", "o..o"});
  const std::string goodMap = testsupport::readFile(scratch.file("good.png"));
  scratch.text("kinds.xml",
               "<enemy name=\"grub\" image=\"res/enemy_grub.png\" color=\"$FF5A3A1A\" hp=\"40\" "
               "speed=\"0.0015\"/>\n");
  const std::string good =
      "<level map=\"" + scratch.file("fuzzmap.png") +
      "\" startcredits=\"200\" leftthroughtoleranceabsolute=\"10\">\n"
      "\t<include path=\"" + scratch.file("kinds.xml") + "\"/>\n"
      "\t<path name=\"p\" startx=\"0\" starty=\"1\" endx=\"3\" endy=\"1\"/>\n"
      "\t<wave displayname=\"One\" credits=\"10\">\n"
      "\t\t<spawn enemy=\"grub\" path=\"p\" amount=\"4\" startms=\"0\" msbetween=\"700\"/>\n"
      "\t</wave>\n</level>\n";

  std::mt19937 random(20240611u);
  auto randomBytes = [&](size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
  };
  auto damaged = [&](std::string bytes) {
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
    }
    return bytes;
  };

  struct Attempt {
    std::string level, map;
  };
  std::vector<Attempt> attempts;
  for (size_t cut = 0; cut <= good.size(); cut += 23) attempts.push_back({good.substr(0, cut), goodMap});
  for (int i = 0; i < 16; ++i) attempts.push_back({damaged(good), goodMap});
  for (int i = 0; i < 8; ++i) attempts.push_back({randomBytes(random() % 400), goodMap});
  // Random markup: the reader's own characters, shuffled.
  const std::string markup = "<>/=\" \tlevelmapincludepathwavespawn\n$-0123456789";
  for (int i = 0; i < 8; ++i) {
    std::string text;
    for (size_t n = random() % 300; n > 0; --n) text += markup[random() % markup.size()];
    attempts.push_back({text, goodMap});
  }
  for (size_t cut = 0; cut < goodMap.size(); cut += 13) {
    attempts.push_back({good, goodMap.substr(0, cut)});
  }
  for (int i = 0; i < 12; ++i) attempts.push_back({good, damaged(goodMap)});
  for (int i = 0; i < 4; ++i) attempts.push_back({good, randomBytes(random() % 200)});

  int loaded = 0, refused = 0;
  for (size_t i = 0; i < attempts.size(); ++i) {
    scratch.bytes("fuzz.xml", attempts[i].level);
    scratch.bytes("fuzzmap.png", attempts[i].map);
    const Outcome outcome = LoadInChild(scratch.file("fuzz.xml"));
    if (outcome.loaded()) {
      ++loaded;
    } else if (outcome.refused()) {
      ++refused;
    } else {
      ADD_FAILURE() << "attempt " << i << ": " << outcome.describe();
    }
  }
  // Both outcomes occur: the cut-off files near the end still load.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace velmora
