// The event hook chain: order, consumption, rewriting, re-entrant emits and removal mid-dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace platform {
namespace {

// Hooks are cleared before and after each test, so none leaks from one test into another.
class HookChainTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetHooks(); }
  void TearDown() override { testing::ResetHooks(); }

  // A hook that notes its name and passes the event on.
  int AddNamed(const std::string& name, int priority) {
    // The hook ignores id and context and returns the event it got, so the chain goes on. The
    // value returned is AddHook's id, which RemoveHook takes.
    return AddHook([this, name](int, Event* e, void*) { calls.push_back(name); return e; },
                   nullptr, priority);
  }

  // Names in the order the hooks ran.
  std::vector<std::string> calls;
};

TEST_F(HookChainTest, HigherPriorityFirstEqualInOrderAdded) {
  AddNamed("low-a", -5);
  AddNamed("zero-a", 0);
  AddNamed("high", 10);
  AddNamed("zero-b", 0);
  AddNamed("low-b", -5);
  AddNamed("zero-c", 0);
  Event e;
  e.id = EVENT_USERBASE;
  EmitEvent(e);
  // Higher priority runs first; among equal priorities, the order of adding is kept.
  EXPECT_EQ(calls, (std::vector<std::string>{"high", "zero-a", "zero-b", "zero-c", "low-a",
                                             "low-b"}));
}

TEST_F(HookChainTest, ConsumedEventReachesNoLaterHook) {
  AddNamed("first", 5);
  // Returning nullptr consumes the event: no later hook runs, and EmitEvent itself returns
  // nullptr.
  AddHook([this](int, Event*, void*) -> Event* { calls.push_back("eater"); return nullptr; });
  AddNamed("later-same-priority", 0);
  AddNamed("lower", -1);
  Event e;
  EXPECT_EQ(EmitEvent(e), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "eater"}));
}

TEST_F(HookChainTest, EachHookGetsThePreviousResultAndItsContext) {
  Event replacement;
  replacement.id = 42;
  int context = 7;
  AddHook([&](int id, Event* e, void* ctx) {
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ctx, &context);
    e->x = 100;  // rewrite in place
    return e;
  }, &context, 2);
  AddHook([&](int, Event* e, void*) {
    EXPECT_EQ(e->x, 100);
    replacement.x = e->x + 1;
    return &replacement;  // hand on a different event
  }, nullptr, 1);
  Event* seen = nullptr;
  AddHook([&](int, Event* e, void*) { seen = e; return e; }, nullptr, 0);
  Event e;
  // EmitEvent returns the last hook's result. The emitted event keeps only the in-place rewrite to
  // x = 100, because the +1 went to the replacement.
  EXPECT_EQ(EmitEvent(e), &replacement);
  EXPECT_EQ(seen, &replacement);
  EXPECT_EQ(seen->x, 101);
  EXPECT_EQ(e.x, 100);
}

TEST_F(HookChainTest, EmitFromInsideAHookRunsTheWholeChainBeforeReturning) {
  const int inner = AllocUserEventId("inner");
  const int outer = AllocUserEventId("outer");
  AddHook([&](int, Event* e, void*) {
    // The expected strings need inner to be EVENT_USERBASE + 0 and outer + 1.
    calls.push_back("A" + std::to_string(e->id - EVENT_USERBASE));
    if (e->id == outer) {
      Event nested;
      nested.id = inner;
      EmitEvent(nested);
      calls.push_back("A-after-emit");
    }
    return e;
  });
  AddHook([&](int, Event* e, void*) {
    calls.push_back("B" + std::to_string(e->id - EVENT_USERBASE));
    return e;
  });
  Event e;
  e.id = outer;
  EmitEvent(e);
  // A logs A1 for outer and emits inner. A0 and B0 then run in full before A logs A-after-emit;
  // only afterwards does B get outer as B1.
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "A0", "B0", "A-after-emit", "B1"}));
}

TEST_F(HookChainTest, HookRemovedDuringDispatchIsSkippedAndItselfSafe) {
  int later = 0;
  int self = 0;
  // self and later are captured by reference and filled in after AddHook returns. The lambda reads
  // them only when it runs, after both are set.
  self = AddHook([&](int, Event* e, void*) {
    calls.push_back("self");
    RemoveHook(self);   // removes the running hook
    RemoveHook(later);  // and one that has not run yet
    return e;
  });
  later = AddNamed("later", 0);
  AddNamed("last", 0);
  Event e;
  EmitEvent(e);
  EmitEvent(e);
  // The second emit runs only "last": both removed hooks stay gone.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "last", "last"}));
}

TEST_F(HookChainTest, HookAddedDuringDispatchRunsFromTheNextEvent) {
  bool added = false;
  AddHook([&](int, Event* e, void*) {
    if (!added) {
      added = true;
      AddNamed("new", 0);
    }
    return e;
  });
  Event e;
  EmitEvent(e);
  // A hook added mid-dispatch is not run for the event that added it.
  EXPECT_TRUE(calls.empty());
  EmitEvent(e);
  EXPECT_EQ(calls, std::vector<std::string>{"new"});
}

TEST_F(HookChainTest, UserEventIdsAreDistinctFromSystemIdsAndKeepTheirDescription) {
  const int a = AllocUserEventId("A button of the gui got pressed (mouse over and mouse down");
  const int b = AllocUserEventId("The cursor left this object");
  EXPECT_NE(a, b);
  for (int id : {a, b}) {
    for (int system : {257, 258, 259, 513, 514, 515, 1025, 1026, 1027, 1028}) {
      EXPECT_NE(id, system);
    }
  }
  EXPECT_EQ(UserEventDescription(a), "A button of the gui got pressed (mouse over and mouse down");
  EXPECT_EQ(UserEventDescription(b), "The cursor left this object");
  // An id that was never allocated gives an empty description.
  EXPECT_EQ(UserEventDescription(12345), "");
}

TEST_F(HookChainTest, ResetHooksDropsGameHooks) {
  AddNamed("gone", 0);
  testing::ResetHooks();
  Event e;
  // With game hooks gone, the emitted pointer comes back unchanged.
  EXPECT_EQ(EmitEvent(e), &e);  // the platform's own hook passes it on unchanged
  EXPECT_TRUE(calls.empty());
}

TEST_F(HookChainTest, SystemEventsRunThroughTheChainWhenPolled) {
  testing::ResetInput();
  std::vector<int> ids;
  AddHook([&](int, Event* e, void*) { ids.push_back(e->id); return e; }, nullptr, 1);
  testing::PushFocus(false);
  testing::PushFocus(true);
  testing::PushWindowClose();
  // Pushed events wait in the queue until PollSystem. They then reach hooks in push order: focus
  // lost, focus gained, close.
  EXPECT_TRUE(ids.empty());  // nothing runs before events are pumped
  PollSystem();
  EXPECT_EQ(ids, (std::vector<int>{EVENT_APPSUSPEND, EVENT_APPRESUME, EVENT_APPTERMINATE}));
}

}  // namespace
}  // namespace platform
