// The event hook chain, user event ids and the translation of SDL's events.
#include "platform/events.h"

#include <map>
#include <memory>
#include <vector>

#include "core_internal.h"
#include "internal.h"

namespace platform {

namespace {

struct HookEntry {
  int handle = 0;
  int priority = 0;
  EventHook hook;
  void* context = nullptr;
  bool removed = false;
};

struct HookChain {
  std::vector<std::shared_ptr<HookEntry>> entries;  // in calling order
  int nextHandle = 1;
  int ownHandle = 0;
  std::map<int, std::string> userDescriptions;
  int nextUserId = EVENT_USERBASE;
};

HookChain& Chain();

int Insert(EventHook hook, void* context, int priority) {
  HookChain& chain = Chain();
  auto entry = std::make_shared<HookEntry>();
  entry->handle = chain.nextHandle++;
  entry->priority = priority;
  entry->hook = std::move(hook);
  entry->context = context;
  // After every hook of the same or a higher priority: equal priorities keep the order added.
  auto at = chain.entries.begin();
  while (at != chain.entries.end() && (*at)->priority >= priority) ++at;
  chain.entries.insert(at, entry);
  return entry->handle;
}

HookChain& Chain() {
  static HookChain chain;
  static bool started = false;
  if (!started) {
    started = true;
    // The platform's own first hook; it leaves every event as it is.
    chain.ownHandle = Insert([](int, Event* event, void*) { return event; }, nullptr, 0);
  }
  return chain;
}

// Pending events are being run through the chain: a hook that queries input must not pump again.
bool pumping = false;

void Dispatch(Event event) { EmitEvent(event); }

void DispatchKeyChar(int code) {
  Event e;
  e.id = EVENT_KEYCHAR;
  e.data = code;
  Dispatch(e);
}

// UTF-8 text from SDL to Latin-1 characters; code points above 255 have no character.
void DispatchText(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned c = *p++;
    int extra = 0;
    if (c >= 0xF0) { c &= 0x07; extra = 3; }
    else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
    else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
    else if (c >= 0x80) continue;  // a stray continuation byte
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (*p++ & 0x3F);
    }
    if (ok && c > 0 && c <= 255) DispatchKeyChar(static_cast<int>(c));
  }
}

void Translate(const SDL_Event& sdl) {
  Event e;
  switch (sdl.type) {
    case SDL_QUIT:
      e.id = EVENT_APPTERMINATE;
      Dispatch(e);
      break;
    case SDL_WINDOWEVENT:
      if (!internal::FromTheDisplay(sdl.window.windowID)) return;
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e.id = EVENT_APPTERMINATE; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: e.id = EVENT_APPSUSPEND; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: e.id = EVENT_APPRESUME; break;
        default: return;
      }
      Dispatch(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (sdl.key.repeat) return;  // holding a key adds nothing
      const int key = internal::VirtualKeyFromSdl(sdl.key.keysym.sym);
      if (key == 0) return;
      e.id = sdl.type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP;
      e.data = key;
      e.mods = internal::ModsFromSdl(sdl.key.keysym.mod);
      Dispatch(e);
      // These keys type a control character that SDL's text input does not deliver.
      if (sdl.type == SDL_KEYDOWN && (key == 13 || key == 8 || key == 9 || key == 27)) {
        DispatchKeyChar(key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      DispatchText(sdl.text.text);
      break;
    case SDL_MOUSEMOTION:
      // A window the display has left says nothing of where the pointer is over the display.
      if (!internal::FromTheDisplay(sdl.motion.windowID)) return;
      e.id = EVENT_MOUSEMOVE;
      e.x = sdl.motion.x;
      e.y = sdl.motion.y;
      internal::WindowToDisplay(e.x, e.y);
      Dispatch(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.id = sdl.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP;
      e.data = internal::ButtonFromSdl(sdl.button.button);
      e.clicks = sdl.button.clicks;
      e.x = sdl.button.x;
      e.y = sdl.button.y;
      // NOTE: a release over a window the display has left still counts (the button is up), at
      // that window's own position; a press there is not one on the display.
      if (internal::FromTheDisplay(sdl.button.windowID)) {
        internal::WindowToDisplay(e.x, e.y);
      } else if (sdl.type == SDL_MOUSEBUTTONDOWN) {
        return;
      }
      Dispatch(e);
      break;
    case SDL_MOUSEWHEEL:
      if (!internal::FromTheDisplay(sdl.wheel.windowID)) return;
      e.id = EVENT_MOUSEWHEEL;
      e.data = sdl.wheel.y;
      Dispatch(e);
      break;
    default:
      break;
  }
}

}  // namespace

int AddHook(EventHook hook, void* context, int priority) {
  return Insert(std::move(hook), context, priority);
}

void RemoveHook(int handle) {
  HookChain& chain = Chain();
  for (auto it = chain.entries.begin(); it != chain.entries.end(); ++it) {
    if ((*it)->handle == handle) {
      (*it)->removed = true;  // a dispatch in progress skips it from now on
      chain.entries.erase(it);
      return;
    }
  }
}

int AllocUserEventId(const std::string& description) {
  HookChain& chain = Chain();
  const int id = chain.nextUserId++;
  chain.userDescriptions[id] = description;
  return id;
}

const std::string& UserEventDescription(int id) {
  static const std::string none;
  const HookChain& chain = Chain();
  auto it = chain.userDescriptions.find(id);
  return it == chain.userDescriptions.end() ? none : it->second;
}

Event* EmitEvent(Event& event) {
  // A copy of the chain: hooks may add, remove or emit while this event travels.
  const std::vector<std::shared_ptr<HookEntry>> hooks = Chain().entries;
  Event* current = &event;
  for (const auto& entry : hooks) {
    if (entry->removed) continue;
    current = entry->hook(0, current, entry->context);
    if (!current) break;
  }
  return current;
}

void PollSystem() { internal::PumpSystemEvents(); }

namespace internal {

void PumpSystemEvents() {
  if (pumping) return;
  EnsureSdl(SDL_INIT_EVENTS);
  pumping = true;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) Translate(sdl);
  pumping = false;
  // A flush made by a hook on the way could not clear what was still to come in this pump.
  FinishFlushesMadeWhilePumping();
}

bool PumpingSystemEvents() { return pumping; }

void DiscardSystemEvents() {
  EnsureSdl(SDL_INIT_EVENTS);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void ResetHookChain() {
  HookChain& chain = Chain();
  std::vector<std::shared_ptr<HookEntry>> kept;
  for (auto& entry : chain.entries) {
    if (entry->handle == chain.ownHandle) kept.push_back(entry);
    else entry->removed = true;
  }
  chain.entries = kept;
  chain.userDescriptions.clear();
  chain.nextUserId = EVENT_USERBASE;
}

}  // namespace internal

}  // namespace platform
