// Game objects join their type's global list the moment they exist and leave it with their own
// remove(). They are made only through makeListed, so no object is ever outside its list by
// accident; lists hold shared references, so a shot or tower that still holds a removed object
// reads a live (if dead-flagged) object, never freed memory.
#pragma once
#include <memory>

#include "platform/containers.h"

namespace velmora {

// Make a T, append it to `list` and keep the entry in the object's `link` member.
template <class T, class Base>
std::shared_ptr<T> makeListed(platform::ObjectList<Base>& list,
                              typename platform::ObjectList<Base>::Link Base::*link) {
  auto object = std::make_shared<T>();
  (*object).*link = list.AddLast(object);
  return object;
}

}  // namespace velmora
