/*
 * Measures and prints text on whichever window GetWindow() answers; without a window, measuring
 * gives a default Dimension and printing does nothing.
 */
#include "draw/window_surface.h"

#include "draw/font_entry.h"
#include "draw/font_pool.h"
#include "draw/text_in_rect.h"

Dimension WindowSurface::TextSizeInFont(FontEntry* entry, const char* text, bool underline)
{
    // The font is selected before measuring because the window is given only the text. It is not
    // put back afterwards, so the selection outlasts this call.
    SelectFont(entry, underline);
    Window* window = GetWindow();
    return window ? window->TextSize(text) : Dimension();
}

Dimension WindowSurface::TextSize(const char* text)
{
    Window* window = GetWindow();
    return window ? window->TextSize(text) : Dimension();
}

void WindowSurface::TextPrint(const String& text, Point where)
{
    if (Window* window = GetWindow())
        window->TextPrint(text.Text(), where);
}

void WindowSurface::TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal,
                                    int16_t vertical, bool transparent)
{
    if (Window* window = GetWindow())
        DrawTextInRect(*window, text, origin.X(), origin.Y(), size.Width(), size.Height(), horizontal, vertical,
                       transparent);
}

Dimension WindowSurface::GetFontCharSize(const FontEntry* entry)
{
    // Needs no window: the size comes from the pool's screen variant.
    return entry ? FontPool::GetVariantCharSize(*entry, kScreenUse) : Dimension();
}
