// The route search exactly as first written: the open list is a sorted linked list, each new node
// inserted before the first node whose value is not smaller. The tests hold the heap-ordered
// search to it, and the benchmark measures against it.
#pragma once
#include <deque>
#include <list>
#include <optional>
#include <vector>

#include "map/astar.h"

namespace velmora {

struct ListSearchResult {
  std::optional<TRoute> route;  // target first
  std::vector<TCell> expanded;
};

inline ListSearchResult listSearch(const TGrid<float>& cost, TCell from, TCell to) {
  struct Node {
    int x, y;
    double f;
    Node* pre;
  };
  std::deque<Node> pool;  // keeps node addresses stable as it grows
  TGrid<Node*> nodes(cost.sizeX(), cost.sizeY(), nullptr);
  std::list<Node*> open;
  ListSearchResult result;
  const auto add = [&](int x, int y, Node* pre) {
    if (!cost.contains(x, y) || nodes(x, y) || !(cost(x, y) >= 0)) return;
    const long long dx = x - to[0], dy = y - to[1];
    double f = static_cast<double>(dx * dx + dy * dy) + cost(x, y);
    if (pre) f += pre->f;
    pool.push_back(Node{x, y, f, pre});
    nodes(x, y) = &pool.back();
    auto at = open.begin();
    while (at != open.end() && (*at)->f < f) ++at;
    open.insert(at, &pool.back());
  };
  add(from[0], from[1], nullptr);
  while (!open.empty()) {
    Node* n = open.front();
    open.pop_front();
    add(n->x - 1, n->y, n);
    add(n->x + 1, n->y, n);
    add(n->x, n->y - 1, n);
    add(n->x, n->y + 1, n);
    result.expanded.push_back({n->x, n->y});
    if (n->x == to[0] && n->y == to[1]) {
      TRoute route;
      for (Node* p = n; p; p = p->pre) route.push_back({p->x, p->y});
      result.route = route;
      return result;
    }
  }
  return result;
}

}  // namespace velmora
