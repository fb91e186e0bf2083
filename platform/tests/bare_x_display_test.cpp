// On a bare X server (Xvfb, no window manager) a full screen covers the whole screen with the
// whole picture, whatever size it was asked for, and the real pointer arrives in the units the
// game draws in, polled and in events alike. Its OpenGL is Mesa's, drawn by the processor: the
// display draws with SDL's software renderer instead, unless the environment chose OpenGL, and
// never loads OpenGL to find that out, so that an OpenGL that cannot be used at all (no Mesa
// drivers in the client, a server without GLX) cannot end the game either, not even when it was
// named: then one line says why. An X server that turns away the game's first connection is
// still where the game shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bare_x_server.h"
#include "env_var.h"
#include "child_answer.h"
#include "internal.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "x_server_front.h"

namespace platform {
namespace {

using xvfbtest::Box;
using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1920, kScreenH = 1200;
constexpr const char* kTitle = "Bare X test";

// The name of the renderer the display draws with.
std::string RendererName() {
  SDL_RendererInfo info{};
  if (!internal::Renderer() || SDL_GetRendererInfo(internal::Renderer(), &info) != 0) return "";
  return info.name;
}

// Whether OpenGL (Mesa's libraries, its drivers, LLVM) is mapped into this process.
bool OpenGlLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    for (const char* library : {"/libGL", "/libEGL", "/libgallium", "_dri.so", "/libLLVM"}) {
      if (line.find(library) != std::string::npos) return true;
    }
  }
  return false;
}

// What a game did in a process of its own: it opens a 640 x 480 window, fills it with magenta
// and waits there until the test has looked.
struct GameRun {
  bool drew = false;  // it opened its display and drew a frame
  int status = -1;    // its exit status; -1: it had to be killed
  std::string said;   // its standard error
  std::string driver, renderer;
  int probes = 0;
  bool openGlLoaded = false;
  bool shown = false;  // the frame reached the X server's screen
};

class BareXDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.Start(kScreenW, kScreenH, why)) GTEST_SKIP() << why;
    // SDL's video starts again, on the X server this time.
    CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    xvfbtest::IgnoreLeaks(true);
    ignoringLeaks_ = true;
    driver_.emplace("SDL_VIDEODRIVER", "x11");
    display_.emplace("DISPLAY", server_.Display());
    testing::ResetHooks();
    testing::ResetInput();
    SetAppTitle(kTitle);
    AddHook([this](int, Event* e, void*) {
      if (e->id == EVENT_MOUSEMOVE || e->id == EVENT_MOUSEDOWN) {
        seen_ = *e;
        ++pointerEvents_;
      }
      return e;
    }, nullptr, 1);
  }
  void TearDown() override {
    CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (ignoringLeaks_) xvfbtest::IgnoreLeaks(false);
    SetAppTitle("");
    display_.reset();
    driver_.reset();
    testing::ResetHooks();
    testing::ResetInput();
    internal::OnHeldButtonWait(nullptr);
    server_.Stop();
  }

  // The fixture's X server started again with `options` for Xvfb; false with the reason when it
  // cannot start.
  bool RestartServer(const std::vector<std::string>& options, std::string& why) {
    CloseDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    display_.reset();
    if (!server_.Start(kScreenW, kScreenH, why, options)) return false;
    display_.emplace("DISPLAY", server_.Display());
    return true;
  }

  // Pumps events until `done` holds (true), or for 10 s (false).
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < deadline) {
      PollSystem();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // Pumps events for `ms` as a hand takes its time.
  void PumpFor(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    PumpUntil([&] { return Clock::now() >= until; });
  }

  // A hand that moves the pointer to screen pixel (x, y), over the display, and comes to rest
  // there before it presses: the move has reached the display and 100 ms more have passed, events
  // pumped all the while (SDL drops a press that comes with the window's focus). False when the
  // move never arrived.
  bool AimAt(int x, int y) {
    const int before = pointerEvents_;
    server_.MovePointer(x, y);
    const bool arrived = PumpUntil([&] { return pointerEvents_ > before; });
    PumpFor(100);
    return arrived;
  }

  // A hand's click: the button down about 80 ms, events pumped all the while.
  void HandClick() {
    server_.Press();
    PumpFor(80);
    server_.Release();
  }

  // The screen once its pixel (x, y) shows `rgb`, or after 10 s.
  xvfbtest::ScreenShot AwaitScreen(int x, int y, uint32_t rgb) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    xvfbtest::ScreenShot shot = server_.Grab();
    while ((shot.rgb.empty() || shot.At(x, y) != rgb) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      shot = server_.Grab();
    }
    return shot;
  }

  // The game, run as a player starts it: SDL_VIDEODRIVER and WAYLAND_DISPLAY unset, and the
  // rest of the environment as the test set it; `prepare` runs in its process first.
  GameRun RunGame(const std::function<void()>& prepare = [] {}) {
    GameRun run;
    std::FILE* said = std::tmpfile();
    int report[2], looked[2];
    const bool ready = said && pipe(report) == 0 && pipe(looked) == 0;
    const pid_t parent = getpid();
    const pid_t game = ready ? fork() : -1;
    if (game < 0) {
      ADD_FAILURE() << "no process for the game";
      return run;
    }
    if (game == 0) {
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) std::_Exit(70);
      close(report[0]);
      close(looked[1]);
      dup2(fileno(said), STDERR_FILENO);
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("WAYLAND_DISPLAY");
      prepare();
      const int probes = internal::RendererProbesMade();
      OpenDisplay(640, 480);
      SetBlend(SOLIDBLEND);
      SetColor(255, 0, 255);
      DrawRect(0, 0, 640, 480);
      Flip(false);
      std::ostringstream out;
      out << SDL_GetCurrentVideoDriver() << "\n" << RendererName() << "\n"
          << internal::RendererProbesMade() - probes << "\n" << OpenGlLoaded() << "\nend\n";
      const std::string text = out.str();
      (void)!write(report[1], text.data(), text.size());
      char byte = 0;
      (void)!read(looked[0], &byte, 1);
      std::_Exit(0);
    }
    close(report[1]);
    close(looked[0]);
    std::string text;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (text.find("end\n") == std::string::npos && Clock::now() < deadline) {
      pollfd p{report[0], POLLIN, 0};
      if (poll(&p, 1, 100) != 1) continue;
      char buffer[256];
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n <= 0) break;  // it ended before it drew
      text.append(buffer, static_cast<size_t>(n));
    }
    close(report[0]);
    std::istringstream in(text);
    std::string probes, loaded, end;
    std::getline(in, run.driver);
    std::getline(in, run.renderer);
    std::getline(in, probes);
    std::getline(in, loaded);
    run.drew = std::getline(in, end) && end == "end";
    if (run.drew) {
      run.probes = std::stoi(probes);
      run.openGlLoaded = loaded == "1";
      Box window;
      const auto shownBy = Clock::now() + std::chrono::seconds(10);
      while (!server_.WindowBox(kTitle, window) && Clock::now() < shownBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (window.w > 0) {
        const int midX = window.x + window.w / 2, midY = window.y + window.h / 2;
        run.shown = AwaitScreen(midX, midY, 0xFF00FF).At(midX, midY) == 0xFF00FFu;
      }
    }
    close(looked[1]);
    int raw = 0;
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (waitpid(game, &raw, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(game, SIGKILL);
        waitpid(game, &raw, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::rewind(said);
    for (int c = std::fgetc(said); c != EOF; c = std::fgetc(said)) run.said += char(c);
    std::fclose(said);
    return run;
  }

  xvfbtest::BareXServer server_;
  std::optional<EnvVar> driver_, display_;
  bool ignoringLeaks_ = false;
  Event seen_;
  int pointerEvents_ = 0;
};

TEST_F(BareXDisplay, FramesReachTheWindowWithoutOpenGl) {
  // Without a graphics card SDL's OpenGL window frames cost more than drawing them: the platform
  // asks for X11's own images instead, unless SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  if (std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) GTEST_SKIP() << "chosen in the environment";
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  OpenDisplay(640, 480);
  const char* frames = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  ASSERT_NE(frames, nullptr);
  EXPECT_STREQ(frames, "0");
  // And the frames still show.
  SetBlend(SOLIDBLEND);
  SetColor(0, 255, 0);
  DrawRect(0, 0, 640, 480);
  Flip(false);
  Box window;
  ASSERT_TRUE(PumpUntil([&] { return server_.WindowBox(kTitle, window); }));
  const int midX = window.x + window.w / 2, midY = window.y + window.h / 2;
  EXPECT_EQ(AwaitScreen(midX, midY, 0x00FF00).At(midX, midY), 0x00FF00u);
}

// Runs the current test alone in a new process of this program, on its own X server: for a test
// that must see OpenGL never loaded, after a test before it in this process loaded it.
void RunCurrentTestAlone() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  xvfbtest::Launch launch;
  launch.argv = {"/proc/self/exe",
                 std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
  std::string out;
  EXPECT_TRUE(xvfbtest::RunProgram(launch, out, 60000)) << out;
}

TEST_F(BareXDisplay, WithoutAGraphicsCardTheSoftwareRendererDrawsAndOpenGlIsNeverLoaded) {
  if (OpenGlLoaded()) return RunCurrentTestAlone();
  const std::vector<std::string> withGlx, withoutGlx{"-extension", "GLX"};
  // What X answers a client without Mesa's driver, and SDL on a server without GLX.
  const char* const refused = "X refused it with BadValue";
  const char* const noGlx = "GLX is not supported";
  const struct {
    const char* what;
    const std::vector<std::string>& server;  // Xvfb's options
    const char* drivers;                     // LIBGL_DRIVERS_PATH; nullptr: unset
    const char* variable;                    // SDL_RENDER_DRIVER; nullptr: unset
    const char* hint;                        // SDL's hint, set by the program; nullptr: none
    bool probed;
    const char* why;  // the reason the one line gives for the renderer named; nullptr: no line
    bool noProcesses = false;  // the system has no process to spare for the probe
  } cases[] = {
      // Mesa's OpenGL on the processor: it is found out in the probe, never here.
      {"OpenGL drawn by the processor", withGlx, nullptr, nullptr, nullptr, true, nullptr},
      // A client whose Mesa driver cannot load, as over a remote X connection: X refuses the
      // context it falls back to, and Xlib's fatal handler ends whoever asked for it.
      {"no Mesa drivers in the client", withGlx, "/nonexistent", nullptr, nullptr, true, nullptr},
      {"no Mesa drivers in the client, software named", withGlx, "/nonexistent", "software",
       nullptr, false, nullptr},
      {"no Mesa drivers in the client, OpenGL named", withGlx, "/nonexistent", "opengl", nullptr,
       true, refused},
      {"no Mesa drivers in the client, OpenGL ES named", withGlx, "/nonexistent", "opengles2",
       nullptr, true, refused},
      {"no Mesa drivers in the client, OpenGL named by SDL's hint", withGlx, "/nonexistent",
       nullptr, "opengl", true, refused},
      {"a renderer this SDL does not have", withGlx, nullptr, "direct3d", nullptr, true,
       "SDL has no renderer of that name (it has opengl, opengles2, software)"},
      {"an X server without GLX", withoutGlx, nullptr, nullptr, nullptr, true, nullptr},
      {"an X server without GLX, OpenGL named", withoutGlx, nullptr, "opengl", nullptr, true,
       noGlx},
      {"an X server without GLX, OpenGL ES named", withoutGlx, nullptr, "opengles2", nullptr,
       true, noGlx},
      // The renderer named was never tried: the line says so, and why.
      {"no process for the probe", withoutGlx, nullptr, nullptr, nullptr, true, nullptr, true},
      {"no process for the probe, OpenGL named", withoutGlx, nullptr, "opengl", nullptr, true,
       "it could not be tried, as no process could be started (fork: Resource temporarily "
       "unavailable)",
       true},
  };
  const std::vector<std::string>* running = &withGlx;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c.server != running) {
      std::string why;
      ASSERT_TRUE(RestartServer(c.server, why)) << why;
      running = &c.server;
    }
    EnvVar drivers("LIBGL_DRIVERS_PATH", c.drivers), variable("SDL_RENDER_DRIVER", c.variable);
    const GameRun run = RunGame([&] {
      if (c.hint) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.hint);
      if (c.noProcesses) {
        internal::ChildAnswer::MakeChildrenWith([]() -> pid_t {
          errno = EAGAIN;
          return -1;
        });
      }
    });
    if (!run.drew) {
      ADD_FAILURE() << "it never drew; status " << run.status << ": " << run.said;
      continue;
    }
    EXPECT_EQ(run.renderer, "software");
    EXPECT_EQ(run.probes, c.probed ? 1 : 0);
    EXPECT_TRUE(run.shown);
    EXPECT_FALSE(run.openGlLoaded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.said.find("X Error"), std::string::npos) << run.said;
    EXPECT_EQ(run.said.find("libGL error"), std::string::npos) << run.said;
    if (!c.why) {
      EXPECT_EQ(run.said, "");
      continue;
    }
    // One line: the renderer named, why it could not start, and what draws instead.
    const std::string named = c.variable ? c.variable : c.hint;
    const std::string start = "The renderer \"" + named + "\" named by SDL_RENDER_DRIVER could not start: ";
    const std::string end = "; drawing with the software renderer instead.\n";
    EXPECT_EQ(std::count(run.said.begin(), run.said.end(), '\n'), 1) << run.said;
    EXPECT_EQ(run.said.rfind(start, 0), 0u) << run.said;
    EXPECT_NE(run.said.find(c.why, start.size()), std::string::npos) << run.said;
    EXPECT_TRUE(run.said.size() > end.size() &&
                run.said.compare(run.said.size() - end.size(), end.size(), end) == 0)
        << run.said;
  }
}

