// A memory DC with a 64 x 64 colour bitmap selected, for the harnesses to draw on; both are
// freed with the object.
#pragma once

#include "platform/gdi/gdi.h"

namespace picturefuzz {

class MemoryTarget {
public:
    MemoryTarget()
        : dc_(win::CreateCompatibleDC(0)), bitmap_(win::CreateBitmap(64, 64, 1, 24, nullptr)),
          old_(win::SelectObject(dc_, bitmap_))
    {}
    ~MemoryTarget()
    {
        win::SelectObject(dc_, old_);
        win::DeleteDC(dc_);
        win::DeleteObject(bitmap_);
    }
    MemoryTarget(const MemoryTarget&) = delete;
    MemoryTarget& operator=(const MemoryTarget&) = delete;
    win::HDC Dc() const { return dc_; }

private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

}  // namespace picturefuzz
