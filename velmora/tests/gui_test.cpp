// The GUI tree and its buttons, driven as in play: mouse and keys go in as real SDL events,
// through the program manager's hook to a screen that hands them to its tree, and mouse-over
// changes are found while the tree is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/program_settings.h"
#include "game_run.h"
#include "gui/gui_dummy_box.h"
#include "gui/gui_image_button.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/events.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using testsupport::GameRun;
using Log = std::vector<std::string>;

std::string sourceName(const platform::Event& e) {
  const auto* source = static_cast<const TGuiObject*>(e.source);
  return source->name.empty() ? "root" : source->name;
}

// A screen that holds one GUI tree, as the game's screens do, and logs the GUI events.
class GuiHost : public TView {
 public:
  GuiHost() { root->setName("root"); }
  platform::Event* onEvent(int id, platform::Event* event, void* context) override {
    const std::pair<int, const char*> names[] = {
        {TGuiObject::EVENT_MOUSEOVER, "over"},         {TGuiObject::EVENT_MOUSELEFT, "left"},
        {TGuiObject::EVENT_BUTTONPRESSED, "pressed"},  {TGuiObject::EVENT_BUTTONRELEASED, "released"},
        {TGuiObject::EVENT_BUTTONCLICKED, "clicked"}};
    for (const auto& [eventId, what] : names) {
      if (event->id == eventId) {
        log.push_back(std::string(what) + ":" + sourceName(*event));
        if (event->data != 0) log.back() += "#" + std::to_string(event->data);
      }
    }
    return root->onEvent(id, event, context);
  }
  void onProcess(double) override { root->process(); }
  void onDraw() override { root->draw(); }

  std::shared_ptr<TGuiDummyBox> root = std::make_shared<TGuiDummyBox>();
  Log log;
};

// An object that records what reaches it and can consume it.
class Probe : public TGuiObject {
 public:
  Probe(std::string probeName, Log& seen, bool consume = false) : seen_(seen), consume_(consume) {
    setName(std::move(probeName));
  }
  platform::Event* onEvent(int id, platform::Event* event, void* context) override {
    if (active && event->id == platform::EVENT_KEYDOWN) seen_.push_back(name);
    if (active && consume_ && event->id == platform::EVENT_KEYDOWN) return nullptr;
    return TGuiObject::onEvent(id, event, context);
  }
  void process() override {
    if (active) seen_.push_back("process:" + name);
    TGuiObject::process();
  }

 private:
  Log& seen_;
  bool consume_;
};

std::shared_ptr<TGuiObject> box(const std::string& name, double x, double y, double w, double h) {
  auto object = std::make_shared<TGuiObject>();
  object->setName(name);
  object->SetPosition(x, y, 0, 0);
  object->setSize(w, h);
  return object;
}

// A plain picture of one colour, as a button's plate.
platform::Image plate(int w, int h, uint32_t argb) {
  platform::Pixmap pixmap = platform::CreatePixmap(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) platform::WritePixel(pixmap, x, y, argb);
  }
  return platform::LoadImage(pixmap);
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_shared<GuiHost>();
    run = std::make_unique<GameRun>(host);
    // Records what got past the screen and the polled input.
    platform::AddHook(
        [this](int, platform::Event* e, void*) {
          if (e->id == platform::EVENT_MOUSEDOWN) passed.push_back("down");
          if (e->id == platform::EVENT_MOUSEUP) passed.push_back("up");
          return e;
        },
        nullptr, -1);
    run->frame();
  }
  void TearDown() override { run.reset(); }

  // The events logged from now on.
  Log take() {
    Log out = std::move(host->log);
    host->log.clear();
    return out;
  }

  std::shared_ptr<GuiHost> host;
  std::unique_ptr<GameRun> run;
  Log passed;
};

