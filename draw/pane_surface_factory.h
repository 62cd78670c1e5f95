// Which surface a new pane draws through: a screen surface for a pane on the screen, an offset
// surface onto the outermost page surface for a pane built on a printed page or a picture.
// The window foundation asks for it through the factory installed here, so that panes get the
// drawing layer's surfaces once it is there.
#pragma once

#include <memory>

#include "draw/draw_surface.h"

// owner: the surface of the pane (or page) that holds the new one, null for a plain pane.
std::unique_ptr<DrawSurface> CreatePaneSurface(Window* window, DrawSurface* owner);

// Makes every ChildPane made from now on take its surface from CreatePaneSurface; done at
// start-up together with the brush and pen tables and the font pool.
void InstallPaneSurfaceFactory();
void RemovePaneSurfaceFactory();