TEST_F(BareXDisplay, OpenGlDrawnByTheProcessorGivesWayToTheSoftwareRendererUnlessChosen) {
  {
    // Mesa's OpenGL is there (libgl1-mesa-dri), and draws on the processor.
    EnvVar chosen("SDL_RENDER_DRIVER", "opengl");
    OpenDisplay(320, 200);
    ASSERT_EQ(RendererName(), "opengl") << "no OpenGL on this X server";
    const std::string gl = internal::OpenGlRendererName(internal::Renderer());
    if (!internal::NamesSoftwareRasteriser(gl.c_str())) {
      GTEST_SKIP() << "this X server's OpenGL is \"" << gl << "\"";
    }
    CloseDisplay();
  }
  const struct {
    const char* what;
    const char* variable;  // SDL_RENDER_DRIVER; nullptr: unset
    const char* hint;      // SDL's hint; nullptr: none
    int depth;             // 0: a window, else full screen
    const char* renderer;
    bool probed;  // the software renderer named needs no probe; any other is tried there first
  } cases[] = {
      {"window, nothing chosen", nullptr, nullptr, 0, "software", true},
      {"full screen, nothing chosen", nullptr, nullptr, 32, "software", true},
      {"OpenGL chosen in the environment", "opengl", nullptr, 0, "opengl", true},
      {"OpenGL chosen by SDL's hint", nullptr, "opengl", 32, "opengl", true},
      {"software chosen", "software", nullptr, 0, "software", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the probe runs as video starts
    EnvVar variable("SDL_RENDER_DRIVER", c.variable);
    if (c.hint) SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.hint);
    else SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const int probes = internal::RendererProbesMade();
    OpenDisplay(800, 600, c.depth);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_EQ(RendererName(), c.renderer);
    EXPECT_EQ(internal::RendererProbesMade() - probes, c.probed ? 1 : 0);
    // The frames reach the screen, all of it in full screen.
    SetBlend(SOLIDBLEND);
    SetColor(0, 0, 255);
    DrawRect(0, 0, 800, 600);
    SetColor(255, 255, 0);
    DrawRect(792, 592, 8, 8);
    Flip(false);
    EXPECT_EQ(DisplayPixelWidth(), c.depth ? kScreenW : 800);
    EXPECT_EQ(DisplayPixelHeight(), c.depth ? kScreenH : 600);
    Box window;
    ASSERT_TRUE(PumpUntil([&] { return server_.WindowBox(kTitle, window); }));
    EXPECT_EQ(window.w, c.depth ? kScreenW : 800);
    EXPECT_EQ(window.h, c.depth ? kScreenH : 600);
    const int lastX = window.x + window.w - 1, lastY = window.y + window.h - 1;
    const xvfbtest::ScreenShot shot = AwaitScreen(lastX, lastY, 0xFFFF00);
    EXPECT_EQ(shot.At(lastX, lastY), 0xFFFF00u);
    EXPECT_EQ(shot.At(window.x, window.y), 0x0000FFu);
    EXPECT_EQ(shot.At(window.x + window.w / 2, window.y + window.h / 2), 0x0000FFu);
    CloseDisplay();
  }
}

