// Events and the event hook chain.
// Every event runs through one chain of hooks: higher priority first, equal priorities in the
// order added. Each hook receives the previous hook's result; returning nullptr consumes the event
// for every later hook (the polled input included). System events are pumped from SDL whenever
// input is queried or flushed, or by PollSystem; a recursion guard keeps a hook that queries
// input from pumping again. EmitEvent runs the whole chain before it returns and may be nested.
#pragma once
#include <functional>
#include <string>

namespace platform {

enum SystemEvent : int {
  EVENT_APPSUSPEND = 257,
  EVENT_APPRESUME = 258,
  EVENT_APPTERMINATE = 259,
  EVENT_KEYDOWN = 513,    // data = key code
  EVENT_KEYUP = 514,      // data = key code
  EVENT_KEYCHAR = 515,    // data = character code
  EVENT_MOUSEDOWN = 1025, // data = button (1 left, 2 right, 3 middle); x, y = display units; clicks
  EVENT_MOUSEUP = 1026,   // data = button; x, y = display units; clicks
  EVENT_MOUSEMOVE = 1027, // x, y = display units (display.h)
  EVENT_MOUSEWHEEL = 1028,
  EVENT_USERBASE = 0x10000,  // user ids are handed out from here up
};

struct Event {
  int id = 0;
  void* source = nullptr;  // the object that emitted it (GUI objects), not owned
  int data = 0;
  int mods = 0;            // keys: 1 shift, 2 control, 4 alt, 8 system key held
  int x = 0, y = 0;
  void* extra = nullptr;   // emitter's extra object, not owned
  // Mouse buttons: the press's place in a run of quick clicks on one spot (1 single, 2 the
  // second of a double-click, ...), as the system counts them; the release carries its press's.
  int clicks = 0;
};

// A hook gets the chain id (always 0 here), the event (or the previous hook's result) and the
// context it was added with; it returns the event to pass on (possibly changed) or nullptr.
using EventHook = std::function<Event*(int id, Event* event, void* context)>;

// Add a hook; returns a handle for RemoveHook.
int AddHook(EventHook hook, void* context = nullptr, int priority = 0);
void RemoveHook(int handle);

// Hand out a new user event id (distinct from system ids) with a description.
int AllocUserEventId(const std::string& description);
const std::string& UserEventDescription(int id);

// Run `event` through the whole chain now; returns what the last hook returned.
Event* EmitEvent(Event& event);

// Process pending system events through the chain.
void PollSystem();

}  // namespace platform
