/*
 * Stores mapped rows in a vector indexed by row / kStride and searches it backwards.
 */
#include "model/row_anchors.h"

#include <algorithm>

RowCache RowAnchors::Before(int32_t row) const
{
    if (row < 0)
        return RowCache{};
    // For row 130 slots 2, 1 and 0 are tried, as far as they exist.
    for (auto k = std::min<std::size_t>(std::size_t(row / kStride) + 1, kept_.size()); k-- > 0;)
        if (kept_[k].row >= 0)
            return kept_[k];
    return RowCache{};
}

void RowAnchors::Note(const RowCache& mapped)
{
    if (mapped.row < 0 || mapped.row % kStride != 0 || !mapped.task)
        return;
    const auto k = std::size_t(mapped.row / kStride);
    if (k >= kept_.size())
        kept_.resize(k + 1);
    kept_[k] = mapped;
}