TEST_F(BareXDisplay, TheWholePictureCoversTheWindowAndThePointerMeetsIt) {
  const Box screen{0, 0, kScreenW, kScreenH};
  const struct {
    const char* what;
    int w, h, depth;
    Box window;  // where X shows the window
  } cases[] = {
      {"full screen smaller than the screen", 1024, 768, 32, screen},
      {"full screen in the best mode", 800, 600, -1, screen},
      {"full screen of the screen's size", kScreenW, kScreenH, 32, screen},
      {"full screen larger than the screen", 2560, 1600, 32, screen},
      {"window", 1024, 768, 0, {(kScreenW - 1024) / 2, (kScreenH - 768) / 2, 1024, 768}},
  };
  constexpr uint32_t kQuadrants[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDisplay(c.w, c.h, c.depth);
    ASSERT_EQ(DisplayWidth(), c.w);
    SetBlend(SOLIDBLEND);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const uint32_t rgb = kQuadrants[row][column];
        SetColor(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
        DrawRect(column * c.w / 2, row * c.h / 2, c.w - c.w / 2, c.h - c.h / 2);
      }
    }
    Flip(false);

    Box window;
    ASSERT_TRUE(PumpUntil([&] { return server_.WindowBox(kTitle, window); }));
    EXPECT_EQ(window.x, c.window.x);
    EXPECT_EQ(window.y, c.window.y);
    EXPECT_EQ(window.w, c.window.w);
    EXPECT_EQ(window.h, c.window.h);

    // Each quadrant where it belongs, reaching the window's corners.
    const Box& r = c.window;
    const xvfbtest::ScreenShot shot = AwaitScreen(r.x + r.w - 1, r.y + r.h - 1, 0xFFFFFF);
    ASSERT_EQ(shot.width, kScreenW);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const uint32_t rgb = kQuadrants[row][column];
        const int midX = r.x + r.w * (1 + 2 * column) / 4, midY = r.y + r.h * (1 + 2 * row) / 4;
        const int cornerX = r.x + column * (r.w - 1), cornerY = r.y + row * (r.h - 1);
        EXPECT_EQ(shot.At(midX, midY), rgb) << midX << ", " << midY;
        EXPECT_EQ(shot.At(cornerX, cornerY), rgb) << cornerX << ", " << cornerY;
      }
    }

    // The real pointer, moved and clicked through the X server, in display units.
    const struct {
      int x, y;  // screen pixels
    } points[] = {{r.x + r.w - 1, r.y + r.h - 1}, {r.x + r.w / 3, r.y + r.h / 5}, {r.x, r.y}};
    for (const auto& p : points) {
      const int wantX = (p.x - r.x) * c.w / r.w, wantY = (p.y - r.y) * c.h / r.h;
      const int before = pointerEvents_;
      server_.MovePointer(p.x, p.y);
      ASSERT_TRUE(PumpUntil([&] { return pointerEvents_ > before; }))
          << "no move to " << p.x << ", " << p.y;
      EXPECT_EQ(seen_.x, wantX) << p.x;
      EXPECT_EQ(seen_.y, wantY) << p.y;
      EXPECT_EQ(MouseX(), wantX) << p.x;
      EXPECT_EQ(MouseY(), wantY) << p.y;
    }
    ASSERT_TRUE(AimAt(r.x + r.w / 2, r.y + r.h / 2));
    HandClick();
    EXPECT_TRUE(PumpUntil([&] { return seen_.id == EVENT_MOUSEDOWN; }));
    EXPECT_EQ(seen_.x, c.w / 2);
    EXPECT_EQ(seen_.y, c.h / 2);
    EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
    CloseDisplay();
  }
}

