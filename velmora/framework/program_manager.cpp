// The frame loop, the event hook that maps the mouse to the virtual screen, and screen changes.
#include "framework/program_manager.h"

#include <algorithm>

#include "framework/program_settings.h"
#include "gui/gui_object.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/timing.h"

namespace velmora {

TProgramManager* TProgramManager::programManager = nullptr;

namespace {

// Frames longer than this are played as this long, so a stall never makes the game jump.
constexpr double MAX_FRAME_MS = 25;

// Window pixel to virtual unit on one axis, clamped to the virtual screen (both ends included).
// The quotient is taken from the single-precision scale without rounding it to single precision,
// which is what puts window pixel 640 of a 1280-wide display on unit 399, not 400.
int toVirtual(int pixel, float scale, float offset, int size) {
  const int v = platform::ToInt(static_cast<double>(pixel) / scale - offset);
  return std::clamp(v, 0, size);
}

}  // namespace

TProgramManager::TProgramManager() { programManager = this; }

TProgramManager::~TProgramManager() {
  if (programManager == this) programManager = nullptr;
}

TProgramManager* TProgramManager::getInstance() { return programManager; }

void TProgramManager::Main() {
  _onStart();
  while (!_shutdown) _frame();
  _onStop();
}

void TProgramManager::_frame() {
  platform::MouseX();  // processes the pending system events through the hook chain
  _calcTime();
  if (const auto view = _currentView) view->onProcess(_TimeDt);
  _graphicsManager->startRendering();
  if (const auto view = _currentView) view->onDraw();
  _graphicsManager->finishRendering();
  retiredViews_.clear();
}

void TProgramManager::shutdown() { _shutdown = true; }

platform::Event* TProgramManager::_EventHook(int id, platform::Event* event, void* context) {
  TProgramManager* const manager = programManager;
  if (manager == nullptr || event == nullptr) return event;
  if (!manager->switchGesture_.passes(*event)) return nullptr;

  switch (event->id) {
    case platform::EVENT_MOUSEMOVE:
      if (const TGraphicsManager* g = manager->_graphicsManager.get()) {
        event->x = toVirtual(event->x, g->scale, g->resolutionOffset[0],
                             TProgramSettings::GFX_WIDTH);
        event->y = toVirtual(event->y, g->scale, g->resolutionOffset[1],
                             TProgramSettings::GFX_HEIGHT);
      }
      // Every move, whichever screen it reaches: a screen's buttons that appear under a pointer
      // which then rests must know it is there, though its moves went to the screen before (or
      // to a GUI that did not listen while it was being left).
      TGuiObject::MouseX = event->x;
      TGuiObject::MouseY = event->y;
      break;
    case platform::EVENT_APPSUSPEND:
      platform::DebugLog("AppSuspend");
      if (const auto view = manager->_currentView) view->onPause();
      return nullptr;
    case platform::EVENT_APPRESUME:
      platform::DebugLog("AppResume");
      if (const auto view = manager->_currentView) view->onResume();
      return nullptr;
    case platform::EVENT_APPTERMINATE:
      platform::DebugLog("AppTerminate");
      manager->shutdown();
      return nullptr;
    case platform::EVENT_KEYDOWN:
      // End quits after this frame, and the screen still gets the key.
      if (event->data == platform::KEY_END) manager->shutdown();
      break;
    default:
      break;
  }
  const auto view = manager->_currentView;  // held: the screen may switch away inside onEvent
  if (!view) return event;
  // A screen switch made while a key or button event is handled (also from a GUI event that it
  // emits) learns which input caused it.
  const bool input = event->id == platform::EVENT_KEYDOWN ||
                     event->id == platform::EVENT_MOUSEDOWN || event->id == platform::EVENT_MOUSEUP;
  const bool outermost = input && !manager->inputInHand_;
  if (outermost) manager->inputInHand_ = *event;
  platform::Event* const result = view->onEvent(id, event, context);
  if (outermost) manager->inputInHand_.reset();
  return result;
}

void TProgramManager::_calcTime() {
  _TimeCurrent = static_cast<double>(platform::MilliSecs());
  _TimeDt = _TimeCurrent - _TimeLastProcess;
  // Only the upper bound: a wrapped clock's negative difference passes unchanged.
  if (_TimeDt > MAX_FRAME_MS) _TimeDt = MAX_FRAME_MS;
  _TimeLastProcess = _TimeCurrent;
}

void TProgramManager::_onStart() {
  _shutdown = false;
  platform::SeedRnd(platform::MilliSecs());
  loadProgramSettings(SETTINGS_FILE);
  platform::SetAppTitle("Velmora");
  TGuiObject::_onProgramStart();
  // Added before the display opens, so it runs before the polled-input hook of equal priority:
  // the polled input sees converted mouse positions and never records a consumed event.
  platform::AddHook(&TProgramManager::_EventHook, nullptr, 0);
  _graphicsManager = std::make_unique<TGraphicsManager>();
  _graphicsManager->onStart();
  _setCurrentView(TProgramSettings::startview);
}

void TProgramManager::_onStop() {
  _setCurrentView(nullptr);
  _graphicsManager->onStop();
  _graphicsManager.reset();
  programManager = nullptr;
  retiredViews_.clear();
}

void TProgramManager::_setCurrentView(std::shared_ptr<TView> newView) {
  const std::shared_ptr<TView> old = _currentView;
  if (newView) newView->onCreate();
  if (old) old->onStop();
  _currentView = std::move(newView);
  if (old) old->onDestroy();
  if (_currentView) _currentView->onStart();
  if (old) retiredViews_.push_back(old);
  switchGesture_.screenChanged(inputInHand_ ? &*inputInHand_ : nullptr);
  platform::FlushKeys();
  platform::FlushMouse();
}

}  // namespace velmora
