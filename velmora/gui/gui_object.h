// The node of every screen's GUI tree: layout against the parent (a position minus a handle),
// a name the screens tell objects apart by, visibility, activity and mouse-over tracking, and the
// passing of drawing, processing and events down to the children. GUI objects talk to the
// screens through five user events, emitted into the platform's event chain.
#pragma once
#include <memory>
#include <string>

#include "platform/containers.h"
#include "platform/events.h"

namespace velmora {

class TGuiObject {
 public:
  static int EVENT_BUTTONPRESSED;
  static int EVENT_BUTTONRELEASED;
  static int EVENT_BUTTONCLICKED;
  static int EVENT_MOUSEOVER;
  static int EVENT_MOUSELEFT;
  // The pointer in virtual units, one pair for all objects: from every mouse move the program
  // manager sees, and from every move a GUI object receives.
  static int MouseX;
  static int MouseY;

  // Allocates the five event ids; called by the program manager before any GUI object exists.
  static void _onProgramStart();

  TGuiObject() = default;
  virtual ~TGuiObject() = default;
  TGuiObject(const TGuiObject&) = delete;
  TGuiObject& operator=(const TGuiObject&) = delete;

  void setName(const std::string& newName);
  // Handle: the point of the object, in units from its top-left corner plus fractions of its own
  // size, that lies at its position.
  void SetHandle(double absoluteX, double absoluteY, double relativeX, double relativeY);
  void midhandle();
  void setSize(double newWidth, double newHeight);
  // Position: units from the parent's top-left corner plus fractions of the parent's size (of
  // the 800 x 600 virtual screen for a root).
  void SetPosition(double absoluteX, double absoluteY, double relativeX, double relativeY);
  // Computes X and Y; run by preDraw when the layout is flagged.
  virtual void calculatePosition();
  // Makes child the last child (drawn last, offered events last), taking it from any parent.
  void add(std::shared_ptr<TGuiObject> child);
  void removeParent();
  void setVisible(bool flag);
  void setActive(bool flag);
  // True when the object is not to be drawn; otherwise brings layout and mouse-over up to date.
  bool preDraw();
  virtual void draw();
  virtual void process();
  // Returns the event to pass it on, or nullptr when it was consumed.
  virtual platform::Event* onEvent(int id, platform::Event* event, void* context);
  virtual void _updateMouseOver();
  virtual void onMouseOver();
  virtual void onMouseLeft();

  TGuiObject* parent() const { return _parent; }
  // The children in insertion order; null until the first add.
  const platform::ObjectList<TGuiObject>* children() const { return _children.get(); }

  double X = 0, Y = 0;  // top-left corner on the virtual screen, from the last layout
  double width = 0, height = 0;
  std::string name;
  bool visible = true;
  bool active = true;
  bool state_mouseOver = false;

 protected:
  // Emits a GUI event with this object as its source; returns once every hook has seen it.
  void emitGuiEvent(int id, int data, void* extra);
  void flagChildren(bool position, bool mouseOver);

  TGuiObject* _parent = nullptr;  // not owned: the parent owns this object
  platform::ObjectList<TGuiObject>::Link _parentLink;
  std::unique_ptr<platform::ObjectList<TGuiObject>> _children;
  double _absoluteHandleX = 0, _absoluteHandleY = 0;
  double _relativeHandleX = 0, _relativeHandleY = 0;
  double _absolutePositionX = 0, _absolutePositionY = 0;
  double _relativePositionX = 0, _relativePositionY = 0;
  bool _mouseOverNeedsUpdate = true;
  bool _positionNeedsUpdate = true;
};

}  // namespace velmora
