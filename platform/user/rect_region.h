// An area of whole pixels kept as non-overlapping rectangles: the window manager's update
// regions, visible regions and exposed areas. Coordinates are 32-bit so that arithmetic near the
// 16-bit edges cannot wrap.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/win_types.h"

namespace win::user {

struct PixelBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    PixelBox Intersected(const PixelBox& other) const;
    PixelBox Offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelBox&) const = default;
    RECT ToRect() const;
    static PixelBox From(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
};

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const PixelBox& box);

    bool Empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& Boxes() const { return boxes_; }
    PixelBox Bounds() const;
    bool Contains(int32_t x, int32_t y) const;
    bool Overlaps(const PixelBox& box) const;
    int64_t Area() const;

    void Add(const PixelBox& box);
    void Add(const RectRegion& other);
    void Subtract(const PixelBox& box);
    void Subtract(const RectRegion& other);
    void Intersect(const PixelBox& box);
    void Offset(int32_t dx, int32_t dy);
    void Clear() { boxes_.clear(); }

private:
    std::vector<PixelBox> boxes_;
};

}  // namespace win::user
