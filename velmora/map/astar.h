// Route search on a grid of per-cell costs, four directions.
// A best-first search: it always expands the open cell with the smallest value f, where f sums,
// over every cell of the chain from the start, that cell's squared distance to the target plus
// its cost. Among equal values the cell found last goes first. A cell is never re-opened. The
// routes the enemies walk depend on each of these rules, so they must not be "improved".
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/grid.h"

namespace velmora {

// One cell of a route: element 0 = x, element 1 = y.
using TCell = std::array<int, 2>;
using TRoute = std::vector<TCell>;

struct T2DAStarNode {
  int x = 0, y = 0;
  double f = 0.0;
  T2DAStarNode* pre = nullptr;  // the node this one was reached from; none for the start
};

class T2DAstar {
 public:
  T2DAstar() = default;
  T2DAstar(const T2DAstar&) = delete;
  T2DAstar& operator=(const T2DAstar&) = delete;
  ~T2DAstar();

  int sizeX = 0, sizeY = 0;
  int StartX = 0, StartY = 0;
  int TargetX = 0, TargetY = 0;
  // The caller's cost grid, not copied: a negative cost is a blocked cell.
  const TGrid<float>* cost = nullptr;
  // The node made for each cell in the current search, or none.
  TGrid<T2DAStarNode*> nodes;
  // Expanded nodes in the order of expansion.
  std::vector<const T2DAStarNode*> closedList;

  void init(int sizeX, int sizeY);
  // Keeps a reference: later changes of the grid are seen by later searches.
  void setCost(const TGrid<float>& cost);
  // The route from the target back to the start (both included), or none.
  std::optional<TRoute> search(int startX, int startY, int targetX, int targetY);
  void addOpenNode(int x, int y, T2DAStarNode* pre);
  void _reset();

  // Open nodes waiting for expansion.
  size_t openCount() const { return openList_.size(); }

 private:
  // The open list, as a binary heap ordered by ascending f and, among equal f, newest first:
  // exactly the order of a sorted list that inserts each node before all older equal ones,
  // without its linear insertion.
  struct OpenEntry {
    double f;
    uint32_t seq;
    T2DAStarNode* node;
  };
  T2DAStarNode* takeFirstOpen();

  std::vector<OpenEntry> openList_;
  uint32_t openSeq_ = 0;
  std::vector<T2DAStarNode> pool_;  // reserved for every cell, so node pointers stay valid

  friend struct AStarStorage;
};

}  // namespace velmora