TEST(GuiLayout, ChildrenLayOutAgainstTheirParentAtTheNextDraw) {
  TGuiDummyBox root;
  auto parent = box("parent", 100, 100, 400, 300);
  auto child = box("child", 10, 20, 100, 40);
  child->SetPosition(10, 20, 0.5, 0);
  child->midhandle();
  parent->add(child);
  root.add(parent);
  root.draw();
  EXPECT_DOUBLE_EQ(child->X, 260);  // 100 + 200 + 10 - 50
  EXPECT_DOUBLE_EQ(child->Y, 100);  // 100 + 0 + 20 - 20

  // Setters take effect at the next draw, for the whole subtree.
  parent->SetPosition(150, 50, 0, 0);
  EXPECT_DOUBLE_EQ(child->X, 260);
  root.draw();
  EXPECT_DOUBLE_EQ(child->X, 310);
  EXPECT_DOUBLE_EQ(child->Y, 50);

  // A root is laid out against the virtual screen.
  auto centred = box("centred", 0, 0, 200, 100);
  centred->SetPosition(0, 0, 0.5, 0.5);
  centred->midhandle();
  centred->draw();
  EXPECT_DOUBLE_EQ(centred->X, 300);
  EXPECT_DOUBLE_EQ(centred->Y, 250);

  // An absolute handle, and a direct write of the size that waits for a setter.
  auto handled = box("handled", 50, 60, 10, 10);
  handled->SetHandle(5, 6, 0, 0);
  handled->draw();
  EXPECT_DOUBLE_EQ(handled->X, 45);
  handled->width = 100;
  handled->SetHandle(0, 0, 1, 0);
  handled->draw();
  EXPECT_DOUBLE_EQ(handled->X, -50);

  // An invisible object is not laid out, nor are its children.
  auto hidden = box("hidden", 5, 5, 10, 10);
  auto inside = box("inside", 1, 1, 2, 2);
  hidden->add(inside);
  hidden->setVisible(false);
  hidden->draw();
  EXPECT_DOUBLE_EQ(hidden->X, 0);
  EXPECT_DOUBLE_EQ(inside->X, 0);
}

TEST(GuiLayout, AddingMovesAChildAndReAddingPutsItLast) {
  TGuiDummyBox a, b;
  auto x = box("x", 0, 0, 1, 1), y = box("y", 0, 0, 1, 1), z = box("z", 0, 0, 1, 1);
  a.add(x);
  a.add(y);
  a.add(z);
  a.add(x);  // to the end
  const auto names = [](const TGuiObject& o) {
    std::string s;
    for (const auto& c : *o.children()) s += c->name;
    return s;
  };
  EXPECT_EQ(names(a), "yzx");
  b.add(y);  // taken from a
  EXPECT_EQ(names(a), "zx");
  EXPECT_EQ(names(b), "y");
  EXPECT_EQ(y->parent(), &b);
  y->removeParent();
  EXPECT_EQ(names(b), "");
  EXPECT_EQ(y->parent(), nullptr);
  y->removeParent();  // no parent: nothing happens
}

