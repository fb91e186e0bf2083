// A rectangular grid of values indexed [x, y], stored column by column.
#pragma once
#include <vector>

namespace velmora {

// Values sit in one vector at x * sizeY + y. For example, in a 3 x 4 grid, cell (2, 1) is element
// 9.
template <class T>
class TGrid {
 public:
  TGrid() = default;
  // A size of 0 or below clamps to 0, which gives an empty grid.
  TGrid(int sizeX, int sizeY, const T& value = T())
      : sizeX_(sizeX > 0 ? sizeX : 0), sizeY_(sizeY > 0 ? sizeY : 0),
        cells_(static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_), value) {}

  int sizeX() const { return sizeX_; }
  int sizeY() const { return sizeY_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < sizeX_ && y < sizeY_; }

  // No bounds check is made here; callers such as the route search test contains first.
  T& operator()(int x, int y) { return cells_[index(x, y)]; }
  const T& operator()(int x, int y) const { return cells_[index(x, y)]; }

  // Keeps the grid's size and overwrites every cell with value.
  void fill(const T& value) { cells_.assign(cells_.size(), value); }

  // Reshape and fill, keeping the storage already held.
  void assign(int sizeX, int sizeY, const T& value) {
    sizeX_ = sizeX > 0 ? sizeX : 0;
    sizeY_ = sizeY > 0 ? sizeY : 0;
    cells_.assign(static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_), value);
  }

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(x) * static_cast<size_t>(sizeY_) + static_cast<size_t>(y);
  }
  int sizeX_ = 0, sizeY_ = 0;
  std::vector<T> cells_;
};

}  // namespace velmora
