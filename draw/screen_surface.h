// ScreenSurface: the surface of a pane on the screen, a WindowSurface of kind 0.
#pragma once

#include <cstdint>

#include "draw/window_surface.h"

class ScreenSurface : public WindowSurface {
public:
    explicit ScreenSurface(Window* window) : WindowSurface(window) {}

    int16_t SurfaceKind() override { return kScreenSurface; }
};
