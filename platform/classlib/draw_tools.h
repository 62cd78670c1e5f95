// Brush, Pen and Font: the class library's drawing tools. Each holds a GDI object shared by its
// copies and deleted with the last of them; a tool made from a stock object or a borrowed handle
// never deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/classlib/color.h"
#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

// The shared ownership of one GDI object.
class GdiObjectHolder {
public:
    GdiObjectHolder(win::HGDIOBJ handle, bool owned) : handle_(handle), owned_(owned) {}
    ~GdiObjectHolder();
    GdiObjectHolder(const GdiObjectHolder&) = delete;
    GdiObjectHolder& operator=(const GdiObjectHolder&) = delete;
    win::HGDIOBJ Handle() const { return handle_; }

private:
    win::HGDIOBJ handle_;
    bool owned_;
};

class DrawTool {
public:
    win::HGDIOBJ Handle() const { return holder_ ? holder_->Handle() : 0; }
    bool isValid() const { return Handle() != 0; }
    bool operator==(const DrawTool& other) const { return Handle() == other.Handle(); }

protected:
    DrawTool() = default;
    DrawTool(win::HGDIOBJ handle, bool owned);

private:
    std::shared_ptr<GdiObjectHolder> holder_;
};

class Brush : public DrawTool {
public:
    // The stock brushes by their GDI numbers (WHITE_BRUSH 0 ... NULL_BRUSH 5).
    enum StandardBrush : int16_t { White = 0, LightGray = 1, Gray = 2, DarkGray = 3, Black = 4, Hollow = 5 };

    Brush();  // the white stock brush
    explicit Brush(StandardBrush standard);
    explicit Brush(Color color);
    Brush(int16_t hatch, Color color);  // a hatched brush (HS_ styles)
    static Brush Borrowed(win::HBRUSH handle);
    Color GetColor() const { return color_; }

private:
    Brush(win::HGDIOBJ handle, bool owned) : DrawTool(handle, owned) {}
    Color color_ = Color::White();
};

class Pen : public DrawTool {
public:
    Pen();  // the black stock pen
    // style: PS_SOLID 0, PS_DASH 1, PS_DOT 2, PS_DASHDOT 3, PS_DASHDOTDOT 4, PS_NULL 5.
    explicit Pen(Color color, int16_t width = 1, int16_t style = win::PS_SOLID);
    static Pen Borrowed(win::HPEN handle);
    static Pen Null();
    Color GetColor() const { return color_; }
    int16_t Width() const { return width_; }
    int16_t Style() const { return style_; }

private:
    Pen(win::HGDIOBJ handle, bool owned) : DrawTool(handle, owned) {}
    Color color_ = Color::Black();
    int16_t width_ = 1;
    int16_t style_ = win::PS_SOLID;
};

class Font : public DrawTool {
public:
    Font();  // the system font
    // A face at a height in device pixels (the character height; GDI's negative lfHeight).
    Font(const char* face, int16_t pixelHeight, bool bold = false, bool italic = false, bool underline = false);
    explicit Font(const win::LOGFONT& logFont);
    // A face at a size in points on a device of the given pixels per inch.
    static Font InPoints(const char* face, int16_t points, int16_t pixelsPerInch, bool bold = false,
                         bool italic = false, bool underline = false);
    static Font Borrowed(win::HFONT handle);
    const std::string& Face() const { return face_; }

private:
    Font(win::HGDIOBJ handle, bool owned) : DrawTool(handle, owned) {}
    std::string face_ = "System";
};