// SDL tries its X11 driver once: an X server that does not take that connection (one still
// starting, or busy) is passed over for a stand-in driver that shows nothing. The game asks for
// the X display again by its driver's name, and shows there.
TEST_F(BareXDisplay, AnXServerThatTurnsAwayTheFirstConnectionStillShowsTheGame) {
  const struct {
    const char* what;
    const char* chosen;  // SDL_RENDER_DRIVER; nullptr: unset
    int turnedAway;      // one for each process that asks the display
  } cases[] = {
      {"nothing named: the probe meets it too", nullptr, 2},
      {"the software renderer named: no probe", "software", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XServerFront front;
    std::string why;
    ASSERT_TRUE(front.Start(server_.Display(), why)) << why;
    EnvVar display("DISPLAY", front.Display()), chosen("SDL_RENDER_DRIVER", c.chosen);
    const GameRun run = RunGame();
    EXPECT_EQ(run.said.find("No display"), std::string::npos) << run.said;
    ASSERT_TRUE(run.drew) << "status " << run.status << ": " << run.said;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.driver, "x11");
    EXPECT_EQ(run.renderer, "software");
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(front.TurnedAway(), c.turnedAway);
    EXPECT_GE(front.PassedOn(), c.turnedAway);
  }
}

// The sockets of this process connected to X display `display` (":N").
std::vector<int> XConnectionsTo(const std::string& display) {
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  std::vector<int> found;
  for (int fd = 3; fd < 1024; ++fd) {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
    if (peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path)) continue;
    // Abstract (a leading NUL) or in the file system.
    const char* name = peer.sun_path[0] == 0 ? peer.sun_path + 1 : peer.sun_path;
    if (path == name) found.push_back(fd);
  }
  return found;
}

