// Bitmap, Icon and Pointer: pictures of the executable and the mouse pointer's shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/draw_tools.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

// A GDI bitmap: loaded from a BITMAP resource or a ".BMP" file image, or made blank at a size.
// Copies share the bitmap; the last one deletes it. isValid() is false when loading failed.
class Bitmap : public DrawTool {
public:
    Bitmap() = default;
    explicit Bitmap(uint16_t resourceId);
    explicit Bitmap(Dimension size);  // a blank colour bitmap compatible with the screen
    static Bitmap FromFileBytes(const uint8_t* data, uint32_t size);
    static Bitmap Adopt(win::HBITMAP handle);  // takes over a bitmap the caller made
    Dimension Size() const;

private:
    Bitmap(win::HGDIOBJ handle, bool owned) : DrawTool(handle, owned) {}
};

// An ICON resource, freed with the object; isValid() is false when it is missing or damaged.
class Icon {
public:
    explicit Icon(uint16_t resourceId);
    ~Icon();
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    bool isValid() const { return handle_ != 0; }
    win::HICON Handle() const { return handle_; }
    uint16_t ResourceId() const { return id_; }

private:
    uint16_t id_;
    win::HICON handle_ = 0;
};

// A mouse pointer: one of the standard shapes, or a CURSOR resource.
class Pointer {
public:
    enum Shape : uint8_t { Arrow, IBeam, Wait, Cross, UpArrow, Size, SizeNWSE, SizeNESW, SizeWE, SizeNS };
    explicit Pointer(Shape shape = Arrow);
    static Pointer FromResource(uint16_t resourceId);
    win::HCURSOR Handle() const { return handle_; }
    bool isValid() const { return handle_ != 0; }

private:
    struct Empty {};
    explicit Pointer(Empty) {}
    win::HCURSOR handle_ = 0;
};
