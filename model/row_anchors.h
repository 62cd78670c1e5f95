// Rows of a task view already mapped to their tasks, one kept every kStride rows, so that a
// view finds a row by walking from the nearest kept row before it rather than from its first
// row: what a screen costs is then what its rows cost, however far down it lies. The view
// clears them whenever its rows change, as it drops its row cache.
#pragma once

#include <cstdint>
#include <vector>

#include "model/project_list.h"

class RowAnchors {
public:
    static constexpr int32_t kStride = 64;

    void Clear() { kept_.clear(); }
    // The kept row at or before row nearest to it; row -1 when there is none.
    RowCache Before(int32_t row) const;
    // Keeps a mapped row that falls on a stride.
    void Note(const RowCache& mapped);

    // Maps row, walking from the nearer of the view's cache and the kept rows and keeping the
    // strides it passes. map(row, hint) maps one row from a hint (row -1: from the first row)
    // and answers it as a RowCache, row -1 for a row that holds no task.
    template <class Map>
    RowCache Find(int32_t row, const RowCache& cache, Map&& map)
    {
        RowCache hint = Before(row);
        if (cache.row >= 0 && cache.row <= row && cache.row > hint.row)
            hint = cache;
        for (int32_t next = (hint.row < 0 ? 0 : hint.row / kStride + 1) * kStride; next < row; next += kStride) {
            const RowCache stride = map(next, hint);
            if (stride.row < 0)
                break;
            Note(stride);
            hint = stride;
        }
        return map(row, hint);
    }

private:
    std::vector<RowCache> kept_;  // kept_[k] maps row k * kStride; row -1 where not yet mapped
};