TEST_F(GuiTest, MouseOverAndLeftArriveOnceEachAtTheNextDraw) {
  host->root->add(box("box", 100, 100, 100, 50));
  pt::PushMouseMove(50, 50);
  run->frame();
  EXPECT_EQ(take(), Log{"over:root"});

  struct Step {
    int x, y;
    Log events;
  };
  const std::vector<Step> steps = {
      {150, 120, {"over:box"}},
      {160, 125, {}},               // still over: nothing new
      {100, 120, {"left:box"}},     // on the left edge: outside
      {101, 101, {"over:box"}},
      {200, 120, {"left:box"}},     // on the right edge
      {199, 149, {"over:box"}},
      {150, 150, {"left:box"}},     // on the bottom edge
      {50, 50, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    pt::PushMouseMove(s.x, s.y);
    run->frame();
    EXPECT_EQ(take(), s.events);
    run->frame();  // a frame without a move changes nothing
    EXPECT_EQ(take(), Log{});
  }
}

TEST_F(GuiTest, TheCursorOnTheScreenEdgeLeavesTheRootOnce) {
  host->root->add(box("corner", 700, 500, 100, 100));
  pt::PushMouseMove(790, 590);
  run->frame();
  EXPECT_EQ(take(), (Log{"over:root", "over:corner"}));
  pt::PushMouseMove(900, 590);  // clamped to x = 800
  run->frame();
  EXPECT_EQ(take(), (Log{"left:root", "left:corner"}));
  EXPECT_EQ(TGuiObject::MouseX, 800);
  pt::PushMouseMove(950, 560);  // along the edge: nothing below the root is updated
  run->frame();
  EXPECT_EQ(take(), Log{});
}

TEST_F(GuiTest, EventsGoToTheChildrenInAddOrderUntilOneConsumesThem) {
  Log seen;
  auto a = std::make_shared<Probe>("a", seen);
  auto b = std::make_shared<Probe>("b", seen, true);
  auto c = std::make_shared<Probe>("c", seen);
  auto inactive = std::make_shared<Probe>("inactive", seen);
  auto under = std::make_shared<Probe>("under-inactive", seen);
  inactive->add(under);
  inactive->setActive(false);
  auto hidden = std::make_shared<Probe>("hidden", seen);
  hidden->setVisible(false);
  for (const auto& p : {std::static_pointer_cast<TGuiObject>(a), std::static_pointer_cast<TGuiObject>(inactive),
                        std::static_pointer_cast<TGuiObject>(hidden), std::static_pointer_cast<TGuiObject>(b),
                        std::static_pointer_cast<TGuiObject>(c)}) {
    host->root->add(p);
  }
  run->frame();
  seen.clear();

  pt::PressKey(platform::KEY_Q);
  run->frame();
  // b consumed it: c never saw it, nor did the polled input.
  EXPECT_EQ(seen, (Log{"a", "hidden", "b", "process:a", "process:hidden", "process:b", "process:c"}));
  EXPECT_EQ(platform::KeyHit(platform::KEY_Q), 0);

  host->root->add(a);  // re-added: now last
  seen.clear();
  pt::PressKey(platform::KEY_Q);
  run->frame();
  EXPECT_EQ(seen, (Log{"hidden", "b", "process:hidden", "process:b", "process:c", "process:a"}));

  // An inactive root passes everything on unchanged and processes nothing.
  host->root->setActive(false);
  seen.clear();
  pt::PressKey(platform::KEY_W);
  run->frame();
  EXPECT_EQ(seen, Log{});
  EXPECT_EQ(platform::KeyHit(platform::KEY_W), 1);
}

struct ButtonCase {
  const char* what;
  bool active;
  // One frame per step: "move x y", "down b", "up b".
  std::vector<std::string> steps;
  Log events;
  Log passed;  // mouse buttons that got past the tree to the polled input
};

TEST_F(GuiTest, AButtonPressesReleasesAndClicksAsTheTableSays) {
  const std::vector<ButtonCase> cases = {
      {"click over it", true, {"move 150 115", "down 1", "up 1"},
       {"over:button#7", "pressed:button#7", "released:button#7", "clicked:button#7"}, {}},
      {"a right click clicks too", true, {"move 150 115", "down 2", "up 2"},
       {"over:button#7", "pressed:button#7", "released:button#7", "clicked:button#7"}, {}},
      {"pressed, moved off, released elsewhere", true, {"move 150 115", "down 1", "move 20 20", "up 1"},
       {"over:button#7", "pressed:button#7", "left:button#7", "released:button#7"}, {"up"}},
      {"pressed elsewhere, moved on, released", true, {"move 20 20", "down 1", "move 150 115", "up 1"},
       {"over:button#7"}, {"down"}},
      {"pressed and moved in one frame: the press comes before the draw", true,
       {"move 150 115 down 1", "up 1"}, {"over:button#7"}, {"down"}},
      {"an inactive button passes everything on", false, {"move 150 115", "down 1", "up 1", "move 10 10"},
       {"over:button#7", "left:button#7"}, {"down", "up"}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto button = std::make_shared<TGuiImageButton>();
    button->setName("button");
    button->setData(7);
    button->image = plate(100, 30, 0xFF404040);
    button->SetPosition(100, 100, 0, 0);
    button->setActive(c.active);
    host->root->add(button);
    pt::PushMouseMove(5, 5);
    run->frame();
    take();
    passed.clear();
    platform::MouseHit(platform::MOUSE_LEFT);
    platform::MouseHit(platform::MOUSE_RIGHT);

    for (const std::string& step : c.steps) {
      std::istringstream words(step);
      std::string word;
      int x = 0, y = 0, b = 0;
      while (words >> word) {
        if (word == "move" && words >> x >> y) pt::PushMouseMove(x, y);
        if (word == "down" && words >> b) pt::PushMouseDown(b, platform::MouseX(), platform::MouseY());
        if (word == "up" && words >> b) pt::PushMouseUp(b, platform::MouseX(), platform::MouseY());
      }
      run->frame();
    }
    EXPECT_EQ(take(), c.events);
    EXPECT_EQ(passed, c.passed);
    const bool pressPassed = std::find(c.passed.begin(), c.passed.end(), "down") != c.passed.end();
    EXPECT_EQ(platform::MouseHit(platform::MOUSE_LEFT) + platform::MouseHit(platform::MOUSE_RIGHT),
              pressPassed ? 1 : 0);
    EXPECT_FALSE(button->state_pressedDown);
    button->removeParent();
  }
}

// Pixels of a grabbed area that satisfy `keep`, as (x, y) relative to the area.
std::set<std::pair<int, int>> pixelsWhere(const platform::Pixmap& p,
                                          const std::function<bool(uint32_t)>& keep) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < p.Width(); ++x) {
      if (keep(p.Read(x, y))) out.insert({x, y});
    }
  }
  return out;
}

