#pragma once
#include <cstddef>
#include <vector>

// A rectangle of cells stored column by column, read as grid[x][y]. One
// allocation for the whole grid; resizing throws the old contents away.
template <typename T>
class ColumnGrid {
public:
    void assign(int columns, int rows, T fill) {
        columns_ = columns > 0 ? columns : 0;
        rows_ = rows > 0 ? rows : 0;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), fill);
    }
    void reset() {
        columns_ = rows_ = 0;
        cells_.clear();
        cells_.shrink_to_fit();
    }
    bool empty() const { return cells_.empty(); }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The column of x; the caller keeps x and the row index inside the grid.
    T* operator[](int x) { return cells_.data() + static_cast<std::size_t>(x) * rows_; }
    const T* operator[](int x) const {
        return cells_.data() + static_cast<std::size_t>(x) * rows_;
    }

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<T> cells_;
};
