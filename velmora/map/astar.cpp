#include "map/astar.h"

#include <algorithm>

namespace velmora {

namespace {

// Heap order: the top is the smallest f, and among equal f the latest added.
struct LaterInOpenList {
  template <class E>
  bool operator()(const E& a, const E& b) const {
    if (a.f != b.f) return a.f > b.f;
    return a.seq < b.seq;
  }
};

}  // namespace

// The map makes a new search object for every planning, i.e. on every build attempt. Handing the
// storage of the last one to the next keeps those plannings from returning and re-faulting the
// same memory each time, which cost more than the searches themselves.
struct AStarStorage {
  TGrid<T2DAStarNode*> nodes;
  std::vector<const T2DAStarNode*> closedList;
  std::vector<T2DAstar::OpenEntry> openList;
  std::vector<T2DAStarNode> pool;

  // This thread's spare storage, or none once the thread (or the program) is ending: a search
  // object that outlives main, a static, is destroyed after the thread's storage and must then
  // just free its own memory.
  static AStarStorage* spare();
  static void moveInto(AStarStorage& from, T2DAstar& to) {
    to.nodes = std::move(from.nodes);
    to.closedList = std::move(from.closedList);
    to.openList_ = std::move(from.openList);
    to.pool_ = std::move(from.pool);
  }
  static void keep(T2DAstar& from) {
    AStarStorage* s = spare();
    if (s == nullptr) return;
    s->nodes = std::move(from.nodes);
    s->closedList = std::move(from.closedList);
    s->openList = std::move(from.openList_);
    s->pool = std::move(from.pool_);
  }
};

namespace {

// Plain values, usable up to the very end of the thread, unlike an object with a destructor.
thread_local AStarStorage* tSpare = nullptr;
thread_local bool tSpareGone = false;

struct SpareOwner {
  SpareOwner() = default;
  SpareOwner(const SpareOwner&) = delete;
  SpareOwner& operator=(const SpareOwner&) = delete;
  ~SpareOwner() {
    delete tSpare;
    tSpare = nullptr;
    tSpareGone = true;
  }
};

}  // namespace

AStarStorage* AStarStorage::spare() {
  if (tSpareGone) return nullptr;
  thread_local SpareOwner owner;  // frees the storage when the thread ends
  if (tSpare == nullptr) tSpare = new AStarStorage();
  return tSpare;
}

T2DAstar::~T2DAstar() { AStarStorage::keep(*this); }

void T2DAstar::init(int sx, int sy) {
  sizeX = sx;
  sizeY = sy;
  if (nodes.sizeX() == 0 && pool_.capacity() == 0) {
    if (AStarStorage* s = AStarStorage::spare()) AStarStorage::moveInto(*s, *this);
  }
  nodes.assign(sx, sy, nullptr);
  pool_.clear();
  pool_.reserve(static_cast<size_t>(nodes.sizeX()) * static_cast<size_t>(nodes.sizeY()));
  openList_.clear();
  closedList.clear();
}

void T2DAstar::setCost(const TGrid<float>& c) { cost = &c; }

void T2DAstar::_reset() {
  nodes.fill(nullptr);
  pool_.clear();
  openList_.clear();
  openSeq_ = 0;
  closedList.clear();
}

void T2DAstar::addOpenNode(int x, int y, T2DAStarNode* pre) {
  if (x < 0 || y < 0 || x >= sizeX || y >= sizeY) return;
  if (!nodes.contains(x, y) || nodes(x, y) != nullptr) return;
  if (cost == nullptr || !cost->contains(x, y)) return;
  const float c = (*cost)(x, y);
  if (!(c >= 0)) return;

  // 64-bit squares: a target far outside the grid must not overflow.
  const int64_t dx = int64_t{x} - TargetX, dy = int64_t{y} - TargetY;
  double f = static_cast<double>(dx * dx + dy * dy) + static_cast<double>(c);
  if (pre != nullptr) f += pre->f;

  pool_.push_back(T2DAStarNode{x, y, f, pre});
  T2DAStarNode* node = &pool_.back();
  nodes(x, y) = node;
  openList_.push_back(OpenEntry{f, openSeq_++, node});
  std::push_heap(openList_.begin(), openList_.end(), LaterInOpenList());
}

T2DAStarNode* T2DAstar::takeFirstOpen() {
  if (openList_.empty()) return nullptr;
  std::pop_heap(openList_.begin(), openList_.end(), LaterInOpenList());
  T2DAStarNode* node = openList_.back().node;
  openList_.pop_back();
  return node;
}

std::optional<TRoute> T2DAstar::search(int startX, int startY, int targetX, int targetY) {
  StartX = startX;
  StartY = startY;
  TargetX = targetX;
  TargetY = targetY;
  _reset();
  addOpenNode(startX, startY, nullptr);
  while (T2DAStarNode* node = takeFirstOpen()) {
    addOpenNode(node->x - 1, node->y, node);
    addOpenNode(node->x + 1, node->y, node);
    addOpenNode(node->x, node->y - 1, node);
    addOpenNode(node->x, node->y + 1, node);
    closedList.push_back(node);
    if (node->x == TargetX && node->y == TargetY) {
      TRoute route;
      for (const T2DAStarNode* n = node; n != nullptr; n = n->pre) route.push_back(TCell{n->x, n->y});
      return route;
    }
  }
  return std::nullopt;
}

}  // namespace velmora