TEST_F(GuiTest, TheCaptionIsCentredWithItsShadowBelowRight) {
  constexpr uint32_t kPlate = 0xFF606060;
  auto button = std::make_shared<TGuiImageButton>();
  button->image = plate(100, 30, kPlate);
  button->buttontext = "leave";
  button->buttonTextColor = 0xFFFF0000;
  button->SetPosition(100, 100, 0, 0);
  host->root->add(button);
  run->frame();

  const auto isRed = [](uint32_t c) { return (c & 0xFFFFFF) == 0xFF0000; };
  const auto isShadow = [](uint32_t c) {  // half of the plate's grey, give or take rounding
    return c == 0xFF2F2F2F || c == 0xFF303030;
  };
  platform::Cls();
  host->root->draw();
  const platform::Pixmap drawn = platform::GrabPixmap(100, 100, 100, 30);
  // The same caption drawn by hand where the Part places it: 30 and 7 in from the corner.
  platform::Cls();
  platform::SetColor(255, 255, 255);
  platform::DrawImage(button->image, 300, 100);
  platform::SetColor(255, 0, 0);
  platform::DrawText("leave", 330, 107);
  const platform::Pixmap reference = platform::GrabPixmap(300, 100, 100, 30);
  platform::SetColor(255, 255, 255);

  const auto face = pixelsWhere(drawn, isRed);
  ASSERT_FALSE(face.empty());
  EXPECT_EQ(face, pixelsWhere(reference, isRed));
  // Black at half opacity over the plate, one pixel down and right of the face.
  const auto shadow = pixelsWhere(drawn, isShadow);
  ASSERT_FALSE(shadow.empty());
  for (const auto& [x, y] : shadow) EXPECT_TRUE(face.count({x - 1, y - 1})) << x << ", " << y;
  // The plate itself is untouched elsewhere.
  EXPECT_EQ(drawn.Read(2, 2), kPlate);
}

TEST_F(GuiTest, HoveringAddsTheLightAndChangesTheCaptionColour) {
  auto button = std::make_shared<TGuiImageButton>();
  button->image = plate(100, 30, 0xFF604020);
  button->buttontext = "go";
  button->buttonTextColor = 0xFF00FF00;
  button->buttonTextColorMouseOver = 0xFF0000FF;
  button->SetPosition(100, 100, 0, 0);
  host->root->add(button);
  const auto draw = [&] {
    platform::Cls();
    host->root->draw();
    return platform::GrabPixmap(100, 100, 100, 30);
  };
  run->frame();
  const platform::Pixmap idle = draw();
  pt::PushMouseMove(150, 115);
  run->frame();
  const platform::Pixmap hovered = draw();
  EXPECT_EQ(idle.Read(2, 2) & 0xFFFFFF, 0x604020u);
  // An additive copy at opacity 0.5: each channel grows by half.
  const uint32_t lit = hovered.Read(2, 2);
  EXPECT_NEAR((lit >> 16) & 0xFF, 0x60 + 0x30, 1);
  EXPECT_NEAR((lit >> 8) & 0xFF, 0x40 + 0x20, 1);
  EXPECT_NEAR(lit & 0xFF, 0x20 + 0x10, 1);
  EXPECT_FALSE(pixelsWhere(idle, [](uint32_t c) { return (c & 0xFFFFFF) == 0x00FF00; }).empty());
  EXPECT_FALSE(pixelsWhere(hovered, [](uint32_t c) { return (c & 0xFFFFFF) == 0x0000FF; }).empty());

  // Without light and without caption, hovering changes nothing.
  button->imageLightMouseOver = 0;
  button->buttontext.clear();
  const platform::Pixmap plain = draw();
  EXPECT_EQ(plain.Read(2, 2) & 0xFFFFFF, 0x604020u);
  EXPECT_EQ(pixelsWhere(plain, [](uint32_t c) { return (c & 0xFFFFFF) != 0x604020; }).size(), 0u);
  // Drawing leaves plain white behind.
  int r = 0, g = 0, b = 0;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(platform::GetAlpha(), 1.0);
}

}  // namespace
}  // namespace velmora
