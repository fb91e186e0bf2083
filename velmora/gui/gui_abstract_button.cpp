// Button logic: pressed over it, released over it (a click) or left while pressed (no click).
#include "gui/gui_abstract_button.h"

namespace velmora {

// Inactive buttons skip the whole subtree's processing, since the base call is what walks the
// children.
void TGuiAbstractButton::process() {
  if (active) TGuiObject::process();
}

platform::Event* TGuiAbstractButton::onEvent(int id, platform::Event* event, void* context) {
  if (!active) return event;
  // Inactive buttons pass every event on untouched, so they neither consume presses nor track
  // their own hover through moves.
  switch (event->id) {
    case platform::EVENT_MOUSEDOWN:
      if (!state_mouseOver) return event;
      onButtonPressed();
      return nullptr;
    case platform::EVENT_MOUSEUP:
      // A release over the button is consumed even without an earlier press on it, but it only
      // counts as a click when the press also began over it.
      if (!state_mouseOver) return event;
      if (state_pressedDown) {
        onButtonReleased();
        onButtonClicked();
      }
      return nullptr;
    default:
      return TGuiObject::onEvent(id, event, context);
  }
}

void TGuiAbstractButton::_updateMouseOver() {
  TGuiObject::_updateMouseOver();
  // Leaving while pressed clears state_pressedDown, so a release back over the button later gives
  // no click.
  if (state_pressedDown && !state_mouseOver) onButtonReleased();
}

void TGuiAbstractButton::onMouseOver() { emitButtonEvent(EVENT_MOUSEOVER); }

void TGuiAbstractButton::onMouseLeft() { emitButtonEvent(EVENT_MOUSELEFT); }

void TGuiAbstractButton::setData(int value) { data = value; }

int TGuiAbstractButton::getData() const { return data; }

void TGuiAbstractButton::onButtonClicked() { emitButtonEvent(EVENT_BUTTONCLICKED); }

void TGuiAbstractButton::onButtonPressed() {
  state_pressedDown = true;
  emitButtonEvent(EVENT_BUTTONPRESSED);
}

void TGuiAbstractButton::onButtonReleased() {
  state_pressedDown = false;
  emitButtonEvent(EVENT_BUTTONRELEASED);
}

void TGuiAbstractButton::emitButtonEvent(int id) { emitGuiEvent(id, data, extra.get()); }

}  // namespace velmora
