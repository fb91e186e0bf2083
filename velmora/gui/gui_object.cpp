// GUI tree nodes: lazy layout, mouse-over found while drawing, events offered in add order.
#include "gui/gui_object.h"

#include "framework/program_settings.h"

namespace velmora {

int TGuiObject::EVENT_BUTTONPRESSED = 0;
int TGuiObject::EVENT_BUTTONRELEASED = 0;
int TGuiObject::EVENT_BUTTONCLICKED = 0;
int TGuiObject::EVENT_MOUSEOVER = 0;
int TGuiObject::EVENT_MOUSELEFT = 0;
int TGuiObject::MouseX = 0;
int TGuiObject::MouseY = 0;

// Until this runs all five ids are 0, so it must come before any GUI object emits an event.
void TGuiObject::_onProgramStart() {
  // The descriptions stay as they always were, unclosed parentheses included.
  EVENT_BUTTONPRESSED =
      platform::AllocUserEventId("A button of the gui got pressed (mouse over and mouse down");
  EVENT_BUTTONRELEASED = platform::AllocUserEventId(
      "A button of the gui got released (mouse over and mouse down, then mouse up or mouse not "
      "over");
  EVENT_BUTTONCLICKED = platform::AllocUserEventId(
      "A button of the gui got clicked (mouse over and mouse down, then mouse over and mouse up");
  EVENT_MOUSEOVER = platform::AllocUserEventId("The cursor was moved above this object");
  EVENT_MOUSELEFT = platform::AllocUserEventId("The cursor left this object");
}

void TGuiObject::setName(const std::string& newName) { name = newName; }

void TGuiObject::SetHandle(double absoluteX, double absoluteY, double relativeX, double relativeY) {
  _absoluteHandleX = absoluteX;
  _absoluteHandleY = absoluteY;
  _relativeHandleX = relativeX;
  _relativeHandleY = relativeY;
  _positionNeedsUpdate = true;
}

void TGuiObject::midhandle() { SetHandle(0, 0, 0.5, 0.5); }

void TGuiObject::setSize(double newWidth, double newHeight) {
  width = newWidth;
  height = newHeight;
  _positionNeedsUpdate = true;
}

void TGuiObject::SetPosition(double absoluteX, double absoluteY, double relativeX,
                             double relativeY) {
  _absolutePositionX = absoluteX;
  _absolutePositionY = absoluteY;
  _relativePositionX = relativeX;
  _relativePositionY = relativeY;
  _positionNeedsUpdate = true;
}

void TGuiObject::calculatePosition() {
  // Example: width 100, a handle of 0.5 and a relative position of 0.5 in a parent at X 0 that is
  // 800 wide give X = -50 + 400 = 350.
  X = _absolutePositionX - _absoluteHandleX - _relativeHandleX * width;
  Y = _absolutePositionY - _absoluteHandleY - _relativeHandleY * height;
  // A parent is always drawn, and so laid out, before its children, so its X, Y and size are
  // current here.
  if (_parent != nullptr) {
    X += _parent->X + _relativePositionX * _parent->width;
    Y += _parent->Y + _relativePositionY * _parent->height;
  } else {
    // Without a parent, fractions are taken of the 800 x 600 virtual screen.
    X += _relativePositionX * TProgramSettings::GFX_WIDTH;
    Y += _relativePositionY * TProgramSettings::GFX_HEIGHT;
  }
  // Children are only flagged here; each one lays itself out in its own preDraw, later in the same
  // draw.
  flagChildren(true, false);
  _positionNeedsUpdate = false;
  // A new corner can move the object under a cursor that stayed still, so mouse-over is checked
  // again.
  _mouseOverNeedsUpdate = true;
}

void TGuiObject::add(std::shared_ptr<TGuiObject> child) {
  if (!_children) _children = std::make_unique<platform::ObjectList<TGuiObject>>();
  // Taking the child from its old parent first keeps it in exactly one child list.
  if (child->_parent != nullptr) child->removeParent();
  TGuiObject* const added = child.get();
  // The link kept in the child lets removeParent unlink it from this list directly.
  added->_parentLink = _children->AddLast(std::move(child));
  added->_parent = this;
  added->_positionNeedsUpdate = true;
}

void TGuiObject::removeParent() {
  if (_parent == nullptr) return;
  _parent = nullptr;
  // Unlinking may drop the parent's reference to this object: keep it until the end.
  const std::shared_ptr<TGuiObject> self = _parentLink.Value();
  _parentLink.Remove();
  _parentLink = {};
}

void TGuiObject::setVisible(bool flag) { visible = flag; }

void TGuiObject::setActive(bool flag) { active = flag; }

bool TGuiObject::preDraw() {
  if (!visible) return true;
  // Layout comes before mouse-over because the mouse-over test reads X, Y, width and height.
  if (_positionNeedsUpdate) calculatePosition();
  if (_mouseOverNeedsUpdate) _updateMouseOver();
  return false;
}

void TGuiObject::draw() {
  if (preDraw()) return;
  // An invisible object returns from preDraw early, so its whole subtree is neither drawn nor laid
  // out.
  if (!_children) return;
  for (const auto& child : *_children) child->draw();
}

void TGuiObject::process() {
  if (!active || !_children) return;
  for (const auto& child : *_children) child->process();
}

platform::Event* TGuiObject::onEvent(int id, platform::Event* event, void* context) {
  if (!active) return event;
  // Mouse moves are never passed to children here; they pick the new position up through
  // flagChildren in _updateMouseOver.
  if (event->id == platform::EVENT_MOUSEMOVE) {
    // Only the object that receives the move is flagged; the next draw spreads it down.
    MouseX = event->x;
    MouseY = event->y;
    _mouseOverNeedsUpdate = true;
    return event;
  }
  if (!_children) return event;
  // Children get the event in add order, and the first one to consume it stops it reaching the
  // rest and the caller.
  for (const auto& child : *_children) {
    if (child->onEvent(id, event, context) == nullptr) return nullptr;
  }
  return event;
}

void TGuiObject::_updateMouseOver() {
  _mouseOverNeedsUpdate = false;
  const bool wasOver = state_mouseOver;
  // Strict on all four edges: a cursor on the border is outside.
  if (MouseX > X && MouseX < X + width && MouseY > Y && MouseY < Y + height) {
    state_mouseOver = true;
  } else if (state_mouseOver) {
    state_mouseOver = false;
  } else {
    // While the cursor stays outside, the children are not checked again.
    return;
  }
  // Children are rechecked while the cursor is over this object or has just left it.
  flagChildren(false, true);
  if (!wasOver && state_mouseOver) {
    onMouseOver();
  } else if (wasOver && !state_mouseOver) {
    onMouseLeft();
  }
}

void TGuiObject::onMouseOver() { emitGuiEvent(EVENT_MOUSEOVER, 0, nullptr); }

void TGuiObject::onMouseLeft() { emitGuiEvent(EVENT_MOUSELEFT, 0, nullptr); }

void TGuiObject::emitGuiEvent(int id, int data, void* extra) {
  // The event lives on the stack, so hooks may use its source and extra pointers only during
  // EmitEvent.
  platform::Event event;
  event.id = id;
  event.source = this;
  event.data = data;
  event.extra = extra;
  platform::EmitEvent(event);
}

// Only direct children are flagged; each passes the flag further down when it runs its own update.
void TGuiObject::flagChildren(bool position, bool mouseOver) {
  if (!_children) return;
  for (const auto& child : *_children) {
    if (position) child->_positionNeedsUpdate = true;
    if (mouseOver) child->_mouseOverNeedsUpdate = true;
  }
}

}  // namespace velmora
