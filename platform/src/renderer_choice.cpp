// Choosing the display's renderer: SDL's default (accelerated where a graphics card draws OpenGL,
// SDL_RENDER_DRIVER and SDL's hint honoured), or SDL's software renderer where OpenGL would be
// drawn by the processor or cannot be used at all.
// Rules kept: OpenGL is asked about in a short-lived child process, never in the game's own, so
// that neither Xlib's fatal error handler nor Mesa's threads and memory can reach the game; a
// probe that fails, dies or is late means no usable OpenGL; a renderer chosen in the environment
// skips the probe and wins.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "child_answer.h"
#include "internal.h"

namespace platform::internal {
namespace {

// Long enough for a graphics card's driver to start cold; a probe this late is stuck.
constexpr auto kProbeTime = std::chrono::seconds(3);

enum class Probe { kNone, kAsked, kAnswered };
Probe g_probe = Probe::kNone;
ChildAnswer g_question;
ChildAnswer::Clock::time_point g_probeDeadline;
std::optional<ProbedRenderer> g_probed;  // nullopt: the probe gave no answer
int g_probesMade = 0;

const char* ChosenRenderer() { return SDL_GetHint(SDL_HINT_RENDER_DRIVER); }

bool OnlyStandInsAskedFor(const char* requested) {
  const std::vector<std::string> names = ListedDrivers(requested);
  return !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return IsStandInVideoDriver(name.c_str());
  });
}

// Runs in the probe: SDL's video and default renderer on a hidden window of the probe's own, on
// its own connection to the display. "<renderer>\n<OpenGL renderer string>"; empty for none.
std::string AskSdlForItsRenderer() {
  std::string why;
  if (!StartVideoOnAScreen(why)) return "";
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  return std::string(info.name) + "\n" + OpenGlRendererName(renderer);
}

std::optional<ProbedRenderer> ReadAnswer(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  const size_t split = answer->find('\n');
  if (split == std::string::npos) return ProbedRenderer{};
  return ProbedRenderer{answer->substr(0, split), answer->substr(split + 1)};
}

// NOTE: without a graphics card (a virtual machine, a remote desktop, a laptop without its
// driver) SDL's first choice is OpenGL drawn by the processor, one thread per core; an idle menu
// costs about ten times what SDL's software renderer needs for the same pixels. So that one
// gives way to the software renderer, on the same (still hidden) window. Used where no probe ran,
// and where the probe found a graphics card.
SDL_Renderer* MakeRendererInProcess(SDL_Window* window) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
  if (!r) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return r;
  if (!PreferSoftwareRenderer(info.name, OpenGlRendererName(r).c_str(), ChosenRenderer())) {
    return r;
  }
  SDL_DestroyRenderer(r);
  if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return software;
  }
  return SDL_CreateRenderer(window, -1, 0);  // slow, but it draws
}

void TakeProbeAnswer() {
  if (g_probe != Probe::kAsked) return;
  g_probed = ReadAnswer(g_question.Take(g_probeDeadline));
  g_probe = Probe::kAnswered;
}

bool NamesADisplayServer() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* name = std::getenv(variable);
    if (name && *name) return true;
  }
  return false;
}

}  // namespace

void StartRendererProbe() {
  g_question.Abandon();
  g_probe = Probe::kNone;
  g_probed.reset();
  const char* chosen = ChosenRenderer();
  if ((chosen && *chosen) || OnlyStandInsAskedFor(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return;
  // NOTE: the child runs SDL, not only async-signal-safe calls; a lock that another thread held
  // at the fork (a test's, the sound's) stays held there, and such a probe ends at its deadline.
  g_probeDeadline = ChildAnswer::Clock::now() + kProbeTime;
  ++g_probesMade;
  // A probe that cannot even be started answers "no usable OpenGL".
  g_probe = g_question.Start(AskSdlForItsRenderer) ? Probe::kAsked : Probe::kAnswered;
  // NOTE: without an X or Wayland display SDL drives the graphics device itself (the console),
  // and only one process at a time can: the game's video waits for the probe's answer there.
  if (!NamesADisplayServer()) TakeProbeAnswer();
}

int RendererProbesMade() { return g_probesMade; }

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  const char* chosen = ChosenRenderer();
  if (chosen && *chosen) {
    // Chosen since video started: the question no longer matters.
    g_question.Abandon();
    if (g_probe == Probe::kAsked) g_probe = Probe::kNone;
  }
  TakeProbeAnswer();
  if (g_probe == Probe::kNone) return MakeRendererInProcess(window);
  if (SoftwareRendererAfterProbe(g_probed ? &*g_probed : nullptr, chosen)) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return MakeRendererInProcess(window);
}

std::string OpenGlRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
      SDL_strncasecmp(info.name, "opengl", 6) != 0) {
    return "";
  }
  // SDL's OpenGL renderers leave the context they make current on the window.
  SDL_Window* window = SDL_RenderGetWindow(r);
  if (!window || SDL_GL_GetCurrentWindow() != window || !SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned name);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool NamesSoftwareRasteriser(const char* glRenderer) {
  if (!glRenderer) return false;
  std::string name = glRenderer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (name.find(rasteriser) != std::string::npos) return true;
  }
  return false;
}

bool PreferSoftwareRenderer(const char* renderer, const char* glRenderer, const char* chosen) {
  if (chosen && *chosen) return false;
  if (!renderer || SDL_strncasecmp(renderer, "opengl", 6) != 0) return false;
  return NamesSoftwareRasteriser(glRenderer);
}

bool SoftwareRendererAfterProbe(const ProbedRenderer* probed, const char* chosen) {
  if (chosen && *chosen) return false;
  if (!probed || probed->renderer.empty()) return true;
  // Already SDL's choice without OpenGL: made directly, OpenGL is never tried in the game.
  if (SDL_strcasecmp(probed->renderer.c_str(), "software") == 0) return true;
  return PreferSoftwareRenderer(probed->renderer.c_str(), probed->glRenderer.c_str(), chosen);
}

}  // namespace platform::internal
