// Choosing the display's renderer: SDL's default (accelerated where a graphics card draws OpenGL),
// the one SDL_RENDER_DRIVER or SDL's hint names, or SDL's software renderer where OpenGL would be
// drawn by the processor or cannot be used at all, and where the renderer named cannot start.
// Rules kept: OpenGL is asked about in a short-lived child process, never in the game's own, so
// that neither Xlib's fatal error handler nor Mesa's threads and memory can reach the game; a
// probe that fails, dies or is late means no usable OpenGL; a renderer named is tried in the probe
// as well and wins where it starts there, else the software renderer draws and one line says why;
// the software renderer, named or not, needs no probe.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
// A renderer named is what the player asked for: OpenGL drawn by the processor on a busy machine
// takes longer than that to start, and only one that never does is refused.
constexpr auto kNamedProbeTime = std::chrono::seconds(20);

enum class Probe { kNone, kAsked, kAnswered };
Probe g_probe = Probe::kNone;
ChildAnswer g_question;
ChildAnswer::Clock::time_point g_probeDeadline;
std::string g_askedAbout;  // the renderer named when the probe was asked; empty: SDL's default
std::optional<ProbedRenderer> g_probed;  // nullopt: the probe gave no answer
std::string g_probeNotStarted;  // what kept the probe from starting; empty: nothing
bool g_toldWhy = false;  // the line about a named renderer that cannot start, once per probe
int g_probesMade = 0;

// SDL_RENDER_DRIVER or SDL's hint; empty when neither names a renderer.
std::string ChosenRenderer() {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return chosen ? chosen : "";
}

bool IsSoftware(const std::string& renderer) {
  return SDL_strcasecmp(renderer.c_str(), "software") == 0;
}

// The renderer SDL calls `name`, made on `window` without SDL's fall-back to its others; nullptr
// with the reason in `why` when it cannot be made.
SDL_Renderer* MakeNamedRenderer(SDL_Window* window, const std::string& name, std::string& why) {
  std::string names;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
    if (SDL_strcasecmp(info.name, name.c_str()) == 0) {
      SDL_Renderer* r = SDL_CreateRenderer(window, i, 0);
      if (!r) why = SDL_GetError();
      return r;
    }
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  }
  why = "SDL has no renderer of that name (it has " + names + ")";
  return nullptr;
}

// Xlib's, by their C signatures: its header is not ours to include.
struct XErrorEventView {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandler = int (*)(void* display, XErrorEventView* event);
using SetXErrorHandler = XErrorHandler (*)(XErrorHandler);
using GetXErrorText = int (*)(void* display, int code, char* text, int length);
GetXErrorText g_xErrorText = nullptr;

std::string ProbeAnswer(const std::string& renderer, const std::string& glRenderer,
                        const std::string& why) {
  return renderer + "\n" + glRenderer + "\n" + why;
}

// In the probe, an X error that reaches the top (a context the server refused) would end it
// through Xlib's handler without a word: the error is its answer instead.
int AnswerTheXError(void* display, XErrorEventView* event) {
  char text[256] = "";
  if (g_xErrorText) g_xErrorText(display, event->error_code, text, sizeof text);
  const std::string error = *text ? text : "error " + std::to_string(event->error_code);
  ChildAnswer::AnswerNow(ProbeAnswer("", "", "X refused it with " + error));
  return 0;
}

void AnswerXErrors() {
  // NOTE: only a libX11 that SDL has loaded already, so that SDL's display uses it.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  g_xErrorText = reinterpret_cast<GetXErrorText>(dlsym(x11, "XGetErrorText"));
  if (const auto set = reinterpret_cast<SetXErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
    set(AnswerTheXError);
  }
  dlclose(x11);  // SDL holds it loaded
}

bool OnlyStandInsAskedFor(const char* requested) {
  const std::vector<std::string> names = ListedDrivers(requested);
  return !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return IsStandInVideoDriver(name.c_str());
  });
}