// A game whose X display goes away (a remote connection dropped, the server ended) ends at once
// with one line naming the display, instead of waiting for ever at full speed on the dead
// connection as it closes its window, or dying of the broken pipe without a word when the loss
// shows first as a write that fails.
TEST(BareXServerGone, TheGameEndsWithOneLine) {
  const struct {
    const char* what;
    bool cut;  // the game's own connection cut for writing; else the server ends
  } cases[] = {
      {"the server ends", false},
      {"the connection is cut as the game writes to it", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xvfbtest::BareXServer server;
    std::string why;
    if (!server.Start(640, 480, why)) GTEST_SKIP() << why;
    const std::string display = server.Display();
    int ready[2], report[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(report), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      close(ready[0]);
      close(report[0]);
      dup2(report[1], STDERR_FILENO);
      CloseDisplay();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      signal(SIGPIPE, SIG_DFL);  // as a game starts
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_RENDER_DRIVER", "software", 1);
      setenv("DISPLAY", display.c_str(), 1);
      const std::vector<int> before = XConnectionsTo(display);  // the test's own, inherited
      OpenDisplay(320, 240, 0);
      Cls();
      Flip(false);
      if (c.cut) {
        for (const int fd : XConnectionsTo(display)) {
          if (std::find(before.begin(), before.end(), fd) == before.end()) shutdown(fd, SHUT_WR);
        }
      }
      (void)!write(ready[1], "r", 1);
      for (int frame = 0;; ++frame) {  // a game's frames, each new, until the display goes
        SetClsColor(frame % 256, 0, 0);
        Cls();
        Flip(false);
      }
    }
    close(ready[1]);
    close(report[1]);
    // Waits at most `ms` for `fd` to have something (or its end) to read.
    const auto readable = [](int fd, int ms) {
      pollfd p{fd, POLLIN, 0};
      return poll(&p, 1, ms) == 1;
    };
    char byte = 0;
    const bool drawing = readable(ready[0], 20000) && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!c.cut) server.Stop();
    int status = -1;
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (waitpid(game, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string said;
    char buffer[512];
    while (readable(report[0], 0)) {
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n <= 0) break;
      said.append(buffer, static_cast<size_t>(n));
    }
    close(report[0]);
    ASSERT_TRUE(drawing) << "the game never drew on the server: " << said;
    ASSERT_NE(status, -1) << "the game did not end once its display went away";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(said.find("The X display \"" + display + "\" went away"), std::string::npos)
        << said;
  }
}

// The hand of the test below: it lets go of the button 80 ms after pressing it, or as the
// display starts waiting for that, whichever comes later.
struct LettingGo {
  const xvfbtest::BareXServer* server = nullptr;
  Clock::time_point pressed;
  int waits = 0;  // the times the display waited for the button held over it
};
LettingGo g_hand;

// A button pressed over one display and let go only as the display reopens (a click on a game's
// "accept" that changes the screen, held as a hand holds it), or while the game has closed it
// and not yet opened the next: its release reaches the game, and the first click on the new
// display is heard. Closing does not wait for the button; reopening does, once, while it is held.
TEST_F(BareXDisplay, AButtonLetGoAfterTheDisplayReopenedLeavesTheNextClickHeard) {
  enum class Before { kNothing, kClose, kCloseAndLetGo };  // what the game does before reopening
  const struct {
    const char* what;
    int w, h, depth;           // the display the press is made on
    int newW, newH, newDepth;  // the one that replaces it
    int x, y;                  // where the press is made, on the screen
    Before before;
  } cases[] = {
      // In the first two the button comes up where the new window is not.
      {"full screen to a window", 800, 600, 32, 800, 600, 0, kScreenW / 2, kScreenH - 100,
       Before::kNothing},
      {"a window to a smaller one", 1024, 768, 0, 640, 480, 0, kScreenW / 2 - 500, 250,
       Before::kNothing},
      {"a window to full screen", 800, 600, 0, 1024, 768, 32, kScreenW / 2, kScreenH / 2,
       Before::kNothing},
      {"a window closed, then a smaller one opened", 1024, 768, 0, 640, 480, 0,
       kScreenW / 2 - 500, 250, Before::kClose},
      {"full screen closed, then a window opened", 800, 600, 32, 800, 600, 0, kScreenW / 2,
       kScreenH - 100, Before::kClose},
      {"a window closed, let go of, then another opened", 1024, 768, 0, 640, 480, 0,
       kScreenW / 2 - 500, 250, Before::kCloseAndLetGo},
  };
  g_hand = LettingGo{&server_, {}, 0};
  internal::OnHeldButtonWait([] {
    ++g_hand.waits;
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                            g_hand.pressed);
    g_hand.server->ReleaseAfter(std::max(0, 80 - static_cast<int>(held.count())));
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDisplay(c.w, c.h, c.depth);
    Flip(false);
    Box window;
    ASSERT_TRUE(PumpUntil([&] { return server_.WindowBox(kTitle, window); }));
    ASSERT_TRUE(AimAt(c.x, c.y));
    seen_ = Event();
    g_hand.pressed = Clock::now();
    g_hand.waits = 0;
    server_.Press();
    ASSERT_TRUE(PumpUntil([&] { return seen_.id == EVENT_MOUSEDOWN; }));
    EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);

    bool letGo = false;
    if (c.before != Before::kNothing) {
      CloseDisplay();
      if (g_hand.waits != 0) letGo = true;  // the hand already let go as the display waited
      EXPECT_EQ(g_hand.waits, 0) << "closing the display waited for the button held over it";
      EXPECT_FALSE(DisplayIsOpen());
      EXPECT_EQ(internal::Window(), nullptr);
      EXPECT_TRUE(MouseDown(MOUSE_LEFT)) << "the button was not held as the display closed";
      EXPECT_TRUE(server_.WindowBox(kTitle, window))
          << "the closed display's window went with a button still held over it";
      // The hand drags on: the old window gets the moves, and they are no display's.
      int moves = 0;
      const auto countMoves = [](void* count, SDL_Event* e) {
        if (e->type == SDL_MOUSEMOTION) ++*static_cast<int*>(count);
        return 0;
      };
      SDL_AddEventWatch(countMoves, &moves);
      const int before = pointerEvents_;
      server_.MovePointer(c.x + 30, c.y + 20);
      EXPECT_TRUE(PumpUntil([&] { return moves > 0; })) << "the move never reached SDL";
      SDL_DelEventWatch(countMoves, &moves);
      EXPECT_EQ(pointerEvents_, before)
          << "a move over the closed display's window reached the game";
      // A display refused is no display that reopens.
      std::string error;
      EXPECT_FALSE(TryOpenDisplay(0, 0, 0, 0, 0, error));
      EXPECT_EQ(g_hand.waits, 0) << "a display that did not open waited for the button held";
    }
    if (c.before == Before::kCloseAndLetGo && !letGo) {
      std::this_thread::sleep_until(g_hand.pressed + std::chrono::milliseconds(80));
      server_.Release();
      letGo = true;
      EXPECT_TRUE(PumpUntil([] { return !MouseDown(MOUSE_LEFT); }))
          << "the release while no display was open never came";
    }

    OpenDisplay(c.newW, c.newH, c.newDepth);
    if (g_hand.waits == 0 && !letGo) server_.Release();
    if (c.before == Before::kCloseAndLetGo) {
      EXPECT_EQ(g_hand.waits, 0) << "the display reopened waiting for a button let go already";
    } else {
      ASSERT_EQ(g_hand.waits, 1)
          << "the display reopened without waiting for the button held over the last one";
    }
    Flip(false);
    ASSERT_TRUE(PumpUntil([&] { return server_.WindowBox(kTitle, window); }));
    EXPECT_TRUE(PumpUntil([] { return !MouseDown(MOUSE_LEFT); })) << "the release never came";
    EXPECT_EQ(MouseHit(MOUSE_LEFT), 0);

    ASSERT_TRUE(AimAt(window.x + window.w / 3, window.y + window.h / 3));
    seen_ = Event();
    HandClick();
    EXPECT_TRUE(PumpUntil([&] { return seen_.id == EVENT_MOUSEDOWN; }))
        << "the first click on the new display was not heard";
    EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
    CloseDisplay();
  }
}

// Where the program below reports what it saw; -1: nowhere.
int g_programReport = -1;

// A program that ends with a button still held over its window ends at once, its display closed
// by the display's exit handler or by the program itself before it ends: it does not wait for
// the player to let go.
TEST_F(BareXDisplay, AProgramThatEndsWithAButtonHeldDoesNotWaitForIt) {
  const struct {
    const char* what;
    bool closes;  // it closes its display itself before it ends
  } cases[] = {
      {"closed as it ends", false},
      {"closed by the program, then ended", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.MovePointer(0, 0);  // away from where the program's window shows
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t parent = getpid();
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) std::_Exit(70);
      close(report[0]);
      g_programReport = report[1];
      setenv("SDL_RENDER_DRIVER", "software", 1);
      internal::OnHeldButtonWait([] { (void)!write(g_programReport, "w", 1); });
      OpenDisplay(640, 480);
      Flip(false);
      (void)!write(report[1], "o", 1);
      // It tells when the pointer has reached the middle of its window, and waits for the press.
      bool arrived = false;
      const auto deadline = Clock::now() + std::chrono::seconds(30);
      while (!MouseDown(MOUSE_LEFT)) {
        if (Clock::now() > deadline) std::_Exit(71);
        PollSystem();
        if (!arrived && MouseX() == 320 && MouseY() == 240) {
          arrived = true;
          (void)!write(report[1], "m", 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      (void)!write(report[1], "h", 1);
      if (c.closes) {
        // Still held by the hand as the display closes, as the X server sees it.
        if (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) {
          (void)!write(report[1], "H", 1);
        }
        CloseDisplay();
        if (!DisplayIsOpen()) (void)!write(report[1], "c", 1);
      }
      std::exit(0);
    }
    close(report[1]);
    std::string said;
    // What the program has said once it said `what`, or after 30 s.
    const auto awaitSaid = [&](char what) {
      const auto deadline = Clock::now() + std::chrono::seconds(30);
      while (said.find(what) == std::string::npos && Clock::now() < deadline) {
        pollfd p{report[0], POLLIN, 0};
        if (poll(&p, 1, 100) != 1) continue;
        char buffer[16];
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n <= 0) break;
        said.append(buffer, static_cast<size_t>(n));
      }
      return said.find(what) != std::string::npos;
    };
    bool pressed = false;
    Box window;
    if (awaitSaid('o') && PumpUntil([&] { return server_.WindowBox(kTitle, window); })) {
      server_.MovePointer(window.x + 320, window.y + 240);
      if (awaitSaid('m')) {
        // A hand at rest before it presses.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server_.Press();
        pressed = true;
      }
    }
    // Held until the program has ended.
    int status = 0;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (waitpid(program, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (pressed) server_.Release();
    awaitSaid('\n');  // the rest, up to the end
    close(report[0]);
    ASSERT_TRUE(pressed) << "the program never showed its window under the pointer: " << said;
    ASSERT_NE(said.find('h'), std::string::npos)
        << "the program ended without seeing the button held: " << said;
    if (c.closes) {
      ASSERT_NE(said.find('H'), std::string::npos)
          << "the button was not held as the program closed its display: " << said;
      EXPECT_NE(said.find('c'), std::string::npos) << "its display stayed open: " << said;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(said.find('w'), std::string::npos) << "its end waited for the button held";
  }
}

}  // namespace
}  // namespace platform