// Runs in the probe: SDL's video and the renderer named (SDL's default when none is) on a hidden
// window of the probe's own, on its own connection to the display.
// "<renderer>\n<OpenGL renderer string>\n<why none>"; the renderer is empty for none.
std::string AskSdlForItsRenderer() {
  std::string why;
  if (!StartVideoOnAScreen(why)) return ProbeAnswer("", "", why);
  AnswerXErrors();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (!window) return ProbeAnswer("", "", SDL_GetError());
  const std::string chosen = ChosenRenderer();
  SDL_Renderer* renderer = chosen.empty() ? SDL_CreateRenderer(window, -1, 0)
                                          : MakeNamedRenderer(window, chosen, why);
  SDL_RendererInfo info{};
  if (!renderer) return ProbeAnswer("", "", chosen.empty() ? SDL_GetError() : why);
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) {
    return ProbeAnswer("", "", SDL_GetError());
  }
  return ProbeAnswer(info.name, OpenGlRendererName(renderer), "");
}

std::optional<ProbedRenderer> ReadAnswer(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  ProbedRenderer probed;
  std::string* fields[] = {&probed.renderer, &probed.glRenderer, &probed.why};
  size_t start = 0;
  for (std::string* field : fields) {
    const size_t end = std::min(answer->find('\n', start), answer->size());
    if (start < answer->size()) *field = answer->substr(start, end - start);
    start = end + 1;
  }
  return probed;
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
  if (!PreferSoftwareRenderer(info.name, OpenGlRendererName(r).c_str(),
                              ChosenRenderer().c_str())) {
    return r;
  }
  SDL_DestroyRenderer(r);
  if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return software;
  }
  return SDL_CreateRenderer(window, -1, 0);  // slow, but it draws
}

// The renderer named, where it started in the probe; else the software renderer, and one line
// saying why.
SDL_Renderer* MakeChosenRenderer(SDL_Window* window, const std::string& chosen) {
  std::string why;
  if (g_probed && SDL_strcasecmp(g_probed->renderer.c_str(), chosen.c_str()) == 0) {
    if (SDL_Renderer* r = MakeNamedRenderer(window, chosen, why)) return r;
  } else if (g_probed) {
    why = g_probed->why;
  } else if (!g_probeNotStarted.empty()) {
    why = "it could not be tried, as " + g_probeNotStarted;
  } else if (ChildAnswer::Clock::now() >= g_probeDeadline) {
    why = "it did not start within " + std::to_string(kNamedProbeTime.count()) + " s";
  } else {
    why = "trying it crashed";
  }
  if (!g_toldWhy) {
    g_toldWhy = true;
    std::fprintf(stderr,
                 "The renderer \"%s\" named by SDL_RENDER_DRIVER could not start: %s; drawing "
                 "with the software renderer instead.\n",
                 chosen.c_str(), why.empty() ? "no reason given" : why.c_str());
    std::fflush(stderr);
  }
  // NOTE: by name: asked for by its flag, SDL would try the renderer named first all the same.
  return MakeNamedRenderer(window, "software", why);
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
  g_probeNotStarted.clear();
  g_toldWhy = false;
  g_askedAbout = ChosenRenderer();
  if (IsSoftware(g_askedAbout) || OnlyStandInsAskedFor(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return;
  // NOTE: the child runs SDL, not only async-signal-safe calls; a lock that another thread held
  // at the fork (a test's, the sound's) stays held there, and such a probe ends at its deadline.
  g_probeDeadline =
      ChildAnswer::Clock::now() + (g_askedAbout.empty() ? kProbeTime : kNamedProbeTime);
  ++g_probesMade;
  // A probe that cannot even be started answers "no usable OpenGL".
  g_probe = g_question.Start(AskSdlForItsRenderer) ? Probe::kAsked : Probe::kAnswered;
  g_probeNotStarted = g_question.Failure();
  // NOTE: without an X or Wayland display SDL drives the graphics device itself (the console),
  // and only one process at a time can: the game's video waits for the probe's answer there.
  if (!NamesADisplayServer()) TakeProbeAnswer();
}

int RendererProbesMade() { return g_probesMade; }

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  const std::string chosen = ChosenRenderer();
  if (g_probe != Probe::kNone && chosen != g_askedAbout) {
    // Chosen since video started: the question asked no longer matters, and none can be asked
    // now, as a child would share the game's connection to the display.
    g_question.Abandon();
    g_probe = Probe::kNone;
  }
  TakeProbeAnswer();
  if (g_probe == Probe::kNone) return MakeRendererInProcess(window);
  if (!chosen.empty()) return MakeChosenRenderer(window, chosen);
  if (SoftwareRendererAfterProbe(g_probed ? &*g_probed : nullptr, nullptr)) {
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
